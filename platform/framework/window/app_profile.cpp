// The application's profile: an INI file, or a key under HKEY_CURRENT_USER once SetRegistryKey names the company.
#include <kxframe/app.h>

#include <vector>

namespace {

/// A key below `parent`, created when it is missing; null on failure.
HKEY createKey(HKEY parent, const wchar_t* name)
{
    HKEY key = nullptr;
    // A null parent gives null, so calls can be chained and only the last result needs a test.
    if (!parent || RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                   &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

// A non-null m_pszRegistryKey is what switches the reading and writing methods below from the INI
// file to the registry. The application's name is taken as it stands at this call, so a name set
// later does not reach the profile.
void CWinApp::SetRegistryKey(const wchar_t* company)
{
    m_registryKey = company;
    m_pszRegistryKey = m_registryKey;
    // The registry profile is named after the application, not after the INI file it replaces.
    m_profileName = m_pszAppName ? m_pszAppName : L"";
    m_pszProfileName = m_profileName;
}

// Opens Software, then the company, then the profile name, creating what is missing. The two upper
// keys are held only for the length of the call; the caller owns the returned key and must close
// it, which the callers here do with afx::UniqueKey.
HKEY CWinApp::GetAppRegistryKey()
{
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    const afx::UniqueKey software(createKey(HKEY_CURRENT_USER, L"Software"));
    const afx::UniqueKey company(createKey(software.get(), m_pszRegistryKey));
    return createKey(company.get(), m_pszProfileName);
}

HKEY CWinApp::GetSectionKey(const wchar_t* section)
{
    const afx::UniqueKey application(GetAppRegistryKey());
    return createKey(application.get(), section);
}

UINT CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int fallback)
{
    if (!m_pszRegistryKey)
        return ::GetPrivateProfileIntW(section, entry, fallback, m_pszProfileName);
    // Even a read creates the section's key when it is missing, because GetSectionKey does.
    const afx::UniqueKey key(GetSectionKey(section));
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    // A missing value, another type or another size all give the fallback; a number stored as text
    // is not converted.
    if (!key ||
        RegQueryValueExW(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(fallback);
    return value;
}

BOOL CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value)
{
    if (!m_pszRegistryKey) {
        const CString text = CString::Formatted(L"%d", value);
        return ::WritePrivateProfileStringW(section, entry, text, m_pszProfileName);
    }
    const afx::UniqueKey key(GetSectionKey(section));
    // The registry holds the bits unsigned: -1 is stored as 0xFFFFFFFF, and GetProfileInt returns
    // it as that UINT, which is -1 again once cast to int.
    const auto number = static_cast<DWORD>(value);
    return key && RegSetValueExW(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                 sizeof number) == ERROR_SUCCESS;
}

namespace {

CString privateProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback, const wchar_t* file)
{
    // The function says only that the text was cut, so the buffer grows until it fits with room to spare.
    for (DWORD capacity = 256;; capacity *= 2) {
        std::vector<wchar_t> buffer(capacity);
        const DWORD length =
            ::GetPrivateProfileStringW(section, entry, fallback ? fallback : L"", buffer.data(), capacity, file);
        // A cut text returns capacity - 1, or capacity - 2 when a null section or entry asks for a
        // list of names. At 256 those are 255 and 254, so 253 is the longest length accepted
        // before the buffer doubles. At 0x100000 characters the loop ends and the text is returned
        // even if cut.
        if (length + 2 < capacity || capacity >= 0x100000)
            return CString(buffer.data(), static_cast<int>(length));
    }
}

CString registryString(HKEY key, const wchar_t* entry, const wchar_t* fallback)
{
    DWORD type = 0;
    DWORD size = 0;
    if (!key || RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    // One element more than the reported size makes up for an odd byte count and keeps the buffer
    // from being empty. A value of 10 bytes gets 6 elements. If the value outgrows this before the
    // second query, that query fails and the fallback is returned.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return fallback;
    // A stored value need not be terminated.
    size_t length = size / sizeof(wchar_t);
    while (length > 0 && buffer[length - 1] == L'\0')
        --length;
    return CString(buffer.data(), static_cast<int>(length));
}

} // namespace

CString CWinApp::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback)
{
    if (!m_pszRegistryKey)
        return privateProfileString(section, entry, fallback, m_pszProfileName);
    const afx::UniqueKey key(GetSectionKey(section));
    return registryString(key.get(), entry, fallback);
}

// A null entry removes the whole section and a null value removes the one entry, as
// WritePrivateProfileStringW does for an INI file. Removing what is not there counts as success.
BOOL CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value)
{
    if (!m_pszRegistryKey)
        return ::WritePrivateProfileStringW(section, entry, value, m_pszProfileName);
    if (!entry) {
        // Deletion starts from the application's key, since GetSectionKey would create the section
        // just to have it deleted.
        const afx::UniqueKey application(GetAppRegistryKey());
        if (!application)
            return FALSE;
        const LSTATUS status = RegDeleteTreeW(application.get(), section);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    const afx::UniqueKey key(GetSectionKey(section));
    if (!key)
        return FALSE;
    if (!value) {
        const LSTATUS status = RegDeleteValueW(key.get(), entry);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    // The size is in bytes and includes the terminator: "abc" takes (3 + 1) * 2 = 8.
    const auto bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
}
