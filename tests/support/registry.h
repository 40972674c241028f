// A registry of the test's own.
#pragma once

#include <kxframe/scoped.h>
#include <kxframe/string.h>

#include <optional>
#include <vector>

namespace kxtest {

/// Puts empty keys in the place of the given roots, for this process, until it goes.
class IsolatedRegistry
{
public:
    explicit IsolatedRegistry(std::vector<HKEY> roots = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER});
    IsolatedRegistry(const IsolatedRegistry&) = delete;
    ~IsolatedRegistry();

private:
    std::vector<HKEY> m_roots;
    CString m_path;
    afx::UniqueKey m_user;
};

/// These create the key when it is missing.
void setRegistryValue(HKEY root, const wchar_t* key, const wchar_t* name, const wchar_t* value);
void setRegistryNumber(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value);
std::optional<CString> registryValue(HKEY root, const wchar_t* key, const wchar_t* name);

/// Points the product's "CommonFiles" at a folder. Isolate HKEY_LOCAL_MACHINE first.
void setCommonFiles(const wchar_t* folder);

} // namespace kxtest
