// Resource managers: the language DLLs of one module, found by a file-name pattern and loaded when first asked for.
#include "names.h"

#include "include/mirtel.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>

namespace mirtel {
namespace {

// Turns a language into a loaded DLL beside a module, and an id into a string from that DLL.
// Opening checks the pattern, splits the module's path and stores a manager in the shared
// registry; its address becomes the handle. Later calls look the handle up there before they touch
// the manager, which makes a name of the language, tries the file names the pattern yields and
// remembers the outcome. The registry's lock covers only its map and each manager locks its own
// modules, so a slow load in one manager does not hold up another. Closing takes the manager out
// and frees its DLLs.
class ResourceManager
{
public:
    ResourceManager(std::wstring folder, std::wstring moduleName, std::wstring pattern, DWORD flags)
        : m_folder(std::move(folder)),
          m_moduleName(std::move(moduleName)),
          m_pattern(std::move(pattern)),
          m_flags(flags)
    {}
    ResourceManager(const ResourceManager&) = delete;
    ~ResourceManager()
    {
        // Null entries are remembered misses. Two names may have fallen back to the same file,
        // "enu" and "eng" both to "en"; each load took its own reference, so freeing once per
        // entry balances them.
        for (const auto& [language, module] : m_modules)
            if (module)
                FreeLibrary(module);
    }

    /// Null when the pattern is not one that this library can fill.
    static bool validPattern(std::wstring_view pattern)
    {
        bool hasLanguage = false;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != L'%')
                continue;
            // Steps onto the character after the percent sign, so "%%L" is an escaped percent and
            // a plain L, which names no language and is refused. A lone percent at the end is
            // refused too, and fileName relies on that.
            if (++i == pattern.size())
                return false;
            if (pattern[i] == L'L')
                hasLanguage = true;
            else if (pattern[i] != L'M' && pattern[i] != L'%')
                return false;
        }
        return hasLanguage;
    }

    /// Languages of one name share their DLL. Misses are remembered too, so that a language without a DLL costs one
    /// search only.
    HMODULE module(LANGID language)
    {
        const std::optional<LanguageName> name = languageName(language);
        if (!name)
            return nullptr;
        const std::wstring key = name->data();
        {
            const std::shared_lock reading(m_lock);
            if (const auto found = m_modules.find(key); found != m_modules.end())
                return found->second;
        }
        const std::unique_lock writing(m_lock);
        // Another thread may have loaded this DLL between the two locks. Without a second look,
        // this thread would load it again, emplace would keep the first entry, and the extra
        // reference would never be freed.
        if (const auto found = m_modules.find(key); found != m_modules.end())
            return found->second;
        HMODULE loaded = load(*name);
        m_modules.emplace(key, loaded);
        return loaded;
    }

private:
    HMODULE load(const LanguageName& name) const
    {
        // As resources only, the DLL is mapped without running its entry point. Otherwise the
        // altered search path makes Windows look for the DLL's own dependencies in its folder
        // first.
        const DWORD mode = (m_flags & MIRTEL_RESOURCES_ONLY) ? LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE
                                                             : LOAD_WITH_ALTERED_SEARCH_PATH;
        // The full name goes before the short code: for "enu", the pattern "%M%L.dll" and a module
        // "pad", this tries "padenu.dll" and then "paden.dll".
        for (const size_t length : {3, 2}) {
            const std::wstring path = m_folder + fileName(std::wstring_view(name.data(), length));
            if (HMODULE module = LoadLibraryExW(path.c_str(), nullptr, mode))
                return module;
        }
        return nullptr;
    }

    std::wstring fileName(std::wstring_view language) const
    {
        std::wstring name;
        for (size_t i = 0; i < m_pattern.size(); ++i) {
            if (m_pattern[i] != L'%') {
                name += m_pattern[i];
                continue;
            }
            // The increment cannot run past the end, because validPattern has refused a pattern
            // that ends in a single percent sign. The default case is therefore only "%%".
            switch (m_pattern[++i]) {
            case L'M':
                name += m_moduleName;
                break;
            case L'L':
                name += language;
                break;
            default:
                name += L'%';
            }
        }
        return name;
    }

    const std::wstring m_folder;
    const std::wstring m_moduleName;
    const std::wstring m_pattern;
    const DWORD m_flags;
    // Guards m_modules alone; the other fields are const and are read without it.
    std::shared_mutex m_lock;
    std::map<std::wstring, HMODULE> m_modules;
};

/// The managers that are open, so that a stale or forged handle is refused rather than followed.
class Registry
{
public:
    HANDLE add(std::unique_ptr<ResourceManager> manager)
    {
        const std::lock_guard guard(m_lock);
        // Taken before the move, since the arguments of emplace may be evaluated in either order.
        ResourceManager* handle = manager.get();
        m_open.emplace(handle, std::move(manager));
        return handle;
    }

    std::unique_ptr<ResourceManager> remove(HANDLE handle)
    {
        const std::lock_guard guard(m_lock);
        const auto found = m_open.find(static_cast<ResourceManager*>(handle));
        if (found == m_open.end())
            return nullptr;
        // Moved out rather than destroyed here, so that the DLLs are freed in the caller, after
        // the registry's lock is released. An unknown handle gives null, and closing it does
        // nothing.
        std::unique_ptr<ResourceManager> manager = std::move(found->second);
        m_open.erase(found);
        return manager;
    }

    /// Managers are used without the registry's lock; closing one while another thread uses it is the caller's error.
    ResourceManager* find(HANDLE handle)
    {
        const std::lock_guard guard(m_lock);
        // The handle is only compared with the keys and not dereferenced until it has been found.
        const auto found = m_open.find(static_cast<ResourceManager*>(handle));
        return found == m_open.end() ? nullptr : found->second.get();
    }

private:
    std::mutex m_lock;
    std::map<ResourceManager*, std::unique_ptr<ResourceManager>> m_open;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

/// The module's folder, with its backslash, and its file name without extension.
bool splitModulePath(HINSTANCE module, std::wstring& folder, std::wstring& name)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return false;
        // A path that does not fit is cut and reported as the buffer's full size, so only a
        // smaller length proves it whole; otherwise the buffer doubles, from 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    // Without a separator, npos + 1 wraps to 0, which leaves the folder empty and the whole path
    // as the name. "C:\App\pad.v2.exe" gives "C:\App\" and "pad.v2", as only the last dot counts.
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.resize(dot);
    return true;
}

/// The string with that id in a module's string table; empty when it has none. A table's block holds 16 strings, each
/// a count followed by that many units.
std::wstring_view findString(HMODULE module, UINT id)
{
    if (id > 0xFFFF)
        return {};
    // Blocks are numbered from 1: string 100 is in block 7, as entry 4.
    HRSRC block = FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), RT_STRING);
    HGLOBAL loaded = block ? LoadResource(module, block) : nullptr;
    const auto* units = static_cast<const wchar_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!units)
        return {};
    const wchar_t* end = units + SizeofResource(module, block) / sizeof(wchar_t);
    for (UINT entry = 0; units < end; ++entry) {
        const size_t length = *units++;
        // A count that reaches beyond the resource ends the search, so the view returned stays
        // inside the block. It points into the module's memory, has no terminator and lasts only
        // while the DLL is loaded.
        if (length > static_cast<size_t>(end - units))
            return {};
        if (entry == id % 16)
            return {units, length};
        units += length;
    }
    return {};
}

} // namespace
} // namespace mirtel

extern "C" {

HANDLE MirtelOpenResourceManager(HINSTANCE module, DWORD reserved, const wchar_t* pattern, DWORD flags)
{
    std::wstring folder;
    std::wstring name;
    if (reserved != 0 || !pattern || !mirtel::ResourceManager::validPattern(pattern)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!module || !mirtel::splitModulePath(module, folder, name))
        return nullptr;
    try {
        // Exceptions stop here, so that none crosses the C interface.
        return mirtel::registry().add(std::make_unique<mirtel::ResourceManager>(folder, name, pattern, flags));
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

void MirtelCloseResourceManager(HANDLE manager)
{
    mirtel::registry().remove(manager);
}

HMODULE MirtelGetResourceModule(HANDLE manager, LANGID language)
{
    mirtel::ResourceManager* open = mirtel::registry().find(manager);
    if (!open)
        return nullptr;
    try {
        return open->module(language);
    } catch (...) {
        return nullptr;
    }
}

BOOL MirtelLoadString(HANDLE manager, LANGID language, UINT id, wchar_t* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return FALSE;
    HMODULE module = MirtelGetResourceModule(manager, language);
    const std::wstring_view text = module ? mirtel::findString(module, id) : std::wstring_view();
    if (text.empty())
        return FALSE;
    // Leaves room for the terminator: 12 characters into a buffer of 8 become 7 and a null. A
    // capacity of 1 gives an empty text and still TRUE.
    const size_t copied = std::min(text.size(), static_cast<size_t>(capacity - 1));
    text.copy(buffer, copied);
    buffer[copied] = L'\0';
    return TRUE;
}
}
