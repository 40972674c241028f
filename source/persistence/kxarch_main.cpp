// The main archive of a document and its side archives.
#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <memory>

namespace KXLib300 {

namespace {

constexpr wchar_t kSlipStreamSuffix[] = L" SS";
constexpr int kSlipStreamBufferSize = 4096;
/// Opens an existing side stream: read, share exclusive.
constexpr unsigned int kOpenSlipStream = CFile::modeRead | CFile::shareExclusive;
/// Creates a side stream: create, read-write, share exclusive.
constexpr unsigned int kCreateSlipStream = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

} // namespace

/// A side archive and its stream, both owned: the archive goes first, which writes out its buffer.
class KXSlipStream : public KXObject
{
    DECLARE_DYNAMIC(KXSlipStream)

    KXSlipStream(std::unique_ptr<KXArchive> archive, std::unique_ptr<KXFileBase> stream)
        : m_stream(std::move(stream)), m_archive(std::move(archive))
    {}

    KXArchive* archive() const { return m_archive.get(); }

    /// Writes the archive out and closes the stream; throws the first failure.
    void close()
    {
        m_archive->getCArchive().Close();
        throwIfFailed(m_stream->close());
    }

private:
    // Declared in this order so that the archive is destroyed before its stream.
    std::unique_ptr<KXFileBase> m_stream;
    std::unique_ptr<KXArchive> m_archive;
};

IMPLEMENT_DYNAMIC(KXSlipStream, KXObject)

KXMainArchive::KXMainArchive(KXFileBase* file, UINT mode, int bufferSize, void* buffer)
    : KXArchive(file, mode, bufferSize, buffer)
{}

KXMainArchive::~KXMainArchive()
{
    closeSlipStreams();
}

void KXMainArchive::closeSlipStreams()
{
    for (const auto& [streamID, entry] : m_slipStreams) {
        KX_ASSERT_KINDOF(KXSlipStream, entry);
        delete entry;
    }
    m_slipStreams.RemoveAll();
}

void KXMainArchive::Close()
{
    afx::CaughtException first;
    for (const auto& [streamID, entry] : m_slipStreams) {
        try {
            static_cast<KXSlipStream*>(entry)->close();
        } catch (CException* thrown) {
            afx::CaughtException exception(thrown);
            if (!first)
                first = std::move(exception);
        }
    }
    closeSlipStreams();
    if (first) {
        m_archive.Abort();
        throw first.release();
    }
    m_archive.Close();
}

KXArchive* KXMainArchive::getSlipStream(unsigned short streamID)
{
    if (CObject* found = nullptr; m_slipStreams.Lookup(streamID, found)) {
        KX_ASSERT_KINDOF(KXSlipStream, found);
        return static_cast<KXSlipStream*>(found)->archive();
    }
    auto* document = dynamic_cast<KXDoc*>(m_archive.m_pDocument);
    if (!KX_VERIFY(document != nullptr))
        return nullptr;
    if (IsLoading() && !document->isValidSlipStreamID(streamID))
        return nullptr;
    auto* mainStream = dynamic_cast<COleStreamFile*>(m_archive.GetFile());
    if (!KX_VERIFY(mainStream != nullptr))
        return nullptr;
    KXString baseName;
    if (!KXOleStreamFile::GetNameOfStream(mainStream->GetStream(), baseName))
        return nullptr;
    baseName += kSlipStreamSuffix;

    KXArchive* result = nullptr;
    // A failure on the way deletes what was made.
    afx::succeeds([&] {
        std::unique_ptr<KXFileBase> stream(
            document->openStream(streamID, IsLoading() ? kOpenSlipStream : kCreateSlipStream, baseName));
        if (!stream)
            return;
        auto archive = std::make_unique<KXArchive>(stream.get(), IsLoading() ? CArchive::load : CArchive::store,
                                                   kSlipStreamBufferSize);
        auto slip = std::make_unique<KXSlipStream>(std::move(archive), std::move(stream));
        m_slipStreams.SetAt(streamID, slip.get());
        result = slip.release()->archive();
    });
    return result;
}

} // namespace KXLib300
