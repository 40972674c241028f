// Where a module's help lies, from its help key under HKEY_LOCAL_MACHINE.
#include <kxlib/kxhelp.h>
#include <kxlib/kxlocale.h>
#include <kxlib/kxmodule.h>

#include "core/kxassert.h"

namespace KXLib300 {
namespace {

/// The largest REG_SZ value that regQueryStringValue reads, in bytes with its terminator.
constexpr DWORD kMaxStringValueBytes = 255;

afx::UniqueKey openForReading(const KXString& path)
{
    afx::UniqueKey key;
    if (path.IsEmpty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.GetString(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return afx::UniqueKey();
    return key;
}

/// The value named by the language's whole name, else by its first two letters.
bool readLanguageFolder(HKEY key, LCID locale, KXString& directory)
{
    KXString name;
    if (!GetLangName(name, locale))
        return false;
    return regQueryStringValue(key, name.GetString(), directory) ||
           (name.GetLength() > 2 && regQueryStringValue(key, name.Left(2).GetString(), directory));
}

} // namespace

KXBool regQueryStringValue(HKEY key, const wchar_t* name, KXString& result)
{
    wchar_t buffer[kMaxStringValueBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = 0;
    DWORD size = kMaxStringValueBytes;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return FALSE;
    // A stored value need not end with its terminator; the buffer has room for one beyond what was read.
    buffer[size / sizeof(wchar_t)] = L'\0';
    result = buffer;
    return TRUE;
}

KXBool regQueryDwordValue(HKEY key, const wchar_t* name, DWORD& result)
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return FALSE;
    result = value;
    return TRUE;
}

KXBool KXModule::getHelpInfo(KXHelpFormat& format, KXString& directory, KXString& baseName)
{
    {
        const afx::UniqueKey key = openForReading(helpRegKey);
        if (!key)
            return FALSE;
        DWORD stored = 0;
        if (!regQueryDwordValue(key.get(), L"Format", stored) || !regQueryStringValue(key.get(), L"BaseName", baseName))
            return FALSE;
        KX_ASSERT(stored >= winHelpFormat && stored <= htmlHelpFormat);
        format = static_cast<KXHelpFormat>(stored);
    }
    return getHelpDirectory(directory);
}

KXBool KXModule::getHelpDirectory(KXString& directory)
{
    const afx::UniqueKey key = openForReading(helpRegKey);
    if (!key)
        return FALSE;
    KXString name;
    if (!GetLangName(name, LOCALE_USER_DEFAULT))
        return FALSE;
    return readLanguageFolder(key.get(), LOCALE_USER_DEFAULT, directory) ||
                   readLanguageFolder(key.get(), MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT),
                                      directory)
               ? TRUE
               : FALSE;
}

} // namespace KXLib300
