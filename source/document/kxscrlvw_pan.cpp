// Middle-button panning of the scroll view: the origin mark, the direction cursors and the timed scrolling towards
// the pointer.
#include <kxlib/ids/scrollview.h>
#include <kxlib/kxapp.h>
#include <kxlib/kxport.h>
#include <kxlib/kxscrlvw.h>

#include <kxframe/dc.h>

#include "core/kxassert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace KXLib300 {

/// The popup that shows the origin mark over a picture of the page, so that the mark does not scroll with the
/// content. Any key or wheel movement that reaches it ends panning.
class KXPanningBmpWnd : public CWnd
{
public:
    BOOL PreTranslateMessage(MSG* message) override
    {
        // The roll message number may be 0, and 0 is also WM_NULL; without the check an empty
        // message would end panning.
        const UINT rollMessage = GetMouseWheelRollMessage();
        const UINT id = message->message;
        if (id == WM_KEYDOWN || id == WM_SYSKEYDOWN || id == WM_MOUSEWHEEL || (rollMessage != 0 && id == rollMessage)) {
            // SendMessage runs stopPanning in the owner before it returns, and that destroys and
            // deletes this window. Nothing after the send may touch a member, and returning TRUE
            // keeps the message from being dispatched to the window that is gone.
            if (CWnd* owner = GetOwner())
                owner->SendMessage(KXMsgStopPanning);
            return TRUE;
        }
        return CWnd::PreTranslateMessage(message);
    }
};

namespace {

/// The origin mark is a square of this side, centred on the origin.
constexpr int kMark = 28;
constexpr int kHalfMark = kMark / 2;
/// The pointer moves this far from the origin before anything scrolls.
constexpr int kDeadZone = 4;
/// Pixels in the marks of this colour let the page show through.
constexpr COLORREF kTransparent = RGB(255, 0, 0);

/// What panning shows, loaded once per process on the first panning and kept until the library unloads.
struct PanningResources
{
    HCURSOR twoDPan = nullptr, pan = nullptr, scroll = nullptr, east = nullptr, west = nullptr, south = nullptr,
            north = nullptr, ne = nullptr, nw = nullptr, se = nullptr, sw = nullptr;
    // The first three are drawn through a mask into the popup; the inv ones are combined with the
    // view's own pixels by eraseOrDrawMark.
    CBitmap twoDPanBmp, scrollBmp, panBmp, inv2DPanBmp, invScrollBmp, invPanBmp;
    bool loaded = false;
};

PanningResources& resources()
{
    static PanningResources shared;
    return shared;
}

HCURSOR loadCursor(const wchar_t* name)
{
    const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_CURSOR);
    return module ? ::LoadCursorW(module, name) : nullptr;
}

void isIntelliMouseResourceLoaded()
{
    PanningResources& r = resources();
    if (r.loaded)
        return;
    // Set before the loading, so a missing resource is not looked for again at each panning. Its
    // handle stays null, and both drawing methods test their mark for that.
    r.loaded = true;
    r.twoDPan = loadCursor(L"2DPAN");
    r.pan = loadCursor(L"PAN");
    r.scroll = loadCursor(L"SCROLL");
    r.east = loadCursor(L"EAST");
    r.west = loadCursor(L"WEST");
    r.south = loadCursor(L"SOUTH");
    r.north = loadCursor(L"NORTH");
    r.ne = loadCursor(L"NE");
    r.nw = loadCursor(L"NW");
    r.se = loadCursor(L"SE");
    r.sw = loadCursor(L"SW");
    KX_VERIFY_TEXT(r.twoDPanBmp.LoadBitmap(IDB_TWODPAN), "twoDPanBmp.LoadBitmap(IDB_TWODPAN)");
    KX_VERIFY_TEXT(r.scrollBmp.LoadBitmap(IDB_SCROLL), "scrollBmp.LoadBitmap(IDB_SCROLL)");
    KX_VERIFY_TEXT(r.panBmp.LoadBitmap(IDB_PAN), "panBmp.LoadBitmap(IDB_PAN)");
    KX_VERIFY_TEXT(r.inv2DPanBmp.LoadBitmap(IDB_INV_TWODPAN), "inv2DPanBmp.LoadBitmap(IDB_INV_TWODPAN)");
    KX_VERIFY_TEXT(r.invScrollBmp.LoadBitmap(IDB_INV_SCROLL), "invScrollBmp.LoadBitmap(IDB_INV_SCROLL)");
    KX_VERIFY_TEXT(r.invPanBmp.LoadBitmap(IDB_INV_PAN), "invPanBmp.LoadBitmap(IDB_INV_PAN)");
}

/// The ticks to wait before the next step at `distance` from the origin in a client extent of `extent`.
double panningDelay(int distance, int extent)
{
    // This is 3 / exp(25 * distance / extent). In an extent of 600, a distance of 5 gives about
    // 2.4 and one of 60 about 0.25. From 27 pixels on the value is below 1, and panningView
    // lengthens the step.
    return 90.0 / std::exp(distance / (extent * 0.4) * 10.0) / 30.0;
}

/// The pixels of one step for a delay below one tick. Far from the origin the quotient leaves the 32-bit range; a
/// step of the whole scrolling `range` already reaches its end, so no longer step scrolls any further.
int panningStep(double delay, int range)
{
    const double step = 1.0 / delay;
    // A range of 0 still gives a step of 1. The comparison is made in double, before the cast,
    // because casting a value too large for int is undefined. A delay of 0.25 with a range of 1000
    // gives 4 pixels.
    const int longest = std::max(range, 1);
    return step >= static_cast<double>(longest) ? longest : static_cast<int>(step);
}

} // namespace

HCURSOR KXScrollView::neutralCursor() const
{
    const PanningResources& r = resources();
    return panVertical && panHorizontal ? r.twoDPan : panVertical ? r.scroll : r.pan;
}

namespace {

CBitmap& normalMark(bool vertical, bool horizontal)
{
    PanningResources& r = resources();
    return vertical && horizontal ? r.twoDPanBmp : vertical ? r.scrollBmp : r.panBmp;
}

CBitmap& inverseMark(bool vertical, bool horizontal)
{
    PanningResources& r = resources();
    return vertical && horizontal ? r.inv2DPanBmp : vertical ? r.invScrollBmp : r.invPanBmp;
}

} // namespace

// Works out which axes can pan, saves the geometry for the timer steps, and shows the mark in a
// popup or inverted on the view. panning has to be set before the mark is drawn, because
// eraseOrDrawMark can call stopPanning, which reads it.
void KXScrollView::startPanning(CPoint point)
{
    const CSize total = GetTotalSize();
    CRect client;
    GetClientRect(&client);
    // How much of the mark hangs over each client edge. With the origin at x = 5, clipLeft is 14 -
    // 5 = 9, so the popup starts at the client edge and is 28 - 9 = 19 pixels wide.
    clipLeft = point.x < kHalfMark ? kHalfMark - point.x : 0;
    clipTop = point.y < kHalfMark ? kHalfMark - point.y : 0;
    clipRight = point.x > client.right - kHalfMark ? point.x - (client.right - kHalfMark) : 0;
    clipBottom = point.y >= client.bottom - kHalfMark ? point.y - (client.bottom - kHalfMark) : 0;
    panVertical = client.Height() < total.cy;
    panHorizontal = client.Width() < total.cx;
    if (!panVertical && !panHorizontal)
        return;
    useWindow = getPageBitmap(pageBitmap);
    isIntelliMouseResourceLoaded();

    TwipSize totalTwips, pageTwips, lineTwips;
    getScrollSizes(totalTwips, pageTwips, lineTwips);
    {
        CClientDC dc(this);
        KXPort port(dc, magNumerator, magDenominator);
        // Twips become pixels at the current zoom here, as panningView passes these sizes on in
        // MM_TEXT.
        panTotal = port.docSizeToViewSize(totalTwips);
        panPage = pageTwips.cx != 0 && pageTwips.cy != 0 ? port.docSizeToViewSize(pageTwips) : CSize(sizeDefault);
    }
    panning = TRUE;
    panMoved = FALSE;
    panOrigin = point;
    if (!SetTimer(KXPanningTimer, KXPanningPeriod, nullptr)) {
        pageBitmap.DeleteObject();
        panning = FALSE;
        return;
    }
    if (useWindow) {
        KX_VERIFY_TEXT(bmpWin == nullptr, "bmpWin == 0");
        CPoint onScreen = panOrigin;
        ClientToScreen(&onScreen);
        bmpWin = new KXPanningBmpWnd;
        const wchar_t* windowClass = AfxRegisterWndClass(0);
        if (!bmpWin->CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, onScreen.x - kHalfMark + clipLeft,
                              onScreen.y - kHalfMark + clipTop, kMark - clipLeft - clipRight,
                              kMark - clipTop - clipBottom, m_hWnd, nullptr)) {
            pageBitmap.DeleteObject();
            // A plain CWnd does not delete itself when its creation fails.
            delete bmpWin;
            bmpWin = nullptr;
            KillTimer(KXPanningTimer);
            panning = FALSE;
            return;
        }
        bmpWin->SetOwner(this);
        drawTransparentBitmap();
    } else {
        eraseOrDrawMark();
    }
    SetCapture();
    ::SetCursor(neutralCursor());
}

// Combines the mark with the view by exclusive or, so a second call at the same place restores the
// pixels. If no device context can be had, panning stops, and callers that go on have to test
// panning again. A missing mark bitmap only leaves the mark out.
void KXScrollView::eraseOrDrawMark()
{
    CBitmap& mark = inverseMark(panVertical, panHorizontal);
    if (!mark.GetSafeHandle())
        return;
    CClientDC dc(this);
    CDC memory;
    if (!dc.GetSafeHdc() || !memory.CreateCompatibleDC(&dc)) {
        stopPanning();
        return;
    }
    CBitmap* old = memory.SelectObject(&mark);
    dc.BitBlt(panOrigin.x - kHalfMark, panOrigin.y - kHalfMark, kMark, kMark, &memory, 0, 0, SRCINVERT);
    memory.SelectObject(old);
}

// Only picks the cursor; the timer does the scrolling. A direction counts when its axis can pan
// and the pointer is more than 4 pixels away: an offset of (10, -10) gives ne with both axes and
// north with the vertical one alone.
void KXScrollView::OnMouseMove(UINT, CPoint point)
{
    if (!panning)
        return;
    const PanningResources& r = resources();
    const CSize d = point - panOrigin;
    const bool down = panVertical && d.cy > kDeadZone;
    const bool up = panVertical && d.cy < -kDeadZone;
    const bool right = panHorizontal && d.cx > kDeadZone;
    const bool left = panHorizontal && d.cx < -kDeadZone;
    HCURSOR cursor = neutralCursor();
    if (down)
        cursor = right ? r.se : left ? r.sw : r.south;
    else if (up)
        cursor = right ? r.ne : left ? r.nw : r.north;
    else if (right)
        cursor = r.east;
    else if (left)
        cursor = r.west;
    ::SetCursor(cursor);
}

void KXScrollView::panningView()
{
    const DWORD where = ::GetMessagePos();
    // Screen coordinates are negative on a monitor left of or above the main one, so each word is
    // read as signed.
    CPoint pointer(static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where)));
    ScreenToClient(&pointer);
    CRect client;
    GetClientRect(&client);
    int stepX = 1, stepY = 1;
    // One axis: whether it moves this tick, and by how much.
    auto axis = [this](KXBool flag, int distance, int extent, int range, double& counter, int& step) {
        if (!flag || distance <= kDeadZone) {
            counter = 0;
            return false;
        }
        // Once this is set, OnMButtonUp ends panning when the button is released.
        panMoved = TRUE;
        if (counter <= 1) {
            counter = panningDelay(distance, extent);
            if (counter < 1)
                step = panningStep(counter, range);
            return true;
        }
        counter -= 1;
        return false;
    };
    const bool vertical =
        axis(panVertical, std::abs(pointer.y - panOrigin.y), client.Height(), panTotal.cy, panDelayY, stepY);
    const bool horizontal =
        axis(panHorizontal, std::abs(pointer.x - panOrigin.x), client.Width(), panTotal.cx, panDelayX, stepX);
    if (!vertical && !horizontal)
        return;
    // The inverted mark is part of the view's pixels and would be scrolled along with them, so it
    // is taken off first.
    if (!useWindow) {
        eraseOrDrawMark();
        if (!panning)
            return;
    }
    // The step becomes the line size, so one line command below scrolls that many pixels, up to
    // the end of the range. It is at least 1, because MFC replaces a line size of 0 with its own.
    SetScrollSizes(MM_TEXT, panTotal, panPage, CSize(stepX, stepY));
    if (vertical) {
        panDelayY = 0;
        // The low byte of the code is the horizontal command and the high byte the vertical one;
        // 0xFF leaves that axis alone.
        OnScroll(MAKEWORD(0xFF, pointer.y >= panOrigin.y ? SB_LINEDOWN : SB_LINEUP), 0, TRUE);
    }
    if (horizontal) {
        panDelayX = 0;
        OnScroll(MAKEWORD(pointer.x >= panOrigin.x ? SB_LINERIGHT : SB_LINELEFT, 0xFF), 0, TRUE);
    }
    // The scrolled content is painted before the mark goes back on top of it.
    UpdateWindow();
    if (useWindow)
        drawTransparentBitmap();
    else
        eraseOrDrawMark();
}

// Builds the mark over the page in memory and copies it to the popup in one go, so no
// half-finished picture shows.
void KXScrollView::drawTransparentBitmap()
{
    if (!KX_VERIFY_TEXT(bmpWin != nullptr, "bmpWin != 0") || !bmpWin->m_hWnd)
        return;
    CBitmap& mark = normalMark(panVertical, panHorizontal);
    if (!mark.GetSafeHandle() || !pageBitmap.GetSafeHandle())
        return;
    CRect area;
    bmpWin->GetClientRect(&area);
    const CPoint scrolled = GetScrollPosition();
    // The popup's corner within the page picture, counted from the start of the content: scrolled
    // to 300 with the origin at 100 and nothing clipped, x is 300 + 100 - 14 = 386. A negative
    // scroll position counts as 0.
    const CPoint pageAt(std::max<LONG>(scrolled.x, 0) + panOrigin.x - kHalfMark + clipLeft,
                        std::max<LONG>(scrolled.y, 0) + panOrigin.y - kHalfMark + clipTop);
    CClientDC target(bmpWin);
    CDC page, ink, mask, result;
    if (!page.CreateCompatibleDC(&target) || !ink.CreateCompatibleDC(&target) || !mask.CreateCompatibleDC(&target) ||
        !result.CreateCompatibleDC(&target))
        return;
    CBitmap maskBitmap, resultBitmap;
    if (!maskBitmap.CreateBitmap(kMark, kMark, 1, 1, nullptr) ||
        !resultBitmap.CreateCompatibleBitmap(&target, area.Width(), area.Height()))
        return;
    CBitmap* oldPage = page.SelectObject(&pageBitmap);
    CBitmap* oldInk = ink.SelectObject(&mark);
    CBitmap* oldMask = mask.SelectObject(&maskBitmap);
    CBitmap* oldResult = result.SelectObject(&resultBitmap);
    // The mask is white where the mark is transparent.
    const COLORREF oldBack = ink.SetBkColor(kTransparent);
    // Copying colour to a one-bit bitmap gives white where a pixel equals the source's background
    // colour, and black elsewhere.
    mask.BitBlt(0, 0, kMark, kMark, &ink, 0, 0, SRCCOPY);
    ink.SetBkColor(oldBack);
    const int width = area.Width();
    const int height = area.Height();
    // The page where the mark is transparent, black elsewhere; then the mark's own pixels painted into the black.
    result.BitBlt(0, 0, width, height, &page, pageAt.x, pageAt.y, SRCCOPY);
    // The popup begins clipLeft and clipTop pixels into the mark, so the mask is read from there.
    result.BitBlt(0, 0, width, height, &mask, clipLeft, clipTop, SRCAND);
    // Inverted, the mask is black where the mark is transparent. The mark is blacked out there
    // too, so the final OR leaves those page pixels unchanged.
    mask.BitBlt(0, 0, kMark, kMark, nullptr, 0, 0, DSTINVERT);
    CDC markOnly;
    CBitmap markBitmap;
    if (markOnly.CreateCompatibleDC(&target) && markBitmap.CreateCompatibleBitmap(&target, kMark, kMark)) {
        CBitmap* oldMarkOnly = markOnly.SelectObject(&markBitmap);
        markOnly.BitBlt(0, 0, kMark, kMark, &ink, 0, 0, SRCCOPY);
        markOnly.BitBlt(0, 0, kMark, kMark, &mask, 0, 0, SRCAND);
        result.BitBlt(0, 0, width, height, &markOnly, clipLeft, clipTop, SRCPAINT);
        markOnly.SelectObject(oldMarkOnly);
    }
    target.BitBlt(0, 0, width, height, &result, 0, 0, SRCCOPY);
    // GDI does not delete a selected bitmap or select it into a second context, so all are
    // selected out before the local ones go and the shared ones are used again.
    result.SelectObject(oldResult);
    mask.SelectObject(oldMask);
    ink.SelectObject(oldInk);
    page.SelectObject(oldPage);
}

// Can run when no panning is going on, as OnStopPanning does not check. panning is cleared first,
// so handlers triggered by the calls below find it off.
void KXScrollView::stopPanning()
{
    const bool wasPanning = panning;
    panning = FALSE;
    KillTimer(KXPanningTimer);
    // panningView has put its step in place of the line size, so the sizes have to be set anew.
    updateScrollSizes();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (bmpWin) {
        pageBitmap.DeleteObject();
        bmpWin->DestroyWindow();
        delete bmpWin;
        bmpWin = nullptr;
    } else if (wasPanning) {
        // The inverted mark is wiped by repainting its square, not by a second exclusive or, so
        // this also works after eraseOrDrawMark has failed.
        const CRect square(panOrigin.x - kHalfMark, panOrigin.y - kHalfMark, panOrigin.x + kHalfMark,
                           panOrigin.y + kHalfMark);
        InvalidateRect(&square, TRUE);
        UpdateWindow();
    }
}

void KXScrollView::OnMButtonDown(UINT flags, CPoint point)
{
    if (!canActivateIntelliMouse())
        return;
    if (panning)
        stopPanning();
    else
        startPanning(point);
    CScrollView::OnMButtonDown(flags, point);
}

void KXScrollView::OnMButtonUp(UINT flags, CPoint point)
{
    // Press, drag and release ends panning at the release, while a click without movement leaves
    // it on until the next press.
    if (panMoved && panning)
        stopPanning();
    CScrollView::OnMButtonUp(flags, point);
}

void KXScrollView::OnTimer(UINT_PTR id)
{
    // A timer message already in the queue can arrive after KillTimer, so panning is tested as
    // well.
    if (id == KXPanningTimer && panning)
        panningView();
    CScrollView::OnTimer(id);
}

LRESULT KXScrollView::OnStopPanning(WPARAM, LPARAM)
{
    stopPanning();
    return 0;
}

} // namespace KXLib300
