// The container's windows as an object active in place sees them. The container has no tool space of its own to
// lend: an object's toolbars stay in its own windows, and its menus join the frame's in one shared menu bar.
#include "ole/inplace_frame.h"

#include <kxframe/app.h>
#include <kxframe/exception.h>
#include <kxframe/frame.h>
#include <kxframe/mdi.h>
#include <kxframe/status_bar.h>

#include <algorithm>
#include <utility>

namespace afx::ole {

namespace {

/// The container's menu groups in OLEMENUGROUPWIDTHS: file, container and window; the others are the object's.
constexpr int kFileGroup = 0;
constexpr int kWindowGroup = 4;

bool noSpace(const BORDERWIDTHS& widths)
{
    return widths.left == 0 && widths.top == 0 && widths.right == 0 && widths.bottom == 0;
}

/// Appends the popup at `position` of `from` to `to`, under its own text; false when there is none.
bool lend(HMENU from, int position, HMENU to)
{
    const HMENU popup = ::GetSubMenu(from, position);
    if (!popup)
        return false;
    wchar_t text[128] = L"";
    ::GetMenuStringW(from, position, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return ::AppendMenuW(to, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text) != FALSE;
}

} // namespace

InPlaceWindow::InPlaceWindow(COleClientItem& item, HWND frame, bool topLevel)
    : m_item(&item), m_frame(frame), m_topLevel(topLevel)
{}

CFrameWnd* InPlaceWindow::frame() const
{
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame));
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::QueryInterface(REFIID id, void** result)
{
    if (!result)
        return E_POINTER;
    if (id == IID_IUnknown || id == IID_IOleWindow || id == IID_IOleInPlaceUIWindow ||
        (m_topLevel && id == IID_IOleInPlaceFrame)) {
        *result = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE InPlaceWindow::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE InPlaceWindow::Release()
{
    const ULONG left = --m_references;
    if (!left)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_frame;
    return ::IsWindow(m_frame) ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

// Border space: there is none to lend.

HRESULT STDMETHODCALLTYPE InPlaceWindow::GetBorder(RECT* border)
{
    if (border)
        ::SetRectEmpty(border);
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::RequestBorderSpace(const BORDERWIDTHS* widths)
{
    return !widths || noSpace(*widths) ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::SetBorderSpace(const BORDERWIDTHS* widths)
{
    if (widths && !noSpace(*widths))
        return OLE_E_INVALIDRECT;
    return afx::comMethod([&] {
        // No space at all asks the container's own tools away; none given lets them come back.
        CFrameWnd* window = frame();
        if (m_item && window)
            m_item->OnShowControlBars(window, widths == nullptr);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR)
{
    m_active = object;
    return S_OK;
}

// Menus, status text and modal state: the top-level frame's.

HRESULT STDMETHODCALLTYPE InPlaceWindow::InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths)
{
    if (!shared || !widths)
        return E_INVALIDARG;
    widths->width[kFileGroup] = widths->width[2] = widths->width[kWindowGroup] = 0;
    const HMENU own = m_ownMenu ? m_ownMenu : ::GetMenu(m_frame);
    const int count = own ? ::GetMenuItemCount(own) : 0;
    // A multiple-document frame's window popup is the one before the last, as its client window was told.
    const bool windowGroup = count >= 2 && dynamic_cast<CMDIFrameWnd*>(frame()) != nullptr;
    const int windowPosition = windowGroup ? count - 2 : -1;
    if (count > 0 && windowPosition != 0 && lend(own, 0, shared)) {
        m_lent.push_back(::GetSubMenu(own, 0));
        widths->width[kFileGroup] = 1;
    }
    if (windowGroup && lend(own, windowPosition, shared)) {
        m_lent.push_back(::GetSubMenu(own, windowPosition));
        widths->width[kWindowGroup] = 1;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::SetMenu(HMENU shared, HOLEMENU descriptor, HWND objectWindow)
{
    if (!::IsWindow(m_frame))
        return E_UNEXPECTED;
    if (!shared) {
        ::OleSetMenuDescriptor(nullptr, m_frame, nullptr, nullptr, nullptr);
        restoreMenu();
        return S_OK;
    }
    if (!m_ownMenu)
        m_ownMenu = ::GetMenu(m_frame);
    showMenu(shared);
    return ::OleSetMenuDescriptor(descriptor, m_frame, objectWindow, this, m_active.Get());
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::RemoveMenus(HMENU shared)
{
    if (!shared)
        return E_INVALIDARG;
    // The lent popups stay the frame's: they leave the shared menu without being destroyed.
    for (int position = ::GetMenuItemCount(shared) - 1; position >= 0; --position) {
        const HMENU popup = ::GetSubMenu(shared, position);
        if (popup && std::find(m_lent.begin(), m_lent.end(), popup) != m_lent.end())
            ::RemoveMenu(shared, position, MF_BYPOSITION);
    }
    m_lent.clear();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::SetStatusText(LPCOLESTR text)
{
    return afx::comMethod([&] {
        CFrameWnd* window = frame();
        CWnd* bar = window ? window->GetMessageBar() : nullptr;
        if (!bar)
            return E_FAIL;
        if (auto* status = dynamic_cast<CStatusBar*>(bar))
            status->SetPaneText(0, text ? text : L"");
        else
            bar->SetWindowText(text ? text : L"");
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::EnableModeless(BOOL enable)
{
    return afx::comMethod([&] {
        if (CWinApp* app = AfxGetApp())
            app->EnableModeless(enable);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE InPlaceWindow::TranslateAccelerator(MSG* message, WORD)
{
    const CFrameWnd* window = frame();
    if (!message || !window || !window->m_hAccelTable)
        return S_FALSE;
    return ::TranslateAcceleratorW(m_frame, window->m_hAccelTable, message) ? S_OK : S_FALSE;
}

void InPlaceWindow::showMenu(HMENU menu) const
{
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame()); mdi && mdi->m_hWndMDIClient)
        ::SendMessageW(mdi->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), 0);
    else
        ::SetMenu(m_frame, menu);
    ::DrawMenuBar(m_frame);
}

void InPlaceWindow::restoreMenu()
{
    if (m_ownMenu && ::IsWindow(m_frame))
        showMenu(m_ownMenu);
    m_ownMenu = nullptr;
}

} // namespace afx::ole
