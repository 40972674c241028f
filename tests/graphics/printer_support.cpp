/*
 * Carries printers and their modes through memory files, so that tests can compare stored bytes
 * and feed in their own. Writers run a callback on an archive, let the archive finish, and only
 * then return the file's bytes; readers start from a file filled with the given bytes and rewound.
 * Printers come back in owning pointers that release them through the library.
 */
#include "printer_support.h"

using namespace KXLib300;

namespace printtest {
namespace {

constexpr unsigned short kStreamSchema = 0x0100;

// Rewinds first, because the position is at the end after writing; an empty file skips the read.
Bytes contentOf(KXMemFile& file)
{
    Bytes bytes(file.getLength());
    unsigned long got = 0;
    EXPECT_OK(file.seekToBegin());
    if (!bytes.empty())
        EXPECT_OK(file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got));
    return bytes;
}

/// No check here: the tests that run out of memory on purpose read such a file too, and find it short.
KXMemFile* fileWith(const Bytes& bytes)
{
    auto* file = new KXMemFile;
    if (!bytes.empty())
        file->write(bytes.data(), static_cast<unsigned long>(bytes.size()));
    file->seekToBegin();
    return file;
}

/// Leaves the bytes of its file in `*sink` when the record archive deletes it.
class CapturedFile : public KXMemFile
{
public:
    // `sink` must outlive the archive that owns this file, as it is written only on destruction.
    explicit CapturedFile(Bytes* sink) : m_sink(sink) {}
    // Runs before the base destructor, while the memory file can still be read.
    ~CapturedFile() override { *m_sink = contentOf(*this); }

private:
    Bytes* m_sink;
};

} // namespace

CRuntimeClass* printerKind(const char* name)
{
    return CRuntimeClass::FromName(name);
}

bool isExactly(const KXLib300::Printer& printer, const char* kind)
{
    return printer.GetRuntimeClass() == printerKind(kind);
}

OwnedPrinter specificPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode)
{
    // Deriving from `Printer` gives access to the factory, and the using declaration makes it
    // callable from here; no `Factories` object is ever made.
    struct Factories : KXLib300::Printer
    {
        using Printer::GetSpecificPrinter;
    };
    return owned(Factories::GetSpecificPrinter(driver, device, port, mode));
}

OwnedPrinter unPrinter(const DEVMODEW* mode)
{
    OwnedPrinter printer = owned(KXLib300::Printer::GetUnPrinter());
    if (mode)
        printer->setMode(mode);
    return printer;
}

KXLib300::SpecificPrinter* asSpecific(KXLib300::Printer* printer)
{
    // Known by its run-time class: the kind's type record stays in the library.
    if (!printer || !printer->IsKindOf(printerKind("SpecificPrinter")))
        return nullptr;
    return static_cast<KXLib300::SpecificPrinter*>(printer);
}

DEVMODEW genericMode(DWORD fields)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmFields = fields;
    return mode;
}

Bytes archived(const std::function<void(KXArchive&)>& write)
{
    // The inner scope destroys the archive before the bytes are taken, so that its buffer has
    // reached the file.
    KXMemFile file;
    {
        KXArchive archive(&file, CArchive::store);
        write(archive);
    }
    return contentOf(file);
}

KXReturn unarchived(const Bytes& bytes, const std::function<KXReturn(KXArchive&)>& read, std::size_t* left)
{
    const std::unique_ptr<KXMemFile> file(fileWith(bytes));
    KXReturn status = KXRNoError;
    {
        KXArchive archive(file.get(), CArchive::load);
        status = read(archive);
        if (left) {
            // Remaining bytes are counted by reading them, so `left` reports 256 at most.
            BYTE rest[256];
            *left = archive.getCArchive().Read(rest, sizeof rest);
        }
    }
    return status;
}

Bytes recorded(const std::function<void(KXRecordArchive&)>& write)
{
    Bytes bytes;
    {
        // The archive owns the file; `bytes` is filled when the scope ends, after the flush.
        KXRecordArchive archive(new CapturedFile(&bytes), kStreamSchema, 0);
        write(archive);
        EXPECT_OK(archive.flushBuffer());
    }
    return bytes;
}

std::unique_ptr<KXRecordArchive> recordReader(const Bytes& bytes)
{
    return std::make_unique<KXRecordArchive>(fileWith(bytes), kStreamSchema, 0);
}

} // namespace printtest
