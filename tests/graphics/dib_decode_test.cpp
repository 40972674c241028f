// Image files made by ImageMagick and libtiff's tools decode to the pixels and sizes that ImageMagick itself reads;
// cut and changed copies fail cleanly.
#include <kxlib/kxdib.h>

#include "dib_blocks.h"
#include "image_magick.h"
#include "support/faults.h"
#include "support/host.h"

#include <algorithm>
#include <cstdlib>

using namespace KXLib300;
using kxtest::Bytes;

namespace {

constexpr long kWidth = 13;
constexpr long kHeight = 7;
// Written at 150 dpi: 13 pixels are 124 twips, 7 are 67.
constexpr TwipSize kTwips{kWidth * 1440 / 150, kHeight * 1440 / 150};

// How far a decoded value may stray from ImageMagick's: 0 for lossless files.
int largestDifference(const Bytes& ours, const Bytes& theirs)
{
    int largest = 0;
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        largest = std::max(largest, std::abs(ours[i] - theirs[i]));
    return largest;
}

class DibDecode : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        // 8 bits a channel, so that every format holds the same values; the deep files get their own.
        kxtest::convert(folder, "-size 13x7 -seed 3 plasma:fractal -depth 8 source.png");
    }

    /// Makes `file` from the source with `arguments` and decodes it.
    void expectDecodes(const std::string& file, const std::string& arguments, int tolerance, bool measured = true)
    {
        SCOPED_TRACE(file);
        kxtest::convert(folder, "source.png -units PixelsPerInch -density 150 " + arguments + " " + file);
        KXDIB dib;
        ASSERT_OK(dib.loadImageFromFile(folder / CString(file.substr(file.find(':') + 1).c_str())));
        EXPECT_EQ(dib.getPelSize(), CSize(kWidth, kHeight));
        if (measured)
            EXPECT_EQ(dib.getSize(), kTwips);
        const Bytes ours = kxtest::dibRgb(dib.getHandle());
        const Bytes theirs = kxtest::magickRgb(folder, file.substr(file.find(':') + 1));
        ASSERT_EQ(ours.size(), theirs.size());
        EXPECT_LE(largestDifference(ours, theirs), tolerance);
    }

    kxtest::TempFolder folder;
};

} // namespace

TEST_F(DibDecode, BmpFilesOfEveryDepth)
{
    expectDecodes("bmp3:true.bmp", "-type TrueColor", 0);
    expectDecodes("bmp3:palette.bmp", "-type Palette", 0);
    expectDecodes("bmp3:runs.bmp", "-type Palette -compress RLE", 0);
    expectDecodes("bmp3:bilevel.bmp", "-type Bilevel", 0);
    expectDecodes("bmp:565.bmp", "-define bmp:subtype=RGB565", 1);
    expectDecodes("bmp:alpha.bmp", "-alpha set -define bmp:format=bmp4", 0);
}

TEST_F(DibDecode, PngFilesOfEveryKind)
{
    expectDecodes("png24:true.png", "", 0);
    expectDecodes("png:grey.png", "-colorspace Gray", 0);
    expectDecodes("png:bilevel.png", "-type Bilevel", 0);
    expectDecodes("png8:palette.png", "", 0);
    expectDecodes("png48:deep.png", "", 0);
    kxtest::convert(folder, "-size 13x7 -seed 3 plasma:fractal -depth 16 -units PixelsPerInch -density 150 "
                            "png48:deeper.png");
    KXDIB deeper;
    ASSERT_OK(deeper.loadImageFromFile(folder / L"deeper.png"));
    // Sixteen-bit values are rounded to eight; ImageMagick may round the other way.
    EXPECT_LE(largestDifference(kxtest::dibRgb(deeper.getHandle()), kxtest::magickRgb(folder, "deeper.png")), 1);
    expectDecodes("png24:interlaced.png", "-interlace PNG", 0);
    expectDecodes("png32:alpha.png", "-alpha set -channel A -evaluate set 50% +channel", 0);
}

TEST_F(DibDecode, JpegFiles)
{
    expectDecodes("jpg:colour.jpg", "-quality 95", 2);
    expectDecodes("jpg:grey.jpg", "-colorspace Gray", 2);
    expectDecodes("jpg:progressive.jpg", "-interlace JPEG", 2);
    expectDecodes("jpg:cmyk.jpg", "-colorspace CMYK", 3);
}

TEST_F(DibDecode, TiffFilesInBothByteOrdersAndEachCodecAToolWrites)
{
    expectDecodes("tif:little.tif", "-endian LSB -compress None", 0);
    expectDecodes("tif:big.tif", "-endian MSB -compress None", 0);
    expectDecodes("tif:lzw.tif", "-endian MSB -compress LZW", 0);
    expectDecodes("tif:packbits.tif", "-compress RLE", 0);
    expectDecodes("tif:group4.tif", "-type Bilevel -compress Group4", 0);
    expectDecodes("tif:group3.tif", "-type Bilevel -compress Fax", 0);
    expectDecodes("tif:palette.tif", "-type Palette -compress None", 0);
    expectDecodes("tif:grey.tif", "-colorspace Gray -compress LZW", 0);
    expectDecodes("tif:deep.tif", "-depth 16 -compress None", 0);
}

TEST_F(DibDecode, TiffCodecsThatOnlyLibtiffsToolsWrite)
{
    kxtest::convert(folder,
                    "source.png -units PixelsPerInch -density 150 -type TrueColor -depth 16 -compress None plain.tif");
    const kxtest::CommandResult made = kxtest::runShell(
        folder, "tiffcp -c sgilog plain.tif sgilog.tif && convert source.png -monochrome -depth 1 bilevel.tif &&"
                "tiffcp -c g3:2d:fill bilevel.tif g3-2d.tif");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const char* file : {"sgilog.tif", "g3-2d.tif"}) {
        SCOPED_TRACE(file);
        KXDIB dib;
        ASSERT_OK(dib.loadImageFromFile(folder / CString(file)));
        EXPECT_EQ(dib.getPelSize(), CSize(kWidth, kHeight));
        const Bytes ours = kxtest::dibRgb(dib.getHandle());
        const Bytes theirs = kxtest::magickRgb(folder, file);
        ASSERT_EQ(ours.size(), theirs.size());
        // The log encoding keeps luminance to about one per cent.
        EXPECT_LE(largestDifference(ours, theirs), std::string(file) == "sgilog.tif" ? 8 : 0);
    }
}

TEST_F(DibDecode, TiffCodecTheKitLacksFailsCleanly)
{
    kxtest::convert(folder, "source.png -compress Zip deflated.tif");
    KXDIB dib;
    EXPECT_EQ(dib.loadImageFromFile(folder / L"deflated.tif"), KXRImageLoadFailed);
    EXPECT_EQ(dib.getHandle(), nullptr);
}

TEST_F(DibDecode, DosEpsFileDecodesItsTiffPreview)
{
    kxtest::convert(folder, "source.png -units PixelsPerInch -density 150 -compress LZW preview.tif");
    const Bytes preview = kxtest::readFile(folder / L"preview.tif");
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 13 7\nshowpage\n";
    // The binary header: its mark, where the PostScript and the previews lie, and an unused checksum.
    auto le32 = [](Bytes& bytes, std::size_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(value >> 8 * i));
    };
    Bytes eps = {0xC5, 0xD0, 0xD3, 0xC6};
    le32(eps, 30);
    le32(eps, postscript.size());
    le32(eps, 0);
    le32(eps, 0);
    le32(eps, 30 + postscript.size());
    le32(eps, preview.size());
    eps.insert(eps.end(), {0xFF, 0xFF});
    eps.insert(eps.end(), postscript.begin(), postscript.end());
    eps.insert(eps.end(), preview.begin(), preview.end());
    kxtest::writeFile(folder / L"picture.eps", eps);

    KXDIB dib;
    ASSERT_OK(dib.loadImageFromFile(folder / L"picture.eps"));
    EXPECT_EQ(dib.getSize(), kTwips);
    EXPECT_EQ(kxtest::dibRgb(dib.getHandle()), kxtest::magickRgb(folder, "preview.tif"));

    // A preview that runs past the end of the file is damage, not an image.
    Bytes cut(eps.begin(), eps.end() - 10);
    kxtest::writeFile(folder / L"cut.eps", cut);
    EXPECT_EQ(dib.loadImageFromFile(folder / L"cut.eps"), KXRImageLoadFailed);
}

TEST_F(DibDecode, CutAndChangedCopiesFailCleanly)
{
    const char* const files[] = {"bmp3:small.bmp", "png:small.png", "jpg:small.jpg", "tif:small.tif"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        kxtest::convert(folder, "source.png -resize 4x3! -type Palette " + std::string(file));
        const std::string name = std::string(file).substr(std::string(file).find(':') + 1);
        const Bytes valid = kxtest::readFile(folder / CString(name.c_str()));
        const CString damagedPath = folder / L"damaged";
        int decoded = 0, refused = 0;
        kxtest::forEachDamage(valid, [&](const Bytes& damaged) {
            kxtest::writeFile(damagedPath, damaged);
            KXDIB dib;
            const DIBError result = dib.loadImageFromFile(damagedPath);
            if (result == KXRNoError) {
                ++decoded;
                EXPECT_TRUE(KXDIB::IsDIB(dib.getHandle()));
            } else {
                ++refused;
                EXPECT_TRUE(result == KXRImageLoadFailed || result == KXRMemoryFull) << result;
                EXPECT_EQ(dib.getHandle(), nullptr);
            }
        });
        // Every cut below the header at least is refused.
        EXPECT_GT(refused, 10);
    }
}

TEST_F(DibDecode, BitFieldBmpFilesReadTheirMasksWithinTheFile)
{
    // A BMP file of `dib`, its rows right behind the header and table of `tableBytes`.
    auto bmpFile = [](const Bytes& dib, std::size_t headerAndTable) {
        const std::size_t size = 14 + dib.size(), offset = 14 + headerAndTable;
        Bytes file = {'B', 'M'};
        for (const std::size_t value : {size, std::size_t(0), offset})
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<BYTE>(value >> 8 * i));
        file.insert(file.end(), dib.begin(), dib.end());
        return file;
    };
    // A mask as wide as the pixel: its full value is full red.
    const Bytes wide = kxtest::dibBytes({1, 1, 32, BI_BITFIELDS}, kxtest::hex("FF FF FF FF  00 00 00 00  00 00 00 00"),
                                        kxtest::hex("FF FF FF FF"));
    kxtest::writeFile(folder / L"wide.bmp", bmpFile(wide, 52));
    KXDIB decoded;
    ASSERT_OK(decoded.loadImageFromFile(folder / L"wide.bmp"));
    EXPECT_EQ(kxtest::dibRgb(decoded.getHandle()), kxtest::hex("FF 00 00"));

    // A 44-byte header holds only the first mask; the other two would lie past the file's end.
    const Bytes cut = kxtest::dibBytes({1, 1, 16, BI_BITFIELDS, 0, 3780, 44}, {}, kxtest::hex("1F 00 00 00"));
    kxtest::writeFile(folder / L"cut.bmp", bmpFile(cut, 44));
    EXPECT_EQ(decoded.loadImageFromFile(folder / L"cut.bmp"), KXRImageLoadFailed);
}

TEST_F(DibDecode, TopDownBmpFileIsTurnedBottomUp)
{
    // 2 x 2 at 24 bits, the height negative: the first row in the file is the top one.
    Bytes file = kxtest::hex("42 4D 46 00 00 00 00 00 00 00 36 00 00 00");
    const Bytes dib =
        kxtest::dibBytes({2, -2, 24}, {}, kxtest::hex("00 00 FF  00 FF 00  00 00  FF 00 00  FF FF FF  00 00"));
    file.insert(file.end(), dib.begin(), dib.end());
    kxtest::writeFile(folder / L"topdown.bmp", file);
    KXDIB decoded;
    ASSERT_OK(decoded.loadImageFromFile(folder / L"topdown.bmp"));
    EXPECT_EQ(decoded.getPelSize(), CSize(2, 2));
    EXPECT_EQ(kxtest::dibRgb(decoded.getHandle()), kxtest::hex("FF 00 00  00 FF 00  00 00 FF  FF FF FF"));
}

TEST_F(DibDecode, RunningOutOfMemoryFailsCleanly)
{
    // TIFF is not among them: libtiff itself reads through a failed allocation while it sets a directory's fields.
    const char* const files[] = {"png:memory.png", "jpg:memory.jpg", "bmp3:memory.bmp"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        kxtest::convert(folder, "source.png " + std::string(file));
        const CString path = folder / CString(std::string(file).substr(std::string(file).find(':') + 1).c_str());
        DIBError result = KXRNoError;
        bool attached = false;
        kxtest::forEachFailingAllocation(
            [&] {
                KXDIB dib;
                result = dib.loadImageFromFile(path);
                attached = dib.getHandle() != nullptr;
            },
            [&](bool failed) {
                if (!failed) {
                    EXPECT_EQ(result, KXRNoError);
                    EXPECT_TRUE(attached);
                } else if (result != KXRNoError) {
                    EXPECT_TRUE(result == KXRMemoryFull || result == KXRImageLoadFailed) << result;
                    EXPECT_FALSE(attached);
                }
            });
    }
}

TEST_F(DibDecode, NoMemoryForTheBitmapFailsCleanlyInEveryFormat)
{
    // libtiff's own allocations cannot be failed one by one (it reads on through a failed one while it sets a
    // directory's fields), but the bitmap that every decoder fills can: its block is refused.
    const char* const files[] = {"tif:block.tif", "png:block.png", "jpg:block.jpg", "bmp3:block.bmp"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        kxtest::convert(folder, "source.png -compress LZW " + std::string(file));
        const CString path = folder / CString(std::string(file).substr(std::string(file).find(':') + 1).c_str());
        KXDIB dib;
        DIBError result = KXRNoError;
        {
            const kxtest::ImportPatch patch(
                kxtest::kLibrary, "GlobalAlloc", +[](UINT, SIZE_T) -> HGLOBAL {
                    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                    return nullptr;
                });
            result = dib.loadImageFromFile(path);
        }
        EXPECT_EQ(result, KXRMemoryFull);
        EXPECT_EQ(dib.getHandle(), nullptr);
        // With memory back, the same file decodes.
        EXPECT_OK(dib.loadImageFromFile(path));
    }
}
