// The search for resources along a module state's chain, and the string helpers built on it.
#include "framework_module.h"

#include <kxframe/module_state.h>

#include <initializer_list>

namespace {

/// The first module of the chain for which `matches` holds, else null. The chain is the resource handle, the
/// extension libraries newest first, the module itself and the framework. It allocates nothing, so that the memory
/// exception can describe itself.
template <class Matches>
HMODULE searchChain(Matches&& matches)
{
    const AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_hCurrentResourceHandle && matches(state->m_hCurrentResourceHandle))
        return state->m_hCurrentResourceHandle;
    {
        const std::lock_guard lock(afx::listsLock());
        for (const CDynLinkLibrary* library : state->m_libraryList)
            if (library->m_hResource && matches(library->m_hResource))
                return library->m_hResource;
    }
    for (HMODULE module : {state->m_hCurrentInstanceHandle, afx::frameworkModule()})
        if (module && matches(module))
            return module;
    return nullptr;
}

/// Replaces %1 with `first` and %2 with `second`; any other percent sign stays.
CString substitute(std::wstring_view pattern, const wchar_t* first, const wchar_t* second)
{
    CString result;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const wchar_t next = at + 1 < pattern.size() ? pattern[at + 1] : L'\0';
        if (pattern[at] == L'%' && (next == L'1' || next == L'2')) {
            result += next == L'1' ? first : second;
            ++at;
        } else {
            result += pattern[at];
        }
    }
    return result;
}

} // namespace

// A string table holds sixteen strings per block, each a length followed by that many units.
std::wstring_view afx::moduleString(HMODULE module, UINT id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW((id >> 4) + 1), reinterpret_cast<const wchar_t*>(RT_STRING));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* entry = static_cast<const wchar_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!entry)
        return {};
    const wchar_t* end = entry + SizeofResource(module, found) / sizeof(wchar_t);
    for (UINT index = id & 15; index > 0 && entry < end; --index)
        entry += 1 + static_cast<UINT16>(*entry);
    if (entry >= end || entry + 1 + static_cast<UINT16>(*entry) > end)
        return {};
    return {entry + 1, static_cast<UINT16>(*entry)};
}

HINSTANCE AfxFindResourceHandle(const wchar_t* name, const wchar_t* type)
{
    HMODULE found = searchChain([&](HMODULE module) { return FindResourceW(module, name, type) != nullptr; });
    return found ? found : AfxGetResourceHandle();
}

std::wstring_view AfxFindString(UINT id)
{
    std::wstring_view text;
    searchChain([&](HMODULE module) { return !(text = afx::moduleString(module, id)).empty(); });
    return text;
}

void AfxFormatString1(CString& result, UINT id, const wchar_t* first)
{
    result = substitute(AfxFindString(id), first, nullptr);
}

void AfxFormatString2(CString& result, UINT id, const wchar_t* first, const wchar_t* second)
{
    result = substitute(AfxFindString(id), first, second);
}

BOOL AfxExtractSubString(CString& field, const wchar_t* text, int index, wchar_t separator)
{
    field.Empty();
    if (!text || index < 0)
        return FALSE;
    const std::wstring_view all(text);
    size_t start = 0;
    for (; index > 0; --index) {
        const size_t end = all.find(separator, start);
        if (end == std::wstring_view::npos)
            return FALSE;
        start = end + 1;
    }
    field = CString(all.substr(start, all.find(separator, start) - start));
    return TRUE;
}
