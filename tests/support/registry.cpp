// A registry of the test's own.
#include "support/registry.h"

#include <kxsettings.h>

#include <atomic>
#include <stdexcept>

namespace kxtest {
namespace {

/// Below the real HKEY_CURRENT_USER. The lane's prefix, and so this key, is gone after the run.
constexpr wchar_t kIsolatedKeys[] = L"Software\\kxlib tests\\isolated";

// The registry functions return their error code rather than set GetLastError, so callers pass the
// status they got.
[[noreturn]] void fail(const char* what, LSTATUS status)
{
    throw std::runtime_error(std::string(what) + " (error " + std::to_string(status) + ")");
}

// Opens the key when it exists and otherwise creates it with the levels above it. ERROR_SUCCESS is
// 0, so only a failure enters the branch.
afx::UniqueKey createKey(HKEY root, const wchar_t* key)
{
    afx::UniqueKey created;
    if (const LSTATUS status =
            RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, created.put(), nullptr))
        fail("cannot create a registry key", status);
    return created;
}

// Names the subkey that stands in for a root. The constructor calls this before it overrides
// anything, so an unsupported root throws while every root is still real.
const wchar_t* rootName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return L"HKLM";
    if (root == HKEY_CURRENT_USER)
        return L"HKCU";
    if (root == HKEY_CLASSES_ROOT)
        return L"HKCR";
    if (root == HKEY_USERS)
        return L"HKU";
    throw std::invalid_argument("IsolatedRegistry takes a predefined key");
}

} // namespace

IsolatedRegistry::IsolatedRegistry(std::vector<HKEY> roots)
{
    static std::atomic<int> made;
    // Process id and counter keep objects apart, both within one process and between parallel
    // ones: process 4321 makes "4321-1", then "4321-2".
    m_path = CString::Formatted(L"%s\\%lu-%d", kIsolatedKeys, GetCurrentProcessId(), ++made);
    // Opened before any root is overridden, so that it stays the real one.
    m_user = createKey(HKEY_CURRENT_USER, m_path);
    std::vector<afx::UniqueKey> places;
    for (const HKEY root : roots)
        places.push_back(createKey(m_user.get(), rootName(root)));
    for (size_t index = 0; index < roots.size(); ++index) {
        // A constructor that throws gets no destructor call, so the roots replaced so far, which
        // are the ones in m_roots, are restored here by hand.
        if (const LSTATUS status = RegOverridePredefKey(roots[index], places[index].get())) {
            for (const HKEY overridden : m_roots)
                RegOverridePredefKey(overridden, nullptr);
            RegDeleteTreeW(m_user.get(), nullptr);
            fail("cannot override a predefined registry key", status);
        }
        m_roots.push_back(roots[index]);
    }
}

IsolatedRegistry::~IsolatedRegistry()
{
    // Restoring comes first: the last line must find m_path below the real HKEY_CURRENT_USER, not
    // below its replacement.
    for (const HKEY root : m_roots)
        RegOverridePredefKey(root, nullptr);
    // With no subkey named, this empties the key but leaves the key itself, which is then closed
    // and deleted by its path.
    RegDeleteTreeW(m_user.get(), nullptr);
    m_user.reset();
    RegDeleteKeyW(HKEY_CURRENT_USER, m_path);
}

void setRegistryValue(HKEY root, const wchar_t* key, const wchar_t* name, const wchar_t* value)
{
    const afx::UniqueKey opened = createKey(root, key);
    // In bytes and with the terminating null: "abc" takes 8.
    const DWORD size = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    if (const LSTATUS status =
            RegSetValueExW(opened.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size))
        fail("cannot write a registry value", status);
}

void setRegistryNumber(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value)
{
    const afx::UniqueKey opened = createKey(root, key);
    if (const LSTATUS status =
            RegSetValueExW(opened.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value))
        fail("cannot write a registry value", status);
}

// Asks for the size first, then reads. A missing value and one that is not a string, such as a
// REG_DWORD, both give nullopt; an expandable string comes back with its variables unexpanded.
std::optional<CString> registryValue(HKEY root, const wchar_t* key, const wchar_t* name)
{
    DWORD size = 0;
    constexpr DWORD kinds = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(root, key, name, kinds, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    CString value;
    wchar_t* buffer = value.GetBuffer(static_cast<int>(size / sizeof(wchar_t)));
    const LSTATUS status = RegGetValueW(root, key, name, kinds, nullptr, buffer, &size);
    value.ReleaseBuffer();
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void setCommonFiles(const wchar_t* folder)
{
    setRegistryValue(HKEY_LOCAL_MACHINE, KXLib300::settings::kProductKey, KXLib300::settings::kCommonFilesValue,
                     folder);
}

} // namespace kxtest
