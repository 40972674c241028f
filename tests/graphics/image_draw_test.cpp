// Each kind of image drawn into twip rectangles of a drawing port over a picture, through GDI and through GDI+.
#include <kxlib/kxdib.h>
#include <kxlib/kximage.h>
#include <kxlib/kxport.h>

#include "dib_blocks.h"
#include "graphics/gdiplus_api.h"
#include "held_image.h"
#include "image_magick.h"
#include "support/faults.h"
#include "support/host.h"
#include "support/ui.h"

#include <string_view>

using namespace KXLib300;
using kxtest::Bytes;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

using Held = kxtest::HeldImage;

/// An enhanced metafile that fills its 100 x 50 frame with red.
Bytes redMetafile()
{
    HDC screen = GetDC(nullptr);
    const RECT frame{0, 0, 2646, 1323}; // 100 x 50 pixels at 96 dpi, in hundredths of a millimetre
    HDC recorder = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT fill{0, 0, 100, 50};
    FillRect(recorder, &fill, red);
    DeleteObject(red);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    Bytes bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

/// A 16 x 16 bitmap in quarters: red and green below, blue and white above. Quarters of 8 pixels keep their middles
/// pure through halftone stretching.
Bytes fourColours()
{
    Bytes rows;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const COLORREF colour =
                y < 8 ? (x < 8 ? kRed : RGB(0, 255, 0)) : (x < 8 ? RGB(0, 0, 255) : RGB(255, 255, 255));
            rows.insert(rows.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour)});
        }
    return kxtest::dibBytes({16, 16, 24}, {}, rows);
}

/// Twips for `pixels` at the picture's 96 dpi.
long twips(long pixels)
{
    return pixels * 15;
}

TwipRect twipRect(long left, long top, long right, long bottom)
{
    return {twips(left), twips(top), twips(right), twips(bottom)};
}

class ImageDraw : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
    void TearDown() override { UnloadGdiplus(); }
};

} // namespace

TEST_F(ImageDraw, EachKindFillsItsRectangle)
{
    const kxtest::TempFolder folder;
    kxtest::convert(folder, "-size 6x3 xc:#2040E0 -units PixelsPerInch -density 96 png24:blue.png");
    const Held bitmap(fourColours());
    const Held metafile(redMetafile());
    const Held decoded(kxtest::readFile(folder / L"blue.png"));
    ASSERT_TRUE(bitmap && metafile && decoded);

    kxtest::Picture picture(320, 100);
    KXPort port(picture.dc());
    EXPECT_TRUE(bitmap->draw(&port, twipRect(10, 10, 90, 90)));
    EXPECT_TRUE(metafile->draw(&port, twipRect(110, 10, 210, 60)));
    EXPECT_TRUE(decoded->draw(&port, twipRect(230, 10, 310, 90)));
    picture.save(L"image_kinds");

    // The bitmap's rows are stored bottom first.
    EXPECT_EQ(picture.pixel(30, 70), kRed);
    EXPECT_EQ(picture.pixel(70, 70), RGB(0, 255, 0));
    EXPECT_EQ(picture.pixel(30, 30), RGB(0, 0, 255));
    EXPECT_EQ(picture.pixel(70, 30), RGB(255, 255, 255));
    EXPECT_EQ(picture.pixel(160, 35), kRed);
    EXPECT_EQ(picture.pixel(160, 75), RGB(255, 255, 255));
    EXPECT_EQ(picture.pixel(270, 50), RGB(0x20, 0x40, 0xE0));
    // Nothing strays outside the rectangles.
    for (const int x : {5, 100, 220, 315})
        EXPECT_EQ(picture.pixel(x, 50), RGB(255, 255, 255)) << x;
}

TEST_F(ImageDraw, MetafileDrawsThroughGdiplusAndThroughGdiOnceItStops)
{
    LoadGdiplus();
    ASSERT_TRUE(IsGdiplusLoaded());
    Held metafile(redMetafile());
    ASSERT_TRUE(metafile);
    kxtest::Picture smooth(120, 60);
    KXPort smoothPort(smooth.dc());
    EXPECT_TRUE(metafile->draw(&smoothPort, twipRect(10, 5, 110, 55)));
    smooth.save(L"image_metafile_gdiplus");
    EXPECT_EQ(smooth.pixel(60, 30), kRed);
    EXPECT_EQ(smooth.pixel(5, 30), RGB(255, 255, 255));

    // Its GDI+ object belongs to a GDI+ that is gone: the image plays the metafile through GDI instead.
    UnloadGdiplus();
    kxtest::Picture plain(120, 60);
    KXPort plainPort(plain.dc());
    EXPECT_TRUE(metafile->draw(&plainPort, twipRect(10, 5, 110, 55)));
    EXPECT_EQ(plain.pixel(60, 30), kRed);
    EXPECT_EQ(plain.pixel(115, 30), RGB(255, 255, 255));
}

TEST_F(ImageDraw, MetafileThatGdiplusCannotTakeIsPlayedThroughGdi)
{
    // GDI+ runs, but refuses to make an object of the metafile.
    static FARPROC(WINAPI * realGetProcAddress)(HMODULE, LPCSTR) = GetProcAddress;
    static int refused = 0;
    refused = 0;
    {
        const kxtest::ImportPatch patch(
            kxtest::kLibrary, "GetProcAddress", +[](HMODULE module, LPCSTR name) -> FARPROC {
                // The stand-in has the very type that the library calls it through.
                using Create = decltype(gdiplus::Api::createMetafileFromEmf);
                const Create refuse = [](HENHMETAFILE, BOOL, gdiplus::Image** image) -> gdiplus::Status {
                    *image = nullptr;
                    ++refused;
                    return 3; // out of memory
                };
                if (HIWORD(name) && std::string_view(name) == "GdipCreateMetafileFromEmf")
                    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(refuse));
                return realGetProcAddress(module, name);
            });
        LoadGdiplus();
    }
    ASSERT_TRUE(IsGdiplusLoaded());
    const Held metafile(redMetafile());
    ASSERT_TRUE(metafile);
    EXPECT_EQ(refused, 1);
    kxtest::Picture picture(120, 60);
    KXPort port(picture.dc());
    EXPECT_TRUE(metafile->draw(&port, twipRect(10, 5, 110, 55)));
    EXPECT_EQ(picture.pixel(60, 30), kRed);
    EXPECT_EQ(picture.pixel(115, 30), RGB(255, 255, 255));
}

TEST_F(ImageDraw, PortWithoutAContextDrawsNothing)
{
    const Held metafile(redMetafile());
    ASSERT_TRUE(metafile);
    KXPort unattached;
    EXPECT_FALSE(metafile->draw(&unattached, twipRect(0, 0, 10, 10)));
}
