// Searching directories for a file, file times, absolute paths, and carrying attributes over.
#include <kxlib/kxfile.h>

#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <set>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

/// Every match of a search, until it reports that there are no more.
std::vector<CString> allMatches(KXFileSearch& search, KXBool withDirectory = TRUE)
{
    std::vector<CString> found;
    KXString next;
    while (search.next(next, withDirectory) == KXRNoError && found.size() < 100)
        found.push_back(next);
    return found;
}

TEST(TempSearch, SearchesExactlyTheListedDirectories)
{
    kxtest::host();
    TempFolder one, two, other;
    kxtest::writeFile(one / L"a.dll", "");
    kxtest::writeFile(one / L"b.dll", "");
    kxtest::writeFile(two / L"c.dll", "");
    kxtest::writeFile(other / L"d.dll", "");
    const CString list = L";" + one.path() + L";;" + two.path().Left(two.path().GetLength() - 1) + L";";
    KXFileSearch search;
    ASSERT_EQ(search.open(L"*.dll", list, FALSE, FALSE, nullptr, nullptr, nullptr, FALSE), KXRNoError);
    const std::vector<CString> found = allMatches(search);
    EXPECT_EQ(std::set<CString>(found.begin(), found.end()),
              (std::set<CString>{one / L"a.dll", one / L"b.dll", two / L"c.dll"}));
    EXPECT_EQ(found.size(), 3u);
    KXString none;
    EXPECT_EQ(search.next(none, TRUE), FENoMoreFiles);
    EXPECT_EQ(search.next(none, TRUE), FENoMoreFiles) << "done stays done";
}

TEST(TempSearch, TakesDirectoriesFromTheEnvironmentAndTheRegistryInOrder)
{
    kxtest::host();
    const kxtest::IsolatedRegistry registry;
    TempFolder given, environment, stored;
    for (const TempFolder* each : {&given, &environment, &stored})
        kxtest::writeFile(*each / L"x.bin", "");
    SetEnvironmentVariableW(L"KX_SEARCH_TEST", environment.path());
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, L"Software\\Search Test", L"Folder", stored.path());

    KXFileSearch search;
    search.open(L"x.bin", given.path(), FALSE, FALSE, L"Software\\Search Test", L"Folder", L"KX_SEARCH_TEST", FALSE);
    EXPECT_EQ(allMatches(search), (std::vector<CString>{given / L"x.bin", environment / L"x.bin", stored / L"x.bin"}));

    KXFileSearch first;
    first.open(L"x.bin", given.path(), FALSE, FALSE, L"Software\\Search Test", L"Folder", L"KX_SEARCH_TEST", TRUE);
    EXPECT_EQ(allMatches(first), (std::vector<CString>{environment / L"x.bin", given / L"x.bin", stored / L"x.bin"}));
    SetEnvironmentVariableW(L"KX_SEARCH_TEST", nullptr);
}

TEST(TempSearch, FindsSystemFilesInTheStandardPlaces)
{
    kxtest::host();
    KXFileSearch search;
    search.open(L"kernel32.dll", nullptr, TRUE, FALSE, nullptr, nullptr, nullptr, FALSE);
    KXString found;
    ASSERT_EQ(search.next(found, FALSE), KXRNoError);
    EXPECT_EQ(found.CString::CompareNoCase(L"kernel32.dll"), 0);
    EXPECT_EQ(search.makeFileName().CString::CompareNoCase(L"kernel32.dll"), 0);
}

TEST(TempSearch, ACopyGoesOnAfterTheSameMatch)
{
    kxtest::host();
    TempFolder folder;
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"})
        kxtest::writeFile(folder / name, "");
    KXFileSearch search;
    search.open(L"*.txt", folder.path(), FALSE, FALSE, nullptr, nullptr, nullptr, FALSE);
    KXString first;
    ASSERT_EQ(search.next(first, FALSE), KXRNoError);
    KXFileSearch copy(search);
    const std::vector<CString> rest = allMatches(search, FALSE);
    EXPECT_EQ(allMatches(copy, FALSE), rest);
    EXPECT_EQ(rest.size(), 2u);
    KXFileSearch assigned;
    assigned = copy;
    KXString none;
    EXPECT_EQ(assigned.next(none, FALSE), FENoMoreFiles);
}

TEST(TempTimes, AreLocalAndValid)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"t", "t");
    const afx::UniqueHandle file(CreateFileW(folder / L"t", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    SYSTEMTIME local{2024, 2, 0, 29, 13, 45, 30, 0};
    FILETIME localTime{}, utc{};
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
    ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &utc));

    COleDateTime created, accessed, written;
    ASSERT_TRUE(KXFile::GetTimes(folder / L"t", created, accessed, written));
    EXPECT_EQ(written.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(written.GetYear(), 2024);
    EXPECT_EQ(written.GetDay(), 29);
    EXPECT_EQ(written.GetHour(), 13);
    EXPECT_EQ(written.GetSecond(), 30);
    EXPECT_EQ(created.GetStatus(), COleDateTime::valid);
    EXPECT_FALSE(KXFile::GetTimes(folder / L"none", created, accessed, written));
}

HANDLE WINAPI findWithoutCreationTime(LPCWSTR path, LPWIN32_FIND_DATAW data)
{
    const HANDLE search = FindFirstFileW(path, data);
    if (search != INVALID_HANDLE_VALUE)
        data->ftCreationTime = FILETIME{};
    return search;
}

TEST(TempTimes, AZeroCreationTimeReadsAsTheLastWrite)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"t", "t");
    COleDateTime created, accessed, written;
    {
        const kxtest::ImportPatch patch(kxtest::kLibrary, "FindFirstFileW", findWithoutCreationTime);
        ASSERT_TRUE(KXFile::GetTimes(folder / L"t", created, accessed, written));
    }
    EXPECT_EQ(created.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(created.m_dt, written.m_dt);
}

TEST(TempPaths, ResolvesAgainstABaseAndPutsTheCurrentDirectoryBack)
{
    kxtest::host();
    TempFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder / L"sub", nullptr));
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    KXString absolute = L"unchanged";
    ASSERT_TRUE(KXFile::GetAbsolutePathFromRelativePath(folder / L"sub", L"..\\x.txt", absolute));
    EXPECT_EQ(absolute.CString::CompareNoCase(folder / L"x.txt"), 0) << absolute.GetString();
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(before, after);

    absolute = L"unchanged";
    EXPECT_FALSE(KXFile::GetAbsolutePathFromRelativePath(folder / L"missing", L"x", absolute));
    EXPECT_EQ(absolute, KXString(L"unchanged"));
}

BOOL WINAPI noFileSecurity(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR)
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

// Wine maps access-control lists to the read-only bit, so the bits are seen on a system without file security.
TEST(TempInfo, CarriesOnlyTheHiddenAndSystemBits)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"old", "");
    kxtest::writeFile(folder / L"new", "");
    ASSERT_TRUE(SetFileAttributesW(folder / L"old", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    KXFileInfo info;
    ASSERT_EQ(info.getInfo(folder / L"old"), KXRNoError);
    const KXFileInfo copy(info);
    KXFileInfo assigned;
    assigned = copy;
    {
        const kxtest::ImportPatch patch(kxtest::kLibrary, "SetFileSecurityW", noFileSecurity);
        ASSERT_EQ(assigned.setInfo(folder / L"new"), KXRNoError);
    }
    const DWORD attributes = GetFileAttributesW(folder / L"new");
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY) << "the target keeps its own read-only bit";
    SetFileAttributesW(folder / L"old", FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(folder / L"new", FILE_ATTRIBUTE_NORMAL);
}

BOOL WINAPI noFileSecurityToRead(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, DWORD, LPDWORD)
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

TEST(TempInfo, ASystemWithoutFileSecurityKeepsOnlyAttributes)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"old", "");
    kxtest::writeFile(folder / L"new", "");
    KXFileInfo info;
    {
        const kxtest::ImportPatch patch(kxtest::kLibrary, "GetFileSecurityW", noFileSecurityToRead);
        EXPECT_EQ(info.getInfo(folder / L"old"), KXRNoError);
    }
    EXPECT_EQ(info.setInfo(folder / L"new"), KXRNoError);
}

int securityWrites = 0;
BOOL WINAPI countSecurityWrites(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR)
{
    ++securityWrites;
    return TRUE;
}

TEST(TempInfo, AFailedReadKeepsNothingOfTheFileReadBefore)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"old", "");
    kxtest::writeFile(folder / L"new", "");
    KXFileInfo info;
    ASSERT_EQ(info.getInfo(folder / L"old"), KXRNoError);
    EXPECT_EQ(info.getInfo(folder / L"none"), FEFileNotFound);
    securityWrites = 0;
    {
        const kxtest::ImportPatch patch(kxtest::kLibrary, "SetFileSecurityW", countSecurityWrites);
        EXPECT_EQ(info.setInfo(folder / L"new"), KXRNoError);
    }
    EXPECT_EQ(securityWrites, 0) << "the access-control list of the old file is not given to the new one";
}

TEST(TempInfo, CarriesTheAccessControlListAndReportsMissingFiles)
{
    kxtest::host();
    TempFolder folder;
    kxtest::writeFile(folder / L"old", "");
    kxtest::writeFile(folder / L"new", "");
    KXFileInfo info;
    ASSERT_EQ(info.getInfo(folder / L"old"), KXRNoError);
    EXPECT_EQ(info.setInfo(folder / L"new"), KXRNoError);

    KXFileInfo missing;
    EXPECT_EQ(missing.getInfo(folder / L"none"), FEFileNotFound);
    EXPECT_EQ(info.setInfo(folder / L"none"), FEFileNotFound);
}

} // namespace
