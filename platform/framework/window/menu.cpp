// Menus.
#include "window/thread_data.h"

using afx::detail::permanentMenus;

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu()
{
    const afx::KeepLastError keep;
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    if (CMenu* permanent = permanentMenus().find(menu))
        return permanent;
    auto& temporaries = afx::detail::threadData().temporaryMenus;
    if (CMenu* temporary = temporaries.find(menu))
        return temporary;
    auto wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = menu;
    return temporaries.add(menu, std::move(wrapper));
}

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu)
        return FALSE;
    Detach();
    permanentMenus().add(menu, this);
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    const HMENU menu = std::exchange(m_hMenu, nullptr);
    if (menu)
        permanentMenus().remove(menu, this);
    return menu;
}

BOOL CMenu::LoadMenu(const wchar_t* name)
{
    return Attach(::LoadMenuW(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::DestroyMenu()
{
    const HMENU menu = Detach();
    return menu && ::DestroyMenu(menu);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    const int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    const int copied = ::GetMenuStringW(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer(copied);
    return copied;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* keepOpen)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, afx::handleOf(owner), keepOpen);
}
