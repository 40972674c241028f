// Temporary files, copies, backups and restoring them.
#include <kxlib/kxfile.h>

#include "disk_full.h"
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include <regex>
#include <string>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

constexpr UINT kTempFlags = CFile::modeReadWrite | CFile::shareExclusive;

std::string narrow(const CString& text)
{
    std::string ascii;
    for (const wchar_t ch : text.View())
        ascii += static_cast<char>(ch);
    return ascii;
}

/// The name part of a path.
CString leaf(const CString& path)
{
    return path.Mid(static_cast<int>(path.View().find_last_of(L'\\')) + 1);
}

const std::regex kGuidName(R"(~abc\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}\.tmp)");
const std::regex kHexName(R"(~abc[0-9a-f]{4}\.tmp)");

TEST(TempFile, IsMadeInTheFolderOfTheGivenPathWithAGuid)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    ASSERT_EQ(file.makeTempFile(folder / L"report.kxd", kTempFlags, L"abc"), KXRNoError);
    const CString name = file.getFileName();
    EXPECT_EQ(name.Left(folder.path().GetLength()), folder.path());
    EXPECT_TRUE(std::regex_match(narrow(leaf(name)), kGuidName)) << narrow(name);
    ASSERT_EQ(file.write("x", 1), KXRNoError) << "it is open for writing";
    file.close();
    EXPECT_TRUE(kxtest::exists(name)) << "the file stays when it is closed";
}

TEST(TempFile, APathWithoutItsSeparatorNamesTheFolderAbove)
{
    kxtest::host();
    TempFolder folder;
    const CString inner = folder / L"inner";
    ASSERT_TRUE(CreateDirectoryW(inner, nullptr));
    KXFile file;
    ASSERT_EQ(file.makeTempFile(inner, kTempFlags, L"abc"), KXRNoError);
    EXPECT_EQ(file.getFileName().Left(folder.path().GetLength() + 1), folder.path() + L"~");
}

TEST(TempFile, TheDefaultPrefixComesFromTheLanguageDll)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    ASSERT_EQ(file.makeTempFile(folder.path(), kTempFlags), KXRNoError);
    EXPECT_EQ(leaf(file.getFileName()).Left(5), CString(L"~kxt{"));
}

TEST(TempFile, LongFoldersGetShortNamesAndTooLongOnesNone)
{
    kxtest::host();
    TempFolder root;
    // Folders of exactly 201, 202, 244 and 245 characters, ending in their separator.
    const auto folderOf = [&](int length) {
        CString path = root.path();
        while (path.GetLength() < length) {
            const int remaining = length - path.GetLength();
            path += CString(L'd', remaining > 101 ? 50 : remaining - 1) + L"\\";
            CreateDirectoryW(path, nullptr);
        }
        return path;
    };
    // 244 is the longest that still leaves room for the four digits and the extension.
    for (const auto& [length, pattern] :
         {std::pair{201, &kGuidName}, std::pair{202, &kHexName}, std::pair{244, &kHexName}}) {
        const CString folder = folderOf(length);
        ASSERT_EQ(folder.GetLength(), length);
        KXFile file;
        ASSERT_EQ(file.makeTempFile(folder, kTempFlags, L"abc"), KXRNoError) << length;
        EXPECT_TRUE(std::regex_match(narrow(leaf(file.getFileName())), *pattern)) << narrow(file.getFileName());
        EXPECT_EQ(file.getFileName().Left(length), folder);
    }
    const CString tooLong = folderOf(245);
    ASSERT_EQ(tooLong.GetLength(), 245);
    KXFile file;
    EXPECT_EQ(file.makeTempFile(tooLong, kTempFlags, L"abc"), FEBadPath);
    EXPECT_FALSE(file.hasValidFileHandle());
}

TEST(TempFile, AFolderThatCannotTakeItGivesWayToTheModulesFolder)
{
    kxtest::host();
    TempFolder moduleFolder;
    const CString previous = kxtest::host().getTempFilePath();
    kxtest::host().setTempFilePath(moduleFolder.path());
    TempFolder folder;
    KXFile file;
    const KXReturn status = file.makeTempFile(folder / L"missing\\report.kxd", kTempFlags, L"abc");
    kxtest::host().setTempFilePath(previous);
    ASSERT_EQ(status, KXRNoError);
    EXPECT_EQ(file.getFileName().Left(moduleFolder.path().GetLength()), moduleFolder.path());
}

HANDLE WINAPI alwaysExists(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

TEST(TempFile, AHundredTakenNamesGiveUp)
{
    kxtest::host();
    TempFolder folder;
    KXFile file;
    KXReturn status = KXRNoError;
    {
        const kxtest::AssertionLog log;
        const kxtest::ImportPatch patch(kxtest::kLibrary, "CreateFileW", alwaysExists);
        status = file.makeTempFile(folder.path(), kTempFlags, L"abc");
    }
    EXPECT_EQ(status, FEFileExists);
    EXPECT_TRUE(folder.names().empty());
}

TEST(TempFile, MakeTempFileNameRenamesToTheExtension)
{
    kxtest::host();
    TempFolder folder;
    const CString previous = kxtest::host().getTempFilePath();
    kxtest::host().setTempFilePath(folder.path());
    const KXString plain = KXFile::MakeTempFileName();
    const KXString renamed = KXFile::MakeTempFileName(L".kxd");
    kxtest::host().setTempFilePath(previous);
    EXPECT_EQ(plain.Right(4), CString(L".tmp"));
    EXPECT_EQ(renamed.Right(4), CString(L".kxd"));
    EXPECT_EQ(folder.names().size(), 2u);
    EXPECT_TRUE(kxtest::exists(plain));
    EXPECT_TRUE(kxtest::exists(renamed));
}

TEST(TempCopy, CopiesOverAnExistingTarget)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"a", "new content");
    kxtest::writeFile(folder / L"b", "old, and longer, content");
    ASSERT_TRUE(KXFile::CopyFileW(folder / L"a", folder / L"b"));
    EXPECT_EQ(kxtest::readText(folder / L"b"), "new content");
    EXPECT_FALSE(KXFile::CopyFileW(folder / L"none", folder / L"c"));
    EXPECT_FALSE(kxtest::exists(folder / L"c"));
}

BOOL WINAPI refuseCopy(LPCWSTR, LPCWSTR, BOOL)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

TEST(TempCopy, FallsBackToCopyingBlocks)
{
    kxtest::host();
    TempFolder folder;
    kxtest::Bytes content(200000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<BYTE>(i * 7 + i / 256);
    kxtest::writeFile(folder / L"a", content);
    const kxtest::ImportPatch patch(kxtest::kLibrary, "CopyFileW", refuseCopy);
    ASSERT_TRUE(KXFile::CopyFileW(folder / L"a", folder / L"b"));
    EXPECT_EQ(kxtest::readFile(folder / L"b"), content);
}

/// The framework's disk write numbered `failing` (from 1) fails once; every other write goes through.
struct OneWriteFails
{
    static inline int failing = 0;
    static inline int calls = 0;

    static BOOL WINAPI write(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
    {
        if (++calls == failing) {
            // Half the block reaches the disk before the fault.
            WriteFile(file, data, count / 2, written, overlapped);
            SetLastError(ERROR_WRITE_FAULT);
            return FALSE;
        }
        return WriteFile(file, data, count, written, overlapped);
    }
};

kxtest::Bytes pattern(size_t size, int seed)
{
    kxtest::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * seed + i / 251);
    return bytes;
}

TEST(TempCopy, AFailedCopyOverAHeldFileKeepsItsOldBytes)
{
    kxtest::host();
    TempFolder folder;
    const CString source = folder / L"new";
    const CString target = folder / L"old";
    // Longer than the old file, so that it also grows; several blocks each.
    kxtest::writeFile(source, pattern(200000, 7));
    const kxtest::Bytes old = pattern(150000, 3);
    kxtest::writeFile(target, old);
    // Held by a reader that shares writing but not deletion: the file can only be written in place.
    const afx::UniqueHandle held(
        CreateFileW(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const kxtest::ImportPatch noSystemCopy(kxtest::kLibrary, "CopyFileW", refuseCopy);
    const kxtest::ImportPatch writes(kxtest::kFramework, "WriteFile", OneWriteFails::write);
    int failures = 0;
    for (int failing = 1;; ++failing) {
        OneWriteFails::failing = failing;
        OneWriteFails::calls = 0;
        ASSERT_LT(failing, 50) << "the copy never got through";
        if (KXFile::CopyFileW(source, target)) {
            OneWriteFails::failing = 0;
            break;
        }
        ++failures;
        EXPECT_EQ(kxtest::readFile(target), old) << "write " << failing;
        EXPECT_EQ(folder.names(), (std::vector<CString>{L"new", L"old"})) << "write " << failing;
    }
    // Writes of the old bytes aside and of the new ones over them both failed on the way.
    EXPECT_GE(failures, 5);
    EXPECT_EQ(kxtest::readFile(target), kxtest::readFile(source));
    EXPECT_EQ(folder.names(), (std::vector<CString>{L"new", L"old"}));
}

TEST(TempCopy, OldBytesThatCannotGoBackStayBesideTheTarget)
{
    kxtest::host();
    TempFolder folder;
    const CString target = folder / L"old";
    kxtest::writeFile(folder / L"new", pattern(100000, 7));
    const kxtest::Bytes old = pattern(80000, 3);
    kxtest::writeFile(target, old);
    {
        // The disk fills while the new bytes go over the old ones, and stays full.
        const kxtest::DiskFillsAt full(old.size() + 1000);
        EXPECT_FALSE(KXFile::CopyFileW(folder / L"new", target));
    }
    std::vector<CString> kept = folder.names();
    std::erase_if(kept, [](const CString& name) { return name == L"new" || name == L"old"; });
    ASSERT_EQ(kept.size(), 1u) << "the old bytes are kept in one file beside the target";
    EXPECT_EQ(kxtest::readFile(folder / kept[0]), old);
}

TEST(TempBackup, MovesTheFileAsideAndRestoresIt)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"doc.kxd";
    kxtest::writeFile(path, "precious");
    KXString backup;
    ASSERT_TRUE(KXFile::BackupFile(path, backup));
    EXPECT_FALSE(kxtest::exists(path));
    EXPECT_EQ(kxtest::readText(backup), "precious");
    EXPECT_EQ(backup.Left(folder.path().GetLength()), folder.path());

    kxtest::writeFile(path, "half-saved");
    ASSERT_TRUE(KXFile::RestoreFile(backup, path));
    EXPECT_EQ(kxtest::readText(path), "precious");
    EXPECT_EQ(folder.names(), std::vector<CString>{L"doc.kxd"});
}

TEST(TempBackup, AFileInUseIsCopiedAside)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"doc.kxd";
    kxtest::writeFile(path, "in use");
    KXFile user;
    ASSERT_EQ(user.open(path, CFile::modeRead | CFile::shareDenyWrite), KXRNoError);
    KXString backup;
    ASSERT_TRUE(KXFile::BackupFile(path, backup));
    EXPECT_TRUE(kxtest::exists(path));
    EXPECT_EQ(kxtest::readText(backup), "in use");
}

TEST(TempBackup, AMissingBackupLeavesTheTargetAlone)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"doc.kxd";
    kxtest::writeFile(path, "current");
    EXPECT_FALSE(KXFile::RestoreFile(folder / L"~gone.tmp", path));
    EXPECT_EQ(kxtest::readText(path), "current");
}

TEST(TempBackup, ABackupThatCannotBePutInPlaceIsKept)
{
    kxtest::host();
    TempFolder folder;
    const CString path = folder / L"doc.kxd";
    const CString backup = folder / L"~backup.tmp";
    kxtest::writeFile(path, "locked");
    kxtest::writeFile(backup, "saved");
    KXFile holder;
    ASSERT_EQ(holder.open(path, CFile::modeRead | CFile::shareExclusive), KXRNoError);
    EXPECT_FALSE(KXFile::RestoreFile(backup, path));
    EXPECT_EQ(kxtest::readText(backup), "saved");
    holder.close();
    EXPECT_EQ(kxtest::readText(path), "locked");
}

TEST(TempNames, ExistsRemoveAndRenameReportStatuses)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"a", "a");
    EXPECT_TRUE(KXFile::Exists(folder / L"a"));
    EXPECT_TRUE(KXFile::Exists(folder.path()));
    EXPECT_FALSE(KXFile::Exists(folder / L"b"));
    EXPECT_EQ(KXFile::Rename(folder / L"a", folder / L"b"), KXRNoError);
    EXPECT_EQ(KXFile::Rename(folder / L"a", folder / L"c"), FEFileNotFound);
    EXPECT_EQ(KXFile::Remove(folder / L"b"), KXRNoError);
    EXPECT_EQ(KXFile::Remove(folder / L"b"), FEFileNotFound);
    EXPECT_EQ(GetKXErrorChain().getCode(), FEFileNotFound);
}

} // namespace
