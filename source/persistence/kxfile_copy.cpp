// Whole files by name: existence, removal, renaming, copies, backups and restoring them.
#include <kxlib/kxfile.h>

#include "core/failure.h"

#include <memory>

namespace KXLib300 {

namespace {

constexpr unsigned long kCopyBlock = 65536;

/// Copies through the file layer, for when the system's copy fails (a source that it cannot open as it wishes).
KXReturn copyThroughFiles(const wchar_t* source, const wchar_t* target)
{
    KXFile from;
    KXFile to;
    KX_RETURN_IF_FAILED(from.open(source, CFile::modeRead | CFile::shareDenyWrite));
    KX_RETURN_IF_FAILED(to.open(target, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite));
    std::unique_ptr<BYTE[]> block;
    if (!afx::succeeds([&] { block.reset(new BYTE[kCopyBlock]); }))
        return recordFailure(KXRMemoryFull);
    for (;;) {
        unsigned long got = 0;
        const KXReturn status = from.read(block.get(), kCopyBlock, got);
        if (status == FEEndOfFile || (status == KXRNoError && got == 0))
            break;
        KX_RETURN_IF_FAILED(status);
        KX_RETURN_IF_FAILED(to.write(block.get(), got));
    }
    // Closing reports what the system could not write before.
    KX_RETURN_IF_FAILED(to.close());
    return KXRNoError;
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
