// Help in its three formats, where the module's help key puts it, and the two registry readers beneath.
#include "support/faults.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/kxhelp.h>
#include <kxlib/kxlocale.h>

#include <htmlhelp.h>

namespace {

using namespace KXLib300;

/// Counts the failure boxes instead of showing them; they appear even in silent mode.
class FailureBoxes
{
public:
    FailureBoxes() : m_patch(kxtest::kFramework, "MessageBoxW", &answer) { shown = 0; }
    int count() const { return shown; }

private:
    static int WINAPI answer(HWND, const wchar_t*, const wchar_t*, UINT)
    {
        ++shown;
        return IDOK;
    }
    static inline int shown = 0;
    kxtest::ImportPatch m_patch;
};

/// What the shell was asked to open, answered with `answer`.
class ShellOpens
{
public:
    explicit ShellOpens(INT_PTR answer) : m_patch(kxtest::kLibrary, "ShellExecuteW", &open)
    {
        s_answer = answer;
        opened.clear();
    }
    static inline std::vector<CString> opened;

private:
    static HINSTANCE WINAPI open(HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                                 const wchar_t*, int show)
    {
        EXPECT_EQ(verb, nullptr);
        EXPECT_EQ(parameters, nullptr);
        EXPECT_EQ(show, SW_SHOWNORMAL);
        opened.emplace_back(file);
        return reinterpret_cast<HINSTANCE>(s_answer);
    }
    static inline INT_PTR s_answer = 0;
    kxtest::ImportPatch m_patch;
};

class ProbeHelp : public KXHelpManager
{
public:
    using KXHelpManager::initHtmlHelp;
    using KXHelpManager::mapContextID;

    ProbeHelp(KXHelpFormat kind, const CString& folder)
    {
        setFormat(kind);
        setDirectory(folder);
        setBaseName(L"guide");
    }
};

TEST(HelpManager, AFolderEndsInOneSeparator)
{
    const struct
    {
        const wchar_t* given;
        const wchar_t* kept;
    } cases[] = {{L"C:\\help", L"C:\\help\\"}, {L"C:\\help\\", L"C:\\help\\"}, {L"C:/help/", L"C:/help/"}, {L"", L""}};
    for (const auto& entry : cases) {
        KXHelpManager help;
        help.setDirectory(entry.given);
        EXPECT_EQ(help.getDirectory(), entry.kept) << entry.given;
    }
}

TEST(HelpManager, TheMapFileKeepsOnlyUsableLines)
{
    kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"guide.hhm", "42 = answer.htm\r\n"
                                             "0=zero.htm\n"
                                             "no separator\n"
                                             " = nameless.htm\n"
                                             "7 =\n"
                                             "9=first.htm\n"
                                             "9=second.htm = still the page\n"
                                             "  147456  =  start.htm  ");
    ProbeHelp help(htmlHelpFormat, folder.path());
    ASSERT_OK(help.initHtmlHelp());
    const struct
    {
        DWORD id;
        const wchar_t* page;
    } mapped[] = {{42, L"answer.htm"}, {9, L"second.htm = still the page"}, {0x24000, L"start.htm"}};
    for (const auto& entry : mapped) {
        KXString page;
        EXPECT_OK(help.mapContextID(entry.id, page)) << entry.id;
        EXPECT_EQ(page, entry.page) << entry.id;
    }
    for (const DWORD unmapped : {0ul, 7ul, 43ul}) {
        KXString page = L"unchanged";
        EXPECT_EQ(help.mapContextID(unmapped, page), KXRUserCancelled) << unmapped;
        EXPECT_EQ(page, L"unchanged");
    }
}

TEST(HelpManager, AContextWithoutAPageFallsBackTwice)
{
    kxtest::TempFolder folder;
    const FailureBoxes boxes;
    const ShellOpens shell(33);
    {
        kxtest::writeFile(folder / L"guide.hhm", "42=answer.htm\n147456=start.htm\n");
        ProbeHelp help(htmlHelpFormat, folder.path());
        EXPECT_OK(help.showHelp(nullptr, HELP_CONTEXT, 42));
        EXPECT_OK(help.showHelp(nullptr, HELP_CONTEXT, 43));
        EXPECT_OK(help.showHelp(nullptr, HELP_FINDER, 42)) << "only a context command looks its data up";
    }
    {
        kxtest::writeFile(folder / L"guide.hhm", "42=answer.htm\n");
        ProbeHelp help(htmlHelpFormat, folder.path());
        EXPECT_OK(help.showHelp(nullptr, HELP_CONTEXT, 43));
    }
    EXPECT_EQ(ShellOpens::opened, (std::vector<CString>{folder / L"answer.htm", folder / L"start.htm",
                                                        folder / L"start.htm", folder / L"default.htm"}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST(HelpManager, AMissingMapFileFailsEveryTime)
{
    kxtest::TempFolder folder;
    const FailureBoxes boxes;
    const ShellOpens shell(33);
    ProbeHelp help(htmlHelpFormat, folder.path());
    EXPECT_EQ(help.showHelp(nullptr, HELP_CONTEXT, 42), KXRUserCancelled);
    EXPECT_EQ(help.showHelp(nullptr, HELP_CONTEXT, 42), KXRUserCancelled);
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_TRUE(ShellOpens::opened.empty());
}

TEST(HelpManager, AShellFailureIsShownUnlessThePageIsThere)
{
    kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"guide.hhm", "1=present.htm\n2=absent.htm\n");
    kxtest::writeFile(folder / L"present.htm", "<p>");
    const struct
    {
        INT_PTR answer;
        DWORD context;
        int boxes;
    } cases[] = {{SE_ERR_FNF, 1, 0}, {SE_ERR_FNF, 2, 1}, {SE_ERR_NOASSOC, 1, 1}, {SE_ERR_ACCESSDENIED, 2, 1}};
    for (const auto& entry : cases) {
        const FailureBoxes boxes;
        const ShellOpens shell(entry.answer);
        ProbeHelp help(htmlHelpFormat, folder.path());
        EXPECT_OK(help.showHelp(nullptr, HELP_CONTEXT, entry.context));
        EXPECT_EQ(boxes.count(), entry.boxes) << entry.answer << " " << entry.context;
    }
}

TEST(HelpManager, WithoutAFormatNothingIsShownButTheFailure)
{
    const FailureBoxes boxes;
    KXHelpManager help;
    EXPECT_EQ(help.showHelp(nullptr, HELP_CONTEXT, 1), KXRProgrammingError);
    EXPECT_EQ(boxes.count(), 1);
}

struct WinHelpCall
{
    HWND window;
    CString file;
    UINT command;
    ULONG_PTR data;
};
std::vector<WinHelpCall> winHelpCalls;

TEST(HelpManager, WinHelpGetsTheCommandAndTheWholeData)
{
    winHelpCalls.clear();
    const kxtest::ImportPatch patch(
        kxtest::kLibrary, "WinHelpW", +[](HWND window, const wchar_t* file, UINT command, ULONG_PTR data) -> BOOL {
            winHelpCalls.push_back({window, file, command, data});
            return FALSE;
        });
    const FailureBoxes boxes;
    ProbeHelp help(winHelpFormat, L"C:\\help");
    static const wchar_t keyword[] = L"margins";
    EXPECT_OK(help.showHelp(nullptr, HELP_KEY, reinterpret_cast<DWORD_PTR>(keyword)));
    ASSERT_EQ(winHelpCalls.size(), 1u);
    EXPECT_EQ(winHelpCalls[0].window, GetDesktopWindow());
    EXPECT_EQ(winHelpCalls[0].file, L"C:\\help\\guide.hlp");
    EXPECT_EQ(winHelpCalls[0].command, static_cast<UINT>(HELP_KEY));
    EXPECT_EQ(winHelpCalls[0].data, reinterpret_cast<ULONG_PTR>(keyword)) << "a pointer keeps its upper half";
    EXPECT_EQ(boxes.count(), 0) << "WinHelp speaks for itself";
}

struct HtmlHelpCall
{
    CString file;
    UINT command;
    DWORD_PTR data;
};
std::vector<HtmlHelpCall> htmlHelpCalls;
HWND htmlHelpAnswer = nullptr;

HWND WINAPI fakeHtmlHelp(HWND, const wchar_t* file, UINT command, DWORD_PTR data)
{
    htmlHelpCalls.push_back({file, command, data});
    return htmlHelpAnswer;
}

TEST(HelpManager, CompiledHelpTranslatesTheCommand)
{
    const kxtest::ImportPatch patch(
        kxtest::kLibrary, "GetProcAddress", +[](HMODULE module, const char* name) -> FARPROC {
            if (reinterpret_cast<UINT_PTR>(name) > 0xFFFF && strcmp(name, "HtmlHelpW") == 0)
                return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&fakeHtmlHelp));
            return GetProcAddress(module, name);
        });
    static const wchar_t keyword[] = L"margins";
    const auto pointer = reinterpret_cast<DWORD_PTR>(keyword);
    const struct
    {
        UINT command;
        DWORD_PTR data;
        UINT htmlCommand;
        DWORD_PTR htmlData;
    } cases[] = {{HELP_CONTEXT, 42, HH_HELP_CONTEXT, 42},
                 {HELP_KEY, pointer, HH_DISPLAY_INDEX, pointer},
                 {HELP_FINDER, 42, HH_DISPLAY_TOC, 0},
                 {HELP_CONTENTS, 42, HH_DISPLAY_TOC, 0}};
    ProbeHelp help(chmHelpFormat, L"C:\\help");
    htmlHelpAnswer = GetDesktopWindow();
    for (const auto& entry : cases) {
        htmlHelpCalls.clear();
        const FailureBoxes boxes;
        EXPECT_OK(help.showHelp(nullptr, entry.command, entry.data));
        ASSERT_EQ(htmlHelpCalls.size(), 1u);
        EXPECT_EQ(htmlHelpCalls[0].file, L"C:\\help\\guide.chm");
        EXPECT_EQ(htmlHelpCalls[0].command, entry.htmlCommand) << entry.command;
        EXPECT_EQ(htmlHelpCalls[0].data, entry.htmlData) << entry.command;
        EXPECT_EQ(boxes.count(), 0);
    }
    htmlHelpAnswer = nullptr;
    const FailureBoxes boxes;
    EXPECT_OK(help.showHelp(nullptr, HELP_CONTEXT, 42));
    EXPECT_EQ(boxes.count(), 1) << "no help window came";
}

// ---- The module's help key.

constexpr wchar_t kHelpKey[] = L"Software\\kxtest\\Help";

class HelpModule : public KXModule
{
public:
    HelpModule() : KXModule(kHelpKey) {}
    KXString getProductName() const override { return L"help tests"; }
};

CString languageName(LCID locale)
{
    KXString name;
    if (!GetLangName(name, locale))
        throw std::runtime_error("the language has no name");
    return name;
}

class HelpKey : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kHelpKey, L"Format", htmlHelpFormat);
        kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kHelpKey, L"BaseName", L"guide");
    }
    void folder(const wchar_t* name, const wchar_t* path)
    {
        kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kHelpKey, name, path);
    }

    const CString user = languageName(LOCALE_USER_DEFAULT);
    const CString english = languageName(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
    kxtest::IsolatedRegistry registry;
    kxtest::FreshModuleState state;
    HelpModule module;
    KXHelpFormat format = noHelpFormat;
    KXString directory;
    KXString baseName;
};

TEST_F(HelpKey, TheUsersLanguageNamesTheFolder)
{
    folder(user, L"C:\\help\\mine");
    folder(user.Left(2), L"C:\\help\\short");
    folder(L"xyz", L"C:\\help\\other");
    ASSERT_TRUE(module.getHelpInfo(format, directory, baseName));
    EXPECT_EQ(format, htmlHelpFormat);
    EXPECT_EQ(baseName, L"guide");
    EXPECT_EQ(directory, L"C:\\help\\mine");
}

TEST_F(HelpKey, TwoLettersThenEnglishStandIn)
{
    // The user is made German, whose name has three letters and is not English's.
    const kxtest::ImportPatch german(
        kxtest::kLibrary, "GetUserDefaultLCID",
        +[]() -> LCID { return MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT); });
    const CString deutsch = languageName(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
    ASSERT_EQ(deutsch.GetLength(), 3);
    folder(english.Left(2), L"C:\\help\\english");
    EXPECT_TRUE(module.getHelpDirectory(directory));
    EXPECT_EQ(directory, L"C:\\help\\english");
    folder(deutsch.Left(2), L"C:\\help\\short");
    EXPECT_TRUE(module.getHelpDirectory(directory));
    EXPECT_EQ(directory, L"C:\\help\\short");
    folder(deutsch, L"C:\\help\\whole");
    EXPECT_TRUE(module.getHelpDirectory(directory));
    EXPECT_EQ(directory, L"C:\\help\\whole");
}

TEST_F(HelpKey, AMissingPieceFails)
{
    folder(english, L"C:\\help\\english");
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kHelpKey, L"BaseName");
    EXPECT_FALSE(module.getHelpInfo(format, directory, baseName)) << "without a base name";
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kHelpKey, L"BaseName", L"guide");
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kHelpKey, L"Format", L"3");
    EXPECT_FALSE(module.getHelpInfo(format, directory, baseName)) << "with a format that is text";
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kHelpKey, english);
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kHelpKey, L"Format", winHelpFormat);
    EXPECT_FALSE(module.getHelpInfo(format, directory, baseName)) << "without a folder";
}

TEST_F(HelpKey, AModuleWithoutAHelpKeyHasNoHelp)
{
    kxtest::FreshModuleState other;
    kxtest::HostModule keyless;
    folder(english, L"C:\\help\\english");
    EXPECT_FALSE(keyless.getHelpInfo(format, directory, baseName));
    EXPECT_FALSE(keyless.getHelpDirectory(directory));
}

TEST(HelpRegistry, ValuesAreReadOnlyInTheirTypeAndSize)
{
    const kxtest::IsolatedRegistry registry;
    constexpr wchar_t kKey[] = L"Software\\kxtest";
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kKey, L"fits", CString(L'a', 126));
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kKey, L"long", CString(L'a', 127));
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kKey, L"number", 7);
    afx::UniqueKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ | KEY_SET_VALUE, key.put()), ERROR_SUCCESS);
    KXString text = L"unchanged";
    EXPECT_TRUE(regQueryStringValue(key.get(), L"fits", text));
    EXPECT_EQ(text, CString(L'a', 126));
    text = L"unchanged";
    EXPECT_FALSE(regQueryStringValue(key.get(), L"long", text));
    EXPECT_FALSE(regQueryStringValue(key.get(), L"number", text));
    EXPECT_FALSE(regQueryStringValue(key.get(), L"missing", text));
    EXPECT_EQ(text, L"unchanged");
    DWORD number = 0;
    EXPECT_TRUE(regQueryDwordValue(key.get(), L"number", number));
    EXPECT_EQ(number, 7u);
    EXPECT_FALSE(regQueryDwordValue(key.get(), L"fits", number));
    const DWORD64 wide = 9;
    ASSERT_EQ(RegSetValueExW(key.get(), L"wide", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wide), sizeof wide),
              ERROR_SUCCESS);
    EXPECT_FALSE(regQueryDwordValue(key.get(), L"wide", number));
    EXPECT_EQ(number, 7u);
}

} // namespace
