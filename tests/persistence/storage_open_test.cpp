// Opening compound files: from memory, read-only, and again after a conflict.
#include <kxlib/kxstorage.h>

#include "persistence/read_only_lock_bytes.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <chrono>
#include <thread>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

// The compound file API requires exclusive sharing when a stream is opened or created in a
// storage, so these modes serve for streams as well as for files.
constexpr DWORD kReadExclusive = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadWriteExclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kSharedTransactedRead = STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READ;

/// A compound file with the stream "Contents" holding "payload", padded with zeros to `size` bytes.
void makeCompoundFile(const wchar_t* path, LONGLONG size = 0)
{
    {
        // The inner block releases stream and storage; the CreateFileW below shares nothing and
        // would fail while the storage holds the file.
        afx::ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(path, STGM_CREATE | kReadWriteExclusive, 0, &storage), S_OK);
        afx::ComPtr<IStream> stream;
        ASSERT_EQ(storage->CreateStream(L"Contents", STGM_CREATE | kReadWriteExclusive, 0, 0, &stream), S_OK);
        ASSERT_EQ(stream->Write("payload", 7, nullptr), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    // Zero leaves the file as the system wrote it. Another size must be at least as large as that
    // file, because SetEndOfFile would cut a longer one.
    if (size != 0) {
        const afx::UniqueHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER end{};
        end.QuadPart = size;
        ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.get()));
    }
}

std::string contentsOf(IStorage* storage)
{
    afx::ComPtr<IStream> stream;
    // Turned into text, so a failed open shows up in the caller's comparison.
    if (FAILED(storage->OpenStream(L"Contents", nullptr, kReadExclusive, 0, &stream)))
        return "(no stream)";
    char buffer[16] = {};
    ULONG got = 0;
    stream->Read(buffer, sizeof buffer, &got);
    return std::string(buffer, got);
}

/// Whether another user could now open the file to write it, which an open storage on it would prevent.
bool heldOpen(const wchar_t* path)
{
    // Share mode 0 makes CreateFileW fail while another handle has the file open for reading or
    // writing. A missing file gives the same answer, so the path must exist.
    const afx::UniqueHandle file(
        CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return !file;
}

TEST(StorageOpen, SmallFilesOnlyReadComeFromMemory)
{
    kxtest::host();
    TempFolder folder;
    const CString small = folder / L"small.kxd";
    const CString large = folder / L"large.kxd";
    // The limit itself, 1 MiB = 1048576 bytes, and one byte more, so the two files fall on either
    // side of it.
    makeCompoundFile(small, 1048576);
    makeCompoundFile(large, 1048577);

    afx::ComPtr<IStorage> storage;
    ASSERT_EQ(KXStgOpenStorage(small, nullptr, kReadExclusive, nullptr, 0, &storage), S_OK);
    EXPECT_EQ(contentsOf(storage.Get()), "payload");
    EXPECT_FALSE(heldOpen(small)) << "read into memory, the file is closed at once";

    afx::ComPtr<IStorage> larger;
    ASSERT_EQ(KXStgOpenStorage(large, nullptr, kReadExclusive, nullptr, 0, &larger), S_OK);
    EXPECT_EQ(contentsOf(larger.Get()), "payload");
    EXPECT_TRUE(heldOpen(large)) << "above 1 MiB the system opens it";

    afx::ComPtr<IStorage> writable;
    // Succeeds although `storage` is still open on the same path, since that one works from memory
    // and holds no handle.
    ASSERT_EQ(KXStgOpenStorage(small, nullptr, kReadWriteExclusive, nullptr, 0, &writable), S_OK);
    EXPECT_TRUE(heldOpen(small)) << "a read-write open never goes through memory";
}

TEST(StorageOpen, MissingAndDamagedFilesFailAtOnce)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"junk.kxd", "not a compound file at all, just text");
    afx::ComPtr<IStorage> storage;
    // A retry waits first, so counting the waits tells whether any was made, however busy the machine.
    static int waits;
    // The counter is static because the replacement for Sleep is a plain function without
    // captures, so it has to be cleared by hand.
    waits = 0;
    const kxtest::ImportPatch patch(kxtest::kLibrary, "Sleep", +[](DWORD) { ++waits; });
    EXPECT_EQ(KXStgOpenStorage(folder / L"none.kxd", nullptr, kReadExclusive, nullptr, 0, &storage),
              STG_E_FILENOTFOUND);
    EXPECT_TRUE(FAILED(KXStgOpenStorage(folder / L"junk.kxd", nullptr, kReadExclusive, nullptr, 0, &storage)));
    EXPECT_EQ(waits, 0) << "nothing is retried";
    EXPECT_EQ(storage.Get(), nullptr);
}

/// Holds the file the way that makes an exclusive open meet a lock violation, for `hold`, on another thread.
class Holder
{
public:
    Holder(const wchar_t* path, std::chrono::milliseconds hold)
    {
        // Opened on the calling thread, so the file is held by the time the constructor returns.
        EXPECT_EQ(StgOpenStorage(path, nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_NONE, nullptr, 0, &m_storage), S_OK);
        m_thread = std::thread([this, hold] {
            std::this_thread::sleep_for(hold);
            m_storage.Reset();
        });
    }
    // The thread uses `this`, so the object must not go before the thread has ended; the
    // destructor may therefore wait for the rest of `hold`.
    ~Holder() { m_thread.join(); }

private:
    afx::ComPtr<IStorage> m_storage;
    std::thread m_thread;
};

TEST(StorageOpen, ALockHeldBrieflyIsWaitedFor)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"doc.kxd";
    makeCompoundFile(path);
    // 300 ms is well within ten waits of 100 ms. Sleep is not replaced here, so the open has real
    // time to outlast the lock.
    const Holder holder(path, std::chrono::milliseconds(300));
    afx::ComPtr<IStorage> storage;
    EXPECT_EQ(KXStgOpenStorage(path, nullptr, kReadWriteExclusive, nullptr, 0, &storage), S_OK);
    EXPECT_EQ(contentsOf(storage.Get()), "payload");
}

TEST(StorageOpen, ALockHeldLongerEndsAfterTenAttempts)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"doc.kxd";
    makeCompoundFile(path);
    const Holder holder(path, std::chrono::milliseconds(2500));
    afx::ComPtr<IStorage> storage;
    // The waits are counted, not taken, so the holder outlasts every attempt however busy the machine is.
    static std::vector<DWORD> waits;
    waits.clear();
    const kxtest::ImportPatch patch(
        kxtest::kLibrary, "Sleep", +[](DWORD milliseconds) { waits.push_back(milliseconds); });
    const HRESULT result = KXStgOpenStorage(path, nullptr, kReadWriteExclusive, nullptr, 0, &storage);
    EXPECT_TRUE(result == STG_E_LOCKVIOLATION || result == STG_E_ACCESSDENIED) << std::hex << result;
    // Ten entries of 100. Even if they were slept they would come to 1000 ms, less than the 2500
    // ms of the holder.
    EXPECT_EQ(waits, std::vector<DWORD>(10, 100));
    EXPECT_EQ(storage.Get(), nullptr);
}

// Takes the place of StgOpenStorage, so its signature and calling convention must match.
HRESULT WINAPI refuseOpen(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage** storage)
{
    *storage = nullptr;
    return STG_E_ACCESSDENIED;
}

TEST(StorageOpen, ARefusedSharedTransactedOpenReadsThroughTheFile)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"large.kxd";
    // One byte above the limit, as a smaller file could be read into memory and not reach the
    // refused call.
    makeCompoundFile(path, 1048577);
    afx::ComPtr<IStorage> storage;
    {
        const kxtest::ImportPatch patch(kxtest::kLibrary, "StgOpenStorage", refuseOpen);
        ASSERT_EQ(KXStgOpenStorage(path, nullptr, kSharedTransactedRead, nullptr, 0, &storage), S_OK);
    }
    EXPECT_EQ(contentsOf(storage.Get()), "payload");
    EXPECT_TRUE(heldOpen(path)) << "the file shares reading only";
    afx::ComPtr<IStream> stream;
    EXPECT_TRUE(FAILED(storage->CreateStream(L"New", STGM_CREATE | kReadWriteExclusive, 0, 0, &stream)));
    storage.Reset();
    EXPECT_FALSE(heldOpen(path)) << "the last release closes it";
}

TEST(StorageLockBytes, ReadsReportWhatTheyGot)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"ten", "0123456789");
    HRESULT opened = E_FAIL;
    auto* bytes = new ReadOnlyFileLockBytes(folder / L"ten", &opened);
    ASSERT_EQ(opened, S_OK);
    const afx::ComPtr<ILockBytes> owner(bytes);

    char buffer[8] = {};
    // Set to 99, so that a count the call does not write would be seen.
    ULONG got = 99;
    EXPECT_EQ(bytes->ReadAt({.QuadPart = 2}, buffer, 4, &got), S_OK);
    EXPECT_EQ(std::string(buffer, got), "2345");
    // From offset 7 of ten bytes, three of the eight asked for remain. A short read is S_OK with
    // the count as its sign, and so is one that starts past the end, with a count of 0.
    EXPECT_EQ(bytes->ReadAt({.QuadPart = 7}, buffer, 8, &got), S_OK);
    EXPECT_EQ(std::string(buffer, got), "789") << "a read across the end reports its bytes";
    EXPECT_EQ(bytes->ReadAt({.QuadPart = 20}, buffer, 8, &got), S_OK);
    EXPECT_EQ(got, 0u);

    // A refused write still has to set the count, to 0.
    ULONG written = 99;
    EXPECT_TRUE(FAILED(bytes->WriteAt({}, "x", 1, &written)));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(FAILED(bytes->SetSize({.QuadPart = 4})));
    EXPECT_EQ(bytes->Flush(), S_OK);
    EXPECT_EQ(bytes->LockRegion({}, {}, LOCK_EXCLUSIVE), S_OK);

    STATSTG statistics{};
    // STATFLAG_DEFAULT asks for the name, yet pwcsName comes back null, so the caller has nothing
    // to free.
    ASSERT_EQ(bytes->Stat(&statistics, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(statistics.cbSize.QuadPart, 10u);
    EXPECT_EQ(statistics.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(statistics.pwcsName, nullptr);
    EXPECT_EQ(bytes->Stat(nullptr, STATFLAG_DEFAULT), E_POINTER);
}

TEST(StorageLockBytes, AnswersOnlyForItsInterfaces)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"f", "f");
    HRESULT opened = E_FAIL;
    auto* bytes = new ReadOnlyFileLockBytes(folder / L"f", &opened);
    const afx::ComPtr<ILockBytes> owner(bytes);
    // Not null at first, to show that a refused interface clears the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(bytes->QueryInterface(IID_IStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(bytes->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    ASSERT_EQ(bytes->QueryInterface(IID_ILockBytes, &object), S_OK);
    EXPECT_EQ(object, static_cast<ILockBytes*>(bytes));
    // QueryInterface added a reference; giving it back leaves the one held by `owner`.
    EXPECT_EQ(bytes->Release(), 1u);
}

TEST(StorageLockBytes, AFileThatCannotBeOpenedSaysWhy)
{
    kxtest::host();
    TempFolder folder;
    // Starts as success, the opposite of the expected result, so the constructor has to overwrite
    // it.
    HRESULT opened = S_OK;
    auto* bytes = new ReadOnlyFileLockBytes(folder / L"none", &opened);
    const afx::ComPtr<ILockBytes> owner(bytes);
    EXPECT_EQ(opened, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    char buffer[1];
    EXPECT_EQ(bytes->ReadAt({}, buffer, 1, nullptr), E_POINTER);
    afx::ComPtr<IStorage> storage;
    EXPECT_EQ(KXStgOpenStorageOnReadOnlyFileLockBytes(folder / L"none", &storage),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(storage.Get(), nullptr);

    kxtest::writeFile(folder / L"f", "f");
    // Built before the failing block: joining the path may allocate, and inside the block that
    // could use up the failure meant for the call.
    const CString existing = folder / L"f";
    HRESULT result = S_OK;
    {
        const kxtest::FailingAllocation failing(1);
        result = KXStgOpenStorageOnReadOnlyFileLockBytes(existing, &storage);
    }
    EXPECT_EQ(result, STG_E_INSUFFICIENTMEMORY) << "a status that the file layer reads as memory full";
    EXPECT_EQ(storage.Get(), nullptr);
}

} // namespace

namespace {

TEST(StorageOpen, DamagedFilesGiveAResultNeverACrash)
{
    kxtest::host();
    TempFolder folder;
    const CString valid = folder / L"valid.kxd";
    makeCompoundFile(valid);
    const kxtest::Bytes bytes = kxtest::readFile(valid);
    const CString damaged = folder / L"damaged.kxd";
    int opened = 0;
    kxtest::forEachDamage(bytes, [&](const kxtest::Bytes& each) {
        kxtest::writeFile(damaged, each);
        afx::ComPtr<IStorage> storage;
        // A failed open is a valid outcome for a damaged copy. The storage is released at the end
        // of each turn, before the file is written again.
        if (SUCCEEDED(KXStgOpenStorage(damaged, nullptr, kReadExclusive, nullptr, 0, &storage))) {
            ++opened;
            // The text is not checked: a damaged file may give wrong content, but reading it must
            // return.
            contentsOf(storage.Get());
        }
    });
    EXPECT_GT(opened, 0) << "changes to unused bytes still open";
}

} // namespace
