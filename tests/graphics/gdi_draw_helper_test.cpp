// The edge-drawing helper of the image buttons: edges, lines, tiles, icons and bitmaps, checked pixel by pixel.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/cdc16.h>

#include <map>
#include <set>

namespace {

using namespace KXLib300;

// Draws edges, lines, tiles, icons and images through the helper onto small pictures and compares
// the pixels with sets worked out by hand. Most tests start from a canvas in a colour that the
// drawing doesn't use, collect the coordinates of one colour and compare whole sets, so a stray
// pixel fails as surely as a missing one. The helper takes its tiling and colour table before it
// draws, and shrinks the rectangle passed to its edge drawing. Expected colours often come from
// the system, so they must be read at run time.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kUntouched = kMagenta;

/// A picture filled with a colour that no drawing here uses, so that white and grey lines show.
struct Canvas : kxtest::Picture
{
    // The fill also leaves this colour as the context's background colour, and the image tests
    // rely on that when they check that a drawing has put it back.
    Canvas(int width, int height) : Picture(width, height) { dc().FillSolidRect(0, 0, width, height, kUntouched); }
};

using Pixels = std::set<std::pair<int, int>>;

Pixels pixelsOf(const kxtest::Picture& picture, COLORREF color)
{
    // Scans the whole picture, so comparing the result with an expected set also proves that the
    // colour appears nowhere else.
    Pixels found;
    for (int y = 0; y < picture.size().cy; ++y)
        for (int x = 0; x < picture.size().cx; ++x)
            if (picture.pixel(x, y) == color)
                found.insert({x, y});
    return found;
}

/// The pixels of a horizontal or vertical line from a start up to, not including, an end.
Pixels line(int x1, int y1, int x2, int y2)
{
    Pixels pixels;
    // Each step is -1, 0 or 1, so a line can run either way. Equal start and end give an empty
    // set.
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    // Stops only when both coordinates match at once, so a slanted line with unequal sides would
    // step past its end and never finish.
    for (int x = x1, y = y1; x != x2 || y != y2; x += dx, y += dy)
        pixels.insert({x, y});
    return pixels;
}

Pixels joined(std::initializer_list<Pixels> parts)
{
    // Being a set, the result holds a corner shared by two lines once, as it is on the picture.
    Pixels all;
    for (const Pixels& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

/// A 32-bit bitmap of the given pixels, row by row.
CBitmap* bitmapOf(CBitmap& bitmap, int width, int height, const std::vector<COLORREF>& pixels)
{
    // The bitmap is made to match the screen because a new memory context holds a monochrome one,
    // and a bitmap compatible with that would lose the colours.
    CDC screen;
    screen.Attach(GetDC(nullptr));
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    // Detached first, so that the wrapper doesn't delete a context that has to be released
    // instead.
    ReleaseDC(nullptr, screen.Detach());
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* previous = memory.SelectObject(&bitmap);
    // Reads pixel (x, y) at y * width + x, without a bounds check, so the list must hold width *
    // height colours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            memory.SetPixel(x, y, pixels[static_cast<size_t>(y) * width + x]);
    // A bitmap can be selected into only one context at a time, so it is taken out here for the
    // caller to select into another.
    memory.SelectObject(previous);
    return &bitmap;
}

TEST(GdiDrawEdge, ARaisedEdgeWithTheDefaultColoursDrawsLightAboveAndLeftAndDarkBelowAndRight)
{
    kxtest::host();
    Canvas picture(12, 12);
    CDC16 helper(&picture.dc(), nullptr);
    CRect rect(0, 0, 10, 10);
    // Two raised edges, 1 outside and 4 inside, on all four sides, 15.
    EXPECT_TRUE(helper.DrawEdge(&rect, 1 | 4, 15));
    EXPECT_EQ(rect, CRect(2, 2, 8, 8)) << "shrunk once before each edge";

    // Light sides first, so the dark ones own the far corners.
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The sets are told apart by colour alone, so a system theme in which two of these are equal
    // would make the comparison meaningless.
    ASSERT_EQ((std::set<COLORREF>{highlight, face, shadow, RGB(0, 0, 0), kUntouched}.size()), 5u);
    std::map<COLORREF, Pixels> expected;
    // The rectangle's right and bottom are drawn on, not left out: after the first shrink it is
    // (1, 1, 9, 9), and the black lines lie on column 9 and row 9.
    expected[RGB(0, 0, 0)] = joined({line(9, 1, 9, 10), line(1, 9, 10, 9)});
    expected[shadow] = joined({line(8, 2, 8, 9), line(2, 8, 9, 8)});
    // The light lines end at 8, because the dark ones drawn later cover (1, 9) and (9, 1).
    for (const auto& [x, y] : joined({line(1, 1, 1, 9), line(1, 1, 9, 1)}))
        expected[highlight].insert({x, y});
    for (const auto& [x, y] : joined({line(2, 2, 2, 8), line(2, 2, 8, 2)}))
        expected[face].insert({x, y});
    for (const auto& [color, pixels] : expected)
        EXPECT_EQ(pixelsOf(picture, color), pixels) << std::hex << "colour " << color;
}

TEST(GdiDrawEdge, AFrameAFillAndTheTableOfTheObjectAreUsedInTheirOrder)
{
    kxtest::host();
    Canvas picture(12, 12);
    // Gives every entry a colour of its own, so that a pixel shows which entry was used: entry 7
    // is RGB(70, 0, 100).
    unsigned long table[16]{};
    for (int i = 0; i < 16; ++i)
        table[i] = RGB(10 * i, 0, 100);
    CDC16 helper(&picture.dc(), table);
    CRect rect(0, 0, 11, 11);
    // Fill with entry 0, a frame in entry 7 without corners, then a sunken outer edge on the left and top only.
    helper.DrawEdge(&rect, 2, 0x200 | 0x40 | 0x80 | 1 | 2);
    // Three steps inwards: the frame lies in ring 1 and the edge in ring 2, and the rectangle
    // comes back one step past that edge.
    EXPECT_EQ(rect, CRect(3, 3, 8, 8));
    EXPECT_EQ(pixelsOf(picture, table[7]),
              joined({line(1, 2, 1, 10), line(10, 2, 10, 10), line(2, 1, 10, 1), line(2, 10, 10, 10)}));
    // Sunken: left and top take the outer dark colour, shortened at both ends as the frame was.
    EXPECT_EQ(pixelsOf(picture, table[5]), joined({line(2, 3, 2, 9), line(3, 2, 9, 2)}));
    EXPECT_EQ(picture.pixel(5, 5), table[0]);
    EXPECT_EQ(picture.pixel(1, 1), table[0]) << "the fill reaches the corners the frame leaves out";
    // The first shrink comes before the fill, so the outermost ring keeps the canvas colour.
    EXPECT_EQ(picture.pixel(0, 0), kUntouched);
}

TEST(GdiDrawEdge, EveryLineStyleRunsBetweenTheEndsOfItsTable)
{
    kxtest::host();
    const CRect rect(2, 3, 9, 8); // inclusive coordinates
    struct Case
    {
        unsigned flags;
        Pixels pixels;
    };
    // Since the far coordinates are drawn on, a full line ends at b + 1 or r + 1 in the terms of
    // line(), which leaves its end out.
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The high bits choose the sides and 0x400 drops one pixel at each end: the left side covers
    // rows 3 to 8, or 4 to 7 when shortened. Several sides may be asked for at once.
    const Case cases[] = {
        {0x8000, line(l, t, l, b + 1)},
        {0x4000, line(r, t, r, b + 1)},
        {0x2000, line(l, t, r + 1, t)},
        {0x1000, line(l, b, r + 1, b)},
        {0x8000 | 0x400, line(l, t + 1, l, b)},
        {0x4000 | 0x400, line(r, t + 1, r, b)},
        {0x2000 | 0x400, line(l + 1, t, r, t)},
        {0x1000 | 0x400, line(l + 1, b, r, b)},
        {0xF000, joined({line(l, t, l, b + 1), line(r, t, r, b + 1), line(l, t, r + 1, t), line(l, b, r + 1, b)})},
    };
    for (const Case& c : cases) {
        Canvas picture(12, 12);
        CDC16 helper(&picture.dc(), nullptr);
        CRect copy = rect;
        helper.DrawLine(&copy, RGB(0, 0, 255), c.flags);
        EXPECT_EQ(pixelsOf(picture, RGB(0, 0, 255)), c.pixels) << std::hex << "flags " << c.flags;
        // Unlike the drawing of edges, that of lines must leave the caller's rectangle alone.
        EXPECT_EQ(copy, rect);
    }
    // A diagonal replaces the side and wins over shortening: the left side runs from top left to bottom right.
    Canvas picture(12, 12);
    CDC16 helper(&picture.dc(), nullptr);
    CRect copy = rect;
    helper.DrawLine(&copy, RGB(0, 0, 255), 0x8000 | 0x200 | 0x400);
    EXPECT_EQ(picture.pixel(l, t), RGB(0, 0, 255));
    EXPECT_EQ(picture.pixel(l, b), kUntouched);
    // The exact steps of a slanted line are left open. It is wider than high, so it has at least
    // one pixel for each of its r - l = 7 columns.
    EXPECT_GE(pixelsOf(picture, RGB(0, 0, 255)).size(), static_cast<size_t>(r - l));
}

TEST(GdiDrawTiles, ATileGivenByIndexIsFoundRowByRowInTheStrip)
{
    kxtest::host();
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(64, 32, 1, 1, nullptr));
    CDC16 helper;
    // A strip 64 wide holds four tiles of 16 to a row, so index 5 is row 1, column 1, at (16, 16).
    helper.SetTiling(1, 16, 16, 5, 0);
    CRect rect;
    // The last argument chooses the answer: 0 the tile's size from the origin, 2 the tile's place
    // in the strip, 1 the whole bitmap.
    EXPECT_EQ(helper.GetBitmapSize(strip, &rect, 0), static_cast<int>(sizeof(BITMAP))) << "the index needs the width";
    EXPECT_EQ(rect, CRect(0, 0, 16, 16));
    // Returns 0 only because the call before has already read the bitmap, so the order of these
    // calls matters.
    EXPECT_EQ(helper.GetBitmapSize(strip, &rect, 2), 0) << "nothing more to read";
    EXPECT_EQ(rect, CRect(16, 16, 32, 32));
    EXPECT_NE(helper.GetBitmapSize(strip, &rect, 1), 0);
    EXPECT_EQ(rect, CRect(0, 0, 64, 32));

    // In this mode the tile is given by row and column: row 3 of height 8 starts at 24 and column
    // 2 of width 16 at 32.
    helper.SetTiling(2, 16, 8, 3, 2);
    helper.GetBitmapSize(strip, &rect, 2);
    EXPECT_EQ(rect, CRect(32, 24, 48, 32));

    CDC16 untiled;
    EXPECT_EQ(untiled.GetBitmapSize(strip, &rect, 2), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(rect, CRect(0, 0, 64, 32)) << "without tiling, always the whole bitmap";
    EXPECT_EQ(untiled.GetBitmapSize(nullptr, &rect, 1), 0) << "an invalid handle reads nothing";
}

TEST(GdiDrawTiles, ATileOfNoWidthOrWiderThanTheStripStandsForTheWholeBitmap)
{
    kxtest::host();
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(64, 32, 1, 1, nullptr));
    // None of these gives a usable number of tiles to a row: the strip's width can't be divided by
    // 0, and 64 / 65 is 0, by which an index could not be divided in turn.
    for (const short width : {0, -4, 65}) {
        CDC16 helper;
        helper.SetTiling(1, width, 16, 5, 0);
        CRect rect;
        helper.GetBitmapSize(strip, &rect, 2);
        EXPECT_EQ(rect, CRect(0, 0, 64, 32)) << "tile width " << width;
    }
}

TEST(GdiDrawIcons, ATransparentIconLeavesItsBackgroundOutAndTakesTheButtonColours)
{
    kxtest::host();
    // A light grey background, which becomes the face colour when recoloured: it must still be left out.
    const COLORREF grey = RGB(192, 192, 192), other = RGB(10, 200, 30);
    // Two rows of three: the background grey and two colours to be replaced, then grey, white and
    // a colour that must come through as it is.
    const std::vector<COLORREF> pixels{grey, RGB(0, 0, 0), RGB(128, 128, 128), grey, RGB(255, 255, 255), other};
    CBitmap bitmap;
    bitmapOf(bitmap, 3, 2, pixels);
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* previous = source.SelectObject(&bitmap);

    Canvas picture(8, 8);
    CDC16::DrawTransparentIcon(&source, CRect(0, 0, 3, 2), &picture.dc(), 4, 5);
    EXPECT_EQ(picture.pixel(4, 5), kUntouched);
    EXPECT_EQ(picture.pixel(5, 5), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(picture.pixel(6, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(picture.pixel(4, 6), kUntouched);
    EXPECT_EQ(picture.pixel(5, 6), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(picture.pixel(6, 6), other);
    // Of the six pixels, the two grey ones are left out, so exactly four may differ from the
    // canvas.
    EXPECT_EQ(pixelsOf(picture, kUntouched).size(), 64u - 4u);

    // An icon of nothing but background draws nothing.
    Canvas empty(8, 8);
    // Takes only the first column of the source, which is grey in both rows.
    CDC16::DrawTransparentIcon(&source, CRect(0, 0, 1, 2), &empty.dc(), 0, 0);
    EXPECT_EQ(pixelsOf(empty, kUntouched).size(), 64u);
    source.SelectObject(previous);
}

TEST(GdiDrawIcons, AnEmbossedIconShadowsItsDarkPixelsWithAHighlightBelowRight)
{
    kxtest::host();
    const COLORREF back = RGB(0, 128, 128);
    // Only the black pixel counts as dark. At (1, 0) in the icon, it lands on (3, 2) in shadow,
    // with its highlight one pixel further right and down, on (4, 3).
    const std::vector<COLORREF> pixels{back, RGB(0, 0, 0), RGB(223, 223, 223), back};
    CBitmap bitmap;
    bitmapOf(bitmap, 2, 2, pixels);
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* previous = source.SelectObject(&bitmap);
    Canvas picture(6, 6);
    CDC16::DrawEmbossedIcon(&source, CRect(0, 0, 2, 2), &picture.dc(), 2, 2);
    EXPECT_EQ(picture.pixel(3, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(picture.pixel(4, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixelsOf(picture, kUntouched).size(), 36u - 2u) << "light pixels and the background stay out";
    source.SelectObject(previous);
}

TEST(GdiDrawImages, EachKindAndLookOfImageDrawsItsTileAtTheCorner)
{
    kxtest::host();
    // Two 2 x 2 tiles side by side: the second has a black pixel and a red one on a white background.
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), black = RGB(0, 0, 0);
    const std::vector<COLORREF> pixels{red, red, white, black, red, red, red, white};
    CBitmap strip;
    bitmapOf(strip, 4, 2, pixels);

    struct Case
    {
        unsigned flags;
        std::vector<COLORREF> expected; // the 2 x 2 pixels at (1, 1)
    };
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // The low digit is the kind of image, 3 transparent or 4 opaque, and 0x80 adds the mask look.
    // An opaque image has no background to leave out, so its mask is solid.
    const Case cases[] = {
        {4, {white, black, red, white}},                    // opaque copy
        {3, {kUntouched, text, red, kUntouched}},           // transparent: white left out, black recoloured
        {3 | 0x80, {kUntouched, black, black, kUntouched}}, // mask of everything but the background
        {4 | 0x80, {black, black, black, black}},           // opaque mask
    };
    for (const Case& c : cases) {
        Canvas picture(5, 5);
        CDC16 helper(&picture.dc(), nullptr);
        // Picks tile 1, columns 2 and 3 of the strip. Tile 0 is all red, so taking the wrong one
        // shows at once.
        helper.SetTiling(1, 2, 2, 1, 0);
        // Larger than the tile on purpose: the image must keep its own size and not be stretched.
        CRect at(1, 1, 5, 5);
        EXPECT_TRUE(helper.DrawImage(&at, static_cast<HBITMAP>(strip), c.flags));
        const std::vector<COLORREF> drawn{picture.pixel(1, 1), picture.pixel(2, 1), picture.pixel(1, 2),
                                          picture.pixel(2, 2)};
        EXPECT_EQ(drawn, c.expected) << std::hex << "flags " << c.flags;
        EXPECT_EQ(picture.pixel(3, 3), kUntouched) << "only the tile";
        EXPECT_EQ(picture.dc().GetBkColor(), kUntouched) << "the background colour is put back";
    }
}

TEST(GdiDrawImages, TheEtchedLookPaintsTheBrushTwiceAndTheEmbossedOneLeavesAWhiteBackground)
{
    kxtest::host();
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), brushColour = RGB(0, 90, 200);
    CBitmap bitmap;
    bitmapOf(bitmap, 2, 2, {white, white, black, white});
    // Declared before the picture whose context it is selected into, so it is destroyed after that
    // context.
    CBrush brush(brushColour);

    Canvas etched(6, 6);
    // The helper isn't told of a brush; the etched look takes whichever one the caller has
    // selected.
    etched.dc().SelectObject(&brush);
    CDC16 helper(&etched.dc(), nullptr);
    CRect at(1, 1, 5, 5);
    helper.DrawImage(&at, static_cast<HBITMAP>(bitmap), 4 | 0x10);
    // The black pixel at (0, 1) of the image, painted once a pixel down and right and once in place.
    EXPECT_EQ(pixelsOf(etched, brushColour), (Pixels{{1, 2}, {2, 3}}));
    EXPECT_EQ(pixelsOf(etched, kUntouched).size(), 36u - 2u) << "white in the image leaves the target";
    EXPECT_EQ(etched.dc().GetBkColor(), kUntouched);

    Canvas embossed(6, 6);
    CDC16 other(&embossed.dc(), nullptr);
    // The same image and look with kind 4 draw nothing and with kind 3, below, draw both pixels,
    // so the embossed look depends on the kind.
    other.DrawImage(&at, static_cast<HBITMAP>(bitmap), 4 | 0x20);
    EXPECT_EQ(pixelsOf(embossed, kUntouched).size(), 36u) << "an opaque bitmap has no embossed look";
    EXPECT_EQ(embossed.dc().GetBkColor(), white) << "kept for what the caller draws next";
    other.DrawImage(&at, static_cast<HBITMAP>(bitmap), 3 | 0x20);
    EXPECT_EQ(embossed.pixel(1, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(embossed.pixel(2, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(GdiDrawImages, ABitmapLargerThanAnImageIsAStripOfSixteenPixelImages)
{
    kxtest::host();
    // One strip too wide, one too high, and one just a pixel over the limit of 1024, whose height
    // of 20 must stay whole.
    const struct
    {
        int width, height;
    } strips[] = {{2048, 16}, {16, 2048}, {1025, 20}};
    for (const auto& strip : strips) {
        // Monochrome and all 0 bits: copied in the text colour, black.
        const std::vector<BYTE> bits(static_cast<size_t>((strip.width + 15) / 16 * 2) * strip.height);
        CBitmap bitmap;
        // Rows of bits are padded to 16-bit words: 1025 pixels need 65 words, so 130 bytes a row.
        ASSERT_TRUE(bitmap.CreateBitmap(strip.width, strip.height, 1, 1, bits.data()));
        Canvas picture(40, 40);
        CDC16 helper(&picture.dc(), nullptr);
        CRect at(2, 3, 40, 40);
        helper.DrawImage(&at, static_cast<HBITMAP>(bitmap), 4);
        // Each dimension is judged by itself, so the last strip draws 16 by 20 pixels.
        const int width = strip.width > 1024 ? 16 : strip.width, height = strip.height > 1024 ? 16 : strip.height;
        Pixels square;
        for (int y = 3; y < 3 + height; ++y)
            for (int x = 2; x < 2 + width; ++x)
                square.insert({x, y});
        EXPECT_EQ(pixelsOf(picture, RGB(0, 0, 0)), square) << strip.width << " by " << strip.height;
    }
}

TEST(GdiDrawImages, TextIsDrawnUnknownKindsDrawNothingAndNoContextFails)
{
    kxtest::host();
    kxtest::Picture picture(80, 20);
    CDC16 helper(&picture.dc(), nullptr);
    CRect rect(0, 0, 80, 20);
    // The parameter serves text and bitmaps alike and isn't const, hence the cast.
    EXPECT_TRUE(helper.DrawImage(&rect, const_cast<wchar_t*>(L"&File"), 1));
    const size_t inked = 80 * 20 - pixelsOf(picture, RGB(255, 255, 255)).size();
    // A loose bound, since the exact pixels depend on the font and its smoothing.
    EXPECT_GT(inked, 10u);

    kxtest::Picture blank(80, 20);
    CDC16 other(&blank.dc(), nullptr);
    // Drawing nothing still counts as success for these kinds; only a helper without a context,
    // below, reports failure.
    EXPECT_TRUE(other.DrawImage(&rect, const_cast<wchar_t*>(L"&File"), 5));
    EXPECT_TRUE(other.DrawImage(&rect, nullptr, 2));
    EXPECT_EQ(pixelsOf(blank, RGB(255, 255, 255)).size(), 80u * 20u);

    CDC16 nowhere;
    EXPECT_FALSE(nowhere.DrawImage(&rect, const_cast<wchar_t*>(L"File"), 1));
}

TEST(GdiDrawGallery, EdgesAndImagesOfTheButtons)
{
    kxtest::host();
    kxtest::Picture picture(220, 60);
    picture.dc().FillSolidRect(0, 0, 220, 60, GetSysColor(COLOR_BTNFACE));
    CDC16 helper(&picture.dc(), nullptr);
    // Pairs of outer and inner edges, raised and sunken in turn, the last two with further flags.
    const struct
    {
        unsigned edge;
        unsigned flags;
    } edges[] = {{1 | 4, 15}, {2 | 8, 15}, {1 | 8, 15}, {2 | 4, 15}, {1 | 4, 15 | 0x40}, {2 | 8, 15 | 0x80 | 0x40}};
    // Boxes 30 wide every 35 pixels: the sixth ends at 211, inside the 220 of the picture.
    for (int i = 0; i < 6; ++i) {
        CRect rect(6 + 35 * i, 6, 36 + 35 * i, 30);
        helper.DrawEdge(&rect, edges[i].edge, edges[i].flags);
    }
    const COLORREF g = RGB(192, 192, 192), k = RGB(0, 0, 0), w = RGB(255, 255, 255), d = RGB(128, 128, 128);
    std::vector<COLORREF> arrow;
    // A trapezoid narrowing downwards on grey: row 2 covers columns 1 to 10 and row 9 columns 4 to
    // 7, with white, black and dark grey bands for the looks to recolour.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            arrow.push_back(y >= 2 && y < 10 && x >= y / 2 && x < 12 - y / 2 ? (y < 4 ? w : y < 7 ? k : d) : g);
    CBitmap bitmap;
    bitmapOf(bitmap, 12, 12, arrow);
    const unsigned looks[] = {3, 4, 3 | 0x80, 3 | 0x10, 3 | 0x20};
    // The etched look paints the selected brush where the image is black.
    CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
    picture.dc().SelectObject(&shadow);
    for (int i = 0; i < 5; ++i) {
        CRect rect(10 + 40 * i, 38, 30 + 40 * i, 58);
        helper.DrawImage(&rect, static_cast<HBITMAP>(bitmap), looks[i]);
    }
    picture.save(L"gdi_draw_gallery");
    // Only a floor for a picture meant to be looked at: more than 500 pixels must differ from the
    // face colour, and parts painted in that same colour don't count.
    EXPECT_LT(pixelsOf(picture, GetSysColor(COLOR_BTNFACE)).size(), 220u * 60u - 500u);
}

} // namespace
