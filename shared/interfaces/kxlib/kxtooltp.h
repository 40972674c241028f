// A small tip window of its own, shown under the cursor over a target window.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>
#include <kxframe/gdi.h>
#include <kxframe/string.h>
#include <kxframe/window.h>

namespace KXLib300 {

/// Enabled for a target window with a text, the tip appears under the cursor 300 ms later, goes after 5 seconds, and
/// goes within 20 ms once the cursor leaves the target. Several users may share one tip through its use count; the
/// last one to let go destroys it. Used on the thread that owns its window.
class KXLIB_API KXToolTip : public CWnd
{
public:
    KXToolTip();
    ~KXToolTip() override;

    using CWnd::Create;
    /// A bordered tool window owned by `pParentWnd`.
    BOOL Create(CWnd* pParentWnd);
    /// Hides the tip, then, when `enable`, schedules it for `pTarget` with `pText` (null keeps the previous text).
    /// FALSE for a null target and for an empty text; TRUE, with the tip hidden, when not `enable`.
    BOOL Enable(BOOL enable, CWnd* pTarget, const CString* pText);

    KXToolTip* usingTooltip();
    /// Null, with the window destroyed and the object deleted, when this was the last user.
    KXToolTip* notUsingTooltip();

    BOOL isVisible() const { return m_visible; }
    CSize tipSize() const { return m_size; }
    int verticalOffset() const { return m_verticalOffset; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTip();
    void HideTip();
    UINT_PTR StartTimer(int id, UINT elapse, UINT_PTR& timer);
    BOOL CancelTimer(int id, UINT_PTR& timer);
    void SetOutputFont(HDC dc);
    void ResetOutputFont(HDC dc);
    void DoShowEvent();
    void DoHideEvent();
    void DoKillEvent();

    BOOL m_showPending = FALSE;
    BOOL m_visible = FALSE;
    CString m_text;
    CSize m_size{0, 0};
    int m_verticalOffset;
    CWnd* m_target = nullptr;
    /// The target's window, which is what the kill timer asks about: the target object may be gone before it.
    HWND m_targetWindow = nullptr;
    int m_useCount = 0;
    UINT_PTR m_showTimer = 0;
    UINT m_showDelay = 300;
    UINT_PTR m_hideTimer = 0;
    UINT m_hideDelay = 5000;
    UINT_PTR m_killTimer = 0;
    UINT m_killPeriod = 20;
    HGDIOBJ m_previousFont = nullptr;
    CFont* m_tipFont = nullptr;
};

} // namespace KXLib300
