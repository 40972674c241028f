// What each kind of file does beyond the shared contract: opening, cloning, names, sharing, and the error mapping.
#include <kxlib/kxfile.h>

#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include <memory>
#include <string>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

// Exercises disk, stream, memory and cloned files through the calls they share, and checks the
// status that comes back when an operation fails. Most tests build a temporary folder, an
// in-memory storage or a memory block, act on it through a file object, and then look at it from
// another side, such as a clone, the raw handle or the stream. Reading goes on from the current
// position, so the order of writes, seeks and reads matters throughout. A clone that fails must
// also set its out pointer to null. The last two tests drive the framework's own file classes
// instead.
constexpr UINT kCreateReadWrite = CFile::modeCreate | CFile::modeReadWrite;

// Reads from the current position with a single call of at most 4096 bytes and cuts the string to
// what arrived. A shorter file must still give KXRNoError, and the position is left behind the
// bytes read.
std::string readAll(KXFileBase& file)
{
    std::string text(4096, '\0');
    unsigned long got = 0;
    EXPECT_EQ(file.read(text.data(), static_cast<unsigned long>(text.size()), got), KXRNoError);
    text.resize(got);
    return text;
}

// The storage holds its own reference to the lock bytes, so the local one may go at return. TRUE
// ties the global memory to the last release, which leaves callers nothing to free but the
// storage.
afx::ComPtr<IStorage> memoryStorage()
{
    afx::ComPtr<ILockBytes> bytes;
    afx::ComPtr<IStorage> storage;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    EXPECT_EQ(
        StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
        S_OK);
    return storage;
}

// Compound files accept streams in exclusive sharing mode only, so the flag cannot be dropped
// here.
constexpr DWORD kCreateStream = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

TEST(FileDisk, OpenFailuresCarryTheirCause)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    // The folder "missing" does not exist, so even modeCreate cannot help and the path is at
    // fault. In the next open the folder exists and the file alone is absent, which gives a
    // different status.
    EXPECT_EQ(file.open(folder / L"missing\\a.bin", kCreateReadWrite), FEBadPath);
    EXPECT_EQ(GetKXErrorChain().getCode(), FEBadPath);
    EXPECT_EQ(file.open(folder / L"absent.bin", CFile::modeRead), FEFileNotFound);
    EXPECT_FALSE(file.hasValidFileHandle());

    KXFile holder;
    // The holder must stay open during the next call: its exclusive mode is what turns that open
    // away, however generous the second caller's own sharing is.
    ASSERT_EQ(holder.open(folder / L"held.bin", kCreateReadWrite | CFile::shareExclusive), KXRNoError);
    EXPECT_EQ(file.open(folder / L"held.bin", CFile::modeRead | CFile::shareDenyNone), FESharingViolation);
    EXPECT_EQ(file.getFileName(), KXString()) << "only a successful open names the file";
}

TEST(FileDisk, AFailedReopenForgetsTheFileHeldBefore)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"first.bin", "first");
    KXFile file;
    ASSERT_EQ(file.open(folder / L"first.bin", CFile::modeReadWrite | CFile::shareDenyNone), KXRNoError);
    EXPECT_EQ(file.open(folder / L"absent.bin", CFile::modeRead), FEFileNotFound);
    EXPECT_FALSE(file.hasValidFileHandle()) << "the file held before is closed";
    EXPECT_EQ(file.getFileName(), KXString());
    // A value that is not null, and is never dereferenced, shows that the failing clone itself
    // clears the pointer.
    KXFileBase* copy = reinterpret_cast<KXFileBase*>(1);
    EXPECT_NE(file.clone(copy, 0), KXRNoError) << "a clone must not reopen the file held before";
    EXPECT_EQ(copy, nullptr);
}

TEST(FileDisk, ACloneIsASecondHandleAtTheStart)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    // Deny none is needed because the clone opens the same file a second time while this handle is
    // still open.
    ASSERT_EQ(file.open(folder / L"a.bin", kCreateReadWrite | CFile::shareDenyNone), KXRNoError);
    ASSERT_EQ(file.write("hello", 5), KXRNoError);

    KXFileBase* copy = nullptr;
    ASSERT_EQ(file.clone(copy, 0), KXRNoError);
    // The clone comes back as a bare pointer that the caller must delete; the owner does so even
    // if a later check fails.
    const std::unique_ptr<KXFileBase> owner(copy);
    EXPECT_EQ(copy->getPosition(), 0u);
    EXPECT_EQ(readAll(*copy), "hello");
    EXPECT_EQ(file.getPosition(), 5u) << "the original keeps its position";
    EXPECT_EQ(static_cast<KXFile*>(copy)->getFileName(), file.getFileName());
}

TEST(FileDisk, ACloneNeverCreatesAndFailsOnSharing)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    ASSERT_EQ(file.open(folder / L"a.bin", kCreateReadWrite | CFile::shareDenyWrite), KXRNoError);
    ASSERT_EQ(file.write("data", 4), KXRNoError);

    KXFileBase* copy = reinterpret_cast<KXFileBase*>(1);
    {
        const kxtest::AssertionLog log;
        // The flags contain modeCreate, which would truncate the file if they reached the open.
        // The clone must refuse them first, with one failed check in the log, and the length of 4
        // below confirms that nothing was cut.
        EXPECT_EQ(file.clone(copy, kCreateReadWrite), KXRProgrammingError);
        EXPECT_EQ(log.failures().size(), 1u);
    }
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(file.getLength(), 4u) << "the shared file keeps its content";

    EXPECT_EQ(file.clone(copy, 0), FESharingViolation) << "read-write, deny none meets deny write";
    EXPECT_EQ(copy, nullptr);
}

TEST(FileDisk, AWrappedHandleStaysOpenForItsOwner)
{
    kxtest::host();
    TempFolder folder;
    const afx::UniqueHandle handle(CreateFileW(folder / L"h.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(handle);
    {
        // The file gets a handle it did not open. Its destructor runs at the end of this block and
        // must not close that handle, so the raw write below can add a fourth byte to the three
        // written here.
        KXFile file(handle.get());
        EXPECT_TRUE(file.hasValidFileHandle());
        ASSERT_EQ(file.write("abc", 3), KXRNoError);
    }
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle.get(), "d", 1, &written, nullptr)) << "the handle is still open";
    EXPECT_EQ(GetFileSize(handle.get(), nullptr), 4u);
}

// A disk that fills after `room` bytes: the system writes what fits and reports the rest short.
DWORD room = 0;
// Passes on the result of the real WriteFile, so a write that is cut short still counts as a
// success and differs only in the count it reports.
BOOL WINAPI shortWrite(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
{
    const DWORD fits = std::min(count, room);
    room -= fits;
    return WriteFile(file, data, fits, written, overlapped);
}

TEST(FileDisk, AShortWriteIsADiskFull)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    ASSERT_EQ(file.open(folder / L"full.bin", kCreateReadWrite), KXRNoError);
    // Of 6 bytes the first write takes 4 and leaves 2. The second asks for 4 and gets 2, which the
    // file can notice only by comparing the count written with the count asked for.
    room = 6;
    // The patch is aimed at the framework's import, so the WriteFile called by shortWrite still
    // reaches the system instead of calling itself.
    const kxtest::ImportPatch patch(kxtest::kFramework, "WriteFile", shortWrite);
    EXPECT_EQ(file.write("0123", 4), KXRNoError);
    EXPECT_EQ(file.write("4567", 4), FEDiskFull);
    EXPECT_EQ(GetKXErrorChain().getCode(), FEDiskFull);
}

TEST(FileStream, NamesUpTo31CharactersAreAccepted)
{
    kxtest::host();
    const afx::ComPtr<IStorage> storage = memoryStorage();
    KXOleStreamFile file;
    // Compound files limit a stream name to 31 characters besides the terminator, so this is the
    // longest valid one, and the 32-character name below is one too long.
    const std::wstring longest(31, L'n');
    ASSERT_TRUE(file.createStream(storage.Get(), longest.c_str(), kCreateStream));
    KXString name;
    ASSERT_TRUE(file.getName(name));
    EXPECT_EQ(name, KXString(longest.c_str()));

    const kxtest::AssertionLog log;
    KXOleStreamFile other;
    CFileException error;
    // The refusal has to show in three places: the result, the logged check and the exception
    // object, whose cause must not stay at none.
    EXPECT_FALSE(other.createStream(storage.Get(), (longest + L"x").c_str(), kCreateStream, &error));
    EXPECT_EQ(log.failures().size(), 1u) << "a 32-character name fails the check";
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_FALSE(other.isFileValid());
}

TEST(FileStream, AStreamGivenStaysTheCallers)
{
    kxtest::host();
    afx::ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
        // Neither the explicit close nor the destructor at the end of the block may give up the
        // caller's reference.
        KXOleStreamFile file(stream.Get());
        ASSERT_EQ(file.write("abc", 3), KXRNoError);
        EXPECT_EQ(file.close(), KXRNoError);
    }
    ULARGE_INTEGER position{};
    // The write went through this very stream and left its seek pointer at 3, so it has to be
    // rewound before the bytes can be read back.
    EXPECT_EQ(stream->Seek({}, STREAM_SEEK_SET, &position), S_OK);
    char buffer[3];
    ULONG got = 0;
    EXPECT_EQ(stream->Read(buffer, 3, &got), S_OK);
    EXPECT_EQ(std::string(buffer, got), "abc");
    stream->AddRef();
    // Release returns the count that remains: from 1, AddRef makes 2 and Release gives 1 again. A
    // reference kept by the file would show as 2.
    EXPECT_EQ(stream->Release(), 1u) << "the file left the caller's reference alone";
}

TEST(FileStream, ClonesAndCopiesFollowTheSeekPosition)
{
    kxtest::host();
    const afx::ComPtr<IStorage> storage = memoryStorage();
    KXOleStreamFile source;
    ASSERT_TRUE(source.createStream(storage.Get(), L"Source", kCreateStream));
    ASSERT_EQ(source.write("0123456789", 10), KXRNoError);
    unsigned long position = 0;
    ASSERT_EQ(source.seek(4, CFile::begin, position), KXRNoError);

    KXFileBase* copy = nullptr;
    ASSERT_EQ(source.clone(copy, 0), KXRNoError);
    const std::unique_ptr<KXFileBase> owner(copy);
    EXPECT_EQ(copy->getPosition(), 4u) << "a clone starts where the stream stands";
    EXPECT_EQ(readAll(*copy), "456789");
    EXPECT_EQ(source.getPosition(), 4u) << "with a seek pointer of its own";

    KXOleStreamFile target;
    ASSERT_TRUE(target.createStream(storage.Get(), L"Target", kCreateStream));
    // The source stands at 4, so six of its ten bytes are copied. The copy leaves the target at
    // its own end, hence the seek before reading.
    ASSERT_EQ(source.copyEntireStreamTo(&target), KXRNoError);
    ASSERT_EQ(target.seekToBegin(), KXRNoError);
    EXPECT_EQ(readAll(target), "456789") << "only what follows the position is copied";

    KXOleStreamFile detached;
    // This file has no stream, so the call fails and overwrites the pointer with null. The earlier
    // clone is not lost, since its owner still holds it.
    EXPECT_EQ(detached.clone(copy, 0), FEInvalidFile);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(source.copyTo(&detached, {}, nullptr, nullptr), FEInvalidFile);
    KXString name;
    EXPECT_FALSE(KXOleStreamFile::GetNameOfStream(nullptr, name));
}

TEST(FileStream, AStreamThatCannotBeOpenedSaysWhy)
{
    kxtest::host();
    const afx::ComPtr<IStorage> storage = memoryStorage();
    KXOleStreamFile file;
    CFileException error;
    EXPECT_FALSE(file.openStream(storage.Get(), L"Absent", STGM_READ | STGM_SHARE_EXCLUSIVE, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    unsigned long got = 0;
    char buffer[1];
    // After the failed open the object has no stream. Read can say so with a status, while
    // getLength has no status to return and answers KXUnknownLength.
    EXPECT_EQ(file.read(buffer, 1, got), FEInvalidFile);
    EXPECT_EQ(file.getLength(), KXUnknownLength);
}

TEST(FileMemory, AttachedBlocksAreReadAndDetached)
{
    kxtest::host();
    BYTE fixed[] = {'a', 'b', 'c'};
    KXMemFile file;
    file.attach(fixed, sizeof fixed);
    EXPECT_EQ(readAll(file), "abc");
    // Reading left the position at 3, the end of the array, so even one byte would need a larger
    // block.
    EXPECT_EQ(file.write("d", 1), KXRMemoryFull) << "a fixed block cannot grow";
    EXPECT_EQ(file.detach(), fixed);
    EXPECT_EQ(file.getLength(), 0u);

    KXFileBase* copy = reinterpret_cast<KXFileBase*>(1);
    EXPECT_EQ(file.clone(copy, 0), KXRNotImplemented);
    EXPECT_EQ(copy, nullptr);
}

TEST(FileMemory, ASharedBlockIsDetachedUnlocked)
{
    kxtest::host();
    KXSharedMemFile file;
    ASSERT_EQ(file.write("global", 6), KXRNoError);
    // From here on the block belongs to the test, until setHandle gives it back to the file.
    const HGLOBAL block = file.detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalSize(block), 6u) << "the block holds the file and no spare room";
    {
        // The view locks the block, so it lives in a scope of its own and is gone before the file
        // takes the block over again.
        const afx::GlobalView<char> view(block);
        ASSERT_TRUE(view);
        EXPECT_EQ(std::string(view.get(), 6), "global");
    }

    // Taken over again, read, grown and handed back; an empty block (which cannot be locked) grows as well.
    file.setHandle(block, TRUE);
    EXPECT_EQ(readAll(file), "global");
    // The read above ended at 6, so the new byte is appended and the block becomes 7 bytes long.
    ASSERT_EQ(file.write("!", 1), KXRNoError);
    // Growing may change the handle, so it is this one that is freed afterwards, not the earlier
    // one.
    const HGLOBAL again = file.detach();
    EXPECT_EQ(GlobalSize(again), 7u);
    EXPECT_EQ(GlobalFlags(again) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(again);

    // A block that its giver still holds locked once reaches the caller unlocked all the same.
    const HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 4);
    // This lock is never undone by the test. The file must bring the count down to 0 in detach,
    // whatever it locked itself.
    ASSERT_NE(GlobalLock(locked), nullptr);
    file.setHandle(locked, FALSE);
    EXPECT_EQ(file.detach(), locked);
    EXPECT_EQ(GlobalFlags(locked) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(locked);

    file.setHandle(GlobalAlloc(GMEM_MOVEABLE, 0), TRUE);
    EXPECT_EQ(file.getLength(), 0u);
    ASSERT_EQ(file.write("x", 1), KXRNoError);
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    EXPECT_EQ(readAll(file), "x");

    file.setHandle(GlobalAlloc(GMEM_MOVEABLE, 2), FALSE);
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    // Two bytes fit when writing from the start; the third would need growth, which the FALSE
    // given to setHandle rules out.
    EXPECT_EQ(file.write("xyz", 3), KXRMemoryFull) << "a block that may not grow";
}

TEST(FileCloneHelper, HoldsACloneOrTheFileItself)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    ASSERT_EQ(file.open(folder / L"a.bin", kCreateReadWrite | CFile::shareDenyNone), KXRNoError);
    ASSERT_EQ(file.write("abc", 3), KXRNoError);
    {
        // TRUE asks for a clone. The file itself stands at 3 after the write, so position 0 below
        // can only come from another object.
        const KXCloneFileHelper helper(&file, TRUE);
        EXPECT_NE(helper.getKXFileBasePtr(), &file);
        EXPECT_EQ(helper->getPosition(), 0u);
        // Copies share the one clone; it goes with the last of them.
        KXCloneFileHelper copy = helper; // NOLINT(performance-unnecessary-copy-initialization): the copy is tried
        EXPECT_EQ(copy.getKXFileBasePtr(), helper.getKXFileBasePtr());
        KXCloneFileHelper assigned(&file, FALSE);
        // Until now this helper held the file itself. The assignment must drop that without
        // deleting it, then join the helpers that share the clone.
        assigned = copy;
        EXPECT_EQ(readAll(*assigned), "abc");
    }
    const KXCloneFileHelper plain(&file, FALSE);
    EXPECT_EQ(static_cast<KXFileBase*>(plain), &file);

    KXMemFile memory;
    const kxtest::AssertionLog log;
    // KXMemFile answers clone with KXRNotImplemented, so the helper has to fall back on the
    // pointer it was given.
    const KXCloneFileHelper fallback(&memory, TRUE);
    EXPECT_EQ(fallback.getKXFileBasePtr(), &memory) << "a file that cannot be cloned is used itself";
}

TEST(FileErrors, StorageResultsMapToFileStatuses)
{
    // Success of the HRESULT is not enough to decide: S_FALSE counts as a generic failure, while
    // STG_S_CONVERTED passes as no error. Several results may share one status, so the mapping
    // cannot be reversed.
    const struct
    {
        HRESULT result;
        KXReturn status;
    } cases[] = {
        {S_OK, KXRNoError},
        {STG_S_CONVERTED, KXRNoError},
        {S_FALSE, FEGeneric},
        {E_FAIL, FEGeneric},
        {STG_E_FILENOTFOUND, FEFileNotFound},
        {STG_E_PATHNOTFOUND, FEBadPath},
        {static_cast<HRESULT>(0x8007000F), FEBadPath},
        {static_cast<HRESULT>(0x80070015), FEBadPath},
        {STG_E_TOOMANYOPENFILES, FETooManyOpenFiles},
        {STG_E_ACCESSDENIED, FEAccessDenied},
        {STG_E_DISKISWRITEPROTECTED, FEAccessDenied},
        {STG_E_INUSE, FEAccessDenied},
        {STG_E_INVALIDHANDLE, FEInvalidFile},
        {STG_E_INVALIDPOINTER, FEInvalidFile},
        {STG_E_INVALIDHEADER, FEInvalidFile},
        {STG_E_INVALIDNAME, FEInvalidFile},
        {STG_E_INSUFFICIENTMEMORY, KXRMemoryFull},
        {STG_E_NOMOREFILES, FENoMoreFiles},
        {STG_E_SHAREVIOLATION, FESharingViolation},
        {STG_E_SHAREREQUIRED, FESharingViolation},
        {STG_E_LOCKVIOLATION, FELockViolation},
        {STG_E_FILEALREADYEXISTS, FEFileExists},
        {STG_E_MEDIUMFULL, FEDiskFull},
        {STG_E_UNIMPLEMENTEDFUNCTION, KXRNotImplemented},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FileErrorFromHRESULT(each.result), each.status) << std::hex << each.result;
}

TEST(FileErrors, AFailedAllocationIsAStatusNeverAnEscape)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    ASSERT_EQ(file.open(folder / L"a.bin", kCreateReadWrite | CFile::shareDenyNone), KXRNoError);
    ASSERT_EQ(file.write("abc", 3), KXRNoError);
    // The status and the pointer live outside the lambdas because the first one fills them and the
    // second one checks them. The expectations stay out of the operation, where their own
    // allocations could be made to fail.
    KXReturn status = KXRNoError;
    KXFileBase* copy = nullptr;
    kxtest::forEachFailingAllocation(
        [&] {
            // The previous run deleted its clone, so the stale pointer must be cleared before the
            // next attempt.
            copy = nullptr;
            status = file.clone(copy, 0);
        },
        [&](bool failed) {
            if (!failed) {
                EXPECT_EQ(status, KXRNoError);
            } else if (status == KXRNoError) {
                // Only the record of a failure may have lacked memory.
                EXPECT_NE(copy, nullptr);
            } else {
                EXPECT_EQ(copy, nullptr);
            }
            // Runs after success and failure alike, as deleting null does nothing; otherwise open
            // clones would pile up over the runs.
            delete copy;
        });
}

} // namespace

namespace {

TEST(FileFramework, AWriteBeyondTheEndOfMemoryFillsTheGapWithZeros)
{
    CMemFile file(16);
    file.Write("ab", 2);
    // Skips offsets 2 to 4, which have never been written. The single byte then lands at 5 and
    // makes the length 6.
    file.Seek(5, CFile::begin);
    file.Write("z", 1);
    ASSERT_EQ(file.GetLength(), 6u);
    char buffer[6];
    file.SeekToBegin();
    ASSERT_EQ(file.Read(buffer, 6), 6u);
    // Both strings are given their length, since the zeros inside would otherwise end them after
    // "ab".
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0z", 6));
    EXPECT_EQ(file.Read(buffer, 6), 0u) << "reading at the end returns 0";
    // The position is 6 after the reads, so moving back by 7 would end at -1 and has to throw.
    EXPECT_FALSE(afx::succeeds([&] { file.Seek(-7, CFile::current); })) << "before the start";
}

TEST(FileFramework, DuplicatesShareTheDataWithPositionsOfTheirOwnForStreams)
{
    kxtest::host();
    TempFolder folder;
    CFile disk(folder / L"d.bin", CFile::modeCreate | CFile::modeReadWrite);
    disk.Write("abc", 3);
    // For a disk file the duplicate is a second handle to the same open file, so a seek through
    // either one moves both.
    const std::unique_ptr<CFile> twin(disk.Duplicate());
    EXPECT_EQ(twin->GetPosition(), 3u) << "a duplicate handle shares the position";
    EXPECT_EQ(twin->GetFileName(), CString(L"d.bin"));

    COleStreamFile stream;
    ASSERT_TRUE(stream.CreateMemoryStream());
    stream.Write("xyz", 3);
    const std::unique_ptr<CFile> clone(stream.Duplicate());
    clone->SeekToBegin();
    // Rewinding the clone has not moved the original, because a cloned stream shares the bytes but
    // has its own seek pointer.
    EXPECT_EQ(stream.GetPosition(), 3u);
    char buffer[3];
    EXPECT_EQ(clone->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    EXPECT_FALSE(afx::succeeds([] { CMemFile().Duplicate(); }));
}

} // namespace
