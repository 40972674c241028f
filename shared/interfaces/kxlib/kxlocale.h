// Languages and locales.
#pragma once

#include <kxframe/array.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The three-letter name of a locale's language; FALSE when it has none. The two default locale ids are understood.
KXLIB_API KXBool GetLangName(KXString& name, LCID locale);

/// Announce the user-interface language to every process, by its primary language id. Announcements are counted.
/// Only German, English, Spanish, French, Italian, Japanese and Portuguese can be announced.
KXLIB_API void SetGlobalLangID(LANGID language);
KXLIB_API void ClearGlobalLangID(LANGID language);
/// The first announced language in that order; 0 when there is none.
KXLIB_API LANGID GetGlobalLangID();

/// The calling thread's locale for the library's number texts: 1024, the user's default, until the thread sets
/// another. SetLocaleID stores 1024 and 2048 as the user's and the system's locale ids.
KXLIB_API LCID GetLocaleID();
KXLIB_API void SetLocaleID(LCID locale);

/// The system's locale information `type` of `locale`, or of the thread's locale. FALSE, with `text` unchanged, when
/// it cannot be read. Code in this namespace that means the system's function must call it as ::GetLocaleInfoW.
KXLIB_API KXBool GetLocaleInfoW(LCTYPE type, KXString& text, LCID locale);
KXLIB_API KXBool GetLocaleInfoW(LCTYPE type, KXString& text);

/// The locale ids of the language packs that "LanguagePacks.xml", in the suite's installation folder, marks as
/// installed for this product. The array is emptied first; a missing or unreadable table leaves it empty, and a table
/// that fails halfway leaves the ids read before. Nothing is reported.
KXLIB_API void GetInstalledLanguagePacks(CArray<DWORD>& locales);

/// Starts the XML parser and the XSLT transformer once per process: TRUE for the call that started them, FALSE for
/// every later call until TerminateXalan, and when they cannot be started.
KXLIB_API KXBool InitializeXalan();
/// Ends what InitializeXalan started, and nothing when it started nothing, so that other users of the XML parser keep
/// theirs. TRUE.
KXLIB_API KXBool TerminateXalan();

} // namespace KXLib300
