#include "record_support.h"

using namespace KXLib300;

namespace kxtest {

CapturedFile::~CapturedFile()
{
    // Short of memory the bytes are lost, and the test sees an empty stream.
    try {
        if (m_sink)
            *m_sink = content();
    } catch (CException* thrown) {
        thrown->Delete();
    }
}

Bytes CapturedFile::content()
{
    Bytes bytes(getLength());
    unsigned long got = 0, ignored = 0;
    seek(0, CFile::begin, ignored);
    if (!bytes.empty())
        KXMemFile::read(bytes.data(), static_cast<unsigned long>(bytes.size()), got);
    bytes.resize(got);
    return bytes;
}

KXMemFile* memoryFileWith(const Bytes& content)
{
    // No assertion here: tests that run out of memory on purpose read such a file too, and see it short.
    auto* file = new KXMemFile;
    if (!content.empty())
        file->write(content.data(), static_cast<unsigned long>(content.size()));
    file->seekToBegin();
    return file;
}

Bytes recordBytes(const std::function<void(KXRecordArchive&)>& write, unsigned short schema)
{
    Bytes bytes;
    {
        KXRecordArchive archive(new CapturedFile(&bytes), schema, 0);
        write(archive);
    }
    return bytes;
}

std::unique_ptr<KXRecordArchive> readerOf(const Bytes& content, unsigned short schema)
{
    return std::make_unique<KXRecordArchive>(memoryFileWith(content), schema, 0);
}

} // namespace kxtest
