// The Windows helpers: URL tests, text, units, clipboard formats, folders, the .NET folder and MDI frames.
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"
#include "support/ui.h"

#include <kxlib/winutil.h>

#include "system/currency_count.h"
#include "system/long_path.h"
#include "system/windows_version.h"

#include <shlobj.h>

namespace {

using namespace KXLib300;

TEST(WinUtilUri, SchemesOtherThanTheWebsAreUnsafe)
{
    const struct
    {
        const wchar_t* uri;
        bool safe;
    } cases[] = {
        {L"http://example.com/a", true},
        {L"   HTTPS://example.com/", true},
        {L"ftp://host/file", true},
        {L"MailTo:someone@example.com", true},
        {L"news:comp.lang", true},
        {L"file:///C:/report.kxd", true},
        {L"C:\\dir\\file", true},
        {L"reports\\a.kxd", true},
        {L"a b:c", true},
        {L"javascript:alert(1)", false},
        {L":http", false},
        {L"ms-msdt:/id PCWDiagnostic", false},
        {L"search-ms:query=x", false},
        {L"x.y+z:go", false},
        {L"java\tscript:alert(1)", false},
        {L"java\r\nscript:alert(1)", false},
        {L"\x01\x1f javascript:alert(1)", false},
        {L"\x00A0\x3000\xFEFFjavascript:alert(1)", false},
        {L"\x00A0HTTP://example.com", true},
        {L"ht\ttp://example.com", true},
        {L"\thttp://example.com", true},
        {L"https\n://x", true},
        {L"", true},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(IsSafeURI(entry.uri) != FALSE, entry.safe) << CString(entry.uri).GetString();
}

TEST(WinUtilUri, OnlyALowerCaseHttpPrefixIsAUrlPath)
{
    EXPECT_TRUE(IsURLPathName(L"http://example.com"));
    EXPECT_FALSE(IsURLPathName(L"HTTP://example.com"));
    EXPECT_FALSE(IsURLPathName(L"https://example.com"));
    EXPECT_FALSE(IsURLPathName(L"http:"));
}

TEST(WinUtilText, ColoursAndEntities)
{
    EXPECT_EQ(ColorToHtmlString(0x00123456), L"#563412");
    EXPECT_EQ(ColorToHtmlString(0), L"#000000");
    EXPECT_EQ(ColorToHtmlString(RGB(255, 0, 0)), L"#ff0000");
    EXPECT_EQ(EncodeXMLEntityString(L"a<b & 'c'"), L"a&lt;b &amp; &apos;c&apos;");
    EXPECT_EQ(EncodeXMLEntityString(L"\"x\">y"), L"&quot;x&quot;&gt;y");
    EXPECT_EQ(EncodeXMLEntityString(L"&amp;"), L"&amp;amp;");
    EXPECT_EQ(EncodeXMLEntityString(nullptr), L"");
}

CY points(LONGLONG tenThousandths)
{
    CY value{};
    value.int64 = tenThousandths;
    return value;
}

TEST(WinUtilUnits, CurrencyToTwipsRoundsHalvesToEven)
{
    const struct
    {
        LONGLONG points;
        long twips;
    } cases[] = {{15000, 30}, {125, 0}, {250, 0}, {750, 2}, {1250, 2}, {-750, -2}, {-15000, -30}, {0, 0}};
    for (const auto& entry : cases)
        EXPECT_EQ(CyToTwips(points(entry.points)), entry.twips) << entry.points;
    EXPECT_EQ(CyToTwips(points(LONGLONG{1} << 60)), 0) << "beyond 32 bits";
    EXPECT_EQ(TwipsToCy(30).int64, 15000);
    EXPECT_EQ(TwipsToCy(-1).int64, -500);
    for (const long twips : {0l, 1l, -7l, 1440l, 2147483647l})
        EXPECT_EQ(CyToTwips(TwipsToCy(twips)), twips);
}

TEST(WinUtilUnits, CurrencyToA16BitCountRoundsAndKeepsToItsRange)
{
    const struct
    {
        LONGLONG value;
        bool converted;
        unsigned short count;
    } cases[] = {{15000, true, 2},      {25000, true, 2},   {655350000, true, 65535},
                 {655355000, false, 0}, {-10000, false, 0}, {-4000, true, 0},
                 {0, true, 0}};
    for (const auto& entry : cases) {
        unsigned short count = 7;
        EXPECT_EQ(cyToUnsignedShort(points(entry.value), count), entry.converted) << entry.value;
        EXPECT_EQ(count, entry.converted ? entry.count : 7) << entry.value;
    }
}

BOOL WINAPI presentWindows98(OSVERSIONINFOW* version)
{
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 10;
    return TRUE;
}

TEST(WinUtilFolders, ShortNamesComeBackLongFromTheSystemAndFromTheShell)
{
    const kxtest::TempFolder folder;
    const CString file = folder / L"A rather long report name.kxd";
    kxtest::writeFile(file, "x");
    wchar_t shortName[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(file, shortName, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    ASSERT_STRNE(shortName, file.GetString()) << "the system gave no short name to try";
    EXPECT_EQ(CString(longPathName(shortName).GetString()).CompareNoCase(file), 0)
        << longPathName(shortName).GetString();
    EXPECT_EQ(longPathName(L"Z:\\no such folder\\x.kxd"), L"Z:\\no such folder\\x.kxd");

    SetWindowsVersionSource(presentWindows98);
    const KXString fromShell = longPathName(shortName);
    const KXString missing = longPathName(L"Q:\\not\\there.kxd");
    SetWindowsVersionSource(nullptr);
    EXPECT_EQ(CString(fromShell.GetString()).CompareNoCase(file), 0) << fromShell.GetString();
    EXPECT_EQ(missing, L"Q:\\not\\there.kxd");
}

TEST(WinUtilClipboard, FormatsAreTheRegisteredOnes)
{
    EXPECT_EQ(GetCfRTF(), RegisterClipboardFormatW(L"Rich Text Format"));
    EXPECT_EQ(GetCfHTML(), RegisterClipboardFormatW(L"HTML Format"));
    EXPECT_NE(GetCfRTF(), GetCfHTML());
    EXPECT_EQ(GetCfRTF(), GetCfRTF());
}

TEST(WinUtilFolders, TheDocumentsFolderExists)
{
    KXString path;
    ASSERT_TRUE(GetPersonalFolder(path));
    EXPECT_FALSE(path.IsEmpty());
    EXPECT_NE(GetFileAttributesW(path.GetString()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(SpecialFolderExists(CSIDL_PERSONAL));
    KXString none = L"unchanged";
    EXPECT_FALSE(GetSpecialFolder(CSIDL_DRIVES, none)) << "My Computer has no file-system path";
    EXPECT_EQ(none, L"unchanged");
    EXPECT_FALSE(SpecialFolderExists(0x7f));
}

TEST(WinUtilFolders, DotNetTwoIsFoundOnlyWhenInstalled)
{
    const kxtest::IsolatedRegistry registry;
    constexpr wchar_t kRoot[] = L"SOFTWARE\\Microsoft\\.NETFramework";
    constexpr wchar_t kSetup[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727";
    EXPECT_EQ(GetDotNetToolDir(), L"");
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kSetup, L"Install", 1);
    EXPECT_EQ(GetDotNetToolDir(), L"") << "without an install root";
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kRoot, L"InstallRoot", L"C:\\Windows\\Microsoft.NET\\Framework\\");
    EXPECT_EQ(GetDotNetToolDir(), L"C:\\Windows\\Microsoft.NET\\Framework\\v2.0.50727\\");
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kSetup, L"Install", 0);
    EXPECT_EQ(GetDotNetToolDir(), L"");
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kSetup, L"Install", L"1");
    EXPECT_EQ(GetDotNetToolDir(), L"") << "a text is no number";
}

TEST(WinUtilWindows, AnMdiFrameIsKnownByItsClient)
{
    kxtest::TestWindow frame;
    EXPECT_FALSE(IsMDIFrame(&frame));
    EXPECT_FALSE(IsMDIFrame(nullptr));
    CLIENTCREATESTRUCT client{};
    const HWND mdi = CreateWindowExW(0, L"mdiclient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                     frame.GetSafeHwnd(), nullptr, GetModuleHandleW(nullptr), &client);
    ASSERT_NE(mdi, nullptr);
    CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD, 0, 0, 10, 10, frame.GetSafeHwnd(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(IsMDIFrame(&frame));
    ASSERT_NE(GetMDIClient(&frame), nullptr);
    EXPECT_EQ(GetMDIClient(&frame)->GetSafeHwnd(), mdi);
}

TEST(WinUtilWindows, TheFocusGoesToTheNextEnabledControl)
{
    kxtest::TestWindow dialog;
    SetWindowLongPtrW(dialog.GetSafeHwnd(), GWL_EXSTYLE,
                      GetWindowLongPtrW(dialog.GetSafeHwnd(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    std::vector<HWND> controls;
    controls.reserve(4);
    for (int i = 0; i < 4; ++i)
        controls.push_back(CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30 * i, 50, 20,
                                           dialog.GetSafeHwnd(), nullptr, nullptr, nullptr));
    EnableWindow(controls[1], FALSE);
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    SetFocusToNextEnabledCtrl(&dialog, CWnd::FromHandle(controls[0]), FALSE);
    EXPECT_EQ(GetFocus(), controls[2]) << "the disabled one is passed over";
    SetFocus(nullptr);
    SetFocusToNextEnabledCtrl(&dialog, CWnd::FromHandle(controls[2]), TRUE);
    EXPECT_EQ(GetFocus(), controls[0]);
    SetFocus(controls[3]);
    SetFocusToNextEnabledCtrl(&dialog, CWnd::FromHandle(controls[0]), FALSE);
    EXPECT_EQ(GetFocus(), controls[3]) << "a window that has the focus keeps it";
    SetFocusToNextEnabledCtrl(nullptr, CWnd::FromHandle(controls[0]), FALSE);
}

} // namespace
