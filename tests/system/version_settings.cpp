// Which Windows the library believes it runs on; the system profile, the application's profile and its machine-wide
// defaults, each against what the system's own calls read and write; the current module's folder.
#include "system/system_modules.h"
#include "system/windows_version.h"

#include "support/assertions.h"
#include "support/registry.h"

#include <kxframe/scoped.h>
#include <kxlib/winutil.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace KXLib300;
using kxtest::registryValue;

// What the seam presents in the place of the system.
struct PresentedVersion
{
    // One of the VER_PLATFORM_ constants. The tests fill this struct by position, as in
    // {VER_PLATFORM_WIN32_NT, 5, 1}, so the order of the three fields must stay.
    DWORD platform;
    DWORD major;
    DWORD minor;
};
// Shared by the tests of the WindowsVersion fixture and not reset between them, so each test sets
// the version it needs before its first query.
PresentedVersion presented{VER_PLATFORM_WIN32_NT, 6, 1};
// While false, presentVersion fails as a system call would and leaves the record untouched.
bool presentedAnswers = true;
int timesAsked = 0;

// Matches the signature of GetVersionExW, so the library can call it in that function's place.
BOOL WINAPI presentVersion(OSVERSIONINFOW* record)
{
    // Counted before the checks, so that a refused call counts as well.
    ++timesAsked;
    // Callers of GetVersionExW must put the record's size in first; a caller that forgets it gets
    // a failure here instead of a version.
    if (!presentedAnswers || record->dwOSVersionInfoSize != sizeof *record)
        return FALSE;
    record->dwPlatformId = presented.platform;
    record->dwMajorVersion = presented.major;
    record->dwMinorVersion = presented.minor;
    return TRUE;
}

// Every test of this fixture runs with presentVersion as the source. The destructor passes null,
// so that later tests such as WindowsVersionOfTheSystem get the system's own answer again.
class WindowsVersion : public testing::Test
{
protected:
    WindowsVersion() { SetWindowsVersionSource(presentVersion); }
    ~WindowsVersion() override { SetWindowsVersionSource(nullptr); }

    // Setting the source again, even to the same function, is what makes the library forget its
    // kept answer. Assigning `presented` alone does not, which SystemIsAskedOnceForTheProcess
    // relies on.
    static void present(PresentedVersion version)
    {
        presented = version;
        SetWindowsVersionSource(presentVersion);
    }
};

// Family and major version are tested apart. {nineX, 5, 0} has the major version five but the
// wrong platform, so IsWindows2000 stays FALSE, while 5.1 and 5.2 on NT count as TRUE. The Win32s
// row belongs to neither family and gives FALSE three times.
TEST_F(WindowsVersion, FamilyFollowsPlatformAndOnlyMajorVersionFiveIsWindows2000)
{
    constexpr DWORD nt = VER_PLATFORM_WIN32_NT;
    constexpr DWORD nineX = VER_PLATFORM_WIN32_WINDOWS;
    const struct
    {
        PresentedVersion version;
        BOOL nt;
        BOOL windows95;
        BOOL windows2000;
    } cases[] = {
        {{nt, 4, 0}, TRUE, FALSE, FALSE},
        {{nt, 5, 0}, TRUE, FALSE, TRUE},
        {{nt, 5, 1}, TRUE, FALSE, TRUE},
        {{nt, 5, 2}, TRUE, FALSE, TRUE},
        {{nt, 6, 0}, TRUE, FALSE, FALSE},
        {{nt, 10, 0}, TRUE, FALSE, FALSE},
        {{nineX, 4, 10}, FALSE, TRUE, FALSE},
        {{nineX, 5, 0}, FALSE, TRUE, FALSE},
        {{VER_PLATFORM_WIN32s, 3, 10}, FALSE, FALSE, FALSE},
    };
    for (const auto& sample : cases) {
        present(sample.version);
        SCOPED_TRACE(testing::Message() << "platform " << sample.version.platform << ", version "
                                        << sample.version.major << "." << sample.version.minor);
        EXPECT_EQ(IsWindowsNT(), sample.nt);
        EXPECT_EQ(IsWindows95(), sample.windows95);
        EXPECT_EQ(IsWindows2000(), sample.windows2000);
    }
}

TEST_F(WindowsVersion, SystemIsAskedOnceForTheProcess)
{
    present({VER_PLATFORM_WIN32_NT, 6, 1});
    // The counter runs on from earlier tests, so it has to start from zero here. The nine queries
    // that follow may reach the source once.
    timesAsked = 0;
    for (int round = 0; round < 3; ++round) {
        IsWindowsNT();
        IsWindows95();
        IsWindows2000();
    }
    EXPECT_EQ(timesAsked, 1);
    // Assigned directly and not through present(), which would set the source again and so discard
    // the answer under test. The kept 6.1 must win over the new 5.0.
    presented = {VER_PLATFORM_WIN32_NT, 5, 0};
    EXPECT_FALSE(IsWindows2000()) << "the first answer is kept";
}

TEST_F(WindowsVersion, SystemThatDoesNotAnswerIsAskedAgain)
{
    // A failed query must not be remembered. Each of the three calls below asks the source and is
    // refused; the fourth is answered and kept, so the fifth asks no more, which makes four in
    // all.
    presentedAnswers = false;
    present({VER_PLATFORM_WIN32_NT, 5, 0});
    timesAsked = 0;
    EXPECT_FALSE(IsWindowsNT());
    EXPECT_FALSE(IsWindows95());
    EXPECT_FALSE(IsWindows2000());
    // This also restores the shared flag for the tests that follow.
    presentedAnswers = true;
    EXPECT_TRUE(IsWindows2000());
    EXPECT_TRUE(IsWindowsNT());
    EXPECT_EQ(timesAsked, 4);
}

// Six threads make their first query at the same moment. Each must reach the source by itself and
// get the right answer, and one answer must be kept for later callers.
TEST_F(WindowsVersion, ThreadsThatAskFirstTogetherAllGetTheAnswer)
{
    constexpr int kThreads = 6;
    // Each asker stays inside the source until all of them are in, but for a limited time only: a version check
    // that made the others wait for the first would otherwise hang the test instead of failing it.
    static std::mutex gate;
    // These are static locals because the lambda below has to convert to a plain function pointer
    // and so cannot capture anything.
    static std::condition_variable everyoneIn;
    static int asked = 0;
    static int leftAlone = 0;
    const WindowsVersionSource waiting = [](OSVERSIONINFOW* record) -> BOOL {
        std::unique_lock lock(gate);
        ++asked;
        everyoneIn.notify_all();
        // Waiting releases the lock, which lets the other askers in. The call returns false only
        // if the ten seconds pass with fewer than six inside, and such a thread counts as left
        // alone.
        if (!everyoneIn.wait_for(lock, std::chrono::seconds(10), [] { return asked >= kThreads; }))
            ++leftAlone;
        // The lock is held again at this point, so the plain counter in presentVersion is changed
        // by one thread at a time.
        return presentVersion(record);
    };
    // Set before the source and before any thread starts, since the threads read it.
    presented = {VER_PLATFORM_WIN32_NT, 5, 1};
    SetWindowsVersionSource(waiting);
    // BOOL is an int, so each thread writes an element of its own. A vector of bool would pack the
    // answers into shared bytes and make the writes race.
    std::vector<BOOL> answers(kThreads);
    {
        // The inner block ends with the destructors of the jthreads, which join them. The answers
        // are therefore complete before they are checked.
        std::vector<std::jthread> threads;
        for (BOOL& answer : answers)
            threads.emplace_back([&answer] { answer = IsWindows2000(); });
    }
    EXPECT_THAT(answers, testing::Each(TRUE));
    EXPECT_EQ(asked, kThreads);
    EXPECT_EQ(leftAlone, 0) << "none waited for another";
    // A seventh query, after all threads are done; `asked` must stay at six.
    EXPECT_TRUE(IsWindows2000());
    EXPECT_EQ(asked, kThreads) << "one of them kept the answer";
}

// Uses no fixture, so the library asks the system itself. GetVersionExW may report a version
// adjusted for the program's compatibility, so the expectation is taken from the same call and not
// from a fixed number.
TEST(WindowsVersionOfTheSystem, IsTheNTFamilyTheSystemReports)
{
    OSVERSIONINFOW reported{};
    reported.dwOSVersionInfoSize = sizeof reported;
    ASSERT_TRUE(GetVersionExW(&reported));
    EXPECT_TRUE(IsWindowsNT());
    EXPECT_FALSE(IsWindows95());
    EXPECT_EQ(IsWindows2000(), reported.dwMajorVersion == 5);
    // On the NT family this call must leave the answer as it is.
    InitForWindows9x();
    EXPECT_TRUE(IsWindowsNT());
}

/// A section of win.ini of this process alone, removed afterwards.
class SystemProfile : public testing::Test
{
protected:
    // A null key name makes the system delete the whole section with all its entries.
    ~SystemProfile() override { WriteProfileStringW(section, nullptr, nullptr); }

    // The process id keeps test runs that go on at the same time out of each other's section.
    const CString section = CString::Formatted(L"kxlib tests %lu", GetCurrentProcessId());
};

TEST_F(SystemProfile, ReadsWhatTheSystemWroteAndCutsLongValues)
{
    // Longer than the MAX_PATH buffer: of the 300 characters, 259 come back, because the 260th
    // place holds the terminator.
    const CString longValue(L'x', 300);
    ASSERT_TRUE(WriteProfileStringW(section, L"Name", L"Velvet"));
    ASSERT_TRUE(WriteProfileStringW(section, L"Long", longValue));
    ASSERT_TRUE(WriteProfileStringW(section, L"Number", L"150"));

    EXPECT_EQ(GetSysProfileString(section, L"Name", L"fallback"), L"Velvet");
    EXPECT_EQ(GetSysProfileString(section, L"Long", nullptr), longValue.Left(MAX_PATH - 1));
    EXPECT_EQ(GetSysProfileInt(section, L"Number", 7), 150u);
}

TEST_F(SystemProfile, MissingEntriesGiveTheFallback)
{
    // A null fallback counts as an empty string.
    EXPECT_EQ(GetSysProfileString(section, L"Missing", nullptr), L"");
    EXPECT_EQ(GetSysProfileString(section, L"Missing", L"fallback"), L"fallback");
    EXPECT_EQ(GetSysProfileInt(section, L"Missing", 7), 7u);
}

/// The host's application object names a company and a profile until the test ends, in a registry of the test's own.
class ApplicationSettings : public testing::Test
{
protected:
    // Declared first and so destroyed last: the two names are put back while the test's registry
    // still exists.
    kxtest::IsolatedRegistry registry;
    afx::ScopedValue<const wchar_t*> company{kxtest::host().m_pszRegistryKey, L"MyCompany"};
    afx::ScopedValue<const wchar_t*> profile{kxtest::host().m_pszProfileName, L"MyApp"};
};

TEST_F(ApplicationSettings, ProfileGoesToTheUsersKeyOfTheApplication)
{
    EXPECT_TRUE(WriteAppProfileString(L"Options", L"Name", L"Velvet"));
    EXPECT_TRUE(WriteAppProfileInt(L"Options", L"Zoom", 150));

    // Read without the library, so that a wrong path shared by its writing and reading functions
    // cannot go unnoticed.
    EXPECT_EQ(registryValue(HKEY_CURRENT_USER, L"Software\\MyCompany\\MyApp\\Options", L"Name"), CString(L"Velvet"));
    EXPECT_EQ(GetAppProfileString(L"Options", L"Name", nullptr), L"Velvet");
    EXPECT_EQ(GetAppProfileInt(L"Options", L"Zoom", 7), 150u);
    EXPECT_EQ(GetAppProfileString(L"Options", L"Missing", L"fallback"), L"fallback");
    EXPECT_EQ(GetAppProfileInt(L"Options", L"Missing", 7), 7u);
}

TEST_F(ApplicationSettings, ProfileWithoutRegistryKeyIsTheApplicationsIniFile)
{
    const kxtest::TempFolder folder;
    // A full path, since the profile functions look for a bare file name in the Windows folder.
    // The scoped value below keeps a raw pointer into this string, so the string must be declared
    // before it.
    const CString file = folder / L"MyApp.ini";
    const afx::ScopedValue<const wchar_t*> noCompany(kxtest::host().m_pszRegistryKey, nullptr);
    const afx::ScopedValue<const wchar_t*> iniFile(kxtest::host().m_pszProfileName, file.GetString());

    EXPECT_TRUE(WriteAppProfileString(L"Options", L"Name", L"Velvet"));
    wchar_t written[32] = L"";
    GetPrivateProfileStringW(L"Options", L"Name", L"", written, 32, file);
    EXPECT_STREQ(written, L"Velvet");
    EXPECT_EQ(GetAppProfileString(L"Options", L"Name", nullptr), L"Velvet");
}

TEST_F(ApplicationSettings, DefaultsLieUnderTheMachinesKeyOfTheApplication)
{
    EXPECT_TRUE(WriteAppDefaultInt(L"Options", L"Zoom", 150));
    EXPECT_TRUE(WriteAppDefaultString(L"Options", L"Name", L"Velvet"));

    constexpr wchar_t key[] = L"SOFTWARE\\MyCompany\\MyApp\\Options";
    DWORD zoom = 0;
    DWORD size = sizeof zoom;
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, key, L"Zoom", RRF_RT_REG_DWORD, nullptr, &zoom, &size), ERROR_SUCCESS);
    EXPECT_EQ(zoom, 150u);
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, key, L"Name"), CString(L"Velvet"));
    EXPECT_EQ(GetAppDefaultInt(L"Options", L"Zoom", 7), 150u);
    EXPECT_EQ(GetAppDefaultString(L"Options", L"Name", nullptr), L"Velvet");
    // A default must not show up among the user's own settings.
    EXPECT_FALSE(registryValue(HKEY_CURRENT_USER, L"Software\\MyCompany\\MyApp\\Options", L"Name"));
}

TEST_F(ApplicationSettings, DefaultStringIsReadWholeWithOrWithoutTerminator)
{
    // Forty characters take 80 bytes and the terminator two more. "Bare" is stored with 80 bytes
    // and "Ended" with 82, and both must read as the same forty characters.
    const std::wstring forty(40, L'q');
    // Data followed by a non-zero unit, so that the system adds no terminator of its own.
    const std::wstring unterminated = forty + L'!';
    const afx::UniqueKey key = [] {
        afx::UniqueKey created;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\MyCompany\\MyApp\\Options", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, created.put(), nullptr);
        return created;
    }();
    ASSERT_TRUE(key);
    ASSERT_EQ(RegSetValueExW(key.get(), L"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated.c_str()), 80),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), L"Ended", 0, REG_SZ, reinterpret_cast<const BYTE*>(forty.c_str()), 82),
              ERROR_SUCCESS);
    // Without a buffer the call gives only the stored size, which proves that no terminator was
    // added.
    DWORD stored = 0;
    ASSERT_EQ(RegQueryValueExW(key.get(), L"Bare", nullptr, nullptr, nullptr, &stored), ERROR_SUCCESS);
    ASSERT_EQ(stored, 80u) << "the fixture needs a value without terminator";

    EXPECT_EQ(GetAppDefaultString(L"Options", L"Bare", nullptr), forty.c_str());
    EXPECT_EQ(GetAppDefaultString(L"Options", L"Ended", nullptr), forty.c_str());
}

TEST_F(ApplicationSettings, DefaultsOfAnotherTypeGiveTheFallbackAndFailACheck)
{
    const kxtest::AssertionLog assertions;
    constexpr wchar_t key[] = L"SOFTWARE\\MyCompany\\MyApp\\Options";
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, key, L"Text", L"150");
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"Number", 150);

    // The text "150" is not converted to a number. The wrong type gives the fallback and one
    // recorded failure, and the line below adds the second.
    EXPECT_EQ(GetAppDefaultInt(L"Options", L"Text", 7), 7u);
    EXPECT_EQ(GetAppDefaultString(L"Options", L"Number", L"fallback"), L"fallback");
    EXPECT_EQ(assertions.failures().size(), 2u);

    EXPECT_EQ(GetAppDefaultInt(L"Options", L"Missing", 7), 7u);
    EXPECT_EQ(GetAppDefaultString(L"Options", L"Missing", L"fallback"), L"fallback");
    EXPECT_EQ(GetAppDefaultInt(L"Missing", L"Zoom", 7), 7u);
    EXPECT_EQ(assertions.failures().size(), 2u) << "what is missing is no failure";
}

TEST_F(ApplicationSettings, DefaultsNeedBothNamesOfTheApplication)
{
    for (const bool companyMissing : {true, false}) {
        SCOPED_TRACE(companyMissing ? "no company" : "no profile name");
        // The conditional yields the field itself and not a copy, so one name is blanked for this
        // round and restored at its end. An empty name must count as a missing one.
        const afx::ScopedValue<const wchar_t*> empty(
            companyMissing ? kxtest::host().m_pszRegistryKey : kxtest::host().m_pszProfileName, L"");
        EXPECT_FALSE(WriteAppDefaultInt(L"Options", L"Zoom", 150));
        EXPECT_FALSE(WriteAppDefaultString(L"Options", L"Name", L"Velvet"));
        EXPECT_EQ(GetAppDefaultInt(L"Options", L"Zoom", 7), 7u);
        EXPECT_EQ(GetAppDefaultString(L"Options", L"Name", L"fallback"), L"fallback");
    }
    // The isolated registry has no SOFTWARE key of its own, so a refused write that still created
    // part of the path would show here.
    HKEY software = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS)
        << "nothing was created";
}

TEST(ApplicationSettingsWithoutApplication, GiveTheFallbackAndFail)
{
    const kxtest::AssertionLog assertions;
    const kxtest::IsolatedRegistry registry;
    const kxtest::FreshModuleState state;
    EXPECT_EQ(GetAppProfileString(L"Options", L"Name", L"fallback"), L"fallback");
    EXPECT_EQ(GetAppProfileInt(L"Options", L"Zoom", 7), 7u);
    EXPECT_FALSE(WriteAppProfileString(L"Options", L"Name", L"Velvet"));
    EXPECT_FALSE(WriteAppProfileInt(L"Options", L"Zoom", 150));
    // One failure for each of the four profile calls. The defaults below are checked for their
    // results only.
    EXPECT_EQ(assertions.failures().size(), 4u);
    EXPECT_FALSE(WriteAppDefaultInt(L"Options", L"Zoom", 150));
    EXPECT_EQ(GetAppDefaultInt(L"Options", L"Zoom", 7), 7u);
}

TEST(CurrentModuleDirectory, IsTheFolderOfTheCurrentModulesFile)
{
    EXPECT_EQ(GetCurModuleDirectory(), KXString(kxtest::binaryPath(L"")));
    // While this object lives, the module in its folder is the current one, so the same call must
    // now give another folder.
    const systemtest::ModuleInFolder other;
    EXPECT_EQ(GetCurModuleDirectory(), KXString(other.folder.path()));
}

} // namespace
