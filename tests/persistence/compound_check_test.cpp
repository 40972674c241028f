// Compound files whose chains or directory tree loop or lead outside are refused before the system reads them, on
// every way in: the check itself, the library's open and a document's open.
#include <kxframe/compound_file.h>
#include <kxlib/kxstorage.h>

#include "support/files.h"
#include "support/host.h"

#include <kxframe/scoped.h>

#include <cstring>
#include <functional>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

// Values with a special meaning in the sector tables: the end of a chain, a free sector, and a
// sector that holds part of the FAT itself. Other values name the next sector of a chain.
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::size_t kSector = 512;
// Compound files require exclusive sharing when a stream is opened, so one mode serves for the
// storage and for its streams.
constexpr DWORD kReadExclusive = STGM_READ | STGM_SHARE_EXCLUSIVE;

/// A small compound file laid out by hand: the FAT in sector 0, the directory in 1, the mini table in 2, the mini
/// stream in 3 and the stream "Contents" of 4096 bytes in 4 to 11; "Small" holds 100 bytes in two mini sectors.
struct CompoundBytes
{
    // One header and the sectors 0 to 11, 6656 bytes in all. They start as zero, so only fields
    // with another value are set below.
    CompoundBytes() : bytes(kSector * 13)
    {
        static constexpr std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::memcpy(bytes.data(), signature, sizeof signature);
        put16(24, 0x3E);
        put16(26, 3);
        put16(28, 0xFFFE);
        // Sizes are given as powers of two: 2 to the 9th is 512 for a sector, and the 6 below
        // gives 64 for a mini sector.
        put16(30, 9);
        put16(32, 6);
        put32(44, 1);    // sectors of the FAT
        put32(48, 1);    // the directory's first sector
        put32(56, 4096); // the mini stream's cut-off
        put32(60, 2);    // the mini table's first sector
        put32(64, 1);
        put32(68, kEnd); // no DIFAT
        // The header lists up to 109 sectors of the FAT and ends with that list: 76 + 4 * 109 =
        // 512. Only the first place is used, for sector 0.
        for (int i = 0; i < 109; ++i)
            put32(76 + 4 * i, i == 0 ? 0 : kFree);
        // The table has room for 128 sectors but the file has 12. Marking them all free first
        // keeps the others from looking like links to sector 0.
        for (std::uint32_t i = 0; i < kSector / 4; ++i)
            fat(i, kFree);
        fat(0, kFatSector);
        fat(1, kEnd);
        fat(2, kEnd);
        fat(3, kEnd);
        // Sector 4 leads to 5 and so on up to 11: eight sectors of 512 bytes, exactly the 4096 of
        // "Contents". A stream of that size is no longer below the cut-off, so it lies in ordinary
        // sectors.
        for (std::uint32_t i = 4; i < 11; ++i)
            fat(i, i + 1);
        fat(11, kEnd);
        for (std::uint32_t i = 0; i < kSector / 4; ++i)
            miniFat(i, kFree);
        // Two mini sectors of 64 bytes hold the 100 bytes of "Small".
        miniFat(0, 1);
        miniFat(1, kEnd);
        // The root's start and size describe the mini stream: sector 3, with 128 bytes for the two
        // mini sectors.
        entry(0, L"Root Entry", 5, kNoStream, kNoStream, 1, 3, 128);
        // "Small" is the left neighbour because the directory orders names by length first, and it
        // is the shorter one.
        entry(1, L"Contents", 2, 2, kNoStream, kNoStream, 4, 4096);
        entry(2, L"Small", 2, kNoStream, kNoStream, kNoStream, 0, 100);
        // Four entries of 128 bytes fill the directory's sector, so the unused one is written as
        // empty.
        entry(3, L"", 0, kNoStream, kNoStream, kNoStream, 0, 0);
        for (std::size_t i = 0; i < 100; ++i)
            bytes[sectorAt(3) + i] = static_cast<BYTE>(i);
        for (std::size_t i = 0; i < 4096; ++i)
            bytes[sectorAt(4) + i] = static_cast<BYTE>(i * 7);
    }

    static constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
    // The header takes up the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    static std::size_t sectorAt(std::uint32_t sector) { return (sector + 1) * kSector; }

    void put16(std::size_t at, std::uint16_t value) { std::memcpy(&bytes[at], &value, sizeof value); }
    void put32(std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, sizeof value); }
    void fat(std::uint32_t sector, std::uint32_t next) { put32(sectorAt(0) + 4 * sector, next); }
    void miniFat(std::uint32_t sector, std::uint32_t next) { put32(sectorAt(2) + 4 * sector, next); }
    /// Where field `offset` of directory entry `id` lies.
    static std::size_t field(std::uint32_t id, std::size_t offset) { return sectorAt(1) + 128 * id + offset; }

    void entry(std::uint32_t id, const wchar_t* name, BYTE type, std::uint32_t left, std::uint32_t right,
               std::uint32_t child, std::uint32_t start, std::uint32_t size)
    {
        const std::size_t length = std::wcslen(name);
        std::memcpy(&bytes[field(id, 0)], name, length * sizeof(wchar_t));
        // The length is in bytes and includes the terminating zero: "Small" gives (5 + 1) * 2 =
        // 12. An unused entry has length 0, not 2.
        put16(field(id, 64), static_cast<std::uint16_t>(length ? (length + 1) * sizeof(wchar_t) : 0));
        bytes[field(id, 66)] = type;
        bytes[field(id, 67)] = 1; // black
        put32(field(id, 68), left);
        put32(field(id, 72), right);
        put32(field(id, 76), child);
        put32(field(id, 116), start);
        put32(field(id, 120), size);
    }

    kxtest::Bytes bytes;
};

// One way to spoil a sound file. Each is applied to a fresh copy, so a refusal comes from that
// damage alone.
struct Damage
{
    const char* what;
    std::function<void(CompoundBytes&)> apply;
};

// Each change leaves the rest of the layout intact. Mini sector 9 is outside because the mini
// stream holds two. Making 1 the right neighbour of entry 2 closes a ring, since entry 2 is
// already the left neighbour of entry 1. Entry 40 is outside because the directory has four. 110
// sectors of the FAT are one more than the header can list, and no DIFAT continues the list.
const Damage kDamages[] = {
    {"a stream's chain comes back to its start", [](CompoundBytes& file) { file.fat(11, 4); }},
    {"a stream's sector points at itself", [](CompoundBytes& file) { file.fat(6, 6); }},
    {"a stream's chain leads past the end of the file", [](CompoundBytes& file) { file.fat(6, 500); }},
    {"a stream's chain runs into a free sector", [](CompoundBytes& file) { file.fat(6, kFree); }},
    {"the directory's chain loops", [](CompoundBytes& file) { file.fat(1, 1); }},
    {"the mini table's chain loops", [](CompoundBytes& file) { file.fat(2, 2); }},
    {"the mini stream's chain loops", [](CompoundBytes& file) { file.fat(3, 3); }},
    {"a small stream's chain loops", [](CompoundBytes& file) { file.miniFat(1, 0); }},
    {"a small stream's chain leads past the mini stream", [](CompoundBytes& file) { file.miniFat(1, 9); }},
    {"the directory tree comes back to an entry",
     [](CompoundBytes& file) { file.put32(CompoundBytes::field(2, 72), 1); }},
    {"the directory tree names an entry beyond the directory",
     [](CompoundBytes& file) { file.put32(CompoundBytes::field(1, 72), 40); }},
    {"the FAT lies past the end of the file", [](CompoundBytes& file) { file.put32(76, 900); }},
    {"the FAT has more sectors than the file", [](CompoundBytes& file) { file.put32(44, 1000); }},
    {"the DIFAT counts more sectors than the file has", [](CompoundBytes& file) { file.put32(72, kEnd); }},
    {"a DIFAT sector lies past the end of the file",
     [](CompoundBytes& file) {
         file.put32(68, 900000);
         file.put32(72, 1);
     }},
    {"the FAT needs more sectors than the header and DIFAT list", [](CompoundBytes& file) { file.put32(44, 110); }},
    {"the sector size is unknown", [](CompoundBytes& file) { file.put16(30, 10); }},
    {"the first entry is not the root", [](CompoundBytes& file) { file.bytes[CompoundBytes::field(0, 66)] = 1; }},
};

struct CompoundCheck : testing::Test
{
    void SetUp() override { kxtest::host(); }

    CString write(const CompoundBytes& file, const wchar_t* name = L"file.cfb") const
    {
        const CString path = folder / name;
        kxtest::writeFile(path, file.bytes);
        return path;
    }

    static HRESULT checkInMemory(const kxtest::Bytes& bytes)
    {
        afx::ComPtr<ILockBytes> lockBytes;
        // TRUE ties the memory to the object, so it is freed with the last reference.
        EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
        ULONG written = 0;
        EXPECT_EQ(lockBytes->WriteAt(ULARGE_INTEGER{}, bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
        return afx::CheckCompoundFile(lockBytes.Get());
    }

    // Each test gets a new fixture and with it a new folder, so the default name "file.cfb" cannot
    // meet another test's file.
    TempFolder folder;
};

// The system reads the hand-made file as the layout says: the check passes what the system opens.
TEST_F(CompoundCheck, PassesASoundFileThatTheSystemReads)
{
    const CompoundBytes file;
    const CString path = write(file);
    EXPECT_EQ(afx::CheckCompoundFile(path), S_OK);
    EXPECT_EQ(checkInMemory(file.bytes), S_OK);

    afx::ComPtr<IStorage> storage;
    ASSERT_EQ(KXStgOpenStorage(path, nullptr, kReadExclusive, nullptr, 0, &storage), S_OK);
    for (const auto& [name, size] : {std::pair{L"Contents", 4096u}, std::pair{L"Small", 100u}}) {
        afx::ComPtr<IStream> stream;
        ASSERT_EQ(storage->OpenStream(name, nullptr, kReadExclusive, 0, &stream), S_OK) << name;
        // One byte more than the stream should hold: asking for size + 1 and getting size shows
        // that the stream ends there.
        std::vector<BYTE> content(size + 1);
        ULONG got = 0;
        ASSERT_EQ(stream->Read(content.data(), size + 1, &got), S_OK);
        ASSERT_EQ(got, size) << name;
        // The content is compared with the sector it was written to, 3 for "Small" in the mini
        // stream and 4 for "Contents".
        EXPECT_TRUE(
            std::equal(content.begin(), content.begin() + size,
                       file.bytes.begin() + static_cast<std::ptrdiff_t>(CompoundBytes::sectorAt(size == 100 ? 3 : 4))))
            << name;
    }
}

TEST_F(CompoundCheck, RefusesChainsAndTreesThatLoopOrLeadOutside)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        CompoundBytes file;
        damage.apply(file);
        EXPECT_EQ(afx::CheckCompoundFile(write(file)), STG_E_DOCFILECORRUPT);
        EXPECT_EQ(checkInMemory(file.bytes), STG_E_DOCFILECORRUPT);
        // Files up to a megabyte open from memory, larger ones from the file: both ways are guarded.
        for (const LONGLONG padding : {0LL, 2LL << 20}) {
            CompoundBytes padded = file;
            // Two megabytes of zeros add 4096 sectors, so numbers such as 500 and 900 now lie
            // inside the file. The damage has to be found all the same, for instance because the
            // FAT has entries for 128 sectors only.
            padded.bytes.resize(padded.bytes.size() + static_cast<std::size_t>(padding));
            afx::ComPtr<IStorage> storage;
            EXPECT_EQ(KXStgOpenStorage(write(padded), nullptr, kReadExclusive, nullptr, 0, &storage),
                      STG_E_DOCFILECORRUPT)
                << padding;
            // A refused open must not hand out a storage along with its error.
            EXPECT_EQ(storage.Get(), nullptr);
        }
        afx::ComPtr<IStorage> readOnly;
        EXPECT_EQ(KXStgOpenStorageOnReadOnlyFileLockBytes(write(file), &readOnly), STG_E_DOCFILECORRUPT);
        EXPECT_EQ(readOnly.Get(), nullptr);
    }
}

TEST_F(CompoundCheck, LeavesWhatIsNoCompoundFileToTheSystem)
{
    // S_FALSE means that the check has no verdict. It still counts as success for SUCCEEDED,
    // unlike the error for a corrupt file.
    EXPECT_EQ(afx::CheckCompoundFile(folder / L"missing.cfb"), S_FALSE);
    kxtest::writeFile(folder / L"text.cfb", std::string_view("not a compound file"));
    EXPECT_EQ(afx::CheckCompoundFile(folder / L"text.cfb"), S_FALSE);
    CompoundBytes cut;
    // The signature is still there, but 300 bytes are less than the header of 512, so this counts
    // as no compound file and not as a damaged one.
    cut.bytes.resize(300);
    EXPECT_EQ(checkInMemory(cut.bytes), S_FALSE);
    // The cast selects the overload for lock bytes, as a bare nullptr would not say which one is
    // meant.
    EXPECT_EQ(afx::CheckCompoundFile(static_cast<ILockBytes*>(nullptr)), S_FALSE);
}

} // namespace
