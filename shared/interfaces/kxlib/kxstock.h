// GDI objects in the user's system colours, the control font and bitmaps, shared by the whole process.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/gdi.h>
#include <kxframe/map.h>
#include <kxframe/sync.h>

namespace KXLib300 {

class KXBitmapHolder;

/// One instance per process, built by a static initialiser and destroyed at unload. Every public operation is static
/// and, but for AlphaBlend, takes the stock lock when the current module runs in thread-safe mode or there is no
/// module. The objects handed out are shared: callers select them and never delete them.
class KXLIB_API KXStock
{
public:
    KXStock();
    KXStock(const KXStock&) = delete;
    KXStock& operator=(const KXStock&) = delete;
    ~KXStock();

    // Made from the current system colours at first request; they stay until UpdateColorScheme or DestroyObjects.
    static CBrush* GetBtnFaceBrush();
    static CBrush* GetWindowBrush();
    static CPen* GetBtnFacePen();
    static CPen* GetBtnHighlightPen();
    static CPen* GetBtnShadowPen();
    static CPen* GetBtnTextPen();
    static CPen* GetWndFramePen();
    static CPen* GetWndTextPen();
    static CPen* GetDotWndTextPen();

    /// The stock default GUI font, measured on the display at first use.
    static CFont* GetControlFont();
    static const TEXTMETRICW* GetControlTextMetrics();

    /// A bitmap resource shared by reference count: each successful call needs one ReleaseBitmap. With
    /// `reloadOnColourChange` the classic button colours of the resource become the current system colours, and
    /// again at each UpdateColorScheme (the same object then gets a new handle); the flag of the first load stays.
    /// Null when the resource cannot be loaded. Running out of memory throws the framework's memory exception; in
    /// either case the stock holds nothing more than before.
    static const CBitmap* LoadBitmap(unsigned int id, short reloadOnColourChange);
    static const CBitmap* LoadBitmap(const wchar_t* name, short reloadOnColourChange);
    /// TRUE when the reference was found and dropped, and for null; FALSE for a bitmap the stock does not hold.
    static KXBool ReleaseBitmap(const CBitmap* bitmap);

    /// Call after the system colours changed: discards the brushes and pens and reloads the colour-mapped bitmaps.
    static void UpdateColorScheme();
    /// Frees the brushes, the pens and the control font (the next request makes them again).
    static void DestroyObjects();

    /// Each of red, green and blue is b·(1 − x) + a·x, truncated; 0 in the top byte. For x outside 0..1, `a`.
    static COLORREF AlphaBlend(COLORREF a, float x, COLORREF b);

    static KXStock TheKXStock;
    /// Guards the stock's objects; re-entrant.
    static CCriticalSection StockLock;

private:
    using HoldersByID = CMap<WORD, WORD, KXBitmapHolder*, KXBitmapHolder*>;
    using HoldersByName = CMap<CString, const wchar_t*, KXBitmapHolder*, KXBitmapHolder*>;

    const CBitmap* loadBitmap(unsigned int id, short reloadOnColourChange);
    const CBitmap* loadBitmap(const wchar_t* name, short reloadOnColourChange);
    KXBool releaseBitmap(const CBitmap* bitmap);
    KXBool releaseBitmapByID(const CBitmap* bitmap);
    KXBool releaseBitmapByName(const CBitmap* bitmap);
    void reloadSysColourBitmaps();
    void updateColorScheme();
    void destroyColorObjects();
    void destroyObjects();
    void destroyBitmaps();

    CBrush* brush(CBrush& brush, int sysColor);
    CPen* pen(CPen& pen, int style, int sysColor);
    CFont* measuredControlFont();

    CBrush btnFaceBrush;
    CBrush windowBrush;
    CPen btnFacePen;
    CPen btnHighlightPen;
    CPen btnShadowPen;
    CPen btnTextPen;
    CPen wndFramePen;
    CPen wndTextPen;
    CPen dotWndTextPen;
    CFont controlFont;
    TEXTMETRICW controlTextMetrics;
    HoldersByID bitmapsByID;
    HoldersByName bitmapsByName;
};

} // namespace KXLib300
