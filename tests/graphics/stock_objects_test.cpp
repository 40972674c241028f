// The shared stock objects: brushes, pens and the control font in the system's colours, and bitmaps shared by count.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxstock.h>

#include <kxframe/dc.h>

namespace {

using namespace KXLib300;

/// A bottom-up 4-bit DIB resource of one row of pixels in the classic button colours.
kxtest::Bytes buttonColourBitmap(const std::vector<BYTE>& indices)
{
    // Zeroing the header leaves biCompression at 0, which is BI_RGB, and with BI_RGB biSizeImage
    // may stay 0 too.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(indices.size());
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 4;
    // The colour table has four entries instead of the sixteen a 4-bit DIB can have, so the pixels
    // begin right after 40 + 4 * 4 = 56 bytes. The indices passed in must stay between 0 and 3,
    // since there is no colour for a higher one.
    header.biClrUsed = 4;
    kxtest::Bytes bytes(reinterpret_cast<const BYTE*>(&header), reinterpret_cast<const BYTE*>(&header) + sizeof header);
    for (const BYTE grey : {0, 128, 192, 255})
        bytes.insert(bytes.end(), {grey, grey, grey, 0});
    // DIB rows are padded to a multiple of four bytes. Four pixels take 16 bits, and (16 + 31) /
    // 32 * 4 gives 4 bytes; nine take 36 bits and give 8.
    std::vector<BYTE> row((indices.size() * 4 + 31) / 32 * 4);
    // The left pixel of a pair goes into the high four bits. The indices 0, 1, 2, 3 therefore
    // become the bytes 0x01 and 0x23, and the two padding bytes stay 0.
    for (size_t i = 0; i < indices.size(); ++i)
        row[i / 2] |= static_cast<BYTE>(indices[i] << (i % 2 ? 0 : 4));
    bytes.insert(bytes.end(), row.begin(), row.end());
    return bytes;
}

/// A copy of a test DLL holding two bitmaps, 101 and "ARROW", made the current resource module while it lives.
class BitmapResources
{
public:
    // A throw from here means the destructor does not run. Switching the resource handle is the
    // last step, so a failure on the way leaves the previous module current.
    BitmapResources()
    {
        const CString path = m_folder / L"pictures.dll";
        if (!CopyFileW(kxtest::binaryPath(L"doubles\\language_fitting.dll"), path, FALSE))
            throw std::runtime_error("the test DLL could not be copied");
        // FALSE keeps the resources the copied DLL already has, and the bitmaps are added to them.
        const HANDLE update = BeginUpdateResourceW(path, FALSE);
        kxtest::Bytes bitmap = buttonColourBitmap({0, 1, 2, 3});
        // The cast gives both names the type const wchar_t*. MAKEINTRESOURCEW yields a pointer to
        // non-const, and a braced list of differing types would not compile in this loop.
        for (const wchar_t* name : {const_cast<const wchar_t*>(MAKEINTRESOURCEW(101)), L"ARROW"})
            UpdateResourceW(update, RT_BITMAP, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), bitmap.data(),
                            static_cast<DWORD>(bitmap.size()));
        // The additions are queued on the update handle and reach the file when EndUpdateResourceW
        // is called with FALSE, so the load has to come after it.
        if (!update || !EndUpdateResourceW(update, FALSE))
            throw std::runtime_error("the resources were not written");
        // Loading as a data file maps the DLL for its resources without running its entry point.
        m_module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!m_module)
            throw std::runtime_error("the copy does not load");
        AfxSetResourceHandle(m_module);
    }
    BitmapResources(const BitmapResources&) = delete;
    ~BitmapResources()
    {
        // The previous handle goes back before the module is freed, so the current resource handle
        // does not name an unloaded module. m_folder is destroyed after this body, when the file
        // in it is no longer mapped.
        AfxSetResourceHandle(m_previous);
        FreeLibrary(m_module);
    }

private:
    kxtest::TempFolder m_folder;
    // Read by its initialiser before the constructor's body runs, so it holds the module that was
    // current before the switch.
    HINSTANCE m_previous = AfxGetResourceHandle();
    HMODULE m_module = nullptr;
};

/// Gives the system one colour of our choice until it goes.
class ChangedSysColor
{
public:
    // The old colour is read before the body changes it. SetSysColors affects the whole desktop,
    // not just this process, so the destructor has to put the colour back even when a check in the
    // test stops it early.
    ChangedSysColor(int element, COLORREF color) : m_element(element), m_before(GetSysColor(element))
    {
        if (!SetSysColors(1, &m_element, &color))
            throw std::runtime_error("the system colour was not changed");
    }
    ChangedSysColor(const ChangedSysColor&) = delete;
    ~ChangedSysColor() { SetSysColors(1, &m_element, &m_before); }

private:
    int m_element;
    COLORREF m_before;
};

// Asks GDI for the pen behind the object's present handle, so a handle replaced since the last
// call shows up in the result.
LOGPEN penOf(const CPen* pen)
{
    LOGPEN description{};
    GetObjectW(pen->m_hObject, sizeof description, &description);
    return description;
}

// Checks the cached objects against live GetSysColor values, so it holds under whatever colours
// the machine uses. It then follows one colour through a change and back.
TEST(StockObjects, BrushesAndPensTakeTheSystemColoursAndAreMadeAgainAfterAColourChange)
{
    kxtest::host();
    const struct
    {
        CPen* (*get)();
        int color;
        UINT style;
    } pens[] = {{KXStock::GetBtnFacePen, COLOR_BTNFACE, PS_SOLID},
                {KXStock::GetBtnHighlightPen, COLOR_BTNHIGHLIGHT, PS_SOLID},
                {KXStock::GetBtnShadowPen, COLOR_BTNSHADOW, PS_SOLID},
                {KXStock::GetBtnTextPen, COLOR_BTNTEXT, PS_SOLID},
                {KXStock::GetWndFramePen, COLOR_WINDOWFRAME, PS_SOLID},
                {KXStock::GetWndTextPen, COLOR_WINDOWTEXT, PS_SOLID},
                {KXStock::GetDotWndTextPen, COLOR_WINDOWTEXT, PS_DOT}};
    for (const auto& pen : pens) {
        CPen* shared = pen.get();
        ASSERT_NE(shared->m_hObject, nullptr);
        // A second request must return the same address, as callers keep these pointers without
        // owning them.
        EXPECT_EQ(pen.get(), shared) << "one object for everyone";
        const LOGPEN description = penOf(shared);
        EXPECT_EQ(description.lopnColor, GetSysColor(pen.color));
        EXPECT_EQ(description.lopnStyle, pen.style);
        EXPECT_EQ(description.lopnWidth.x, 1);
    }
    const struct
    {
        CBrush* (*get)();
        int color;
    } brushes[] = {{KXStock::GetBtnFaceBrush, COLOR_BTNFACE}, {KXStock::GetWindowBrush, COLOR_WINDOW}};
    for (const auto& [get, color] : brushes) {
        LOGBRUSH description{};
        GetObjectW(get()->m_hObject, sizeof description, &description);
        EXPECT_EQ(description.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(description.lbColor, GetSysColor(color));
    }

    // After a change of colours the same objects hold new handles, made at the next request.
    const COLORREF before = GetSysColor(COLOR_BTNFACE), changed = RGB(1, 2, 3);
    {
        const ChangedSysColor colour(COLOR_BTNFACE, changed);
        EXPECT_EQ(penOf(KXStock::GetBtnFacePen()).lopnColor, before) << "kept until the host says";
        // Until this call the stock goes on handing out the pen in the old colour, although
        // GetSysColor already reports the new one.
        KXStock::UpdateColorScheme();
        EXPECT_EQ(penOf(KXStock::GetBtnFacePen()).lopnColor, changed);
        LOGBRUSH brush{};
        // The brush was made in the old colour by the loop above, so this shows that the update
        // reaches brushes as well as pens.
        GetObjectW(KXStock::GetBtnFaceBrush()->m_hObject, sizeof brush, &brush);
        EXPECT_EQ(brush.lbColor, changed);
    }
    // The system colour is back by now, but the stock still holds objects made in the changed one.
    // Dropping them makes the next request read the colour again and keeps RGB(1, 2, 3) from
    // reaching later tests.
    KXStock::DestroyObjects();
    EXPECT_EQ(penOf(KXStock::GetBtnFacePen()).lopnColor, before);
}

TEST(StockObjects, TheControlFontIsTheDefaultGuiFontMeasuredOnTheDisplay)
{
    kxtest::host();
    CFont* font = KXStock::GetControlFont();
    // The handle itself is compared: the CFont wraps the system's own stock font, not a copy of
    // equal description.
    EXPECT_EQ(font->m_hObject, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(KXStock::GetControlFont(), font);

    TEXTMETRICW expected{};
    // An information context is enough to measure text on the display, since nothing is drawn. The
    // font is taken out again before the context is deleted.
    const HDC display = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    const HGDIOBJ previous = SelectObject(display, GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsW(display, &expected);
    SelectObject(display, previous);
    DeleteDC(display);
    const TEXTMETRICW* metrics = KXStock::GetControlTextMetrics();
    EXPECT_EQ(metrics->tmHeight, expected.tmHeight);
    EXPECT_EQ(metrics->tmAveCharWidth, expected.tmAveCharWidth);
    // If both measurements had failed with zeros the comparisons above would still pass; this
    // rules that out.
    EXPECT_GT(metrics->tmHeight, 0);

    // Destroying lets go of the system's font without deleting it, and the next request measures it again.
    KXStock::DestroyObjects();
    LOGFONTW stillThere{};
    // GetObjectW returns 0 for a handle that is no longer valid, so any other result shows the
    // font survived.
    EXPECT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stillThere, &stillThere), 0);
    EXPECT_EQ(KXStock::GetControlFont()->m_hObject, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(KXStock::GetControlTextMetrics()->tmHeight, expected.tmHeight);
}

TEST(StockBitmaps, ABitmapIsSharedUntilItsLastReleaseAndThenDestroyed)
{
    kxtest::host();
    BitmapResources resources;
    // The same sequence runs for a numeric and a string resource name, which go through two
    // overloads of LoadBitmap.
    for (const bool byName : {false, true}) {
        const auto load = [&] { return byName ? KXStock::LoadBitmap(L"ARROW", 0) : KXStock::LoadBitmap(101u, 0); };
        const CBitmap* first = load();
        ASSERT_NE(first, nullptr);
        // The raw handle is kept aside because the CBitmap must not be read after its last
        // release, while GDI can still be asked about the handle.
        const HGDIOBJ handle = first->m_hObject;
        // The second load returns the same object and adds a reference. The count is now two, so
        // it takes the two releases below to destroy the bitmap.
        EXPECT_EQ(load(), first);
        EXPECT_TRUE(KXStock::ReleaseBitmap(first));
        BITMAP description{};
        EXPECT_NE(GetObjectW(handle, sizeof description, &description), 0) << "one reference is left";
        EXPECT_TRUE(KXStock::ReleaseBitmap(first));
        EXPECT_EQ(GetObjectW(handle, sizeof description, &description), 0) << "destroyed at the last release";
    }
    // A bitmap the stock does not hold, or no longer holds, is not released; null always is.
    CBitmap stranger;
    // This bitmap has a perfectly good handle and is refused all the same: what counts is whether
    // the stock loaded it.
    ASSERT_TRUE(stranger.CreateBitmap(2, 2, 1, 1, nullptr));
    EXPECT_FALSE(KXStock::ReleaseBitmap(&stranger));
    EXPECT_TRUE(KXStock::ReleaseBitmap(nullptr));
}

TEST(StockBitmaps, AMissingBitmapGivesNullAndLeavesNothingBehind)
{
    kxtest::host();
    BitmapResources resources;
    EXPECT_EQ(KXStock::LoadBitmap(102u, 0), nullptr);
    // The lookup by name is tried with the flag that makes a bitmap follow the system colours, so
    // the failure is covered on that path too.
    EXPECT_EQ(KXStock::LoadBitmap(L"NOSUCH", 1), nullptr);
    // A second attempt fails the same way rather than finding an empty holder.
    EXPECT_EQ(KXStock::LoadBitmap(102u, 0), nullptr);
}

TEST(StockBitmaps, RunningOutOfMemoryWhileLoadingLeavesNoBitmapHeld)
{
    kxtest::host();
    BitmapResources resources;
    // Both kinds of bitmap are tried, the fixed one with 0 and the one that follows the system
    // colours with 1.
    for (const short reload : {0, 1}) {
        const CBitmap* loaded = nullptr;
        kxtest::forEachFailingAllocation(
            [&] {
                // If LoadBitmap throws, the assignment below does not happen. Without this reset
                // the pointer from an earlier round, already released, would be taken for a new
                // result.
                loaded = nullptr;
                loaded = KXStock::LoadBitmap(101u, reload);
            },
            [&](bool failed) {
                // Null is accepted when an allocation was made to fail, and at no other time. A
                // load that succeeds in spite of a failure is checked like any other.
                if (!loaded) {
                    EXPECT_TRUE(failed);
                    return;
                }
                EXPECT_TRUE(KXStock::ReleaseBitmap(loaded));
                // The second release must be refused. If it were accepted, the load would have
                // left an extra reference behind.
                EXPECT_FALSE(KXStock::ReleaseBitmap(loaded)) << "loaded once, released once";
            });
        // A load that ran out of memory held nothing, so a load now starts afresh and one release ends it.
        const CBitmap* again = KXStock::LoadBitmap(101u, reload);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(KXStock::ReleaseBitmap(again));
        EXPECT_FALSE(KXStock::ReleaseBitmap(again));
    }
}

TEST(StockBitmaps, ABitmapThatFollowsTheSystemColoursIsReloadedInPlace)
{
    kxtest::host();
    BitmapResources resources;
    // The second argument decides whether UpdateColorScheme redraws the bitmap: 1 here, 0 for the
    // next one. Using two resources keeps their entries apart.
    const CBitmap* following = KXStock::LoadBitmap(101u, 1);
    const CBitmap* fixed = KXStock::LoadBitmap(L"ARROW", 0);
    ASSERT_NE(following, nullptr);
    ASSERT_NE(fixed, nullptr);
    // Reads one pixel through a memory DC. A bitmap can be selected into just one DC at a time, so
    // it is taken out again before returning, which also leaves UpdateColorScheme free to replace
    // its handle.
    const auto pixelOf = [](const CBitmap* bitmap, int x) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = dc.SelectObject(bitmap->m_hObject);
        const COLORREF color = dc.GetPixel(x, 0);
        dc.SelectObject(previous);
        return color;
    };
    // Pixel 2 has index 2, the grey 192. The bitmap that follows the colours shows the button face
    // there, and the fixed one keeps the 192 stored in the resource.
    EXPECT_EQ(pixelOf(following, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixelOf(fixed, 2), RGB(192, 192, 192));

    {
        const COLORREF changed = RGB(10, 20, 30);
        const ChangedSysColor colour(COLOR_BTNFACE, changed);
        // Taken before the update, so the check below shows that the fixed bitmap was not even
        // reloaded with equal pixels.
        const HGDIOBJ fixedHandle = fixed->m_hObject;
        KXStock::UpdateColorScheme();
        EXPECT_EQ(pixelOf(following, 2), changed) << "the same object, drawn in the new colours";
        EXPECT_EQ(fixed->m_hObject, fixedHandle);
    }
    // The system colour is restored by now while this bitmap still shows the changed one.
    // Releasing it drops that stale picture from the stock.
    EXPECT_TRUE(KXStock::ReleaseBitmap(following));
    EXPECT_TRUE(KXStock::ReleaseBitmap(fixed));
}

TEST(StockColours, AlphaBlendMixesEachChannelAndRefusesAWeightOutsideZeroToOne)
{
    // The weight x belongs to a, and b gets 1 - x. Fractions are cut off: 255 * 0.5 = 127.5 gives
    // 0x7F. With x = 0.25 and a black a, 0x0C0804 keeps three quarters of each channel: 12, 8 and
    // 4 become 9, 6 and 3. A weight outside the range returns a unchanged, and the top byte of
    // 0xFFFFFFFF does not reach the mixed result.
    const struct
    {
        COLORREF a;
        float x;
        COLORREF b;
        COLORREF expected;
    } cases[] = {
        {0x0000FF, 0.5f, 0xFF0000, 0x7F007F},  {0x0000FF, 1.5f, 0xFF0000, 0x0000FF},
        {0x0000FF, -0.1f, 0xFF0000, 0x0000FF}, {0x123456, 0.0f, 0xABCDEF, 0xABCDEF},
        {0x123456, 1.0f, 0xABCDEF, 0x123456},  {0xFFFFFFFF, 0.5f, 0, 0x7F7F7F},
        {0x000000, 0.25f, 0x0C0804, 0x090603},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXStock::AlphaBlend(c.a, c.x, c.b), c.expected) << std::hex << c.a << " " << c.x << " " << c.b;
    // NaN compares false with everything, so a range check written as x < 0 or x > 1 would let it
    // through. It has to count as out of range and return a.
    EXPECT_EQ(KXStock::AlphaBlend(0x010203, std::nanf(""), 0x040506), 0x010203u);
}

} // namespace
