// Files on IStream, above all the streams of compound files.
#include <kxframe/file.h>

#include <kxframe/scoped.h>

#include <utility>

IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

namespace {

bool fail(HRESULT status, CFileException* error, const wchar_t* name)
{
    if (error) {
        error->m_cause = CFileException::OsErrorToException(status);
        error->m_lOsError = status;
        error->m_strFileName = name;
    }
    return false;
}

} // namespace

COleStreamFile::COleStreamFile(IStream* stream)
{
    Attach(stream);
}

COleStreamFile::~COleStreamFile()
{
    Abort();
}

void COleStreamFile::throwStatus(HRESULT status)
{
    const int cause = CFileException::OsErrorToException(status);
    AfxThrowFileException(cause == CFileException::none ? CFileException::genericException : cause, status);
}

IStream* COleStreamFile::stream() const
{
    if (!m_lpStream)
        AfxThrowFileException(CFileException::invalidFile);
    return m_lpStream;
}

BOOL COleStreamFile::OpenStream(IStorage* storage, const wchar_t* name, DWORD mode, CFileException* error)
{
    Abort();
    if (!storage)
        return fail(STG_E_INVALIDPOINTER, error, name);
    IStream* opened = nullptr;
    const HRESULT status = storage->OpenStream(name, nullptr, mode, 0, &opened);
    if (FAILED(status))
        return fail(status, error, name);
    m_lpStream = opened;
    return TRUE;
}

BOOL COleStreamFile::CreateStream(IStorage* storage, const wchar_t* name, DWORD mode, CFileException* error)
{
    Abort();
    if (!storage)
        return fail(STG_E_INVALIDPOINTER, error, name);
    IStream* created = nullptr;
    const HRESULT status = storage->CreateStream(name, mode, 0, 0, &created);
    if (FAILED(status))
        return fail(status, error, name);
    m_lpStream = created;
    return TRUE;
}

BOOL COleStreamFile::CreateMemoryStream(CFileException* error)
{
    Abort();
    IStream* created = nullptr;
    const HRESULT status = CreateStreamOnHGlobal(nullptr, TRUE, &created);
    if (FAILED(status))
        return fail(status, error, nullptr);
    m_lpStream = created;
    return TRUE;
}

void COleStreamFile::Attach(IStream* stream)
{
    if (stream)
        stream->AddRef();
    if (IStream* previous = std::exchange(m_lpStream, stream))
        previous->Release();
}

UINT COleStreamFile::Read(void* buffer, UINT count)
{
    ULONG got = 0;
    const HRESULT status = stream()->Read(buffer, count, &got);
    if (FAILED(status))
        throwStatus(status);
    return got;
}

void COleStreamFile::Write(const void* buffer, UINT count)
{
    ULONG written = 0;
    const HRESULT status = stream()->Write(buffer, count, &written);
    if (FAILED(status))
        throwStatus(status);
    if (written < count)
        AfxThrowFileException(CFileException::diskFull, STG_E_MEDIUMFULL);
}

ULONGLONG COleStreamFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    ULARGE_INTEGER position{};
    if (from > end)
        AfxThrowFileException(CFileException::badSeek);
    const HRESULT status = stream()->Seek(distance, from, &position);
    if (FAILED(status))
        throwStatus(status);
    return position.QuadPart;
}

ULONGLONG COleStreamFile::GetPosition() const
{
    ULARGE_INTEGER position{};
    const HRESULT status = stream()->Seek({}, STREAM_SEEK_CUR, &position);
    if (FAILED(status))
        throwStatus(status);
    return position.QuadPart;
}

ULONGLONG COleStreamFile::GetLength() const
{
    STATSTG statistics{};
    const HRESULT status = stream()->Stat(&statistics, STATFLAG_NONAME);
    if (FAILED(status))
        throwStatus(status);
    return statistics.cbSize.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG length)
{
    ULARGE_INTEGER size{};
    size.QuadPart = length;
    const HRESULT status = stream()->SetSize(size);
    if (FAILED(status))
        throwStatus(status);
}

void COleStreamFile::Flush()
{
    const HRESULT status = stream()->Commit(STGC_DEFAULT);
    if (FAILED(status))
        throwStatus(status);
}

void COleStreamFile::Close()
{
    if (IStream* held = std::exchange(m_lpStream, nullptr))
        held->Release();
}

void COleStreamFile::Abort()
{
    const afx::KeepLastError keep;
    Close();
}

CFile* COleStreamFile::Duplicate() const
{
    afx::ComPtr<IStream> copy;
    const HRESULT status = stream()->Clone(&copy);
    if (FAILED(status))
        throwStatus(status);
    auto* file = new COleStreamFile;
    file->m_lpStream = copy.Detach(); // the clone's one reference becomes the new file's
    return file;
}

CString COleStreamFile::GetFilePath() const
{
    STATSTG statistics{};
    if (!m_lpStream || FAILED(m_lpStream->Stat(&statistics, STATFLAG_DEFAULT)))
        return {};
    const afx::UniqueTaskMemory<wchar_t> name(statistics.pwcsName);
    return CString(name.get());
}
