// Choosing the language DLL of a module's user interface, and reading texts in other languages.
#include "system/system_modules.h"

#include "doubles/language_dlls/language_dll_ids.h"
#include "support/faults.h"

#include <kxlib/kxlocale.h>

namespace {

using namespace KXLib300;
using namespace systemtest;

constexpr wchar_t kBase[] = L"probe_res_";
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
constexpr LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

/// The user's own language and the name of its file, as the system reports them.
LANGID userLanguage()
{
    return GetUserDefaultLangID();
}

/// The file of a language: its three-letter name, or with `shortName` its two-letter code.
CString languageFile(LANGID language, bool shortName = false)
{
    KXString name;
    if (!GetLangName(name, language))
        throw std::runtime_error("the language has no name");
    name.makeLower();
    return CString(kBase) + (shortName ? name.left(2) : name) + L".dll";
}

CString userFile()
{
    return languageFile(userLanguage());
}

/// German, unless the user's language is German: a language whose file the tests may refuse or announce.
LANGID notTheUsersLanguage()
{
    return PRIMARYLANGID(userLanguage()) == LANG_GERMAN ? kFrench : kGerman;
}

/// Another process that announces a language through the library until `finish`, which gives its exit code.
class AnnouncingProcess
{
public:
    explicit AnnouncingProcess(LANGID primary) : m_ready(makeEvent("ready")), m_done(makeEvent("done"))
    {
        CString command =
            CString::Formatted(L"\"%s\" %u %S %S", kxtest::binaryPath(L"language_announcer.exe").GetString(), primary,
                               name("ready").c_str(), name("done").c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            throw std::runtime_error("the announcer did not start");
        CloseHandle(process.hThread);
        m_process.reset(process.hProcess);
        const HANDLE either[] = {m_ready.get(), m_process.get()};
        if (WaitForMultipleObjects(2, either, FALSE, 30000) != WAIT_OBJECT_0)
            throw std::runtime_error("the announcer ended or hung before it announced");
    }
    AnnouncingProcess(const AnnouncingProcess&) = delete;
    ~AnnouncingProcess() { finish(); }

    DWORD finish()
    {
        DWORD code = STILL_ACTIVE;
        SetEvent(m_done.get());
        if (WaitForSingleObject(m_process.get(), 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_process.get(), &code);
        return code;
    }

private:
    static std::string name(const char* role)
    {
        return "kxtest-announcer-" + std::string(role) + "-" + std::to_string(GetCurrentProcessId());
    }
    static HANDLE makeEvent(const char* role) { return CreateEventA(nullptr, TRUE, FALSE, name(role).c_str()); }

    afx::UniqueHandle m_ready;
    afx::UniqueHandle m_done;
    afx::UniqueHandle m_process;
};

class LanguageDLL : public testing::Test
{
protected:
    KXReturn load(LANGID language) { return context.module.loadResourceDLL(kBase, KX_RESOURCE_VERSION, language); }
    CString loaded() const { return fileOf(AfxGetResourceHandle()); }
    CString file(const wchar_t* name) const { return context.folder / name; }

    ModuleInFolder context;
};

TEST_F(LanguageDLL, ThePseudoLanguageServesEveryLanguage)
{
    context.copy(L"fitting", L"probe_res_xx.dll");
    context.copy(L"fitting", L"probe_res_deu.dll");
    EXPECT_OK(load(kGerman));
    EXPECT_EQ(loaded(), file(L"probe_res_xx.dll"));
    EXPECT_EQ(context.module.getUILangID(), kGerman);
    EXPECT_EQ(context.module.listed(), 1);
}

TEST_F(LanguageDLL, UnloadingGivesTheResourcesBackToTheModule)
{
    context.copy(L"fitting", L"probe_res_de.dll");
    EXPECT_OK(load(kGerman));
    ASSERT_EQ(loaded(), file(L"probe_res_de.dll"));
    context.module.ExitInstance();
    EXPECT_EQ(AfxGetResourceHandle(), context.anchor());
}

TEST_F(LanguageDLL, AThreeLetterNameFallsBackToItsTwoLetters)
{
    context.copy(L"fitting", L"probe_res_de.dll");
    EXPECT_OK(load(kGerman));
    EXPECT_EQ(loaded(), file(L"probe_res_de.dll"));
    EXPECT_EQ(context.module.getUILangID(), kGerman);
}

TEST_F(LanguageDLL, ASuccessKeepsTheRecordOfTheLastFailedName)
{
    context.copy(L"old_version", L"probe_res_deu.dll");
    context.copy(L"fitting", L"probe_res_de.dll");
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    EXPECT_OK(load(kGerman)); // "xx" is missing and the three-letter file refused
    EXPECT_EQ(loaded(), file(L"probe_res_de.dll"));
    EXPECT_EQ(kxtest::chainCodes(), (std::vector<KXReturn>{KXRDLLInitFailed, KXRDLLInitFailed}));
    KXRIgnoreError();
}

TEST_F(LanguageDLL, TheThreeLetterFileComesFirst)
{
    context.copy(L"fitting", L"probe_res_de.dll");
    context.copy(L"fitting", L"probe_res_deu.dll");
    EXPECT_OK(load(kGerman));
    EXPECT_EQ(loaded(), file(L"probe_res_deu.dll"));
}

TEST_F(LanguageDLL, ARefusedFileLeadsToTheUsersLanguage)
{
    const LANGID refused = notTheUsersLanguage();
    for (const wchar_t* kind : {L"old_version", L"no_version"}) {
        ModuleInFolder fresh;
        fresh.copy(kind, L"probe_res_xx.dll");
        fresh.copy(kind, languageFile(refused));
        fresh.copy(L"fitting", userFile());
        EXPECT_OK(fresh.module.loadResourceDLL(kBase, KX_RESOURCE_VERSION, refused)) << kind;
        EXPECT_EQ(fileOf(AfxGetResourceHandle()), fresh.folder / userFile()) << kind;
        EXPECT_EQ(fresh.module.getUILangID(), userLanguage()) << kind;
        EXPECT_EQ(fresh.module.listed(), 1) << kind;
    }
}

TEST_F(LanguageDLL, AFailureChangesNothing)
{
    // The two-letter file is the last one tried.
    context.copy(L"old_version", userFile().Left(CString(kBase).GetLength() + 2) + L".dll");
    const HINSTANCE before = AfxGetResourceHandle();
    const LANGID language = context.module.getUILangID();
    EXPECT_EQ(load(kFrench), KXRDLLInitFailed);
    EXPECT_EQ(kxtest::chainCodes(), (std::vector<KXReturn>{KXRDLLInitFailed, KXRDLLInitFailed}));
    EXPECT_EQ(AfxGetResourceHandle(), before);
    EXPECT_EQ(context.module.getUILangID(), language);
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(LanguageDLL, NoFileAtAllGivesTheLastAttemptsCode)
{
    EXPECT_EQ(load(kFrench), KXRDLLLoadFailed);
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(LanguageDLL, TheUsersLanguageIsNotTriedTwice)
{
    static int attempts = 0;
    const kxtest::ImportPatch counting(
        kxtest::kLibrary, "LoadLibraryW", +[](const wchar_t* path) -> HMODULE {
            ++attempts;
            return LoadLibraryW(path);
        });
    attempts = 0;
    // "xx" and the user's language, each with three letters and with two when the name has three.
    const int namesTried = 1 + (userFile().GetLength() == CString(kBase).GetLength() + 7 ? 2 : 1);
    EXPECT_EQ(load(userLanguage()), KXRDLLLoadFailed);
    EXPECT_EQ(attempts, namesTried);
}

TEST_F(LanguageDLL, LanguageZeroMeansTheOneAnotherProcessAnnounced)
{
    const LANGID announced = notTheUsersLanguage();
    ASSERT_EQ(GetGlobalLangID(), 0) << "another process announced a language";
    context.copy(L"fitting", languageFile(announced, true));
    {
        AnnouncingProcess announcer(PRIMARYLANGID(announced));
        EXPECT_OK(load(0));
        EXPECT_EQ(loaded(), file(languageFile(announced, true)));
        EXPECT_EQ(PRIMARYLANGID(context.module.getUILangID()), PRIMARYLANGID(announced));
        EXPECT_EQ(announcer.finish(), 0u);
    }
    EXPECT_EQ(GetGlobalLangID(), 0) << "the announcer withdrew its announcement";
}

TEST_F(LanguageDLL, LanguageZeroWithoutAnAnnouncementMeansTheUsers)
{
    ASSERT_EQ(GetGlobalLangID(), 0);
    context.copy(L"fitting", userFile());
    EXPECT_OK(load(0));
    EXPECT_EQ(loaded(), context.folder / userFile());
    EXPECT_EQ(context.module.getUILangID(), userLanguage());
}

// The German DLL lacks the host's out-of-memory text, which the module's own file holds.
TEST_F(LanguageDLL, OtherLanguagesComeFromTheResourceManager)
{
    KXString text;
    EXPECT_TRUE(text.loadLocalizedMessage(KXRMemoryFull, kGerman)) << "without a manager, from the current module";
    context.copy(L"no_version", L"anchor_res_de.dll");
    ASSERT_TRUE(context.module.InitInstance());
    ASSERT_NE(context.module.getResourceManagerSession(), nullptr);
    EXPECT_FALSE(text.loadLocalizedMessage(KXRMemoryFull, kGerman));
    EXPECT_TRUE(text.loadLocalizedMessage(IDS_LANGUAGE_SHORT, kGerman));
    EXPECT_EQ(text, L"Short text");
    EXPECT_TRUE(text.loadLocalizedMessage(KXRMemoryFull, kFrench)) << "a language without a DLL";
}

} // namespace
