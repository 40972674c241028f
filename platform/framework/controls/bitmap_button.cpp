// The button of four bitmaps.
#include <kxframe/imagelist.h>

#include <kxframe/dc.h>

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

/// Loads `name` into `bitmap` unless it is null; the bitmap is emptied first either way.
bool loadOptional(CBitmap& bitmap, const wchar_t* name)
{
    bitmap.DeleteObject();
    return name && bitmap.LoadBitmap(name);
}

} // namespace

BOOL CBitmapButton::LoadBitmaps(const wchar_t* up, const wchar_t* down, const wchar_t* focus, const wchar_t* disabled)
{
    const bool loaded = loadOptional(m_bitmap, up);
    loadOptional(m_bitmapSel, down);
    loadOptional(m_bitmapFocus, focus);
    loadOptional(m_bitmapDisabled, disabled);
    return loaded;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled)
{
    auto name = [](UINT id) { return id ? MAKEINTRESOURCEW(id) : nullptr; };
    return LoadBitmaps(name(up), name(down), name(focus), name(disabled));
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    CString base;
    GetWindowText(base);
    const CString up = base + L"U", down = base + L"D", focus = base + L"F", disabled = base + L"X";
    if (!LoadBitmaps(up, down, focus, disabled))
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    BITMAP info{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetObject(sizeof(info), &info))
        return;
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item)
{
    CBitmap* shown = &m_bitmap;
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        shown = &m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        shown = &m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        shown = &m_bitmapDisabled;
    if (!shown->GetSafeHandle())
        return;
    HDC memory = ::CreateCompatibleDC(item->hDC);
    if (!memory)
        return;
    HGDIOBJ old = ::SelectObject(memory, shown->GetSafeHandle());
    const RECT& area = item->rcItem;
    ::BitBlt(item->hDC, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}
