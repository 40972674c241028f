// One contract, run on every kind of file: disk, compound-file stream, memory and global memory.
#include <kxlib/kxfile.h>

#include "support/faults.h"
#include "support/host.h"

#include <functional>
#include <memory>
#include <string>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

/// Makes an empty, open, readable and writable file, and keeps whatever it stands on.
struct FileKind
{
    // Ends up in the test's name, so it must be unique and made of letters, digits or underscores.
    const char* name;
    // The folder and storage belong to the fixture. A maker that needs a storage fills it in,
    // which keeps it alive for as long as the file.
    std::function<std::unique_ptr<KXFileBase>(TempFolder& folder, afx::ComPtr<IStorage>& storage)> make;

    // GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
    // printed as raw bytes.
    friend void PrintTo(const FileKind& kind, std::ostream* out) { *out << kind.name; }
};

std::unique_ptr<KXFileBase> diskFile(TempFolder& folder, afx::ComPtr<IStorage>&)
{
    auto file = std::make_unique<KXFile>();
    EXPECT_EQ(file->open(folder / L"contract.bin", CFile::modeCreate | CFile::modeReadWrite), KXRNoError);
    return file;
}

// The storage goes out through the parameter because a compound-file stream stops working once its
// parent storage is released.
std::unique_ptr<KXFileBase> streamFile(TempFolder&, afx::ComPtr<IStorage>& storage)
{
    afx::ComPtr<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    EXPECT_EQ(
        StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
        S_OK);
    auto file = std::make_unique<KXOleStreamFile>();
    EXPECT_TRUE(file->createStream(storage.Get(), L"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE));
    return file;
}

std::unique_ptr<KXFileBase> memoryFile(TempFolder&, afx::ComPtr<IStorage>&)
{
    return std::make_unique<KXMemFile>(7);
}

std::unique_ptr<KXFileBase> sharedFile(TempFolder&, afx::ComPtr<IStorage>&)
{
    return std::make_unique<KXSharedMemFile>();
}

class FileContract : public testing::TestWithParam<FileKind>
{
protected:
    void SetUp() override
    {
        kxtest::host();
        file = GetParam().make(folder, storage);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use `file`
        // without checking it.
        ASSERT_TRUE(file);
    }

    // Reads from the start whatever the current position was, and leaves the position at the end.
    // The text is cut to the bytes received, so a short read shows up as a shorter string.
    std::string readAll()
    {
        EXPECT_EQ(file->seekToBegin(), KXRNoError);
        std::string text(file->getLength(), '\0');
        unsigned long got = 0;
        if (!text.empty())
            EXPECT_EQ(file->read(text.data(), static_cast<unsigned long>(text.size()), got), KXRNoError);
        text.resize(got);
        return text;
    }

    TempFolder folder;
    afx::ComPtr<IStorage> storage;
    // Declared last and so destroyed first, while its folder and storage still exist.
    std::unique_ptr<KXFileBase> file;
};

TEST_P(FileContract, WritesSeeksAndReadsBack)
{
    ASSERT_EQ(file->write("0123456789", 10), KXRNoError);
    EXPECT_EQ(file->getPosition(), 10u);
    EXPECT_EQ(file->getLength(), 10u);

    unsigned long position = 0;
    ASSERT_EQ(file->seek(3, CFile::begin, position), KXRNoError);
    EXPECT_EQ(position, 3u);
    ASSERT_EQ(file->write("abc", 3), KXRNoError);
    // Writing "abc" at 3 left the position at 6, and 2 further on is 8. Only "89" is left there
    // for a read that asks for 8 bytes.
    ASSERT_EQ(file->seek(2, CFile::current, position), KXRNoError);
    EXPECT_EQ(position, 8u);

    char buffer[8] = {};
    unsigned long got = 0;
    ASSERT_EQ(file->read(buffer, sizeof buffer, got), KXRNoError);
    EXPECT_EQ(std::string(buffer, got), "89") << "a short read that got bytes succeeds";

    unsigned long length = 0;
    ASSERT_EQ(file->seekToEnd(length), KXRNoError);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(readAll(), "012abc6789");
}

TEST_P(FileContract, ReadingAtTheEndGivesEndOfFileOnlyForACountAboveZero)
{
    ASSERT_EQ(file->write("xy", 2), KXRNoError);
    char buffer[4];
    // Starts at 99 so that a read which leaves the count untouched is noticed.
    unsigned long got = 99;
    EXPECT_EQ(file->read(buffer, 0, got), KXRNoError);
    EXPECT_EQ(got, 0u);
    got = 99;
    EXPECT_EQ(file->read(buffer, sizeof buffer, got), FEEndOfFile);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(GetKXErrorChain().getCode(), FEEndOfFile) << "the failure is recorded";
}

TEST_P(FileContract, ARelativeSeekMovesForwardOnly)
{
    ASSERT_EQ(file->write("0123456789", 10), KXRNoError);
    unsigned long position = 0;
    // The offset is taken as unsigned: 10 + 0xFFFFFFF0 is 0xFFFFFFFA. Read as signed it would be
    // 16 back, before the start. Seeking past the end does not change the length.
    ASSERT_EQ(file->seek(0xFFFFFFF0, CFile::current, position), KXRNoError);
    EXPECT_EQ(position, 0xFFFFFFFAu) << "far forward, not 16 bytes back";
    EXPECT_EQ(file->getLength(), 10u);
}

TEST_P(FileContract, SetLengthCutsAndExtends)
{
    ASSERT_EQ(file->write("0123456789", 10), KXRNoError);
    // The position is still 10, beyond the new end; readAll seeks to the start before it reads.
    ASSERT_EQ(file->setLength(4), KXRNoError);
    EXPECT_EQ(file->getLength(), 4u);
    EXPECT_EQ(readAll(), "0123");
    // What fills an extension is a matter of the kind of file; compound-file streams leave it undefined.
    ASSERT_EQ(file->setLength(6), KXRNoError);
    EXPECT_EQ(readAll().substr(0, 4), "0123");
    EXPECT_EQ(file->getLength(), 6u);
}

TEST_P(FileContract, LockAndUnlockNest)
{
    EXPECT_TRUE(file->lock());
    EXPECT_TRUE(file->lock());
    EXPECT_TRUE(file->unlock());
    EXPECT_TRUE(file->unlock());
}

TEST_P(FileContract, GlobalBufferHoldsTheRestOfTheFile)
{
    auto* impl = dynamic_cast<KXFileImpl*>(file.get());
    ASSERT_NE(impl, nullptr);
    ASSERT_EQ(file->write("0123456789", 10), KXRNoError);
    // The buffer is filled from the current position, which the write left at the end.
    ASSERT_EQ(file->seekToBegin(), KXRNoError);
    HGLOBAL block = nullptr;
    ASSERT_EQ(impl->createAndFillGlobalBufferWithFileData(block), KXRNoError);
    // The caller owns the returned block and has to free it.
    const afx::UniqueGlobal owner(block);
    const afx::GlobalView<char> view(block);
    ASSERT_TRUE(view);
    EXPECT_EQ(std::string(view.get(), view.size()), "0123456789");

    // From the middle it gets fewer bytes than the length and gives up with nothing held.
    unsigned long position = 0;
    // Six bytes remain after position 4, but the block is sized for the full length of 10, so the
    // call fails.
    ASSERT_EQ(file->seek(4, CFile::begin, position), KXRNoError);
    // A non-null dummy, so that the null afterwards proves the call cleared it.
    HGLOBAL partial = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(impl->createAndFillGlobalBufferWithFileData(partial), FEGeneric);
    EXPECT_EQ(partial, nullptr);
}

TEST_P(FileContract, GlobalBufferOfAnEmptyFileIsAnEmptyBlock)
{
    auto* impl = dynamic_cast<KXFileImpl*>(file.get());
    HGLOBAL block = nullptr;
    ASSERT_EQ(impl->createAndFillGlobalBufferWithFileData(block), KXRNoError);
    // GlobalSize also returns 0 for an invalid handle, so the handle is checked before its size.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    GlobalFree(block);
}

TEST_P(FileContract, AClosedFileRefusesWorkAndClosesAgainHarmlessly)
{
    ASSERT_EQ(file->write("ab", 2), KXRNoError);
    ASSERT_EQ(file->close(), KXRNoError);
    // A second close is no error, and abort must be harmless on a file that is already closed.
    EXPECT_EQ(file->close(), KXRNoError);
    file->abort();
    // Memory files are valid when empty; the others refuse.
    unsigned long got = 0;
    char buffer[2];
    const KXReturn status = file->read(buffer, 2, got);
    EXPECT_TRUE(status == FEInvalidFile || status == FEEndOfFile) << status;
    EXPECT_EQ(got, 0u);
}

// Each test runs once per kind listed here, so a new kind of file needs only a maker and an entry.
// With the empty prefix a test is called, for example, FileContract.LockAndUnlockNest/Disk.
INSTANTIATE_TEST_SUITE_P(, FileContract,
                         testing::Values(FileKind{"Disk", diskFile}, FileKind{"Stream", streamFile},
                                         FileKind{"Memory", memoryFile}, FileKind{"Shared", sharedFile}),
                         [](const testing::TestParamInfo<FileKind>& info) { return std::string(info.param.name); });

} // namespace
