// Record archives over memory, for the tests of the record format.
#pragma once

#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include "support/files.h"
#include "support/host.h"

#include <functional>
#include <memory>

namespace kxtest {

inline constexpr unsigned short kSchema = 0x0700;

/// A memory file that leaves its bytes in `*sink` when the archive that owns it deletes it.
class CapturedFile : public KXLib300::KXMemFile
{
public:
    explicit CapturedFile(Bytes* sink) : m_sink(sink) {}
    ~CapturedFile() override;

    Bytes content();

private:
    Bytes* m_sink;
};

/// A memory file holding `content`, at its start; short of memory, less of it.
KXLib300::KXMemFile* memoryFileWith(const Bytes& content);

/// The bytes that `write` leaves in a new archive's stream.
Bytes recordBytes(const std::function<void(KXLib300::KXRecordArchive&)>& write, unsigned short schema = kSchema);

/// An archive reading `content`.
std::unique_ptr<KXLib300::KXRecordArchive> readerOf(const Bytes& content, unsigned short schema = kSchema);

/// A main document with the installation's default key.
class RecordDoc : public KXLib300::KXDoc
{
public:
    RecordDoc() = default;
};

} // namespace kxtest
