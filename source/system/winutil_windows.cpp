// Windows helpers for windows and resources: dialog templates, focus, MDI frames, bitmaps in the system's colours.
#include <kxframe/module_state.h>
#include <kxframe/scoped.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

namespace KXLib300 {
namespace {

/// The most colours that LoadSysColorBitmap maps: a bitmap of 4 bits or fewer per pixel.
constexpr DWORD kMaxColours = 16;

/// The button colours of the classic 16-colour palette and the system colours that stand in for them.
struct ColourMapping
{
    COLORREF from;
    int systemColour;
};
constexpr ColourMapping kButtonColours[] = {
    {RGB(0x00, 0x00, 0x00), COLOR_BTNTEXT},
    {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
    {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
    {RGB(0xFF, 0xFF, 0xFF), COLOR_BTNHIGHLIGHT},
};

/// A bitmap information header followed by room for the largest colour table that is mapped.
struct SmallBitmapInfo
{
    BITMAPINFOHEADER header;
    RGBQUAD colours[kMaxColours];
};

/// The number of entries of the resource's own colour table; 0 for a bitmap that is not of at most 16 colours.
DWORD colourTableSize(const BITMAPINFOHEADER& header)
{
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount == 0 || header.biBitCount > 4 ||
        header.biCompression != BI_RGB)
        return 0;
    const DWORD full = 1u << header.biBitCount;
    return header.biClrUsed == 0 ? full : std::min(header.biClrUsed, full);
}

/// The bytes of pixels that a bitmap of `header`'s size holds (rows padded to 32 bits); ~0 for a size of none.
uint64_t pixelBytes(const BITMAPINFOHEADER& header)
{
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == LONG_MIN)
        return ~uint64_t{0};
    const uint64_t rowBytes = (static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    return rowBytes * static_cast<uint64_t>(std::abs(header.biHeight));
}

void mapButtonColours(RGBQUAD* colours, DWORD count)
{
    for (DWORD i = 0; i < count; ++i) {
        RGBQUAD& entry = colours[i];
        const COLORREF colour = RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
        for (const ColourMapping& mapping : kButtonColours) {
            if (colour == mapping.from) {
                const COLORREF system = GetSysColor(mapping.systemColour);
                entry.rgbRed = GetRValue(system);
                entry.rgbGreen = GetGValue(system);
                entry.rgbBlue = GetBValue(system);
                break;
            }
        }
    }
}

/// The screen bitmap of the resource's pixels drawn with `info`'s colours; null on failure.
HBITMAP drawnBitmap(const SmallBitmapInfo& info, const void* pixels)
{
    const LONG width = info.header.biWidth;
    const LONG height = std::abs(info.header.biHeight);
    const HDC screen = GetDC(nullptr);
    if (!screen)
        return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const afx::UniqueDC memory(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    if (!bitmap || !memory) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    const HGDIOBJ previous = SelectObject(memory.get(), bitmap);
    const int lines = StretchDIBits(memory.get(), 0, 0, width, height, 0, 0, width, height, pixels,
                                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    SelectObject(memory.get(), previous);
    if (lines == 0 || static_cast<DWORD>(lines) == GDI_ERROR) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HWND mdiClientOf(CWnd* frame)
{
    if (!frame || !frame->GetSafeHwnd())
        return nullptr;
    for (HWND child = GetWindow(frame->GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        if (GetClassNameW(child, name, static_cast<int>(std::size(name))) && _wcsicmp(name, L"MDICLIENT") == 0)
            return child;
    }
    return nullptr;
}

} // namespace

HGLOBAL LoadDlgTemplate(UINT id)
{
    const wchar_t* name = MAKEINTRESOURCEW(id);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC resource = module ? FindResourceW(module, name, RT_DIALOG) : nullptr;
    return resource ? LoadResource(module, resource) : nullptr;
}

void SetFocusToNextEnabledCtrl(CWnd* dialog, CWnd* from, KXBool previous)
{
    if (!dialog || !from || !dialog->GetSafeHwnd() || !from->GetSafeHwnd())
        return;
    const HWND start = from->GetSafeHwnd();
    HWND current = start;
    while (!GetFocus()) {
        const HWND next = GetNextDlgTabItem(dialog->GetSafeHwnd(), current, previous);
        if (!next || next == start) {
            KX_ASSERT(!"no control of the tab order took the focus");
            return;
        }
        SetFocus(next); // a disabled control does not take it
        current = next;
    }
}

KXBool IsMDIFrame(CWnd* frame)
{
    return mdiClientOf(frame) ? TRUE : FALSE;
}

CWnd* GetMDIClient(CWnd* frame)
{
    const HWND client = mdiClientOf(frame);
    KX_ASSERT(client != nullptr);
    return client ? CWnd::FromHandle(client) : nullptr;
}

KXBool LoadSysColorBitmap(const wchar_t* name, CBitmap& bitmap)
{
    const HINSTANCE module = AfxGetResourceHandle();
    const HRSRC resource = FindResourceW(module, name, RT_BITMAP);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD resourceSize = resource ? SizeofResource(module, resource) : 0;
    if (!header || resourceSize < sizeof(BITMAPINFOHEADER))
        return FALSE;
    const DWORD colours = colourTableSize(*header);
    KX_ASSERT(colours != 0);
    if (colours == 0 || header->biSize > resourceSize)
        return FALSE;
    const DWORD tableEnd = header->biSize + colours * sizeof(RGBQUAD);
    if (tableEnd > resourceSize || pixelBytes(*header) > resourceSize - tableEnd)
        return FALSE;

    // Only the resource's own table is read: a shorter one than 16 entries ends where the pixels begin.
    SmallBitmapInfo info{};
    info.header = *header;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biClrUsed = colours;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
    std::copy_n(table, colours, info.colours);
    mapButtonColours(info.colours, colours);

    const HBITMAP drawn = drawnBitmap(info, reinterpret_cast<const BYTE*>(header) + tableEnd);
    if (!drawn)
        return FALSE;
    if (!KX_VERIFY(bitmap.Attach(drawn))) {
        DeleteObject(drawn);
        return FALSE;
    }
    return TRUE;
}

} // namespace KXLib300
