// The locales that the family works in, and the names of languages.
#include "names.h"

#include "include/mirtel.h"

#include <cwctype>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mirtel {
namespace {

LANGID resolveLanguage(LANGID language)
{
    if (language == LANG_USER_DEFAULT)
        return LANGIDFROMLCID(GetUserDefaultLCID());
    if (language == LANG_SYSTEM_DEFAULT)
        return LANGIDFROMLCID(GetSystemDefaultLCID());
    if (PRIMARYLANGID(language) != LANG_NEUTRAL && SUBLANGID(language) == SUBLANG_NEUTRAL)
        return MAKELANGID(PRIMARYLANGID(language), SUBLANG_DEFAULT);
    return language;
}

/// The names of every installed locale, and the short codes of their languages. Built once; Windows does not add
/// locales to a running process.
class NameTable
{
public:
    static const NameTable& instance()
    {
        static const NameTable table;
        return table;
    }

    LCID find(std::wstring name) const
    {
        for (wchar_t& ch : name)
            ch = static_cast<wchar_t>(std::towlower(ch));
        const auto found = m_locales.find(name);
        return found == m_locales.end() ? 0 : found->second;
    }

private:
    NameTable()
    {
        EnumSystemLocalesEx(&NameTable::addLocale, LOCALE_SPECIFICDATA, reinterpret_cast<LPARAM>(this), nullptr);
        m_locales.insert(m_codes.begin(), m_codes.end());
    }

    /// A name stands for the lowest locale id that has it, and so does a short code: for most languages that is their
    /// default country, and for languages that share a primary id (Bosnian, Croatian and Serbian, or the two
    /// Norwegians) it is still one of their own.
    static BOOL CALLBACK addLocale(wchar_t* localeName, DWORD, LPARAM context)
    {
        auto& table = *reinterpret_cast<NameTable*>(context);
        const LCID locale = LocaleNameToLCID(localeName, 0);
        const std::optional<LanguageName> name = languageName(LANGIDFROMLCID(locale));
        if (!name || SORTIDFROMLCID(locale) != SORT_DEFAULT)
            return TRUE;
        keepLowest(table.m_locales, name->data(), locale);
        keepLowest(table.m_codes, std::wstring(name->data(), 2), locale);
        return TRUE;
    }

    static void keepLowest(std::unordered_map<std::wstring, LCID>& map, std::wstring key, LCID locale)
    {
        const auto [entry, added] = map.emplace(std::move(key), locale);
        if (!added && locale < entry->second)
            entry->second = locale;
    }

    std::unordered_map<std::wstring, LCID> m_locales;
    std::unordered_map<std::wstring, LCID> m_codes;
};
} // namespace

std::optional<LanguageName> languageName(LANGID language)
{
    const LCID locale = MAKELCID(resolveLanguage(language), SORT_DEFAULT);
    if (PRIMARYLANGID(LANGIDFROMLCID(locale)) == LANG_NEUTRAL || !IsValidLocale(locale, LCID_SUPPORTED))
        return std::nullopt;
    wchar_t code[9];
    wchar_t abbreviation[9];
    if (GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, code, 9) != 3 ||
        GetLocaleInfoW(locale, LOCALE_SABBREVLANGNAME, abbreviation, 9) < 4)
        return std::nullopt;
    LanguageName name{code[0], code[1], abbreviation[2], 0};
    for (wchar_t& ch : name)
        ch = static_cast<wchar_t>(std::towlower(ch));
    return name;
}

} // namespace mirtel

extern "C" {

LCID MirtelGetCompareLocale()
{
    return GetUserDefaultLCID();
}

LCID MirtelGetCalendarLocale()
{
    return GetUserDefaultLCID();
}

LANGID MirtelGetMessageLanguage()
{
    return GetUserDefaultUILanguage();
}

LCID MirtelGetAffixLocale()
{
    return GetUserDefaultLCID();
}

const wchar_t* MirtelGetLanguageName(LANGID language)
{
    thread_local mirtel::LanguageName text;
    const std::optional<mirtel::LanguageName> name = mirtel::languageName(language);
    if (!name)
        return nullptr;
    text = *name;
    return text.data();
}

LCID MirtelGetLanguageLocale(const wchar_t* name)
{
    if (!name || !*name)
        return 0;
    return mirtel::NameTable::instance().find(name);
}
}
