// The locale library, called by ordinal as the library calls it.
#include "system/system_modules.h"

#include "doubles/language_dlls/language_dll_ids.h"
#include "support/faults.h"

namespace {

using namespace systemtest;

constexpr wchar_t kLocaleLibrary[] = L"mirtel-1-0.dll";

template <class Function>
Function* ordinal(WORD number)
{
    const FARPROC found = GetProcAddress(GetModuleHandleW(kLocaleLibrary), MAKEINTRESOURCEA(number));
    if (!found)
        throw std::runtime_error("the locale library lacks an ordinal");
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(found));
}

const auto compareLocale = ordinal<LCID()>(3);
const auto calendarLocale = ordinal<LCID()>(5);
const auto messageLanguage = ordinal<LANGID()>(7);
const auto affixLocale = ordinal<LCID()>(8);
const auto openManager = ordinal<HANDLE(HINSTANCE, DWORD, const wchar_t*, DWORD)>(50);
const auto closeManager = ordinal<void(HANDLE)>(51);
const auto resourceModule = ordinal<HMODULE(HANDLE, LANGID)>(52);
const auto loadString = ordinal<BOOL(HANDLE, LANGID, UINT, wchar_t*, int)>(53);
const auto languageName = ordinal<const wchar_t*(LANGID)>(66);
const auto languageLocale = ordinal<LCID(const wchar_t*)>(67);

std::wstring nameOf(LANGID language)
{
    const wchar_t* name = languageName(language);
    return name ? name : L"(none)";
}

TEST(LocaleLibrary, ExportsByOrdinalOnly)
{
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(kLocaleLibrary), "MirtelGetLanguageName"), nullptr);
}

TEST(LocaleLibrary, NamesLanguagesByTheirShortCodeAndACountryLetter)
{
    const std::pair<LANGID, const wchar_t*> cases[] = {
        {0x0409, L"enu"},
        {0x0809, L"eng"},
        {0x1009, L"enc"},
        {0x0407, L"deu"},
        {0x040C, L"fra"},
        {0x0C0C, L"frc"},
        {0x0411, L"jan"},
        {0x0804, L"zhs"},
        {0x0416, L"ptb"},
        // A bare primary language stands for its default country.
        {LANG_GERMAN, L"deu"},
        {LANG_ENGLISH, L"enu"},
        {LANG_JAPANESE, L"jan"},
        // Unknown languages have no name.
        {0x0000, L"(none)"},
        {0x7C7C, L"(none)"},
    };
    for (const auto& [language, name] : cases)
        EXPECT_EQ(nameOf(language), name) << std::hex << language;
}

TEST(LocaleLibrary, FindsTheLocaleOfANameOrShortCode)
{
    const std::pair<const wchar_t*, LCID> cases[] = {
        {L"deu", 0x0407}, {L"DEU", 0x0407}, {L"de", 0x0407}, {L"En", 0x0409}, {L"enc", 0x1009},
        {L"frc", 0x0C0C}, {L"ja", 0x0411},  {L"xx", 0},      {L"deutsch", 0}, {L"", 0},
    };
    for (const auto& [name, locale] : cases)
        EXPECT_EQ(languageLocale(name), locale) << name;
    EXPECT_EQ(languageLocale(nullptr), 0u);
}

TEST(LocaleLibrary, NamesAndLocalesAreInverses)
{
    std::vector<LCID> locales;
    EnumSystemLocalesEx(
        [](wchar_t* name, DWORD, LPARAM list) {
            reinterpret_cast<std::vector<LCID>*>(list)->push_back(LocaleNameToLCID(name, 0));
            return TRUE;
        },
        LOCALE_SPECIFICDATA, reinterpret_cast<LPARAM>(&locales), nullptr);
    ASSERT_GT(locales.size(), 50u);
    int named = 0;
    for (const LCID locale : locales) {
        const wchar_t* found = languageName(LANGIDFROMLCID(locale));
        if (!found)
            continue;
        ++named;
        const std::wstring name = found;
        wchar_t code[9] = {};
        GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, code, 9);
        EXPECT_EQ(name.substr(0, 2), code) << std::hex << locale;
        EXPECT_EQ(nameOf(LANGIDFROMLCID(languageLocale(name.c_str()))), name) << std::hex << locale;
        EXPECT_EQ(nameOf(LANGIDFROMLCID(languageLocale(name.substr(0, 2).c_str()))).substr(0, 2), code);
    }
    EXPECT_GT(named, 50);
}

TEST(LocaleLibrary, LocalesFollowTheUsersSettingsAtEachCall)
{
    EXPECT_EQ(compareLocale(), GetUserDefaultLCID());
    EXPECT_EQ(messageLanguage(), GetUserDefaultUILanguage());
    const kxtest::ImportPatch user(kLocaleLibrary, "GetUserDefaultLCID", +[]() -> LCID { return 0x0407; });
    const kxtest::ImportPatch userInterface(
        kLocaleLibrary, "GetUserDefaultUILanguage", +[]() -> LANGID { return 0x040C; });
    for (const auto locale : {compareLocale, calendarLocale, affixLocale})
        EXPECT_EQ(locale(), 0x0407u);
    EXPECT_EQ(messageLanguage(), 0x040C);
    EXPECT_EQ(nameOf(LANG_USER_DEFAULT), L"deu");
}

class ResourceManager : public testing::Test
{
protected:
    ResourceManager()
    {
        copyDouble(folder, L"fitting", L"host_res_deu.dll");
        copyDouble(folder, L"fitting", L"host_res_fr.dll");
        manager = openManager(host, 0, L"%M_res_%L.dll", 1);
    }
    ~ResourceManager() override
    {
        closeManager(manager);
        FreeLibrary(host);
    }

    kxtest::TempFolder folder;
    HMODULE host = LoadLibraryW(copyDouble(folder, L"fitting", L"host.dll"));
    HANDLE manager = nullptr;
};

TEST_F(ResourceManager, FindsTheDllOfALanguageByThreeLettersThenTwo)
{
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(resourceModule(manager, 0x0407), nullptr);
    EXPECT_NE(resourceModule(manager, 0x040C), nullptr);
    EXPECT_EQ(resourceModule(manager, 0x0407), resourceModule(manager, LANG_GERMAN));
    EXPECT_EQ(resourceModule(manager, 0x0410), nullptr);
}

TEST_F(ResourceManager, LoadsStringsAndFillsTheBufferWhenItCutsOne)
{
    wchar_t text[LANGUAGE_LONG_LENGTH + 1];
    ASSERT_TRUE(loadString(manager, 0x0407, IDS_LANGUAGE_SHORT, text, 32));
    EXPECT_STREQ(text, L"Short text");
    EXPECT_FALSE(loadString(manager, 0x0407, IDS_LANGUAGE_SHORT + 1000, text, 32));
    EXPECT_FALSE(loadString(manager, 0x0410, IDS_LANGUAGE_SHORT, text, 32));
    EXPECT_FALSE(loadString(manager, 0x0407, IDS_LANGUAGE_SHORT, text, 0));

    // The caller's protocol: clear the second-to-last place; when the call wrote there, try a larger buffer.
    std::vector<wchar_t> buffer;
    for (size_t size = 256;; size *= 2) {
        buffer.assign(size, L'\0');
        ASSERT_TRUE(loadString(manager, 0x0407, IDS_LANGUAGE_LONG, buffer.data(), static_cast<int>(size)));
        EXPECT_EQ(buffer[size - 1], L'\0');
        if (buffer[size - 2] == L'\0')
            break;
        EXPECT_EQ(size, 256u) << "a cut text fills the buffer";
        EXPECT_EQ(std::wstring_view(buffer.data() + 252, 3), L"252");
    }
    EXPECT_EQ(std::wcslen(buffer.data()), size_t{LANGUAGE_LONG_LENGTH});
    EXPECT_EQ(std::wstring_view(buffer.data() + 296), L"296-");
}

TEST_F(ResourceManager, RefusesBadPatternsAndClosedHandles)
{
    for (const wchar_t* pattern : {L"%M_res.dll", L"%M_%Q%L.dll", L"%L%", L""})
        EXPECT_EQ(openManager(host, 0, pattern, 1), nullptr) << pattern;
    EXPECT_EQ(openManager(host, 1, L"%M_res_%L.dll", 1), nullptr);
    EXPECT_EQ(openManager(nullptr, 0, L"%M_res_%L.dll", 1), nullptr);

    HANDLE closed = openManager(host, 0, L"%M_res_%L.dll", 1);
    ASSERT_NE(closed, nullptr);
    closeManager(closed);
    closeManager(closed);
    EXPECT_EQ(resourceModule(closed, 0x0407), nullptr);
}

} // namespace
