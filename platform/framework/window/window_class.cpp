// The window classes that the framework registers.
#include "window/thread_data.h"

#include <set>

namespace {

std::mutex classesLock;

/// Names stay where they are in a set, so pointers to them stay valid.
std::set<std::wstring>& classNames()
{
    static std::set<std::wstring> names;
    return names;
}

} // namespace

const wchar_t* AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    const HINSTANCE instance = afx::detail::classInstance();
    const CString name =
        CString::Formatted(L"Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), style, static_cast<void*>(cursor),
                           static_cast<void*>(background), static_cast<void*>(icon));
    const std::lock_guard lock(classesLock);
    const auto& stored = *classNames().emplace(name.GetString()).first;
    WNDCLASSW windowClass{style, ::DefWindowProcW, 0, 0, instance, icon, cursor, background, nullptr, stored.c_str()};
    if (!AfxRegisterClass(&windowClass))
        AfxThrowResourceException();
    return stored.c_str();
}

BOOL AfxRegisterClass(WNDCLASSW* windowClass)
{
    WNDCLASSW existing{};
    if (::GetClassInfoW(windowClass->hInstance, windowClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassW(windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
