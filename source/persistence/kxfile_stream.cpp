// Files on the streams of compound files.
#include <kxlib/kxfile.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <kxframe/scoped.h>

#include <cwchar>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXOleStreamFile, KXFileImpl)

KXOleStreamFile::KXOleStreamFile(IStream* stream) : m_stream(stream) {}

// The framework file holds a reference of its own on every stream, so it releases it in every case; the flag says
// only whether the stream was made here.
KXOleStreamFile::~KXOleStreamFile() = default;

KXBool KXOleStreamFile::createStream(IStorage* storage, const wchar_t* name, DWORD mode, CFileException* error)
{
    KX_ASSERT(name != nullptr && std::wcslen(name) < MaxStreamNameLength);
    bool created = false;
    if (!afx::succeeds([&] { created = m_stream.CreateStream(storage, name, mode, error); }))
        return FALSE;
    m_openedHere = m_openedHere || created;
    return created;
}

KXBool KXOleStreamFile::openStream(IStorage* storage, const wchar_t* name, DWORD mode, CFileException* error)
{
    bool opened = false;
    if (!afx::succeeds([&] { opened = m_stream.OpenStream(storage, name, mode, error); }))
        return FALSE;
    m_openedHere = m_openedHere || opened;
    return opened;
}

KXBool KXOleStreamFile::isFileValid()
{
    return getIStream() != nullptr;
}

KXBool KXOleStreamFile::GetNameOfStream(IStream* stream, KXString& name)
{
    STATSTG statistics{};
    if (!stream || FAILED(stream->Stat(&statistics, STATFLAG_DEFAULT)))
        return FALSE;
    const afx::UniqueTaskMemory<wchar_t> element(statistics.pwcsName);
    return afx::succeeds([&] { name = element.get(); });
}

KXReturn KXOleStreamFile::copyTo(KXOleStreamFile* destination, ULARGE_INTEGER count, ULARGE_INTEGER* bytesRead,
                                 ULARGE_INTEGER* bytesWritten)
{
    if (!getIStream() || !destination || !destination->getIStream())
        return recordFailure(FEInvalidFile);
    const HRESULT status = getIStream()->CopyTo(destination->getIStream(), count, bytesRead, bytesWritten);
    return FAILED(status) ? recordFailure(FileErrorFromHRESULT(status)) : KXRNoError;
}

KXReturn KXOleStreamFile::copyEntireStreamTo(KXOleStreamFile* destination)
{
    const unsigned long length = getLength();
    if (length == KXUnknownLength)
        return recordFailure(FEInvalidFile);
    ULARGE_INTEGER count{};
    count.QuadPart = length;
    return copyTo(destination, count, nullptr, nullptr);
}

KXReturn KXOleStreamFile::clone(KXFileBase*& copy, unsigned int)
{
    copy = nullptr;
    if (!getIStream())
        return recordFailure(FEInvalidFile);
    afx::ComPtr<IStream> cloned;
    const HRESULT status = getIStream()->Clone(&cloned);
    if (FAILED(status))
        return recordFailure(FileErrorFromHRESULT(status));
    KXOleStreamFile* file = nullptr;
    if (!afx::succeeds([&] { file = new KXOleStreamFile(cloned.Get()); }))
        return recordFailure(KXRMemoryFull);
    file->m_openedHere = true;
    copy = file;
    return KXRNoError;
}

} // namespace KXLib300
