// The system profile, the application's profile and the application's machine-wide defaults.
#include <kxlib/winutil.h>

#include "core/init_order.h"
#include "core/kxassert.h"
#include "core/mode_lock.h"
#include "system/registry_text.h"

#include <kxframe/app.h>
#include <kxframe/scoped.h>

#include <optional>
#include <vector>

namespace KXLib300 {
namespace {

/// The system's profile functions share one file between the threads of the process.
KX_INIT_STAGE(KX_INIT_PROFILE_LOCK) CCriticalSection profileLock;

constexpr DWORD kProfileUnits = MAX_PATH;
constexpr REGSAM kDefaultsWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

bool isEmpty(const wchar_t* text)
{
    return !text || !*text;
}

CWinApp* application()
{
    CWinApp* app = AfxGetApp();
    KX_ASSERT(app != nullptr);
    return app;
}

/// "SOFTWARE\<registry key>\<profile name>\<section>", when the current module's application object names both.
std::optional<CString> appDefaultKey(const wchar_t* section)
{
    const CWinApp* app = AfxGetApp();
    if (!app || isEmpty(app->m_pszRegistryKey) || isEmpty(app->m_pszProfileName) || !section)
        return std::nullopt;
    return CString(L"SOFTWARE\\") + app->m_pszRegistryKey + L'\\' + app->m_pszProfileName + L'\\' + section;
}

afx::UniqueKey openDefaults(const wchar_t* section)
{
    afx::UniqueKey key;
    if (const std::optional<CString> path = appDefaultKey(section))
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, *path, 0, KEY_READ, key.put());
    return key;
}

afx::UniqueKey createDefaults(const wchar_t* section)
{
    afx::UniqueKey key;
    if (const std::optional<CString> path = appDefaultKey(section))
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, *path, 0, nullptr, REG_OPTION_NON_VOLATILE, kDefaultsWriteAccess, nullptr,
                        key.put(), nullptr);
    return key;
}

/// The text of a REG_SZ value; nothing when the value is missing, of another type or changed size while it was read.
std::optional<KXString> readText(HKEY key, const wchar_t* entry)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (!KX_VERIFY(type == REG_SZ))
        return std::nullopt;
    // Never empty: the system reads a null buffer as a request for the size alone.
    std::vector<BYTE> data(std::max<DWORD>(size, sizeof(wchar_t)));
    if (RegQueryValueExW(key, entry, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return registryText(data.data(), size);
}

} // namespace

CString GetSysProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    wchar_t buffer[kProfileUnits] = L"";
    {
        const KXThreadSafeModeLock lock(profileLock);
        GetProfileStringW(section, key, fallback ? fallback : L"", buffer, kProfileUnits);
    }
    return buffer;
}

UINT GetSysProfileInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    const KXThreadSafeModeLock lock(profileLock);
    return GetProfileIntW(section, key, fallback);
}

CString GetAppProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback)
{
    CWinApp* app = application();
    return app ? app->GetProfileString(section, entry, fallback) : CString(fallback);
}

BOOL WriteAppProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value)
{
    CWinApp* app = application();
    return app ? app->WriteProfileString(section, entry, value) : FALSE;
}

UINT GetAppProfileInt(const wchar_t* section, const wchar_t* entry, int fallback)
{
    CWinApp* app = application();
    return app ? app->GetProfileInt(section, entry, fallback) : static_cast<UINT>(fallback);
}

BOOL WriteAppProfileInt(const wchar_t* section, const wchar_t* entry, int value)
{
    CWinApp* app = application();
    return app ? app->WriteProfileInt(section, entry, value) : FALSE;
}

CString GetAppDefaultString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback)
{
    const afx::UniqueKey key = openDefaults(section);
    std::optional<KXString> text = key ? readText(key.get(), entry) : std::nullopt;
    return text ? std::move(*text) : CString(fallback);
}

BOOL WriteAppDefaultString(const wchar_t* section, const wchar_t* entry, const wchar_t* value)
{
    const afx::UniqueKey key = createDefaults(section);
    const std::wstring_view text(value ? value : L"");
    const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return key && RegSetValueExW(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()), size) ==
                      ERROR_SUCCESS;
}

DWORD GetAppDefaultInt(const wchar_t* section, const wchar_t* entry, DWORD fallback)
{
    const afx::UniqueKey key = openDefaults(section);
    if (!key)
        return fallback;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegQueryValueExW(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return fallback;
    return KX_VERIFY(status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value) ? value : fallback;
}

BOOL WriteAppDefaultInt(const wchar_t* section, const wchar_t* entry, DWORD value)
{
    const afx::UniqueKey key = createDefaults(section);
    return key && RegSetValueExW(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                      ERROR_SUCCESS;
}

} // namespace KXLib300
