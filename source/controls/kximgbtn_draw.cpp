// The image button's drawing, themed and classic, and its mouse and keyboard.
#include <kxlib/kximgbtn.h>

#include "core/kxassert.h"

#include <kxlib/cdc16.h>
#include <kxlib/kxtheme.h>
#include <kxlib/kxuxtheme.h>

#include <memory>
#include <vsstyle.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXImageButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &KXImageButton::OnMouseLeave)
    ON_MESSAGE(WM_THEMECHANGED, &KXImageButton::OnThemeChanged)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr COLORREF kLookDefault = 0xFFFFFFFF;

// The button's edges, from the drawer's outer and inner halves.
constexpr unsigned kRaisedEdge = CDC16::edgeRaisedOuter | CDC16::edgeRaisedInner;
constexpr unsigned kSunkenEdge = CDC16::edgeSunkenOuter | CDC16::edgeSunkenInner;
constexpr unsigned kBumpEdge = CDC16::edgeRaisedOuter | CDC16::edgeSunkenInner;
constexpr unsigned kEtchedEdge = CDC16::edgeSunkenOuter | CDC16::edgeRaisedInner;

void drawHotHighlight(CDC* dc, const CRect& rect)
{
    KXThemeFactory* factory = KXThemeFactory::Instance();
    const std::unique_ptr<KXThemeSelect> select(factory ? factory->createSelect(dc, kLookDefault, kLookDefault)
                                                        : nullptr);
    if (select)
        select->drawHotHighlight(rect);
}

bool themed()
{
    KXUxTheme* styles = KXUxTheme::Instance();
    return styles && styles->IsAppThemed() == 1;
}

} // namespace

void KXImageButton::DrawItem(DRAWITEMSTRUCT* item)
{
    KX_ASSERT(item != nullptr);
    KX_ASSERT(m_hImage != nullptr);
    if (!item || !m_hImage)
        return;
    CDC dc;
    dc.Attach(item->hDC);
    short tiling[5];
    effectiveTiling(tiling);
    CDC16 draw(&dc, m_colours);
    draw.SetTiling(tiling[0], tiling[1], tiling[2], tiling[3], tiling[4]);
    const CPoint origin(item->rcItem.left, item->rcItem.top);
    CRect frame = m_rFrame, content = m_rContent, focus = m_rFocus, image = m_rImage, caption = m_rCaption;
    for (CRect* rect : {&frame, &content, &focus, &image, &caption})
        rect->OffsetRect(origin.x, origin.y);

    const bool noFeedback = (m_Style & CIB_StyleNoFeedback) != 0;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    bool pushed = selected;
    if (!selected && m_bRadioMode) {
        KX_ASSERT(m_Style & CIB_StyleRadioButton);
        pushed = m_bRadioPushed != 0;
    }
    if (noFeedback)
        pushed = false;
    const unsigned disabledBit = (item->itemState & ODS_DISABLED) && !noFeedback ? CDC16::imageEmbossed : 0;

    bool drewThemed = false;
    if (themed()) {
        KXUxTheme* styles = KXUxTheme::Instance();
        if (!m_hTheme) {
            m_hTheme = styles->OpenThemeData(m_hWnd, L"Button");
            m_themeState = -1;
        }
        int state = pushed ? PBS_PRESSED : disabledBit ? PBS_DISABLED : selected ? PBS_DEFAULTED : PBS_NORMAL;
        bool whole = true;
        if (state == PBS_NORMAL || state == PBS_DEFAULTED) {
            whole = m_themeState != 0;
            m_themeState = 0;
        } else if (state == PBS_PRESSED) {
            m_themeState = 1;
        } else {
            m_themeState = -1;
        }
        if (state == PBS_NORMAL)
            state = m_bHot ? PBS_HOT : (item->itemState & ODS_FOCUS) ? PBS_DEFAULTED : PBS_NORMAL;
        if (m_hTheme) {
            drewThemed = true;
            CRect clip = content;
            clip.DeflateRect(1, 1);
            const int saved = whole ? 0 : dc.SaveDC();
            if (saved) {
                CRect keep = image;
                keep.DeflateRect(2, 2);
                dc.ExcludeClipRect(&keep);
                styles->DrawThemeBackground(m_hTheme, dc, BP_PUSHBUTTON, state, &content, &clip);
                dc.RestoreDC(saved);
            } else {
                styles->DrawThemeBackground(m_hTheme, dc, BP_PUSHBUTTON, state, &content, &clip);
            }
            draw.DrawImage(&image, m_hImage, disabledBit | CDC16::imageTransparentBitmap);
        }
    }
    if (!drewThemed && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        if (!(m_Style & CIB_StyleNoFill))
            draw.DrawEdge(&frame, 0, pushed ? CDC16::edgeFillAlternate : CDC16::edgeFillFace);
        if (selected && !(m_Style & CIB_StyleNoPushShift) && !noFeedback)
            image.OffsetRect(1, 1);
        const unsigned flags = disabledBit                       ? CDC16::imageEmbossed | CDC16::imageTransparentBitmap
                               : m_imageMode == imageTransparent ? CDC16::imageTransparentBitmap
                                                                 : CDC16::imageOpaqueBitmap;
        draw.DrawImage(&image, m_hImage, flags);
        if (!(m_Style & CIB_StyleNoEdge)) {
            const bool bump = (m_Style & CIB_StyleEdgeMask) == CIB_StyleEdgeBump;
            const unsigned edge = bump ? (pushed ? kEtchedEdge : kBumpEdge) : (pushed ? kSunkenEdge : kRaisedEdge);
            unsigned sides = CDC16::sideAll;
            if (m_Style & CIB_StyleSoftCorners)
                sides |= CDC16::edgeNoCorners;
            if (m_Style & CIB_StyleOutline)
                sides |= CDC16::edgeFrame;
            CRect edgeRect = content;
            draw.DrawEdge(&edgeRect, edge, sides);
        }
    }
    if (caption.Width() > 0) {
        if (selected && !(m_Style & CIB_StyleNoPushShift) && !noFeedback)
            caption.OffsetRect(1, 1);
        const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_colours[6]);
        ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(m_caption)),
                     m_caption.GetLength(), caption.left, caption.top, caption.Width(), caption.Height(),
                     DST_PREFIXTEXT | (disabledBit ? DSS_DISABLED : DSS_NORMAL));
        dc.SelectObject(old);
    }
    if ((item->itemState & ODS_FOCUS) && !(m_Style & CIB_StyleNoFocusRect) && (!pushed || m_bRadioMode) && !noFeedback)
        dc.DrawFocusRect(&focus);
    if (!drewThemed && m_bHot)
        drawHotHighlight(&dc, CRect(item->rcItem));
    dc.Detach();
}

void KXImageButton::sendCommand()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void KXImageButton::OnMouseMove(UINT, CPoint)
{
    if (!m_bHot) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
        m_bHot = 1;
        if (themed()) {
            Invalidate(FALSE);
        } else {
            CClientDC dc(this);
            CRect client;
            GetClientRect(&client);
            drawHotHighlight(&dc, client);
        }
    }
    Default();
}

LRESULT KXImageButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_bHot = 0;
    Invalidate(FALSE);
    return 0;
}

LRESULT KXImageButton::OnThemeChanged(WPARAM, LPARAM)
{
    closeTheme();
    return 0;
}

void KXImageButton::OnLButtonDown(UINT, CPoint)
{
    if (!(m_Style & CIB_StyleRadioButton)) {
        Default();
        return;
    }
    SendMessage(BM_SETSTATE, 1);
    if (m_bRadioMode)
        SetCapture();
}

void KXImageButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!(m_Style & CIB_StyleRadioButton)) {
        Default();
        return;
    }
    if (::GetCapture() == m_hWnd) {
        KX_ASSERT(m_bRadioMode);
        ::ReleaseCapture();
    }
    if (m_bRadioMode) {
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point)) {
            // The release belongs to whatever the parent does with a drag that left the button.
            CWnd* parent = GetParent();
            if (parent) {
                CPoint there = point;
                ClientToScreen(&there);
                parent->ScreenToClient(&there);
                parent->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(there.x, there.y));
            }
            return;
        }
    }
    sendCommand();
}

void KXImageButton::OnKeyDown(UINT key, UINT, UINT)
{
    if ((m_Style & CIB_StyleRadioButton) && key == VK_SPACE)
        SendMessage(BM_SETSTATE, 1);
    else
        Default();
}

void KXImageButton::OnKeyUp(UINT key, UINT, UINT)
{
    if ((m_Style & CIB_StyleRadioButton) && key == VK_SPACE)
        sendCommand();
    else
        Default();
}

BOOL KXImageButton::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && !m_bRadioMode) {
        sendCommand();
        return TRUE;
    }
    return CButton::PreTranslateMessage(message);
}

} // namespace KXLib300
