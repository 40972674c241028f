// Whole files by name: existence, removal, renaming, copies, backups and restoring them.
#include <kxlib/kxfile.h>

#include "core/failure.h"

#include <memory>

namespace KXLib300 {

namespace {

constexpr unsigned long kCopyBlock = 65536;

/// Copies what is left of `from` to the end of `to`; `copied` counts the bytes.
KXReturn copyBlocks(KXFile& from, KXFile& to, unsigned long& copied)
{
    std::unique_ptr<BYTE[]> block;
    if (!afx::succeeds([&] { block.reset(new BYTE[kCopyBlock]); }))
        return recordFailure(KXRMemoryFull);
    copied = 0;
    for (;;) {
        unsigned long got = 0;
        const KXReturn status = from.read(block.get(), kCopyBlock, got);
        if (status == FEEndOfFile || (status == KXRNoError && got == 0))
            return KXRNoError;
        KX_RETURN_IF_FAILED(status);
        KX_RETURN_IF_FAILED(to.write(block.get(), got));
        copied += got;
    }
}

/// Copies through the file layer, for when the system's copy fails (a source that it cannot open as it wishes).
KXReturn copyThroughFiles(const wchar_t* source, const wchar_t* target)
{
    KXFile from;
    KXFile to;
    KX_RETURN_IF_FAILED(from.open(source, CFile::modeRead | CFile::shareDenyWrite));
    KX_RETURN_IF_FAILED(to.open(target, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite));
    unsigned long copied = 0;
    KX_RETURN_IF_FAILED(copyBlocks(from, to, copied));
    // Closing reports what the system could not write before.
    return to.close();
}

/// Writes the bytes of `backup` over `target` and cuts it to their length.
KXReturn putBack(const wchar_t* backup, const wchar_t* target)
{
    KXFile from;
    KXFile to;
    KX_RETURN_IF_FAILED(from.open(backup, CFile::modeRead | CFile::shareDenyWrite));
    KX_RETURN_IF_FAILED(to.open(target, CFile::modeReadWrite | CFile::shareDenyWrite));
    unsigned long copied = 0;
    KX_RETURN_IF_FAILED(copyBlocks(from, to, copied));
    KX_RETURN_IF_FAILED(to.setLength(copied));
    return to.close();
}

/// Writes `source` over the existing `target` in place, which keeps the file itself (its security, and the handles
/// that other programs hold on it). The old bytes go to a file beside it first; a failure halfway writes them back
/// and removes that file, or keeps it when even that fails, for it is then the only copy of the old bytes.
KXReturn overwriteInPlace(const wchar_t* source, const wchar_t* target)
{
    KXFile from;
    KXFile to;
    KX_RETURN_IF_FAILED(from.open(source, CFile::modeRead | CFile::shareDenyWrite));
    KX_RETURN_IF_FAILED(to.open(target, CFile::modeReadWrite | CFile::shareDenyWrite));
    KXFile backup;
    KX_RETURN_IF_FAILED(backup.makeTempFile(target, CFile::modeReadWrite | CFile::shareExclusive));
    const KXString backupName = backup.getFileName();
    unsigned long oldLength = 0;
    KXReturn status = copyBlocks(to, backup, oldLength);
    if (status == KXRNoError)
        status = backup.close();
    if (status != KXRNoError) {
        backup.close();
        KXFile::Remove(backupName);
        return status;
    }
    unsigned long newLength = 0;
    status = from.seekToEnd(newLength);
    if (status == KXRNoError)
        status = from.seekToBegin();
    // Room for a longer file is taken before any old byte changes.
    if (status == KXRNoError && newLength > oldLength)
        status = to.setLength(newLength);
    if (status == KXRNoError)
        status = to.seekToBegin();
    unsigned long copied = 0;
    if (status == KXRNoError)
        status = copyBlocks(from, to, copied);
    if (status == KXRNoError)
        status = to.setLength(copied);
    // Closing reports what the system could not write before.
    if (status == KXRNoError)
        status = to.close();
    if (status == KXRNoError) {
        KXFile::Remove(backupName);
        return KXRNoError;
    }
    const KXErrorChain failure = GetKXErrorChain();
    to.close();
    if (putBack(backupName, target) == KXRNoError)
        KXFile::Remove(backupName);
    SetKXErrorChain(failure);
    return status;
}

} // namespace

KXBool KXFile::Exists(const wchar_t* path)
{
    CFileStatus status{};
    return path && CFile::GetStatus(path, status);
}

KXReturn KXFile::Remove(const wchar_t* path)
{
    return statusOf([&] { CFile::Remove(path); });
}

KXReturn KXFile::Rename(const wchar_t* oldPath, const wchar_t* newPath)
{
    return statusOf([&] { CFile::Rename(oldPath, newPath); });
}

KXBool KXFile::CopyFileW(const wchar_t* source, const wchar_t* target)
{
    // The system's copy empties an existing target before it writes, and so would lose it on a failure halfway.
    if (target && Exists(target) && Exists(source))
        return overwriteInPlace(source, target) == KXRNoError;
    if (::CopyFileW(source, target, FALSE))
        return TRUE;
    return copyThroughFiles(source, target) == KXRNoError;
}

KXBool KXFile::BackupFile(const wchar_t* path, KXString& backupName)
{
    {
        KXFile reserve;
        if (reserve.makeTempFile(path, CFile::modeReadWrite | CFile::shareExclusive) != KXRNoError) {
            backupName.Empty();
            return FALSE;
        }
        backupName = reserve.getFileName();
        reserve.close();
    }
    // Only the name is kept: the rename needs it free.
    Remove(backupName);
    if (Rename(path, backupName) == KXRNoError || CopyFileW(path, backupName))
        return TRUE;
    if (Exists(backupName))
        Remove(backupName);
    backupName.Empty();
    return FALSE;
}

// The target is touched only once the backup is known to exist, and a backup that cannot be put in place stays:
// it may be the only copy of the data.
KXBool KXFile::RestoreFile(const wchar_t* backupName, const wchar_t* path)
{
    if (!Exists(backupName)) {
        recordFailure(FEFileNotFound);
        return FALSE;
    }
    if ((!Exists(path) || Remove(path) == KXRNoError) && Rename(backupName, path) == KXRNoError)
        return TRUE;
    if (!CopyFileW(backupName, path))
        return FALSE;
    Remove(backupName);
    return TRUE;
}

} // namespace KXLib300
