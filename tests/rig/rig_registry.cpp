// The isolated registry, and the host's files.
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxsettings.h>

namespace kxtest {
namespace {

constexpr wchar_t kKey[] = L"Software\\kxlib tests\\probe";

TEST(IsolatedRegistry, HidesTheRealRegistryAndLeavesItAlone)
{
    ASSERT_TRUE(registryValue(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", L"ProductName"));
    {
        const IsolatedRegistry isolated;
        EXPECT_FALSE(
            registryValue(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", L"ProductName"));
        setRegistryValue(HKEY_LOCAL_MACHINE, kKey, L"text", L"machine");
        setRegistryNumber(HKEY_CURRENT_USER, kKey, L"number", 7);
        setCommonFiles(L"C:\\common");
        EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kKey, L"text"), CString(L"machine"));
        EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, KXLib300::settings::kProductKey, L"CommonFiles"),
                  CString(L"C:\\common"));
        EXPECT_FALSE(registryValue(HKEY_CURRENT_USER, kKey, L"number")) << "a number is no text";
    }
    EXPECT_TRUE(registryValue(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", L"ProductName"));
    HKEY key = nullptr;
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        EXPECT_EQ(RegOpenKeyExW(root, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, KXLib300::settings::kProductKey, 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST(TempFolder, IsRemovedWithAllItHolds)
{
    CString path;
    {
        const TempFolder folder;
        path = folder.path();
        EXPECT_EQ(path.Right(1), L"\\");
        writeFile(folder / L"b.bin", hex("00 01 FE FF"));
        ASSERT_TRUE(CreateDirectoryW(folder / L"a", nullptr));
        writeFile(folder / L"a\\inner.txt", "text");
        SetFileAttributesW(folder / L"a\\inner.txt", FILE_ATTRIBUTE_READONLY);
        EXPECT_THAT(folder.names(), testing::ElementsAre(CString(L"a"), CString(L"b.bin")));
        EXPECT_EQ(readFile(folder / L"b.bin"), hex("0001FEFF"));
        EXPECT_EQ(readText(folder / L"a\\inner.txt"), "text");
    }
    EXPECT_FALSE(exists(path));
}

TEST(Files, ReportWhatTheyCannotDo)
{
    const TempFolder folder;
    EXPECT_THROW(readFile(folder / L"missing"), std::runtime_error);
    EXPECT_THROW(writeFile(folder / L"missing\\file", "x"), std::runtime_error);
    EXPECT_THROW(hex("F"), std::invalid_argument);
    EXPECT_THROW(hex("GG"), std::invalid_argument);
}

TEST(Files, FindTheSourceTreeAndThePrograms)
{
    EXPECT_TRUE(exists(sourcePath(L"rig/rig_registry.cpp")));
    EXPECT_TRUE(exists(binaryPath(L"kxlibu-3-0.dll")));
}

TEST(RunShell, RunsInTheFolderWithPythonAndOlefile)
{
    const TempFolder folder;
    writeFile(folder / L"it's here.txt", "found");
    const CommandResult result =
        runShell(folder, "cat \"it's here.txt\"; python3 -c 'import olefile; print(\" with olefile\")'; exit 3");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, "found with olefile\n");
    EXPECT_EQ(unixPath(folder / L"it's here.txt").back(), 't');
    EXPECT_EQ(runShell(folder, "echo wrong >&2; false").output, "wrong\n");
}

TEST(Host, IsStartedSilentWithTheEnglishTexts)
{
    EXPECT_EQ(KXLib300::KXModule::GetModule(), &host());
    EXPECT_TRUE(host().RunSilent());
    EXPECT_EQ(PRIMARYLANGID(host().getUILangID()), LANG_ENGLISH);
    EXPECT_NE(GetModuleHandleW(L"kxlibu-3-0_res_en.dll"), nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(L"kxlibu-3-0_res_en.dll"));
}

TEST(FreshModuleState, HasNoModuleObjectUntilItGoes)
{
    {
        FreshModuleState fresh;
        EXPECT_EQ(AfxGetModuleState(), fresh.get());
        EXPECT_EQ(KXLib300::KXModule::GetModule(), nullptr);
        EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(L"kxlibu-3-0_res_en.dll"));
    }
    EXPECT_EQ(KXLib300::KXModule::GetModule(), &host());
}

} // namespace
} // namespace kxtest
