// Opening compound files: from a copy in memory, from a read-only file, and again after a conflict.
#include <kxlib/kxstorage.h>

#include "persistence/read_only_lock_bytes.h"

#include <kxframe/compound_file.h>
#include <kxframe/scoped.h>

#include <new>

namespace KXLib300 {

namespace {

constexpr int kAttempts = 10;
constexpr DWORD kRetryWaitMs = 100;
/// Files up to this size that are only read are read into memory.
constexpr LONGLONG kLargestInMemory = 1048576;
constexpr DWORD kWriteBits = STGM_WRITE | STGM_READWRITE;

/// A movable block holding the whole file; null when it cannot be had.
afx::UniqueGlobal readIntoMemory(const wchar_t* name)
{
    const afx::UniqueHandle file(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargestInMemory)
        return {};
    const auto length = static_cast<DWORD>(size.QuadPart);
    // A compound file is made of whole 512-byte sectors. One cut short inside a sector is filled out with zeros, as a
    // file read past its end would be: the storage over memory blocks never reads past the block's end, and at
    // least one implementation of it (Wine's) reads a stream in the cut sector for ever instead of failing.
    constexpr DWORD kSector = 512;
    const DWORD whole = (length + kSector - 1) / kSector * kSector;
    afx::UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, whole));
    if (!block)
        return {};
    if (length != 0) {
        const afx::GlobalView<> view(block.get());
        DWORD got = 0;
        if (!view || !ReadFile(file.get(), view.get(), length, &got, nullptr) || got != length)
            return {};
    }
    return block;
}

HRESULT openInMemory(const wchar_t* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                     IStorage** storage)
{
    if (priority || exclude || reserved)
        return STG_E_INVALIDPARAMETER;
    if (mode & kWriteBits)
        return STG_E_INVALIDFLAG;
    afx::UniqueGlobal block = readIntoMemory(name);
    if (!block)
        return STG_E_INSUFFICIENTMEMORY;
    afx::ComPtr<ILockBytes> bytes;
    const HRESULT created = CreateILockBytesOnHGlobal(block.get(), TRUE, &bytes);
    if (FAILED(created))
        return created;
    block.release(); // the lock-bytes object frees it with its last reference
    return StgOpenStorageOnILockBytes(bytes.Get(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage);
}

HRESULT openOnce(const wchar_t* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** storage)
{
    // A file whose chains loop is refused before the system walks them; one that cannot be read is left to it.
    HRESULT result = afx::CheckCompoundFile(name);
    if (FAILED(result))
        return result;
    result = openInMemory(name, priority, mode, exclude, reserved, storage);
    if (SUCCEEDED(result))
        return result;
    result = StgOpenStorage(name, priority, mode, exclude, reserved, storage);
    constexpr DWORD kSharedTransacted = STGM_TRANSACTED | STGM_SHARE_DENY_NONE;
    if (FAILED(result) && (mode & kSharedTransacted) == kSharedTransacted)
        result = KXStgOpenStorageOnReadOnlyFileLockBytes(name, storage);
    return result;
}

} // namespace

HRESULT KXStgOpenStorage(const wchar_t* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                         IStorage** storage)
{
    HRESULT result = E_FAIL;
    if (storage)
        *storage = nullptr;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        result = openOnce(name, priority, mode, exclude, reserved, storage);
        if (result != STG_E_ACCESSDENIED && result != STG_E_LOCKVIOLATION)
            break;
        Sleep(kRetryWaitMs);
    }
    return result;
}

HRESULT KXStgOpenStorageOnReadOnlyFileLockBytes(const wchar_t* name, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    HRESULT opened = S_OK;
    auto* created = new (std::nothrow) ReadOnlyFileLockBytes(name, &opened);
    // The storage family's own code, which FileErrorFromHRESULT turns into KXRMemoryFull.
    if (!created)
        return STG_E_INSUFFICIENTMEMORY;
    const afx::ComPtr<ILockBytes> bytes(created); // from here its references own it
    if (FAILED(opened))
        return opened;
    if (const HRESULT sound = afx::CheckCompoundFile(bytes.Get()); FAILED(sound))
        return sound;
    return StgOpenStorageOnILockBytes(bytes.Get(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, storage);
}

} // namespace KXLib300
