#include <kxlib/kxstock.h>

#include "core/kxassert.h"
#include "core/mode_lock.h"

#include <kxlib/kxstring.h>
#include <kxlib/winutil.h>

#include <cmath>
#include <memory>

namespace KXLib300 {

/// One shared bitmap, known by resource id or by name.
class KXBitmapHolder : public CObject
{
public:
    static constexpr unsigned long kByName = 0xFFFFFFFF;

    KXBitmapHolder(unsigned long id, const wchar_t* name, KXBool reload)
        : resourceID(id), name(name ? name : L""), reload(reload)
    {}
    KXBitmapHolder(const KXBitmapHolder&) = delete;
    ~KXBitmapHolder() override
    {
        KX_ASSERT(refCount == 0);
        bitmap.DeleteObject();
    }

    const wchar_t* resourceName() const
    {
        if (resourceID == kByName) {
            KX_ASSERT(!name.IsEmpty());
            return name;
        }
        KX_ASSERT(name.IsEmpty());
        return MAKEINTRESOURCEW(resourceID);
    }

    /// Loads the resource into `bitmap`, in the system's colours when the holder is to follow them.
    bool load()
    {
        bitmap.DeleteObject();
        return reload ? LoadSysColorBitmap(resourceName(), bitmap) : bitmap.LoadBitmap(resourceName());
    }

    unsigned long resourceID;
    KXString name;
    KXBool reload;
    unsigned long refCount = 0;
    CBitmap bitmap;
};

// The lock is defined first, so that it is built before the stock and outlives it.
CCriticalSection KXStock::StockLock;
KXStock KXStock::TheKXStock;

namespace {

/// Finds the holder of a key, or makes and loads one; null when the bitmap cannot be loaded.
template <class Map, class Key, class Make>
const CBitmap* sharedBitmap(Map& map, Key key, Make make)
{
    KXBitmapHolder* holder = nullptr;
    if (!map.Lookup(key, holder)) {
        // Owned here until the map holds it: a load that fails, or a map that cannot grow, leaves nothing behind.
        std::unique_ptr<KXBitmapHolder> made(make());
        if (!made->load())
            return nullptr;
        map.SetAt(key, made.get());
        holder = made.release();
    }
    ++holder->refCount;
    return &holder->bitmap;
}

/// Drops one reference to `bitmap` when a holder of `map` has it; deletes the holder at the last one.
template <class Map>
KXBool dropReference(Map& map, const CBitmap* bitmap)
{
    for (const auto& [key, holder] : map) {
        if (&holder->bitmap != bitmap)
            continue;
        if (--holder->refCount == 0) {
            KXBitmapHolder* const last = holder;
            map.RemoveKey(key);
            delete last;
        }
        return TRUE;
    }
    return FALSE;
}

template <class Map>
void reloadFollowers(Map& map)
{
    for (const auto& entry : map)
        if (KXBitmapHolder* const holder = entry.second; holder->reload)
            KX_VERIFY(holder->load());
}

template <class Map>
void deleteAll(Map& map)
{
    for (const auto& entry : map) {
        entry.second->refCount = 0;
        delete entry.second;
    }
    map.RemoveAll();
}

} // namespace

KXStock::KXStock() : controlTextMetrics{} {}

KXStock::~KXStock()
{
    // Every bitmap handed out should have been released by now; those that were not are freed all the same.
    KX_ASSERT(bitmapsByID.IsEmpty() && bitmapsByName.IsEmpty());
    deleteAll(bitmapsByID);
    deleteAll(bitmapsByName);
    destroyColorObjects();
    controlFont.Detach();
}

CBrush* KXStock::brush(CBrush& brush, int sysColor)
{
    KXThreadSafeModeLock lock(StockLock);
    if (!brush.GetSafeHandle())
        brush.CreateSolidBrush(GetSysColor(sysColor));
    return &brush;
}

CPen* KXStock::pen(CPen& pen, int style, int sysColor)
{
    KXThreadSafeModeLock lock(StockLock);
    if (!pen.GetSafeHandle())
        pen.CreatePen(style, 1, GetSysColor(sysColor));
    return &pen;
}

// clang-format off
CBrush* KXStock::GetBtnFaceBrush() { return TheKXStock.brush(TheKXStock.btnFaceBrush, COLOR_BTNFACE); }
CBrush* KXStock::GetWindowBrush() { return TheKXStock.brush(TheKXStock.windowBrush, COLOR_WINDOW); }
CPen* KXStock::GetBtnFacePen() { return TheKXStock.pen(TheKXStock.btnFacePen, PS_SOLID, COLOR_BTNFACE); }
CPen* KXStock::GetBtnHighlightPen() { return TheKXStock.pen(TheKXStock.btnHighlightPen, PS_SOLID, COLOR_BTNHIGHLIGHT); }
CPen* KXStock::GetBtnShadowPen() { return TheKXStock.pen(TheKXStock.btnShadowPen, PS_SOLID, COLOR_BTNSHADOW); }
CPen* KXStock::GetBtnTextPen() { return TheKXStock.pen(TheKXStock.btnTextPen, PS_SOLID, COLOR_BTNTEXT); }
CPen* KXStock::GetWndFramePen() { return TheKXStock.pen(TheKXStock.wndFramePen, PS_SOLID, COLOR_WINDOWFRAME); }
CPen* KXStock::GetWndTextPen() { return TheKXStock.pen(TheKXStock.wndTextPen, PS_SOLID, COLOR_WINDOWTEXT); }
CPen* KXStock::GetDotWndTextPen() { return TheKXStock.pen(TheKXStock.dotWndTextPen, PS_DOT, COLOR_WINDOWTEXT); }
// clang-format on

CFont* KXStock::measuredControlFont()
{
    KXThreadSafeModeLock lock(StockLock);
    if (controlFont.GetSafeHandle())
        return &controlFont;
    controlFont.Attach(GetStockObject(DEFAULT_GUI_FONT));
    if (const HDC display = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr)) {
        const HGDIOBJ previous = SelectObject(display, controlFont.GetSafeHandle());
        GetTextMetricsW(display, &controlTextMetrics);
        SelectObject(display, previous);
        DeleteDC(display);
    }
    return &controlFont;
}

CFont* KXStock::GetControlFont()
{
    return TheKXStock.measuredControlFont();
}

const TEXTMETRICW* KXStock::GetControlTextMetrics()
{
    KXThreadSafeModeLock lock(StockLock);
    TheKXStock.measuredControlFont();
    return &TheKXStock.controlTextMetrics;
}

const CBitmap* KXStock::loadBitmap(unsigned int id, short reloadOnColourChange)
{
    const WORD key = static_cast<WORD>(id);
    return sharedBitmap(bitmapsByID, key, [&] { return new KXBitmapHolder(key, nullptr, reloadOnColourChange); });
}

const CBitmap* KXStock::loadBitmap(const wchar_t* name, short reloadOnColourChange)
{
    if (!KX_VERIFY(name && *name))
        return nullptr;
    return sharedBitmap(bitmapsByName, name,
                        [&] { return new KXBitmapHolder(KXBitmapHolder::kByName, name, reloadOnColourChange); });
}

const CBitmap* KXStock::LoadBitmap(unsigned int id, short reloadOnColourChange)
{
    KXThreadSafeModeLock lock(StockLock);
    return TheKXStock.loadBitmap(id, reloadOnColourChange);
}

const CBitmap* KXStock::LoadBitmap(const wchar_t* name, short reloadOnColourChange)
{
    KXThreadSafeModeLock lock(StockLock);
    return TheKXStock.loadBitmap(name, reloadOnColourChange);
}

KXBool KXStock::releaseBitmapByID(const CBitmap* bitmap)
{
    return dropReference(bitmapsByID, bitmap);
}

KXBool KXStock::releaseBitmapByName(const CBitmap* bitmap)
{
    return dropReference(bitmapsByName, bitmap);
}

KXBool KXStock::releaseBitmap(const CBitmap* bitmap)
{
    if (!bitmap)
        return TRUE;
    const KXBool found = releaseBitmapByID(bitmap) || releaseBitmapByName(bitmap);
    KX_ASSERT(found);
    return found;
}

KXBool KXStock::ReleaseBitmap(const CBitmap* bitmap)
{
    KXThreadSafeModeLock lock(StockLock);
    return TheKXStock.releaseBitmap(bitmap);
}

void KXStock::reloadSysColourBitmaps()
{
    reloadFollowers(bitmapsByID);
    reloadFollowers(bitmapsByName);
}

void KXStock::destroyColorObjects()
{
    for (CGdiObject* object :
         std::initializer_list<CGdiObject*>{&btnFaceBrush, &windowBrush, &btnFacePen, &btnHighlightPen, &btnShadowPen,
                                            &btnTextPen, &wndFramePen, &wndTextPen, &dotWndTextPen})
        object->DeleteObject();
}

void KXStock::updateColorScheme()
{
    destroyColorObjects();
    reloadSysColourBitmaps();
}

void KXStock::UpdateColorScheme()
{
    KXThreadSafeModeLock lock(StockLock);
    TheKXStock.updateColorScheme();
}

void KXStock::destroyBitmaps()
{
    // Shared bitmaps live as long as their last reference, whatever else is destroyed.
}

void KXStock::destroyObjects()
{
    // The stock font is the system's: only our hold on it goes, and the next request measures it again.
    controlFont.Detach();
    destroyColorObjects();
    destroyBitmaps();
}

void KXStock::DestroyObjects()
{
    KXThreadSafeModeLock lock(StockLock);
    TheKXStock.destroyObjects();
}

COLORREF KXStock::AlphaBlend(COLORREF a, float x, COLORREF b)
{
    if (!KX_VERIFY(x >= 0.0f && x <= 1.0f))
        return a;
    const auto mix = [x](BYTE fromA, BYTE fromB) {
        return static_cast<BYTE>(static_cast<float>(fromB) * (1.0f - x) + static_cast<float>(fromA) * x);
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

} // namespace KXLib300
