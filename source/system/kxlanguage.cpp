// The names of languages, and the user-interface language that is announced to every process through global atoms.
#include <kxlib/kxlocale.h>

#include <mirtel.h>

namespace KXLib300 {
namespace {

struct Announcement
{
    WORD primaryLanguage;
    const wchar_t* atom;
};

/// In the order in which GetGlobalLangID looks for them. Other products of the family read the same atoms.
constexpr Announcement kAnnouncements[] = {
    {LANG_GERMAN, L"ZPTLCID7"},      {LANG_ENGLISH, L"ZPTLCID9"},  {LANG_SPANISH, L"ZPTLCID10"},
    {LANG_FRENCH, L"ZPTLCID12"},     {LANG_ITALIAN, L"ZPTLCID16"}, {LANG_JAPANESE, L"ZPTLCID17"},
    {LANG_PORTUGUESE, L"ZPTLCID22"},
};

const Announcement* announcementOf(LANGID language)
{
    for (const Announcement& announcement : kAnnouncements)
        if (announcement.primaryLanguage == language)
            return &announcement;
    return nullptr;
}

} // namespace

KXBool GetLangName(KXString& name, LCID locale)
{
    if (locale == LOCALE_USER_DEFAULT)
        locale = GetUserDefaultLCID();
    else if (locale == LOCALE_SYSTEM_DEFAULT)
        locale = GetSystemDefaultLCID();
    const wchar_t* found = MirtelGetLanguageName(LANGIDFROMLCID(locale));
    if (!found)
        return FALSE;
    name = found;
    return TRUE;
}

void SetGlobalLangID(LANGID language)
{
    if (const Announcement* announcement = announcementOf(language))
        GlobalAddAtomW(announcement->atom);
}

void ClearGlobalLangID(LANGID language)
{
    const Announcement* announcement = announcementOf(language);
    if (const ATOM atom = announcement ? GlobalFindAtomW(announcement->atom) : 0)
        GlobalDeleteAtom(atom);
}

LANGID GetGlobalLangID()
{
    for (const Announcement& announcement : kAnnouncements)
        if (GlobalFindAtomW(announcement.atom))
            return announcement.primaryLanguage;
    return 0;
}

} // namespace KXLib300
