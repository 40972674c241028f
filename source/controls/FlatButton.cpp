// The flat button.
#include <kxlib/FlatButton.h>

#include "core/kxassert.h"

#include <kxlib/kxuxtheme.h>

#include <kxframe/dc.h>
#include <kxframe/module_state.h>

#include <vector>
#include <vsstyle.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXFlatButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &KXFlatButton::OnMouseLeave)
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_THEMECHANGED, &KXFlatButton::OnThemeChanged)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// Paints the current brush where the mask is 0, leaving the rest.
constexpr DWORD kPaintWhereMaskIsZero = 0xB8074A;
/// Source XOR-free copy that turns pixels of the background colour into 1s on a monochrome target.
constexpr DWORD kMaskFromColour = 0xC3006A;
/// Destination AND NOT source.
constexpr DWORD kClearWhereMaskIsSet = 0x220326;

/// The colour of the bitmap's first scan line's first pixel, read as a 24-bit bottom-up DIB: its bottom-left pixel.
bool cornerColour(HDC dc, HBITMAP bitmap, COLORREF& colour)
{
    BITMAP info{};
    if (!::GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth <= 0)
        return false;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, info.bmHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> line((static_cast<size_t>(info.bmWidth) * 3 + 3) & ~size_t{3});
    if (::GetDIBits(dc, bitmap, 0, 1, line.data(), &format, DIB_RGB_COLORS) != 1)
        return false;
    colour = RGB(line[2], line[1], line[0]);
    return true;
}

bool themed()
{
    KXUxTheme* styles = KXUxTheme::Instance();
    return styles && styles->IsAppThemed() == 1;
}

} // namespace

KXFlatButton::KXFlatButton()
    : m_dark(::GetSysColor(COLOR_BTNSHADOW)),
      m_face(::GetSysColor(COLOR_BTNFACE)),
      m_light(::GetSysColor(COLOR_BTNHIGHLIGHT))
{}

KXFlatButton::~KXFlatButton()
{
    destroyBitmaps();
    closeTheme();
}

void KXFlatButton::destroyBitmaps()
{
    m_picture.DeleteObject();
    m_mask.DeleteObject();
    m_disabled.DeleteObject();
}

void KXFlatButton::clearButton()
{
    destroyBitmaps();
    m_hasDisabled = 0;
}

void KXFlatButton::closeTheme()
{
    if (!m_hTheme)
        return;
    if (KXUxTheme* styles = KXUxTheme::Instance())
        styles->CloseThemeData(m_hTheme);
    m_hTheme = nullptr;
}

void KXFlatButton::setButtonFaceColor(COLORREF colour)
{
    m_face = colour;
    m_customFace = 1;
}

void KXFlatButton::setTransparent(int transparent)
{
    m_transparent = transparent;
    if (m_hWnd)
        ModifyStyleEx(transparent ? 0 : WS_EX_TRANSPARENT, transparent ? WS_EX_TRANSPARENT : 0);
}

void KXFlatButton::transparentBitmap(CBitmap& source, CBitmap& picture, CBitmap& mask)
{
    CClientDC client(this);
    BITMAP info{};
    source.GetObject(sizeof(info), &info);
    COLORREF transparent = m_maskColour;
    if (!cornerColour(client, static_cast<HBITMAP>(source.GetSafeHandle()), transparent))
        transparent = m_maskColour;

    CDC from, maskDC, pictureDC;
    from.CreateCompatibleDC(&client);
    maskDC.CreateCompatibleDC(&client);
    pictureDC.CreateCompatibleDC(&client);
    mask.DeleteObject();
    picture.DeleteObject();
    mask.Attach(::CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr));
    picture.CreateCompatibleBitmap(&client, info.bmWidth, info.bmHeight);
    CBitmap* oldFrom = from.SelectObject(&source);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    CBitmap* oldPicture = pictureDC.SelectObject(&picture);
    from.SetBkColor(transparent);
    maskDC.BitBlt(0, 0, info.bmWidth, info.bmHeight, &from, 0, 0, kMaskFromColour);
    pictureDC.BitBlt(0, 0, info.bmWidth, info.bmHeight, &from, 0, 0, SRCCOPY);
    pictureDC.SetBkColor(RGB(255, 255, 255));
    pictureDC.BitBlt(0, 0, info.bmWidth, info.bmHeight, &maskDC, 0, 0, kClearWhereMaskIsSet);
    from.SelectObject(oldFrom);
    maskDC.SelectObject(oldMask);
    pictureDC.SelectObject(oldPicture);
}

void KXFlatButton::loadImages(const wchar_t* name, const wchar_t* disabledName)
{
    destroyBitmaps();
    CBitmap source;
    if (!source.LoadBitmap(name))
        return;
    transparentBitmap(source, m_picture, m_mask);
    CBitmap disabledSource;
    m_hasDisabled = disabledName && disabledSource.LoadBitmap(disabledName);
    if (m_hasDisabled) {
        CBitmap unusedMask;
        transparentBitmap(disabledSource, m_disabled, unusedMask);
    }
}

void KXFlatButton::setImage(int bitmapId, int disabledBitmapId)
{
    loadImages(MAKEINTRESOURCEW(bitmapId), disabledBitmapId ? MAKEINTRESOURCEW(disabledBitmapId) : nullptr);
}

void KXFlatButton::setImage(const wchar_t* bitmapName, const wchar_t* disabledBitmapName)
{
    loadImages(bitmapName, disabledBitmapName);
}

void KXFlatButton::setImage(HBITMAP bitmap)
{
    KX_ASSERT(m_hWnd);
    destroyBitmaps();
    m_hasDisabled = 0;
    BITMAP info{};
    if (!m_hWnd || !::GetObjectW(bitmap, sizeof(info), &info))
        return;
    CClientDC client(this);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, info.bmHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int sized = ::GetDIBits(client, bitmap, 0, info.bmHeight, nullptr, &format, DIB_RGB_COLORS);
    KX_ASSERT(sized != 0);
    std::vector<BYTE> pixels(format.bmiHeader.biSizeImage ? format.bmiHeader.biSizeImage
                                                          : ((info.bmWidth * 3 + 3) & ~3) * info.bmHeight);
    if (!KX_VERIFY(::GetDIBits(client, bitmap, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS) != 0))
        return;
    CBitmap copy;
    copy.Attach(::CreateDIBitmap(client, &format.bmiHeader, CBM_INIT, pixels.data(), &format, DIB_RGB_COLORS));
    if (copy.GetSafeHandle())
        transparentBitmap(copy, m_picture, m_mask);
}

void KXFlatButton::drawPicture(CDC& dc, const CRect& place, bool disabled)
{
    BITMAP info{};
    m_picture.GetObject(sizeof(info), &info);
    CDC pictureDC, maskDC;
    pictureDC.CreateCompatibleDC(&dc);
    maskDC.CreateCompatibleDC(&dc);
    CBitmap* oldPicture = pictureDC.SelectObject(disabled && m_hasDisabled ? &m_disabled : &m_picture);
    CBitmap* oldMask = maskDC.SelectObject(&m_mask);
    CRect target(place.left + (place.Width() - info.bmWidth) / 2, place.top + (place.Height() - info.bmHeight) / 2, 0,
                 0);
    target.right = target.left + info.bmWidth;
    target.bottom = target.top + info.bmHeight;
    if (m_stretch)
        target = CRect(place.left + 1, place.top + 1, place.right - 1, place.bottom - 1);
    auto blit = [&](CDC& source, DWORD rop, int dx, int dy) {
        if (m_stretch)
            dc.StretchBlt(target.left + dx, target.top + dy, target.Width(), target.Height(), &source, 0, 0,
                          info.bmWidth, info.bmHeight, rop);
        else
            dc.BitBlt(target.left + dx, target.top + dy, info.bmWidth, info.bmHeight, &source, 0, 0, rop);
    };
    if (!disabled || m_hasDisabled) {
        blit(maskDC, SRCAND, 0, 0);
        blit(pictureDC, SRCPAINT, 0, 0);
    } else {
        // The embossed look: highlight and shadow painted where the picture is, the highlight one pixel off.
        const struct
        {
            int colour, dx, dy;
        } passes[] = {
            {COLOR_BTNHIGHLIGHT, 0, 0}, {COLOR_BTNSHADOW, 0, 0}, {COLOR_BTNHIGHLIGHT, 1, 1}, {COLOR_BTNSHADOW, 0, 0}};
        for (const auto& pass : passes) {
            CBrush brush(::GetSysColor(pass.colour));
            CBrush* old = dc.SelectObject(&brush);
            blit(maskDC, kPaintWhereMaskIsZero, pass.dx, pass.dy);
            dc.SelectObject(old);
        }
    }
    pictureDC.SelectObject(oldPicture);
    maskDC.SelectObject(oldMask);
}

void KXFlatButton::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !KX_VERIFY(item->hDC != nullptr))
        return;
    CDC dc;
    dc.Attach(item->hDC);
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    if (disabled)
        m_hot = 0;
    CPen pen(PS_SOLID, 1, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetBkMode(OPAQUE);
    CRect r = item->rcItem;

    const bool useTheme = themed();
    if (useTheme && !m_hTheme)
        m_hTheme = KXUxTheme::Instance()->OpenThemeData(m_hWnd, L"Button");
    const int state = selected ? PBS_PRESSED : disabled ? PBS_DISABLED : (m_hot && !m_flat) ? PBS_HOT : PBS_NORMAL;
    if (!m_hot && m_flat) {
        if (!m_transparent)
            dc.FillSolidRect(r.left, r.top, r.Width(), r.Height(), m_face);
        r.DeflateRect(useTheme ? 3 : 1, useTheme ? 3 : 1);
        if (focused && m_drawFocusRect)
            dc.DrawFocusRect(&r);
    } else if (useTheme && m_hTheme) {
        KXUxTheme::Instance()->DrawThemeBackground(m_hTheme, dc, BP_PUSHBUTTON, state, &r, &r);
        if (m_drawFocusRect && (focused || selected)) {
            r.DeflateRect(3, 3);
            dc.DrawFocusRect(&r);
        }
    } else {
        dc.Draw3dRect(&r, selected ? m_dark : m_light, selected ? m_light : m_dark);
        r.DeflateRect(1, 1);
        if (!m_transparent)
            dc.FillSolidRect(r.left, r.top, r.Width(), r.Height(), m_face);
        if (selected) {
            if (m_drawFocusRect) {
                r.DeflateRect(1, 1);
                dc.DrawFocusRect(&r);
            }
        } else {
            r.DeflateRect(1, 1);
            if (focused && m_drawFocusRect)
                dc.DrawFocusRect(&r);
        }
    }

    if (m_picture.GetSafeHandle() && m_mask.GetSafeHandle()) {
        const COLORREF oldBack = dc.SetBkColor(RGB(255, 255, 255));
        const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
        CRect place = item->rcItem;
        if (selected)
            place.OffsetRect(1, 1);
        drawPicture(dc, place, disabled);
        dc.SetBkColor(oldBack);
        dc.SetTextColor(oldText);
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldPen);
    dc.Detach();
}

void KXFlatButton::OnMouseMove(UINT keys, CPoint)
{
    if (keys & MK_LBUTTON)
        m_downWhileMoving = 1;
    if (!m_hot) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
        m_hot = 1;
        Invalidate(TRUE);
    }
    Default();
}

LRESULT KXFlatButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_hot = 0;
    m_downWhileMoving = 0;
    Invalidate(TRUE);
    return 0;
}

void KXFlatButton::OnSysColorChange()
{
    Default();
    if (m_customFace)
        return;
    m_dark = ::GetSysColor(COLOR_3DDKSHADOW);
    m_face = ::GetSysColor(COLOR_BTNFACE);
    m_light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
}

LRESULT KXFlatButton::OnThemeChanged(WPARAM, LPARAM)
{
    closeTheme();
    return 0;
}

BOOL KXFlatButton::OnEraseBkgnd(CDC* dc)
{
    if (!m_transparent)
        return Default() != 0;
    CWnd* parent = GetParent();
    if (!KX_VERIFY(parent != nullptr))
        return Default() != 0;
    const int saved = dc->SaveDC();
    if (!KX_VERIFY(saved != 0))
        return Default() != 0;
    CRect client;
    GetClientRect(&client);
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&client)) {
        KX_ASSERT(0);
        dc->RestoreDC(saved);
        return Default() != 0;
    }
    dc->SelectClipRgn(&clip);
    parent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()));
    dc->RestoreDC(saved);
    return TRUE;
}

} // namespace KXLib300
