// The drop-down button.
#include <kxlib/kxdropbtn.h>

#include "core/kxassert.h"

#include <kxlib/cdc16.h>

#include <kxframe/imagelist.h>
#include <kxframe/module_state.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXDropDownButton, KXImageButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYUP()
    ON_COMMAND_EX_RANGE(0, 0xFFFF, &KXDropDownButton::OnPickMenuItem)
END_MESSAGE_MAP()
// clang-format on

KXDropDownButton::KXDropDownButton(UINT menuResourceId, const KXString& arrowBitmapName)
    : KXImageButton(CIB_StyleFixedSize | 1, nullptr), m_menuId(menuResourceId), m_arrowName(arrowBitmapName)
{
    KX_VERIFY(m_menu.LoadMenu(menuResourceId));
}

KXDropDownButton::~KXDropDownButton()
{
    if (m_arrow)
        ::DeleteObject(m_arrow);
}

int KXDropDownButton::AutoLoad(UINT id, CWnd* parent)
{
    if (m_arrow) {
        ::DeleteObject(m_arrow);
        m_arrow = nullptr;
    }
    const HINSTANCE module = AfxFindResourceHandle(m_arrowName, RT_BITMAP);
    if (m_arrowName.IsEmpty() || !::FindResourceW(module, m_arrowName, RT_BITMAP))
        return 0;
    m_arrow = AfxLoadSysColorBitmap(module, m_arrowName);
    if (!m_arrow) {
        KX_ASSERT(m_arrow);
        ::MessageBoxW(nullptr, m_arrowName, L"Could not load bitmap", MB_OK);
        return 0;
    }
    BITMAP info{};
    ::GetObjectW(m_arrow, sizeof(info), &info);
    m_arrowRect = CRect(0, 0, info.bmWidth, info.bmHeight);
    return KXImageButton::AutoLoad(id, parent) != 0;
}

void KXDropDownButton::SizeToContent()
{
    const int width = m_arrowRect.Width(), height = m_arrowRect.Height();
    m_rImage.right += width;
    KXImageButton::SizeToContent();
    m_rImage.right -= width;
    CPoint place(m_rImage.right, m_rImage.top);
    if (!m_caption.IsEmpty()) {
        CRect client;
        GetClientRect(&client);
        place = CPoint(client.right - width - 3, client.top + (client.Height() - height) / 2);
    }
    m_arrowRect = CRect(place.x, place.y, place.x + width, place.y + height);
}

void KXDropDownButton::DrawItem(DRAWITEMSTRUCT* item)
{
    KXImageButton::DrawItem(item);
    if (!m_arrow || !item)
        return;
    CDC dc;
    dc.Attach(item->hDC);
    CDC16 draw(&dc, m_colours);
    CRect arrow = m_arrowRect;
    arrow.OffsetRect(item->rcItem.left, item->rcItem.top);
    unsigned flags = m_imageMode == imageTransparent ? CDC16::imageTransparentBitmap : CDC16::imageOpaqueBitmap;
    if ((item->itemState & ODS_DISABLED) && !(m_Style & CIB_StyleNoFeedback))
        flags = CDC16::imageEmbossed | CDC16::imageTransparentBitmap;
    draw.DrawImage(&arrow, m_arrow, flags);
    dc.Detach();
}

void KXDropDownButton::removeMenuItem(UINT id)
{
    if (CMenu* popup = m_menu.GetSubMenu(0))
        ::RemoveMenu(popup->m_hMenu, id, MF_BYCOMMAND);
}

void KXDropDownButton::displayMenu()
{
    CMenu* popup = m_menu.GetSubMenu(0);
    // A menu resource without a popup has nothing to show: reported, and nothing opens.
    if (!KX_VERIFY(popup != nullptr))
        return;
    CRect rect;
    GetWindowRect(&rect);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
}

void KXDropDownButton::dropDownNotify(short menuItem, UINT commandId)
{
    KXDropDownNotify notify{};
    notify.header.hwndFrom = m_hWnd;
    notify.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.header.code = KXDropDownNotifyCode;
    notify.menuItem = menuItem;
    notify.commandId = commandId;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void KXDropDownButton::OnLButtonDown(UINT keys, CPoint point)
{
    if (point.x >= m_arrowRect.left) {
        m_pressedOnButton = 0;
        displayMenu();
        return;
    }
    KXImageButton::OnLButtonDown(keys, point);
    m_pressedOnButton = 1;
}

void KXDropDownButton::OnLButtonUp(UINT keys, CPoint point)
{
    KXImageButton::OnLButtonUp(keys, point);
    CRect client;
    GetClientRect(&client);
    if (m_pressedOnButton && client.PtInRect(point))
        dropDownNotify(0, KXDropDownButtonPart);
    m_pressedOnButton = 0;
}

void KXDropDownButton::OnKeyUp(UINT key, UINT repeats, UINT flags)
{
    if (key == VK_SPACE || key == VK_RETURN)
        dropDownNotify(0, KXDropDownButtonPart);
    KXImageButton::OnKeyUp(key, repeats, flags);
}

BOOL KXDropDownButton::OnPickMenuItem(UINT id)
{
    dropDownNotify(1, id);
    return TRUE;
}

BOOL KXDropDownButton::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_DOWN && ::GetFocus() == m_hWnd) {
        displayMenu();
        return TRUE;
    }
    return KXImageButton::PreTranslateMessage(message);
}

} // namespace KXLib300
