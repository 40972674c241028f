// The drag rectangle: a border inverted with a brush, moved by inverting only what changes, and erased exactly.
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/dc.h>

#include <optional>
#include <random>

namespace {

constexpr int kWidth = 64, kHeight = 48;

/// A picture of seeded noise, so that any pixel left changed shows.
struct Noise : kxtest::Picture
{
    // The fixed seed gives the same noise on every run, so a failure can be repeated. The mask
    // keeps the three colour bytes and clears the top one.
    Noise() : Picture(kWidth, kHeight)
    {
        std::mt19937 random(20261229);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                dc().SetPixel(x, y, random() & 0xFFFFFF);
        // Taken after the last pixel is set and before anything is drawn. This is what each erase
        // is compared with.
        original = pixels();
    }

    std::vector<COLORREF> original;
};

struct Placed
{
    CRect rect;
    CSize size;
    COLORREF brush;
};

// Works out independently of the drawing code whether a pixel belongs to the border. With {10, 10,
// 40, 30} and a border of 3 the inside is 13 to 36 across and 13 to 26 down. A rectangle too small
// to have an inside, such as {10, 10, 14, 13}, counts as border throughout, and a size of zero
// gives no border at all.
bool inBorder(const Placed& placed, int x, int y)
{
    CRect outer = placed.rect;
    outer.NormalizeRect();
    if (placed.size.cx <= 0 || placed.size.cy <= 0 || !outer.PtInRect({x, y}))
        return false;
    CRect inner = outer;
    inner.DeflateRect(placed.size.cx, placed.size.cy);
    return inner.IsRectEmpty() || !inner.PtInRect({x, y});
}

/// What the picture must show with `shown` drawn: the original, inverted with the brush over the border only.
std::vector<COLORREF> expected(const Noise& picture, const std::optional<Placed>& shown)
{
    // The brush is combined by exclusive or, so drawing the same border twice with the same brush
    // gives the original back. That is what lets the rectangle be erased without saving what lay
    // beneath it.
    std::vector<COLORREF> pixels = picture.original;
    if (shown)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (inBorder(*shown, x, y))
                    pixels[static_cast<size_t>(y) * kWidth + x] ^= shown->brush;
    return pixels;
}

/// Walks the rectangle through `steps` and back to none, checking every pixel after each move.
void drag(const std::vector<Placed>& steps)
{
    Noise picture;
    std::optional<Placed> last;
    // A step still needs the brush of the step before it, so all brushes live until the walk ends.
    // Holding them by pointer keeps their addresses valid while the vector grows.
    std::vector<std::unique_ptr<CBrush>> brushes;
    const auto brushOf = [&](COLORREF color) {
        brushes.push_back(std::make_unique<CBrush>(color));
        return brushes.back().get();
    };
    CBrush* lastBrush = nullptr;
    for (const Placed& step : steps) {
        CBrush* brush = brushOf(step.brush);
        // The first step has no last rectangle, and null stands for that. Later steps pass the
        // previous rectangle, size and brush exactly as drawn, because anything else would leave
        // traces of the old border.
        picture.dc().DrawDragRect(step.rect, step.size, last ? &last->rect : nullptr, last ? last->size : CSize(),
                                  brush, lastBrush);
        last = step;
        lastBrush = brush;
        ASSERT_EQ(picture.pixels(), expected(picture, last))
            << "at (" << step.rect.left << ", " << step.rect.top << ", " << step.rect.right << ", " << step.rect.bottom
            << ")";
    }
    // Null for the new rectangle erases the last one. The brush has to be the one it was drawn
    // with. A walk without steps has nothing to erase.
    if (last)
        picture.dc().DrawDragRect(nullptr, CSize(), &last->rect, last->size, lastBrush);
    EXPECT_EQ(picture.pixels(), picture.original) << "every pixel as it was";
}

constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr CSize kBorder(3, 3);

TEST(DragRect, ARectangleMovedAboutAndErasedLeavesEveryPixelAsItWas)
{
    kxtest::host();
    // Drawing again in the same place must leave the border standing, not cancel it. With a new
    // brush, pixels shared by both borders have to lose the old brush and gain the new one. The 1
    // x 1 rectangle after the shrink is narrower than its border and so becomes solid.
    const struct
    {
        const char* what;
        std::vector<Placed> steps;
    } cases[] = {
        {"shown and taken away", {{{10, 10, 40, 30}, kBorder, kGrey}}},
        {"moved by a pixel", {{{10, 10, 40, 30}, kBorder, kGrey}, {{11, 10, 41, 31}, kBorder, kGrey}}},
        {"moved far", {{{2, 2, 20, 20}, kBorder, kGrey}, {{30, 20, 60, 45}, kBorder, kGrey}}},
        {"drawn where it was", {{{5, 5, 25, 25}, kBorder, kGrey}, {{5, 5, 25, 25}, kBorder, kGrey}}},
        {"grown and shrunk",
         {{{20, 20, 24, 24}, kBorder, kGrey}, {{4, 4, 60, 44}, kBorder, kGrey}, {{21, 21, 22, 22}, kBorder, kGrey}}},
        {"thicker than it is", {{{10, 10, 14, 13}, kBorder, kGrey}, {{10, 10, 30, 30}, CSize(8, 2), kGrey}}},
        {"upside down", {{{40, 30, 10, 10}, kBorder, kGrey}}},
        {"partly off the picture", {{{-10, -5, 20, 20}, kBorder, kGrey}, {{50, 40, 80, 70}, kBorder, kGrey}}},
        {"with no border", {{{10, 10, 40, 30}, CSize(0, 0), kGrey}, {{12, 12, 40, 30}, kBorder, kGrey}}},
        {"in a new brush",
         {{{10, 10, 40, 30}, kBorder, kGrey},
          {{12, 11, 42, 31}, kBorder, RGB(0x12, 0xF0, 0x0F)},
          {{13, 11, 43, 31}, kBorder, RGB(0xFF, 0xFF, 0xFF)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.steps);
    }
}

TEST(DragRect, TheClipOfTheContextHoldsAndTheEraseIsStillExact)
{
    kxtest::host();
    Noise picture;
    CRgn clip;
    // The clip ends at x = 25, inside the rectangle that runs from 10 to 40, so the left part of
    // the border shows and the right part must not.
    ASSERT_TRUE(clip.CreateRectRgn(0, 0, 25, kHeight));
    picture.dc().SelectClipRgn(&clip);
    CBrush grey(kGrey);
    const CRect rect(10, 10, 40, 30);
    picture.dc().DrawDragRect(rect, kBorder, nullptr, CSize(), &grey);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 25; x < kWidth; ++x)
            ASSERT_EQ(picture.pixel(x, y), picture.original[static_cast<size_t>(y) * kWidth + x]);
    // Proves that something was drawn at all. Without it, the loop above would also pass if the
    // call did nothing.
    EXPECT_NE(picture.pixel(10, 10), picture.original[10 * kWidth + 10]);
    // The erase runs under the same clip as the drawing, so it inverts the same pixels back. The
    // grey brush is given once and serves for the old border.
    picture.dc().DrawDragRect(nullptr, CSize(), rect, kBorder, &grey);
    EXPECT_EQ(picture.pixels(), picture.original);

    // Without a brush nothing is drawn.
    picture.dc().DrawDragRect(rect, kBorder, nullptr, CSize(), nullptr);
    EXPECT_EQ(picture.pixels(), picture.original);
}

TEST(DragRect, AMoveSeenOnAPicture)
{
    kxtest::host();
    kxtest::Picture picture(160, 100);
    for (int y = 0; y < 100; y += 10)
        picture.dc().FillSolidRect(0, y, 160, 5, RGB(230, 235, 250));
    picture.dc().FillSolidRect(20, 20, 60, 40, RGB(40, 90, 160));
    CBrush grey(kGrey);
    picture.dc().DrawDragRect(CRect(30, 30, 110, 80), kBorder, nullptr, CSize(), &grey);
    picture.dc().DrawDragRect(CRect(40, 35, 120, 85), kBorder, CRect(30, 30, 110, 80), kBorder, &grey);
    picture.save(L"dragrect_moved");
    // The point is the corner of the moved border and lies on the blue area, clear of the first
    // border. It would keep the blue if the second call had not drawn there.
    EXPECT_NE(picture.pixel(40, 35), RGB(40, 90, 160));
}

} // namespace
