// Wrappers of GDI objects.
#pragma once

#include <kxframe/geometry.h>
#include <kxframe/object.h>

class CBitmap;
class CDC;

/// Deletes its handle when it dies, which is harmless for a stock or pseudo handle and leaves the last error alone. One
/// handle may be attached to several wrappers; all but one must then detach it.
class KXFRAME_API CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)

    CGdiObject() = default;
    ~CGdiObject() override;

    /// The wrapper that attached the handle last, else a temporary one of the right class that lives until the thread
    /// is next idle. Null for a null handle.
    static CGdiObject* FromHandle(HGDIOBJ object);
    /// FALSE for a null handle. A handle that the wrapper held before is detached, not deleted. When memory runs out
    /// the memory exception leaves, and the wrapper holds the handle all the same (it deletes it when it dies).
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
    BOOL DeleteObject();
    int GetObject(int size, void* buffer) const { return ::GetObjectW(m_hObject, size, buffer); }

    HGDIOBJ m_hObject = nullptr;

protected:
    /// Attaches a handle just made by a constructor, or throws the resource exception.
    void attachCreated(HGDIOBJ object);
};

// Constructors that create an object throw the resource exception when they cannot.

/// A pen.
class KXFRAME_API CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)

    CPen() = default;
    CPen(int style, int width, COLORREF color) { attachCreated(::CreatePen(style, width, color)); }

    static CPen* FromHandle(HPEN pen);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
};

/// A brush: solid, hatched or of a pattern bitmap.
class KXFRAME_API CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)

    CBrush() = default;
    explicit CBrush(COLORREF color) { attachCreated(::CreateSolidBrush(color)); }

    static CBrush* FromHandle(HBRUSH brush);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    BOOL CreatePatternBrush(CBitmap* pattern);
};

/// A logical font.
class KXFRAME_API CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)

    static CFont* FromHandle(HFONT font);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
    /// The size is in tenths of a point, on `dc` or else on the screen.
    BOOL CreatePointFont(int decipoints, const wchar_t* face, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof *font, font); }
};

/// A device-dependent bitmap, made or loaded from the resource chain.
class KXFRAME_API CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)

    static CBitmap* FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    /// From the resource chain.
    BOOL LoadBitmap(const wchar_t* name);
    BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEW(id)); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof *bitmap, bitmap); }
};

/// A logical palette.
class KXFRAME_API CPalette : public CGdiObject
{
    DECLARE_DYNAMIC(CPalette)

    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
};

/// A region.
class KXFRAME_API CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)

    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
};

namespace afx {

inline HGDIOBJ handleOf(const CGdiObject* object)
{
    return object ? object->m_hObject : nullptr;
}

} // namespace afx
