// Control bars: their margins, their frame and grip, and their idle update.
#include <kxframe/dc.h>
#include <kxframe/frame.h>
#include <kxframe/thread.h>
#include <kxframe/toolbar.h>

// Gives control bars their margins, draws the border lines and grip in the non-client area, and
// passes idle updates to the owning frame. CalcInsideRect is the one source of the margins: the
// layout size and the client area both come from it. The painting repeats the same border and grip
// geometry, so a change in one must be matched in the other.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()
// clang-format on

namespace {

// Holds the two ridges drawn by OnNcPaint: they are 3 wide at offsets 1 and 4, so they end at 7.
constexpr int kGripWidth = 8;
constexpr int kStretched = 32767;

} // namespace

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CRect margins;
    CalcInsideRect(margins, horizontal);
    // Shrinking a zero rectangle gives negative extents, whose negation is the space the margins
    // take. With side borders of 2 and a horizontal grip, left is 10 and right is -2, so the width
    // is -12 and cx is 12.
    CSize size(-margins.Width(), -margins.Height());
    if (stretch) {
        if (horizontal)
            size.cx = kStretched;
        else
            size.cy = kStretched;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const
{
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    // The grip takes room at the leading edge: left on a horizontal bar, top on a vertical one.
    if (m_dwStyle & CBRS_GRIPPER) {
        if (horizontal)
            rect.left += kGripWidth;
        else
            rect.top += kGripWidth;
    }
}

CFrameWnd* CControlBar::commandFrame() const
{
    // The search starts at the owner, not the parent, then climbs through parents; without a frame
    // on the way the result is null and no update is made.
    for (CWnd* window = GetOwner(); window; window = window->GetParent())
        if (window->IsFrameWnd())
            return static_cast<CFrameWnd*>(window);
    return nullptr;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    if (CFrameWnd* target = commandFrame())
        OnUpdateCmdUI(target, static_cast<BOOL>(disableIfNoHandler));
    return 0;
}

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* sizes)
{
    // The first rectangle arrives as the proposed window and must leave as the client area. It
    // sits at the start of the structure, so this also works when the message carries only a RECT.
    CRect inside(sizes->rgrc[0]);
    // A bar with no alignment bits counts as horizontal; OnNcPaint uses the same test, which keeps
    // the grip over its reserved space.
    CalcInsideRect(inside, (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ALIGN_ANY));
    // A bar squeezed below its margins keeps an empty client area rather than an inverted one.
    inside.right = std::max(inside.left, inside.right);
    inside.bottom = std::max(inside.top, inside.bottom);
    sizes->rgrc[0] = inside;
}

void CControlBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    // A window DC has its origin at the window's corner, so screen coordinates are shifted by that
    // corner here and for the client rectangle below.
    window.OffsetRect(-window.left, -window.top);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    CRect bar;
    GetWindowRect(&bar);
    client.OffsetRect(-bar.left, -bar.top);
    // Without this exclusion the background fill would paint over the client area.
    dc.ExcludeClipRect(&client);
    dc.FillSolidRect(&window, ::GetSysColor(COLOR_BTNFACE));

    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_TOP)
        dc.FillSolidRect(window.left, window.top, window.Width(), 1, light);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        dc.FillSolidRect(window.left, window.bottom - 1, window.Width(), 1, shadow);
    if (m_dwStyle & CBRS_GRIPPER) {
        // Two raised ridges along the leading edge, inside the borders.
        const bool horizontal = (m_dwStyle & CBRS_ORIENT_HORZ) || !(m_dwStyle & CBRS_ALIGN_ANY);
        CRect ridge = window;
        ridge.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
        // With a left border of 2 the ridges span 3 to 6 and 6 to 9, and the client area begins at
        // 10.
        for (int offset : {1, 4}) {
            CRect line = horizontal
                             ? CRect(ridge.left + offset, ridge.top + 1, ridge.left + offset + 3, ridge.bottom - 1)
                             : CRect(ridge.left + 1, ridge.top + offset, ridge.right - 1, ridge.top + offset + 3);
            dc.Draw3dRect(&line, light, shadow);
        }
    }
}
