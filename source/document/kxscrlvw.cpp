// The scroll view: magnification and fit modes, scroll sizes in twips, the wheel, 32-bit thumb tracking, activation
// and the tool windows that the view owns.
#include <kxlib/kxapp.h>
#include <kxlib/kxport.h>
#include <kxlib/kxscrlvw.h>
#include <kxlib/winutil.h>

#include <kxframe/dc.h>
#include <kxframe/frame.h>

#include "core/kxassert.h"
#include "system/key_state.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXScrollView, CScrollView)

// clang-format off
BEGIN_MESSAGE_MAP(KXScrollView, CScrollView)
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_COMMAND(KXCmdCancelInPlaceEdit, &KXScrollView::OnCancelEditCntr)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(KXMsgOwnedWindowClosing, &KXScrollView::OnDestroyOwnedWindow)
    ON_MESSAGE(KXMsgHideOwnedWindows, &KXScrollView::OnHideAllOwnedWindows)
    ON_MESSAGE(KXMsgFrameSized, &KXScrollView::OnSizeFrame)
    ON_MESSAGE(WM_MOUSEWHEEL, &KXScrollView::OnMouseWheel)
    ON_MESSAGE(KXMsgStopPanning, &KXScrollView::OnStopPanning)
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The hint with which the view tells itself that its magnification changed.
constexpr LPARAM kMagnificationHint = 1;
/// One notch of the wheel.
constexpr long kWheelNotch = WHEEL_DELTA;

/// The next percentage of a Ctrl+wheel step: a tenth more or less, within the interactive limits. A percentage
/// already beyond the limit in the step's direction stays.
int nextZoom(int current, bool forward)
{
    const int step = static_cast<int>(current * 0.1);
    if (forward)
        return current >= KXScrollView::kMaxZoom ? current : std::min<int>(current + step, KXScrollView::kMaxZoom);
    return current <= KXScrollView::kMinZoom ? current : std::max<int>(current - step, KXScrollView::kMinZoom);
}

} // namespace

KXScrollView::KXScrollView()
{
    SetScrollSizes(MM_TEXT, sizeDefault);
}

KXScrollView::~KXScrollView() = default;

void KXScrollView::getMagnification(unsigned short& numerator, unsigned short& denominator) const
{
    numerator = magNumerator;
    denominator = magDenominator;
}

void KXScrollView::setMagnification(MagnificationStyle style)
{
    if (style == magnificationStyle)
        return;
    magnificationStyle = style;
    updateScrollSizes();
}

void KXScrollView::setMagnification(unsigned short numerator, unsigned short denominator)
{
    if (magnificationStyle == explicitRatio && numerator == magNumerator && denominator == magDenominator)
        return;
    magnificationStyle = explicitRatio;
    magNumerator = numerator;
    magDenominator = denominator;
    updateScrollSizes();
}

void KXScrollView::setZoomFactor(unsigned short percent)
{
    // 1 and 2 are no percentages: they stand for the fit styles, as the zoom toolbar's list has them.
    if (percent == fitLarger || percent == fitSmaller)
        setMagnification(static_cast<MagnificationStyle>(percent));
    else
        setMagnification(percent, 100);
    OnUpdate(this, kMagnificationHint, nullptr);
}

void KXScrollView::updateScrollSizes()
{
    TwipSize total, page, line;
    if (!getScrollSizes(total, page, line))
        return;
    KX_VERIFY_TEXT(total.cx != 0 && total.cy != 0, "sizeTotal.cx != 0 && sizeTotal.cy != 0");
    calcMagnification(total);
    setScrollSizes(total, page, line);
}

void KXScrollView::calcMagnification(TwipSize total)
{
    KX_ASSERT(total.cx > 0 && total.cy > 0);
    if (magnificationStyle == explicitRatio)
        return;
    if (!KX_VERIFY(magnificationStyle == fitLarger || magnificationStyle == fitSmaller) || !m_hWnd)
        return;
    // A document without extent has nothing to fit; dividing by it would fail.
    if (total.cx <= 0 || total.cy <= 0)
        return;
    CSize client, bars;
    GetTrueClientSize(client, bars);
    if (client.cx == 0 || client.cy == 0)
        return;
    if (magnificationStyle == fitLarger) {
        client.cx -= bars.cx;
        client.cy -= bars.cy;
    }
    CClientDC dc(this);
    KXPort port(dc, 1, 1);
    const TwipSize clientTwips = port.viewSizeToDocSize(client);
    // A fit never enlarges, and a window far smaller than a huge document still shows it at 1%, never at 0.
    auto factor = [](long clientExtent, long documentExtent) {
        const long long ratio = 100LL * std::max(clientExtent, 0L) / documentExtent;
        return static_cast<unsigned short>(std::clamp<long long>(ratio, 1, 100));
    };
    const unsigned short fx = factor(clientTwips.cx, total.cx);
    const unsigned short fy = factor(clientTwips.cy, total.cy);
    const unsigned short numerator = magnificationStyle == fitLarger ? std::max(fx, fy) : std::min(fx, fy);
    const bool changed = static_cast<long>(numerator) * magDenominator != static_cast<long>(magNumerator) * 100;
    magNumerator = numerator;
    magDenominator = 100;
    if (changed)
        OnUpdate(this, kMagnificationHint, nullptr);
}

void KXScrollView::setScrollSizes(TwipSize total, TwipSize page, TwipSize line)
{
    CSize totalPixels, pagePixels = sizeDefault, linePixels = sizeDefault;
    {
        CClientDC dc(this);
        KXPort port(dc, magNumerator, magDenominator);
        totalPixels = port.docSizeToViewSize(total);
        if (page.cx != 0 && page.cy != 0)
            pagePixels = port.docSizeToViewSize(page);
        if (line.cx != 0 && line.cy != 0)
            linePixels = port.docSizeToViewSize(line);
    }
    KX_VERIFY_TEXT(totalPixels.cx >= 0 && totalPixels.cy >= 0, "sizeInPixels.cx >= 0 && sizeInPixels.cy >= 0");
    if (IsWindows95()) {
        // Scroll positions there are 16-bit.
        constexpr LONG kLargestPosition = SHRT_MAX;
        totalPixels.cx = std::min<LONG>(totalPixels.cx, kLargestPosition);
        totalPixels.cy = std::min<LONG>(totalPixels.cy, kLargestPosition);
    }
    const int oldMapMode = m_nMapMode;
    SetScrollSizes(MM_TEXT, totalPixels, pagePixels, linePixels);
    if (m_hWnd && oldMapMode != MM_TEXT)
        Invalidate(TRUE);
}

KXBool KXScrollView::canActivateOleObject()
{
    return isEditable();
}

KXBool KXScrollView::canZoom()
{
    return FALSE;
}

KXBool KXScrollView::closeView()
{
    return m_hWnd ? DestroyWindow() : FALSE;
}

KXOleItem* KXScrollView::createOleItem()
{
    return nullptr;
}

KXBool KXScrollView::insertOleItem(KXOleItem*)
{
    return FALSE;
}

COleClientItem* KXScrollView::getInPlaceActiveItem()
{
    return nullptr;
}

KXBool KXScrollView::canActivateIntelliMouse()
{
    return FALSE;
}

KXReturn KXScrollView::doDataZooming(CPoint)
{
    return 0;
}

KXBool KXScrollView::getPageBitmap(CBitmap&)
{
    return FALSE;
}

KXBool KXScrollView::isOleObjectActive(HWND&)
{
    return FALSE;
}

BOOL KXScrollView::IsSelected(const CObject*) const
{
    return FALSE;
}

BOOL KXScrollView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void KXScrollView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void KXScrollView::OnEndPrinting(CDC*, CPrintInfo*) {}

void KXScrollView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    updateScrollSizes();
}

void KXScrollView::OnActivateView(BOOL activate, CView* activated, CView* deactivated)
{
    CScrollView::OnActivateView(activate, activated, deactivated);
    if ((activate != FALSE) == (active != FALSE))
        return;
    active = activate ? TRUE : FALSE;
    onActivatingView(activate, activated, deactivated);
}

void KXScrollView::OnSize(UINT type, int width, int height)
{
    updateScrollSizes();
    CScrollView::OnSize(type, width, height);
    updateInPlaceActiveItem();
}

BOOL KXScrollView::OnScrollBy(CSize size, BOOL doScroll)
{
    const BOOL scrolled = CScrollView::OnScrollBy(size, doScroll);
    if (scrolled && doScroll)
        updateInPlaceActiveItem();
    return scrolled;
}

BOOL KXScrollView::OnScroll(UINT scrollCode, UINT position, BOOL doScroll)
{
    // The message's position has 16 bits; a thumb past 65535 pixels is read from the bar itself.
    auto isThumb = [](UINT code) { return code == SB_THUMBTRACK || code == SB_THUMBPOSITION; };
    int bar = -1;
    if (isThumb(LOBYTE(scrollCode)))
        bar = SB_HORZ;
    else if (isThumb(HIBYTE(scrollCode)))
        bar = SB_VERT;
    if (bar != -1) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (!::GetScrollInfo(m_hWnd, bar, &info))
            return FALSE;
        position = static_cast<UINT>(info.nTrackPos);
    }
    return CScrollView::OnScroll(scrollCode, position, doScroll);
}

void KXScrollView::OnLButtonDown(UINT flags, CPoint point)
{
    CScrollView::OnLButtonDown(flags, point);
    OnCancelEditCntr();
}

void KXScrollView::OnRButtonDown(UINT flags, CPoint point)
{
    CScrollView::OnRButtonDown(flags, point);
    OnCancelEditCntr();
}

// ---------------------------------------------------------------------------------------------------------------
// The wheel.

LRESULT KXScrollView::OnMouseWheel(WPARAM wParam, LPARAM lParam)
{
    if (panning) {
        stopPanning();
        wheelDelta = 0;
        return 0;
    }
    if (!canActivateIntelliMouse()) {
        wheelDelta = 0;
        return 0;
    }
    const short delta = static_cast<short>(HIWORD(wParam));
    wheelDelta += delta;
    if (std::labs(wheelDelta) < kWheelNotch)
        return 0;
    // However far the wheel went, one message acts once.
    wheelDelta = 0;
    switch (LOWORD(wParam)) {
    case MK_CONTROL:
        zoomByWheel(delta);
        break;
    case MK_SHIFT: {
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ScreenToClient(&point);
        doDataZooming(point);
        break;
    }
    default:
        SendMessage(WM_VSCROLL, delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        break;
    }
    return 0;
}

void KXScrollView::zoomByWheel(short delta)
{
    // A ratio beyond the limits stays as it is when the step leaves its percentage unchanged; the percentage of a
    // ratio above 65535% does not fit the numerator, and a step back from it comes down to the largest that does.
    const int current = ::MulDiv(magNumerator, 100, magDenominator);
    if (const int next = nextZoom(current, delta > 0); next != current) {
        magNumerator = static_cast<unsigned short>(std::min<int>(next, USHRT_MAX));
        magDenominator = 100;
    }
    // The style stays: in a fit style the next size update computes the fit again.
    updateScrollSizes();
    OnUpdate(this, kMagnificationHint, nullptr);
}

BOOL KXScrollView::PreTranslateMessage(MSG* message)
{
    const UINT rollMessage = GetMouseWheelRollMessage();
    const UINT id = message->message;
    const bool wheel = id == WM_MOUSEWHEEL || (rollMessage != 0 && id == rollMessage);
    if (panning && (id == WM_KEYDOWN || id == WM_SYSKEYDOWN || id == WM_LBUTTONDOWN || id == WM_RBUTTONDOWN ||
                    id == WM_MBUTTONDOWN || wheel)) {
        stopPanning();
        return TRUE;
    }
    if (rollMessage != 0 && id == rollMessage) {
        HWND window = nullptr;
        if (isOleObjectActive(window)) {
            if (KX_VERIFY(window != nullptr))
                ::PostMessageW(window, message->message, message->wParam, message->lParam);
        } else {
            OnMouseWheel(message->wParam, message->lParam);
        }
        return TRUE;
    }
    return CScrollView::PreTranslateMessage(message);
}

void KXScrollView::FlushMouseMessages()
{
    KXModule* module = KXModule::GetModule();
    const DWORD start = ::GetTickCount();
    while (isKeyDownNow(VK_LBUTTON) && ::GetTickCount() - start <= ::GetDoubleClickTime()) {
        if (module)
            while (module->pumpOneMessage()) {
            }
        else
            ::Sleep(0);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Owned tool windows.

KXBool KXScrollView::registerOwnedWindow(UINT id, CWnd* window)
{
    KX_ASSERT(window != nullptr);
    ownedWindows.SetAt(static_cast<WORD>(id), window);
    return TRUE;
}

CWnd* KXScrollView::lookupOwnedWindow(UINT id)
{
    KX_ASSERT(id <= 0xFFFF);
    CObject* window = nullptr;
    return ownedWindows.Lookup(static_cast<WORD>(id), window) ? static_cast<CWnd*>(window) : nullptr;
}

void KXScrollView::showOwnedWindows(short show, short notifyOthers)
{
    const HWND activeWindow = ::GetActiveWindow();
    for (POSITION position = ownedWindows.GetStartPosition(); position;) {
        WORD id = 0;
        CObject* object = nullptr;
        ownedWindows.GetNextAssoc(position, id, object);
        auto* window = dynamic_cast<CWnd*>(object);
        KX_ASSERT(window != nullptr);
        if (window && window->m_hWnd != activeWindow)
            window->SendMessage(KXMsgShowOwnedWindow, show, 0);
    }
    if (show && notifyOthers)
        if (CWnd* mainWindow = AfxGetMainWnd())
            mainWindow->SendMessageToDescendants(KXMsgHideOwnedWindows, 0, reinterpret_cast<LPARAM>(this), TRUE, TRUE);
}

LRESULT KXScrollView::OnDestroyOwnedWindow(WPARAM wParam, LPARAM)
{
    ownedWindows.RemoveKey(static_cast<WORD>(wParam));
    return 0;
}

LRESULT KXScrollView::OnHideAllOwnedWindows(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<KXScrollView*>(lParam) != this)
        showOwnedWindows(FALSE, FALSE);
    return 0;
}

LRESULT KXScrollView::OnSizeFrame(WPARAM, LPARAM lParam)
{
    onSizeFrame(static_cast<UINT>(lParam));
    return 0;
}

void KXScrollView::onSizeFrame(UINT sizeType)
{
    if (active)
        showOwnedWindows(sizeType != SIZE_MINIMIZED, TRUE);
}

void KXScrollView::onActivatingView(BOOL activate, CView*, CView*)
{
    CFrameWnd* frame = GetParentFrame();
    KX_ASSERT(frame != nullptr);
    if (frame && !frame->IsIconic() && activate)
        showOwnedWindows(TRUE, TRUE);
}

void KXScrollView::OnDestroy()
{
    // A view that goes while panning lets go of the capture, the timer and the panning window.
    if (panning)
        stopPanning();
    CScrollView::OnDestroy();
    while (!ownedWindows.IsEmpty()) {
        POSITION position = ownedWindows.GetStartPosition();
        WORD id = 0;
        CObject* object = nullptr;
        ownedWindows.GetNextAssoc(position, id, object);
        ownedWindows.RemoveKey(id);
        auto* window = dynamic_cast<CWnd*>(object);
        KX_ASSERT(window != nullptr);
        if (window && window->m_hWnd)
            window->DestroyWindow();
    }
}

} // namespace KXLib300
