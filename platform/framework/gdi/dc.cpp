// Device contexts.
#include "window/thread_data.h"

using afx::detail::permanentDCs;

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CDC::~CDC()
{
    const afx::KeepLastError keep;
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    // Permanent wrappers are searched first, so a handle that some CDC has attached yields that
    // very object and not a second wrapper.
    if (CDC* permanent = permanentDCs().find(dc))
        return permanent;
    auto& temporaries = afx::detail::threadData().temporaryDCs;
    if (CDC* temporary = temporaries.find(dc))
        return temporary;
    auto wrapper = std::make_unique<CDC>();
    // The fields are set directly because Attach would enter this temporary in the permanent map.
    wrapper->m_hDC = wrapper->m_hAttribDC = dc;
    return temporaries.add(dc, std::move(wrapper));
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc)
        return FALSE;
    // This only lets go of the earlier handle and does not delete it; a caller that owns it must
    // take it with Detach beforehand.
    if (m_hDC)
        Detach();
    permanentDCs().add(dc, this);
    m_hDC = m_hAttribDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    const HDC dc = m_hDC;
    if (dc)
        permanentDCs().remove(dc, this);
    ReleaseAttribDC();
    ReleaseOutputDC();
    return dc;
}

BOOL CDC::CreateDC(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode)
{
    // A failed creation yields null, which Attach refuses before it touches the handle already
    // held.
    return Attach(::CreateDCW(driver, device, port, mode));
}

BOOL CDC::CreateIC(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode)
{
    return Attach(::CreateICW(driver, device, port, mode));
}

BOOL CDC::CreateCompatibleDC(CDC* like)
{
    return Attach(::CreateCompatibleDC(like ? like->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    // The handle leaves the map before it is destroyed, so FromHandle cannot find this object
    // under a dead or reused value.
    const HDC dc = Detach();
    return dc && ::DeleteDC(dc);
}

int CDC::SaveDC()
{
    int level = 0;
    if (m_hAttribDC)
        level = ::SaveDC(m_hAttribDC);
    // Two separate contexts may have different save depths, say 4 and 2 after this call, so no
    // single level fits both. The result -1 means "the latest save" to RestoreDC and suits either.
    if (m_hDC && m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        level = -1;
    return level;
}

BOOL CDC::RestoreDC(int level)
{
    BOOL restored = TRUE;
    if (m_hDC && m_hDC != m_hAttribDC)
        restored = ::RestoreDC(m_hDC, level);
    // The call stands before `&& restored` so that the attribute context is restored even when the
    // output context failed.
    if (m_hAttribDC)
        restored = ::RestoreDC(m_hAttribDC, level) && restored;
    return restored;
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(select(afx::handleOf(font))));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // A bitmap can be selected only into a memory context, which is the output context.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, afx::handleOf(bitmap))));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(select(::GetStockObject(index)));
}

namespace {

// Only the ratio of the extents counts, so their signs, which give the axis direction, are
// dropped. With a window extent of 1000 and a viewport extent of -500, a device width of 30
// becomes 30 * 1000 / 500 = 60.
CSize scaled(SIZE size, SIZE numerator, SIZE denominator)
{
    return {::MulDiv(size.cx, std::abs(numerator.cx), std::abs(denominator.cx)),
            ::MulDiv(size.cy, std::abs(numerator.cy), std::abs(denominator.cy))};
}

} // namespace

void CDC::DPtoLP(SIZE* size) const
{
    *size = scaled(*size, GetWindowExt(), GetViewportExt());
}

void CDC::LPtoDP(SIZE* size) const
{
    *size = scaled(*size, GetViewportExt(), GetWindowExt());
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute context keeps the current position too, for whoever asks it.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

// Opaque text output without characters fills the rectangle with the background colour, so no
// brush is needed. The context keeps `color` as its background colour afterwards.
void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = rect->left;
    const int y = rect->top;
    const int cx = rect->right - rect->left;
    const int cy = rect->bottom - rect->top;
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width or height of -1 reaches back inside the rectangle. For left 10 and right 50, x + cx
    // is 50 and the strip covers column 49; the top strip stopped before that column, leaving the
    // corner to bottomRight.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* source, int sourceX, int sourceY, DWORD rop)
{
    // The source may be null for raster operations that read none, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int cx, int cy, CDC* source, int sourceX, int sourceY, int sourceCx, int sourceCy,
                     DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, sourceX, sourceY, sourceCx, sourceCy,
                        rop);
}

BOOL CDC::TextOut(int x, int y, const wchar_t* text, int length)
{
    return ::TextOutW(m_hDC, x, y, text, length);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT length,
                     const int* advances)
{
    return ::ExtTextOutW(m_hDC, x, y, options, rect, text, length, advances);
}

int CDC::DrawText(const wchar_t* text, int length, RECT* rect, UINT format)
{
    return ::DrawTextW(m_hDC, text, length, rect, format);
}

CSize CDC::GetTextExtent(const wchar_t* text, int length) const
{
    CSize extent;
    ::GetTextExtentPoint32W(m_hAttribDC, text, length, &extent);
    return extent;
}

// The contexts of windows. They are attached like any other, so that FromHandle finds them while they live.

namespace {

// Throwing inside a constructor keeps that class's destructor from running, so nothing is released
// that was never obtained.
HDC checked(HDC dc)
{
    if (!dc)
        AfxThrowResourceException();
    return dc;
}

} // namespace

CClientDC::CClientDC(const CWnd* window) : m_hWnd(afx::handleOf(window))
{
    Attach(checked(::GetDC(m_hWnd)));
}

// Detach empties the object before the base destructor runs, which would otherwise delete a
// context that has to be released.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(const CWnd* window) : m_hWnd(afx::handleOf(window))
{
    Attach(checked(::GetWindowDC(m_hWnd)));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* window) : m_ps{}, m_hWnd(afx::handleOf(window))
{
    Attach(checked(::BeginPaint(m_hWnd, &m_ps)));
}

CPaintDC::~CPaintDC()
{
    // EndPaint takes the handle from m_ps, so the result of Detach is not needed here.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
