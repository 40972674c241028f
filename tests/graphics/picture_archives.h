// Typed and record archives over memory, for the stored forms of picture formats and margins.
#pragma once

#include <kxlib/kxarch.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include "support/files.h"
#include "support/host.h"

#include <functional>
#include <memory>

namespace kxtest {

inline constexpr unsigned short kRecordSchema = 0x0700;

inline Bytes contentOf(KXLib300::KXFileBase& file)
{
    Bytes bytes(file.getLength());
    unsigned long got = 0, ignored = 0;
    file.seek(0, CFile::begin, ignored);
    if (!bytes.empty())
        file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got);
    bytes.resize(got);
    return bytes;
}

/// What `write` stores through a typed archive.
inline Bytes archived(const std::function<void(KXLib300::KXArchive&)>& write)
{
    KXLib300::KXMemFile file;
    {
        KXLib300::KXArchive archive(&file, CArchive::store);
        write(archive);
    }
    return contentOf(file);
}

/// Runs `read` on a typed archive that loads `bytes`.
inline void unarchive(const Bytes& bytes, const std::function<void(KXLib300::KXArchive&)>& read)
{
    KXLib300::KXMemFile file;
    if (!bytes.empty())
        file.write(bytes.data(), static_cast<unsigned long>(bytes.size()));
    file.seekToBegin();
    KXLib300::KXArchive archive(&file, CArchive::load);
    read(archive);
}

/// A memory file that leaves its bytes in `*sink` when the archive that owns it deletes it.
class SinkFile : public KXLib300::KXMemFile
{
public:
    explicit SinkFile(Bytes* sink) : m_sink(sink) {}
    ~SinkFile() override { *m_sink = contentOf(*this); }

private:
    Bytes* m_sink;
};

/// The bytes that `write` leaves in a record stream.
inline Bytes recorded(const std::function<void(KXLib300::KXRecordArchive&)>& write)
{
    Bytes bytes;
    {
        KXLib300::KXRecordArchive archive(new SinkFile(&bytes), kRecordSchema, 0);
        write(archive);
    }
    return bytes;
}

/// A record stream that reads `bytes`.
inline std::unique_ptr<KXLib300::KXRecordArchive> recordReader(const Bytes& bytes)
{
    auto* file = new KXLib300::KXMemFile;
    if (!bytes.empty())
        file->write(bytes.data(), static_cast<unsigned long>(bytes.size()));
    file->seekToBegin();
    return std::make_unique<KXLib300::KXRecordArchive>(file, kRecordSchema, 0);
}

} // namespace kxtest
