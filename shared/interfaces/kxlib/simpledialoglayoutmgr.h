// A small layout manager that a dialog class mixes in as a second base: it moves or stretches the controls of a
// static table by the amount the dialog has grown, and keeps the dialog from shrinking below its first size.
#pragma once

#include <kxframe/window.h>

namespace KXLib300 {

/// How a control follows the dialog's growth.
enum ControlSizingFlags : unsigned
{
    kSizingKeepLeft = 0x1,     ///< The left edge stays; with kSizingFollowRight the control stretches.
    kSizingFollowRight = 0x2,  ///< The right edge follows the width; without kSizingKeepLeft the control moves.
    kSizingKeepTop = 0x4,      ///< The top edge stays; with kSizingFollowBottom the control stretches.
    kSizingFollowBottom = 0x8, ///< The bottom edge follows the height; without kSizingKeepTop the control moves.
};

/// One entry of a dialog class's layout table. A table ends at the first entry whose id is 0.
struct ControlSizingInfo
{
    int id;
    unsigned flags;
};

/// The layout of the controls that `T::GetControlSizingInfos()` names. `T` derives from this class and from a window
/// class; its own GetWindowRect, GetDlgItem and ScreenToClient find the controls and convert their rectangles, so a
/// dialog may lay out controls of another window than itself. User-interface thread only.
template <class T>
class SimpleDialogLayoutManager
{
public:
    /// Takes the window's present size as both the current and the least size. Returns 0.
    int Init()
    {
        RECT rect;
        self().GetWindowRect(&rect);
        m_currentWidth = m_minWidth = rect.right - rect.left;
        m_currentHeight = m_minHeight = rect.bottom - rect.top;
        m_initialised = 1;
        return 0;
    }

    /// Lays the table's controls out for the window's present size, never below the least size. Does nothing before
    /// Init, for a window of no width or height, and for a control of the table that does not exist. Returns 0.
    int OnSizeChanged()
    {
        if (!m_initialised)
            return 0;
        RECT rect;
        self().GetWindowRect(&rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (width == 0 || height == 0)
            return 0;
        const int effectiveWidth = width > m_minWidth ? width : m_minWidth;
        const int effectiveHeight = height > m_minHeight ? height : m_minHeight;
        if (effectiveWidth == m_currentWidth && effectiveHeight == m_currentHeight)
            return 0;
        const int growX = effectiveWidth - m_currentWidth;
        const int growY = effectiveHeight - m_currentHeight;
        for (const ControlSizingInfo* info = T::GetControlSizingInfos(); info && info->id != 0; ++info)
            moveControl(*info, growX, growY);
        m_currentWidth = effectiveWidth;
        m_currentHeight = effectiveHeight;
        ::RedrawWindow(self().GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return 0;
    }

    /// A message handler's shape for WM_GETMINMAXINFO: `lParam` is the MINMAXINFO, which must not be null. Sets its
    /// least tracking size to the least size and returns 0.
    LRESULT OnGetMinMaxInfo(UINT /*message*/, WPARAM /*wParam*/, LPARAM lParam, BOOL& /*handled*/)
    {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = m_minWidth;
        info->ptMinTrackSize.y = m_minHeight;
        return 0;
    }

protected:
    unsigned char m_initialised = 0;
    int m_currentWidth = 0;
    int m_currentHeight = 0;
    int m_minWidth = 0;
    int m_minHeight = 0;

private:
    // Only T makes one, as a base of itself.
    friend T;
    SimpleDialogLayoutManager() = default;
    SimpleDialogLayoutManager(const SimpleDialogLayoutManager&) = default;
    SimpleDialogLayoutManager& operator=(const SimpleDialogLayoutManager&) = default;

    T& self() { return static_cast<T&>(*this); }

    void moveControl(const ControlSizingInfo& info, int growX, int growY)
    {
        const bool right = (info.flags & kSizingFollowRight) != 0;
        const bool left = right && (info.flags & kSizingKeepLeft) == 0;
        const bool bottom = (info.flags & kSizingFollowBottom) != 0;
        const bool top = bottom && (info.flags & kSizingKeepTop) == 0;
        if (!right && !bottom)
            return;
        CWnd* control = self().GetDlgItem(info.id);
        if (!control || !control->GetSafeHwnd())
            return;
        RECT rect;
        control->GetWindowRect(&rect);
        self().ScreenToClient(&rect);
        rect.left += left ? growX : 0;
        rect.right += right ? growX : 0;
        rect.top += top ? growY : 0;
        rect.bottom += bottom ? growY : 0;
        control->MoveWindow(&rect, TRUE);
    }
};

} // namespace KXLib300
