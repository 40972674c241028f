// An image button with a drop-down arrow that opens a popup menu.
#pragma once

#include <kxlib/kximgbtn.h>

#include <kxframe/menu.h>

namespace KXLib300 {

/// The WM_NOTIFY code of a drop-down button, to its parent.
inline constexpr UINT KXDropDownNotifyCode = 1147;
/// The command id that a drop-down button reports for a click on its button part.
inline constexpr UINT KXDropDownButtonPart = 0xFFFFFFFF;

/// What a drop-down button tells its parent, by WM_NOTIFY with the control id as wParam.
struct KXDropDownNotify
{
    NMHDR header;   ///< code is KXDropDownNotifyCode.
    short menuItem; ///< 1 when a menu item was picked, 0 when the button part was clicked.
    UINT commandId; ///< The picked item's command, KXDropDownButtonPart for the button part.
};

/// A press on the arrow opens the first submenu of the menu resource; a press on the rest is a click. Both are
/// reported with KXDropDownNotify. Enter also sends the image button's WM_COMMAND.
class KXLIB_API KXDropDownButton : public KXImageButton
{
public:
    KXDropDownButton(UINT menuResourceId, const KXString& arrowBitmapName);
    ~KXDropDownButton() override;

    /// Loads the arrow bitmap, then configures the button as an image button. 0 when either fails.
    int AutoLoad(UINT id, CWnd* parent) override;
    void SizeToContent() override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void removeMenuItem(UINT id);

    CRect getArrowRect() const { return m_arrowRect; }

protected:
    void displayMenu();
    void dropDownNotify(short menuItem, UINT commandId);

    afx_msg void OnLButtonDown(UINT keys, CPoint point);
    afx_msg void OnLButtonUp(UINT keys, CPoint point);
    afx_msg void OnKeyUp(UINT key, UINT repeats, UINT flags);
    afx_msg BOOL OnPickMenuItem(UINT id);
    DECLARE_MESSAGE_MAP()

    UINT m_menuId;
    CMenu m_menu;
    KXString m_arrowName;
    HBITMAP m_arrow = nullptr;
    CRect m_arrowRect;
    short m_pressedOnButton = 0;
};

} // namespace KXLib300
