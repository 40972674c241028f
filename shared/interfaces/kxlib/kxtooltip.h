// A tooltip control that its window drives itself, one tool at a time.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// A tool flag of the framework's own, which the tooltip never sees: show the tip also when the window is inactive.
inline constexpr UINT kToolFlagAlwaysTip = 0x40000000;
/// The two high flag bits, kept for the framework and cleared before a tool is registered.
inline constexpr UINT kToolFlagsPrivate = 0xC0000000;

/// The window passes its messages through FilterToolTipMessage, which asks the window's OnToolHitTest for the tool
/// under the mouse, registers that one tool and relays the mouse to it. Tips stay up for 20 seconds and wrap at 2000
/// pixels. Owners answer only the wide text request: an ANSI one is turned into a wide one and sent to the owner.
/// Used on the thread that owns its window.
class KXLIB_API KXToolTipCtrl : public CToolTipCtrl
{
public:
    KXToolTipCtrl() = default;
    KXToolTipCtrl(const KXToolTipCtrl&) = delete;
    KXToolTipCtrl& operator=(const KXToolTipCtrl&) = delete;
    ~KXToolTipCtrl() override;

    using CToolTipCtrl::Create;
    /// The base's creation, with a 20-second auto-pop delay.
    BOOL Create(CWnd* parent, DWORD style = 0);

    /// Call from `window`'s PreTranslateMessage for every message; the tooltip window must exist. Mouse moves and
    /// button releases with no button held register the tool under the mouse (the new one before the old one is
    /// removed) and relay the message; key presses and button presses hide the tip.
    void FilterToolTipMessage(CWnd* window, MSG* message);

    /// The last tool registered; its size field is 0 until there is one.
    const TTTOOLINFOW& lastTool() const { return m_lastInfo; }
    INT_PTR lastHit() const { return m_lastHit; }

protected:
    afx_msg BOOL OnNeedTextW(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnNeedTextA(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void trackForCapture(CWnd* window, const TTTOOLINFOW& tool);
    void registerTool(CWnd* window, const TTTOOLINFOW& hit);

    char* m_ansiText = nullptr;
    TTTOOLINFOW m_lastInfo{};
    INT_PTR m_lastHit = -1;
};

} // namespace KXLib300
