// Choosing the look, and drawing selections in both looks into a bitmap, with and without GDI+.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kximage.h>
#include <kxlib/kxtheme.h>

#include <memory>

namespace {

using namespace KXLib300;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Passed to createSelect to ask for the look's own colour. It differs from white, 0x00FFFFFF, in
// its top byte, which RGB leaves at 0.
constexpr COLORREF kDefault = 0xFFFFFFFF;

/// Starts GDI+ for the test and shuts it down after, leaving no factory of its look behind.
struct WithGdiplus
{
    // An existing factory would go on being returned by Instance, so it is dropped first and the
    // next request chooses the look with GDI+ running.
    WithGdiplus()
    {
        KXThemeFactory::Destroy();
        LoadGdiplus();
    }
    WithGdiplus(const WithGdiplus&) = delete;
    ~WithGdiplus()
    {
        // The factory goes while GDI+ is still running, and GDI+ is shut down after it.
        KXThemeFactory::Destroy();
        UnloadGdiplus();
    }
};

// Makes sure that GDI+ is down and no factory is left, so the next Instance call gives the classic
// look. It has no destructor and restores nothing; a later test sets its own state with one of
// these two guards.
struct WithoutGdiplus
{
    WithoutGdiplus()
    {
        UnloadGdiplus();
        KXThemeFactory::Destroy();
    }
};

// The caller of createGuideline owns the result, so it is deleted here once its three colours are
// copied out.
std::vector<COLORREF> guidelineOf(KXThemeFactory* factory)
{
    const std::unique_ptr<KXThemeGuideline> guideline(factory->createGuideline());
    return {guideline->getFirstColor(), guideline->getSecondColor(), guideline->getThirdColor()};
}

TEST(ThemeFactory, WithoutGdiplusTheLookIsClassicAndStaysSo)
{
    kxtest::host();
    const WithoutGdiplus classic;
    KXThemeFactory* factory = KXThemeFactory::Instance();
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(dynamic_cast<KXClassicThemeFactory*>(factory), nullptr);
    // The factory is kept and shared, so a second request gives the same pointer.
    EXPECT_EQ(KXThemeFactory::Instance(), factory);
    EXPECT_EQ(KXThemeFactory::CurrentTheme, KXThemeFactory::themeClassic);
    EXPECT_EQ(guidelineOf(factory), (std::vector<COLORREF>{0xC0C0C0, 0xFFFFFF, 0x000000}));

    EXPECT_EQ(KXThemeFactory::SetTheme(KXThemeFactory::themeClassic), 1);
    EXPECT_EQ(KXThemeFactory::Instance(), factory) << "the current look is not made again";
    // The pastel look needs GDI+. The refusal is reported as 0 and the factory in use is left as
    // it was.
    EXPECT_EQ(KXThemeFactory::SetTheme(KXThemeFactory::themePastel), 0);
    EXPECT_EQ(KXThemeFactory::Instance(), factory);
    {
        const kxtest::AssertionLog log;
        // The value 2 names neither look. It is refused with 0 like the call above, but it also
        // trips an assertion, whose text is just the literal 0.
        EXPECT_EQ(KXThemeFactory::SetTheme(static_cast<KXThemeFactory::themeType>(2)), 0);
        EXPECT_EQ(log.failures(), std::vector<std::string>{"0"});
    }
    EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themeClassic);

    KXThemeFactory::Destroy();
    // The static pointer is read directly, because going through Instance would make a new factory
    // and hide the fact that it had gone.
    EXPECT_EQ(KXThemeFactory::TheInstance, nullptr);
    EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themeClassic);
    EXPECT_NE(KXThemeFactory::TheInstance, nullptr) << "asking for the theme makes a factory";
    UnloadKXThemeLibrary();
    EXPECT_EQ(KXThemeFactory::TheInstance, nullptr);
}

TEST(ThemeFactory, WithGdiplusTheLookIsPastelAndCanBeSwitched)
{
    kxtest::host();
    const WithGdiplus gdiplus;
    ASSERT_TRUE(IsGdiplusLoaded());
    KXThemeFactory* pastel = KXThemeFactory::Instance();
    EXPECT_NE(dynamic_cast<KXPastelThemeFactory*>(pastel), nullptr);
    EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themePastel);
    // These are COLORREFs with blue first, so they mirror entries of the pastel palette: 0x803E02
    // is the ARGB colour 0xFF023E80, 0xAF5A00 is 0xFF005AAF and 0x2C8BFF is 0xFFFF8B2C.
    EXPECT_EQ(guidelineOf(pastel), (std::vector<COLORREF>{0x803E02, 0xAF5A00, 0x2C8BFF}));

    EXPECT_EQ(KXThemeFactory::SetTheme(KXThemeFactory::themeClassic), 1);
    EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themeClassic);
    EXPECT_NE(dynamic_cast<KXClassicThemeFactory*>(KXThemeFactory::Instance()), nullptr);
    EXPECT_EQ(KXThemeFactory::SetTheme(KXThemeFactory::themePastel), 1);
    EXPECT_NE(dynamic_cast<KXPastelThemeFactory*>(KXThemeFactory::Instance()), nullptr);

    // After Destroy the look is chosen again from GDI+, whatever was set.
    KXThemeFactory::SetTheme(KXThemeFactory::themeClassic);
    KXThemeFactory::Destroy();
    EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themePastel);
}

TEST(ThemeFactory, OnceGdiplusIsShutDownThePastelLookIsNeitherUsedNorCalledAndDrawsClassic)
{
    kxtest::host();
    kxtest::Picture picture(40, 40);
    // Declared outside the block so that these drawing objects outlive the first run of GDI+, the
    // factory that made them and the guard.
    std::unique_ptr<KXThemeSelect> early;
    std::unique_ptr<KXThemeGuideline> guideline;
    {
        const WithGdiplus gdiplus;
        ASSERT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themePastel);
        early.reset(KXThemeFactory::Instance()->createSelect(&picture.dc(), kDefault, kDefault));
        guideline.reset(KXThemeFactory::Instance()->createGuideline());
        // The shutdown happens in the middle of the guard's life. Its destructor will call
        // UnloadGdiplus a second time, so the call has to put up with GDI+ being down already.
        UnloadGdiplus();
        // Drawing objects made before the shut-down draw as the classic ones do, and go without a call to GDI+.
        early->drawHandle(CRect(5, 5, 15, 15));
        EXPECT_EQ(picture.pixel(10, 10), GetSysColor(COLOR_HIGHLIGHT));
        early->drawBorder(CRect(20, 20, 30, 30), FALSE);
        // The border lies one pixel outside the rectangle, hence column 19 for a left edge of 20.
        EXPECT_EQ(picture.pixel(19, 25), kBlack);
        EXPECT_EQ(guideline->getFirstColor(), 0xC0C0C0u);

        // The factory of the look that can no longer draw goes too, and the classic look takes over.
        EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themeClassic);
        EXPECT_NE(dynamic_cast<KXClassicThemeFactory*>(KXThemeFactory::Instance()), nullptr);
        early->drawExtHatchInside(CRect(0, 0, 40, 4));
        EXPECT_EQ(picture.pixel(1, 2), RGB(0x77, 0x77, 0x77)) << "the classic hatch, drawn without the palette";
        EXPECT_EQ(guideline->getSecondColor(), 0xFFFFFFu);
    }
    // Nor does a later start of GDI+ bring the old objects' graphics back to life.
    const WithGdiplus again;
    EXPECT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themePastel);
    // This spot has not been drawn on yet, so the pixel read next must come from this call.
    early->drawHandle(CRect(25, 5, 35, 15));
    EXPECT_EQ(picture.pixel(30, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(guideline->getThirdColor(), 0x000000u);
    // Left to themselves these two would be destroyed after the guard declared above, with GDI+
    // down. Resetting them here tests their destructors while a newer run of GDI+ is active.
    early.reset();
    guideline.reset();
}

TEST(ThemeFactory, RunningOutOfMemoryGivesNullAndKeepsTheCurrentLook)
{
    kxtest::host();
    const WithGdiplus gdiplus;
    kxtest::Picture picture(20, 20);
    kxtest::TestWindow window(20, 20);
    // The first lambda makes no test checks of its own; it notes its outcome in these three flags
    // and the second lambda judges them.
    bool escaped = false, complete = false, kept = true;
    kxtest::forEachFailingAllocation(
        [&] {
            escaped = complete = false;
            kept = true;
            // Dropping the factory makes a run start from nothing, so making the first factory is
            // among the steps that can run out of memory.
            KXThemeFactory::Destroy();
            try {
                if (!KXThemeFactory::Instance()) {
                    // Instance gave null, so there is no factory to compare; the recorded theme
                    // must still be the pastel one.
                    kept = KXThemeFactory::CurrentTheme == KXThemeFactory::themePastel;
                    return;
                }
                // Each look in turn: the factory, then each of its drawing objects.
                for (const auto theme : {KXThemeFactory::themeClassic, KXThemeFactory::themePastel}) {
                    // The first factory is pastel, so the order classic then pastel makes both
                    // SetTheme calls real switches that need a new factory.
                    KXThemeFactory* const before = KXThemeFactory::Instance();
                    if (!KXThemeFactory::SetTheme(theme)) {
                        // After a refused switch both the pointer and the recorded theme have to
                        // be the old ones. Checking one alone would miss a theme that was changed
                        // without its factory.
                        kept = KXThemeFactory::Instance() == before && KXThemeFactory::CurrentTheme != theme;
                        return;
                    }
                    KXThemeFactory* const factory = KXThemeFactory::Instance();
                    // The three objects belong to this turn of the loop and are destroyed at its
                    // end, before the next SetTheme replaces the factory that made them.
                    const std::unique_ptr<KXThemeSelect> select(
                        factory->createSelect(&picture.dc(), kDefault, kDefault));
                    const std::unique_ptr<KXThemeGuideline> guideline(factory->createGuideline());
                    const std::unique_ptr<KXThemeRulerHilite> ruler(factory->createRulerHilite(&window));
                    // Null from one of them is an allowed answer to a lack of memory. The run ends
                    // with complete still false, which the check accepts if an allocation did
                    // fail.
                    if (!select || !guideline || !ruler)
                        return;
                }
                complete = true;
            } catch (CException* thrown) {
                // MFC exceptions are thrown by pointer, and the handler that ends one has to call
                // Delete on it.
                thrown->Delete();
                escaped = true;
            }
        },
        [&](bool failed) {
            EXPECT_FALSE(escaped) << "running out of memory is answered with null, not thrown";
            EXPECT_TRUE(kept) << "a look that could not be made leaves the one before";
            // Getting through both looks is demanded when nothing was made to fail; that run
            // proves the steps work at all.
            if (!failed)
                EXPECT_TRUE(complete);
        });
    KXThemeFactory::Destroy();
}

/// Every pixel of a rectangle, row by row.
std::vector<COLORREF> pixelsIn(const kxtest::Picture& picture, const CRect& rect)
{
    std::vector<COLORREF> pixels;
    // As in GDI, the right and bottom edges are left out: CRect(9, 9, 31, 10) is one row of 22
    // pixels.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(picture.pixel(x, y));
    return pixels;
}

TEST(ThemeClassic, TheHatchMasksEveryFourthPixelOfARowInTheDefaultColours)
{
    kxtest::host();
    const WithoutGdiplus classic;
    kxtest::Picture picture(40, 40);
    const std::unique_ptr<KXThemeSelect> select(
        KXThemeFactory::Instance()->createSelect(&picture.dc(), kDefault, kDefault));
    // An unusual mix is set beforehand, so that a select object which draws with its own and
    // forgets to restore it is noticed.
    const int mix = picture.dc().SetROP2(R2_XORPEN);
    select->drawHatchInside(CRect(8, 8, 32, 32));
    // SetROP2 returns the mode it replaces, so this one call both checks the mode left by the
    // hatch and puts the original back.
    EXPECT_EQ(picture.dc().SetROP2(mix), R2_XORPEN) << "the mix is put back";
    EXPECT_EQ(picture.dc().GetTextColor(), kBlack) << "the colours stay as set";
    EXPECT_EQ(picture.dc().GetBkColor(), RGB(0x88, 0x88, 0x88));

    // White masked by the inverse of 0x888888 is 0x777777, where the pattern's bits are set.
    for (int y = 10; y < 29; ++y)
        for (int x = 10; x < 29; ++x)
            ASSERT_EQ(picture.pixel(x, y), (x + y) % 4 == 3 ? RGB(0x77, 0x77, 0x77) : kWhite) << x << ", " << y;
    // The strips cover everything outside the rectangle, and also row 8 and column 8, which are
    // inside it but must stay white because the hatch starts further in.
    for (const CRect outside : {CRect(0, 0, 40, 9), CRect(0, 0, 9, 40), CRect(0, 32, 40, 40), CRect(32, 0, 40, 40)})
        for (const COLORREF pixel : pixelsIn(picture, outside))
            ASSERT_EQ(pixel, kWhite);
}

TEST(ThemeClassic, BordersHandlesAndHatchedBordersAreDrawnWhereTheyBelong)
{
    kxtest::host();
    const WithoutGdiplus classic;
    kxtest::Picture picture(60, 60);
    const std::unique_ptr<KXThemeSelect> select(
        KXThemeFactory::Instance()->createSelect(&picture.dc(), kDefault, kDefault));
    const CRect rect(10, 10, 30, 30);
    select->drawBorder(rect, FALSE);
    // The rectangle holds the pixels 10 to 29, so a border just outside it runs along 9 and 30 on
    // both axes, corners included.
    for (int i = 9; i <= 30; ++i) {
        EXPECT_EQ(picture.pixel(i, 9), kBlack);
        EXPECT_EQ(picture.pixel(i, 30), kBlack);
        EXPECT_EQ(picture.pixel(9, i), kBlack);
        EXPECT_EQ(picture.pixel(30, i), kBlack);
    }
    EXPECT_EQ(picture.pixel(31, 31), kWhite);
    for (const COLORREF pixel : pixelsIn(picture, rect))
        EXPECT_EQ(pixel, kWhite) << "no fill";

    kxtest::Picture dotted(60, 60);
    const std::unique_ptr<KXThemeSelect> dots(
        KXThemeFactory::Instance()->createSelect(&dotted.dc(), kDefault, kDefault));
    dots->drawBorder(rect, TRUE);
    const std::vector<COLORREF> top = pixelsIn(dotted, CRect(9, 9, 31, 10));
    // The exact dot pattern is left open. Of the 22 pixels in the top row, more than five must be
    // black and more than five white, which neither a solid nor a missing line can meet.
    EXPECT_GT(std::count(top.begin(), top.end(), kBlack), 5);
    EXPECT_GT(std::count(top.begin(), top.end(), kWhite), 5);

    select->drawHandle(CRect(40, 40, 46, 46));
    for (const COLORREF pixel : pixelsIn(picture, CRect(40, 40, 46, 46)))
        EXPECT_EQ(pixel, GetSysColor(COLOR_HIGHLIGHT));

    // The hatched border fills the band between the two rectangles in the window and highlight colours only.
    kxtest::Picture band(60, 60);
    const std::unique_ptr<KXThemeSelect> hatch(
        KXThemeFactory::Instance()->createSelect(&band.dc(), kDefault, kDefault));
    // The ground is a colour the hatch does not use, so pixels left alone can be told from those
    // drawn in the window colour.
    band.dc().FillSolidRect(0, 0, 60, 60, RGB(1, 2, 3));
    hatch->drawHatchedBorder(CRect(6, 6, 34, 34), rect);
    const std::vector<COLORREF> inside = pixelsIn(band, rect);
    // All 20 * 20 = 400 pixels of the inner rectangle must still show the ground.
    EXPECT_EQ(std::count(inside.begin(), inside.end(), RGB(1, 2, 3)), 400);
    size_t window = 0, highlight = 0;
    for (const COLORREF pixel : pixelsIn(band, CRect(6, 6, 34, 34))) {
        window += pixel == GetSysColor(COLOR_WINDOW);
        highlight += pixel == GetSysColor(COLOR_HIGHLIGHT);
    }
    // The band has 28 * 28 - 400 = 384 pixels, and the two counts must add up to that, so no
    // ground shows through. One pixel in four, 96 of them, is in the highlight colour.
    EXPECT_EQ(window + highlight, 28u * 28u - 400u);
    EXPECT_EQ(highlight, (28u * 28u - 400u) / 4);
    EXPECT_EQ(band.pixel(5, 5), RGB(1, 2, 3));
}

TEST(ThemeClassic, TheRulerHighlightInvertsOnlyWhatChanged)
{
    kxtest::host();
    const WithoutGdiplus classic;
    kxtest::TestWindow window(120, 60);
    const std::unique_ptr<KXThemeRulerHilite> ruler(KXThemeFactory::Instance()->createRulerHilite(&window));
    CClientDC dc(&window);
    // On a white ground an inverted pixel reads black, and inverting it again brings the white
    // back.
    dc.FillSolidRect(0, 0, 120, 60, kWhite);
    const CRect first(10, 10, 50, 20), wider(10, 10, 80, 20);
    // The second argument is the highlight already on the window; null says there is none, so the
    // whole rectangle is inverted.
    ruler->drawHilite(first, nullptr);
    EXPECT_EQ(dc.GetPixel(20, 15), kBlack);
    // Just the strip from 50 to 80 is new. Inverting the whole wider rectangle would turn the
    // pixel at 20 back to white.
    ruler->drawHilite(wider, first);
    EXPECT_EQ(dc.GetPixel(20, 15), kBlack) << "what stays highlighted is not touched";
    EXPECT_EQ(dc.GetPixel(70, 15), kBlack);
    // An empty new rectangle removes the highlight: what was inverted before is inverted once
    // more.
    ruler->drawHilite(CRect(), wider);
    EXPECT_EQ(dc.GetPixel(20, 15), kWhite);
    EXPECT_EQ(dc.GetPixel(70, 15), kWhite);
}

/// `color` over white with its alpha.
COLORREF overWhite(COLORREF color, BYTE alpha)
{
    // Adding 127 before the division rounds to the nearest value. A channel of 0 at alpha 200
    // gives (255 * 55 + 127) / 255 = 55.
    const auto mix = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    return RGB(mix(GetRValue(color)), mix(GetGValue(color)), mix(GetBValue(color)));
}

// Allows a difference of 2 in a channel, since GDI+ need not round a blend just as overWhite does.
// The channels are widened to int before the subtraction, so a negative difference reaches abs as
// it is.
bool closeTo(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
}

TEST(ThemePastel, HandlesAndBordersAreDrawnInTranslucentPaletteColours)
{
    kxtest::host();
    const WithGdiplus gdiplus;
    ASSERT_EQ(KXThemeFactory::GetCurrentTheme(), KXThemeFactory::themePastel);
    kxtest::Picture picture(60, 60);
    {
        // The block destroys the drawing object before the pixels are read, so anything it
        // finishes on destruction is in the picture by then.
        const std::unique_ptr<KXThemeSelect> select(
            KXThemeFactory::Instance()->createSelect(&picture.dc(), kDefault, kDefault));
        select->drawHandle(CRect(40, 40, 46, 46));
        select->drawBorder(CRect(10, 10, 30, 30), FALSE);
    }
    // 0xC8 is the alpha of one of the highlight entries in the pastel palette, so the expected
    // colour is that entry laid over the white picture.
    const COLORREF handle = overWhite(GetSysColor(COLOR_HIGHLIGHT), 0xC8);
    for (const COLORREF pixel : pixelsIn(picture, CRect(40, 40, 46, 46)))
        EXPECT_PRED2(closeTo, pixel, handle);
    EXPECT_EQ(picture.pixel(39, 39), kWhite);
    // With no colours given the pastel border is black and lies one pixel outside the rectangle,
    // as the classic one does.
    EXPECT_EQ(picture.pixel(9, 9), kBlack);
    EXPECT_EQ(picture.pixel(30, 20), kBlack);
    EXPECT_EQ(picture.pixel(20, 20), kWhite);

    // Dotted is dash-dot: long dashes with short ones between.
    kxtest::Picture dotted(60, 60);
    {
        const std::unique_ptr<KXThemeSelect> select(
            KXThemeFactory::Instance()->createSelect(&dotted.dc(), kDefault, kDefault));
        select->drawBorder(CRect(5, 10, 55, 30), TRUE);
    }
    const std::vector<COLORREF> top = pixelsIn(dotted, CRect(4, 9, 56, 10));
    int longest = 0, run = 0, runs = 0;
    for (const COLORREF pixel : top) {
        // White ends a run and anything else extends it, and a run is counted when its length
        // reaches 1. Five dark pixels, a gap and one more give two runs, the longest being 5.
        run = pixel == kWhite ? 0 : run + 1;
        runs += run == 1;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 3) << "a dash";
    EXPECT_GE(runs, 4) << "dashes and dots";
}

TEST(ThemePastel, ADefaultBackgroundIsOpaqueWhite)
{
    kxtest::host();
    const WithGdiplus gdiplus;
    kxtest::Picture byDefault(40, 40), white(40, 40);
    // The two pictures differ in the second colour alone, left to the default in one and given as
    // white in the other. Pointers are paired so that the loop draws into the pictures themselves,
    // not into copies.
    for (auto [picture, colour2] : {std::pair{&byDefault, kDefault}, std::pair{&white, kWhite}}) {
        const std::unique_ptr<KXThemeSelect> select(
            KXThemeFactory::Instance()->createSelect(&picture->dc(), kDefault, colour2));
        select->drawHatchInside(CRect(5, 5, 35, 35));
        select->drawHatchedBorder(CRect(0, 0, 40, 40), CRect(8, 8, 32, 32));
    }
    EXPECT_EQ(byDefault.pixels(), white.pixels());
    // Two blank pictures would be equal as well, so a pixel in the middle must show that something
    // was drawn.
    EXPECT_NE(byDefault.pixel(20, 20), kWhite);
}

/// Draws every selection mark of the current look into a picture, as a host's gallery would show them.
void drawGallery(kxtest::Picture& picture, COLORREF background)
{
    // The whole picture is filled first, so that the caller can count drawn pixels as those
    // differing from the background.
    picture.dc().FillSolidRect(0, 0, picture.size().cx, picture.size().cy, background);
    // Default colours: for the classic look colour 2 is the hatch's own colour, for the pastel one the background.
    const std::unique_ptr<KXThemeSelect> select(
        KXThemeFactory::Instance()->createSelect(&picture.dc(), kDefault, kDefault));
    // Cells are 52 by 42 pixels, 80 apart across and 70 down. The last one, column 3 and row 2,
    // ends at 306 by 196 and fits the 320 by 220 picture the test uses.
    const auto cell = [](int column, int row) {
        return CRect(14 + 80 * column, 14 + 70 * row, 66 + 80 * column, 56 + 70 * row);
    };
    select->drawBorder(cell(0, 0), FALSE);
    select->drawBorder(cell(1, 0), TRUE);
    select->drawHatchInside(cell(2, 0));
    select->drawExtHatchInside(cell(3, 0));
    CRect outer = cell(0, 1);
    // The inner rectangle stays the cell itself and the outer one grows by 8 on all sides.
    // Neighbouring bands stay apart, as the first ends at 74 and the second starts at 86.
    outer.InflateRect(8, 8);
    select->drawHatchedBorder(outer, cell(0, 1));
    outer = cell(1, 1);
    outer.InflateRect(8, 8);
    select->drawExtHatchedBorder(outer, cell(1, 1));
    select->drawFrame(cell(2, 1));
    select->drawHotHighlight(cell(3, 1));
    const CRect handles = cell(0, 2);
    select->drawBorder(handles, FALSE);
    // Handles sit on the four corners and the centre. Going from 3 before the point to 4 after it
    // gives 7 by 7 pixels with the point in the middle.
    for (const CPoint at : {handles.TopLeft(), CPoint(handles.right, handles.top), handles.BottomRight(),
                            CPoint(handles.left, handles.bottom), handles.CenterPoint()})
        select->drawHandle(CRect(at.x - 3, at.y - 3, at.x + 4, at.y + 4));
}

TEST(ThemeGallery, BothLooksDrawnIntoABitmap)
{
    kxtest::host();
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    std::vector<COLORREF> classicPixels;
    {
        // The classic look is drawn first, in a block of its own; its pixels are copied out
        // because the picture ends with the block.
        const WithoutGdiplus classic;
        kxtest::Picture picture(320, 220);
        drawGallery(picture, background);
        picture.save(L"theme_classic");
        classicPixels = picture.pixels();
    }
    const WithGdiplus gdiplus;
    kxtest::Picture picture(320, 220);
    drawGallery(picture, background);
    picture.save(L"theme_pastel");
    // Equal pictures would mean that the switch of look did not reach the drawing.
    EXPECT_NE(picture.pixels(), classicPixels);
    // The limit is low against the 70400 pixels of a picture. It catches a look that draws nothing
    // or next to nothing, not a single mark gone missing.
    for (const std::vector<COLORREF>& pixels : {classicPixels, picture.pixels()})
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [&](COLORREF pixel) { return pixel != background; }),
                  1500)
            << "nothing blank";
}

} // namespace
