/*
 * Keeps a locale id per thread, announces languages to all processes and reads texts about a
 * locale. The thread's id sits in one TLS slot that SetLocaleID allocates on demand; GetLocaleID
 * reads it, and the GetLocaleInfoW without a locale builds on that. Announcements are global atoms
 * with names from a fixed table, so what SetGlobalLangID adds in one process is seen by
 * GetGlobalLangID in another until ClearGlobalLangID takes it back.
 */
#include <kxframe/exception.h>
#include <kxlib/kxlocale.h>

#include "core/mode_lock.h"

#include <mirtel.h>

namespace KXLib300 {
namespace {

constexpr LCID kUserDefault = LOCALE_USER_DEFAULT;
constexpr LCID kSystemDefault = LOCALE_SYSTEM_DEFAULT;

/// The slot of the threads' locale ids, allocated by the first thread that sets one; it lives as long as the process.
std::atomic<DWORD> localeSlot = TLS_OUT_OF_INDEXES;

CCriticalSection& localeSlotLock()
{
    static CCriticalSection section;
    return section;
}

/// The languages that can be announced to every process, each by a global atom, in the order they are looked for.
struct Announcement
{
    LANGID primaryLanguage;
    const wchar_t* atom;
};

constexpr Announcement kAnnouncements[] = {
    {LANG_GERMAN, L"ZPTLCID7"},      {LANG_ENGLISH, L"ZPTLCID9"},  {LANG_SPANISH, L"ZPTLCID10"},
    {LANG_FRENCH, L"ZPTLCID12"},     {LANG_ITALIAN, L"ZPTLCID16"}, {LANG_JAPANESE, L"ZPTLCID17"},
    {LANG_PORTUGUESE, L"ZPTLCID22"},
};

const Announcement* announcementOf(LANGID language)
{
    // The comparison is exact and the table holds primary languages, so a full id such as 0x0409
    // (English with a sublanguage) finds nothing, while 0x09 does.
    for (const Announcement& announcement : kAnnouncements) {
        if (announcement.primaryLanguage == language)
            return &announcement;
    }
    return nullptr;
}

} // namespace

KXBool GetLangName(KXString& name, LCID locale)
{
    if (locale == kUserDefault)
        locale = GetUserDefaultLCID();
    else if (locale == kSystemDefault)
        locale = GetSystemDefaultLCID();
    const wchar_t* known = MirtelGetLanguageName(LANGIDFROMLCID(locale));
    if (!known)
        return FALSE;
    name = known; // the locale library's text lasts only until its next call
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
    if (!announcement)
        return;
    // Windows counts the additions of a global atom and one call undoes one of them, so the
    // language stays announced while other additions remain.
    if (const ATOM atom = GlobalFindAtomW(announcement->atom))
        GlobalDeleteAtom(atom);
}

LANGID GetGlobalLangID()
{
    for (const Announcement& announcement : kAnnouncements) {
        if (GlobalFindAtomW(announcement.atom))
            return announcement.primaryLanguage;
    }
    return 0;
}

LCID GetLocaleID()
{
    const DWORD slot = localeSlot.load(std::memory_order_acquire);
    if (slot == TLS_OUT_OF_INDEXES)
        return kUserDefault;
    const auto stored = static_cast<LCID>(reinterpret_cast<UINT_PTR>(TlsGetValue(slot)));
    // TlsGetValue gives null in a thread that never stored an id.
    return stored == 0 ? kUserDefault : stored;
}

void SetLocaleID(LCID locale)
{
    if (localeSlot.load(std::memory_order_acquire) == TLS_OUT_OF_INDEXES) {
        if (locale == kUserDefault)
            return; // what a thread without a value reports anyway
        const KXThreadSafeModeLock lock(localeSlotLock());
        // Asked again under the lock, as another thread may have allocated the slot in between. A
        // failing TlsAlloc returns TLS_OUT_OF_INDEXES, so a later call tries again.
        if (localeSlot.load(std::memory_order_relaxed) == TLS_OUT_OF_INDEXES)
            localeSlot.store(TlsAlloc(), std::memory_order_release);
    }
    if (locale == kUserDefault)
        locale = GetUserDefaultLCID();
    else if (locale == kSystemDefault)
        locale = GetSystemDefaultLCID();
    const DWORD slot = localeSlot.load(std::memory_order_acquire);
    if (slot != TLS_OUT_OF_INDEXES && locale != GetLocaleID())
        TlsSetValue(slot, reinterpret_cast<void*>(static_cast<UINT_PTR>(locale)));
}

KXBool GetLocaleInfoW(LCTYPE type, KXString& text, LCID locale)
{
    // Without a buffer the call returns the length needed, counting the terminating null.
    const int size = ::GetLocaleInfoW(locale, type, nullptr, 0);
    if (size <= 0)
        return FALSE;
    try {
        // Read into a local string, so that text keeps its value on failure.
        KXString read;
        wchar_t* buffer = read.GetBuffer(size);
        if (::GetLocaleInfoW(locale, type, buffer, size) <= 0)
            return FALSE;
        read.ReleaseBuffer();
        text = read;
        return TRUE;
    } catch (CMemoryException* thrown) {
        thrown->Delete();
        return FALSE;
    }
}

KXBool GetLocaleInfoW(LCTYPE type, KXString& text)
{
    return GetLocaleInfoW(type, text, GetLocaleID());
}

} // namespace KXLib300
