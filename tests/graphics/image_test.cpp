// The image family: what a block is recognised as, sharing, sizes, copies and the start of GDI+.
#include <kxlib/kxdib.h>
#include <kxlib/kximage.h>

#include "dib_blocks.h"
#include "image_magick.h"
#include "support/faults.h"
#include "support/host.h"

#include <memory>

using namespace KXLib300;
using kxtest::Bytes;

namespace {

/// A block that is freed with the test.
struct Block
{
    // Images are created from the handle, but the block stays the test's own. The tests declare it
    // before the Held made from it, so the image is released first and the memory afterwards.
    explicit Block(const Bytes& bytes) : handle(kxtest::globalWith(bytes)) {}
    ~Block() { GlobalFree(handle); }
    HGLOBAL handle;
};

/// Releases an image that the test holds.
struct Held
{
    // Counts the test as one user of the image. Null is accepted, so the result of a creation that
    // is expected to fail can be held and tested too.
    explicit Held(KXImage* image) : image(image)
    {
        if (image)
            image->usingImage();
    }
    ~Held()
    {
        // Gives up that use; if it was the last, the image deletes itself, so a test never deletes
        // one directly.
        if (image)
            image->notUsingImage();
    }
    KXImage* operator->() const { return image; }
    explicit operator bool() const { return image != nullptr; }
    KXImage* image;
};

/// An enhanced metafile whose frame is `width` x `height` hundredths of a millimetre, holding one red rectangle.
Bytes enhancedMetafile(int width, int height)
{
    const RECT frame{0, 0, width, height};
    // Without a file name the metafile is recorded in memory, and without a reference device the
    // display's resolution is used.
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT fill{0, 0, 40, 20};
    FillRect(recorder, &fill, red);
    DeleteObject(red);
    // Closing ends the recorder's device context and yields the metafile handle, which needs its
    // own delete.
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    // The first call, with no buffer, returns the size needed; the second fills the bytes. They
    // are a copy, so the metafile can be deleted before returning.
    Bytes bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

/// A Windows metafile's bits with the version word `version`.
Bytes windowsMetafile(WORD version)
{
    HDC recorder = CreateMetaFileW(nullptr);
    Rectangle(recorder, 0, 0, 50, 30);
    HMETAFILE metafile = CloseMetaFile(recorder);
    Bytes bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    // The version is the third word of the metafile header, at bytes 4 and 5, low byte first:
    // 0x0100 is stored as 00 01.
    bytes[4] = static_cast<BYTE>(version);
    bytes[5] = static_cast<BYTE>(version >> 8);
    return bytes;
}

/// A placeable metafile: its 22-byte header (key, bounds in units, units per inch, checksum), then the metafile.
Bytes placeableMetafile(WORD unitsPerInch, short right, short bottom)
{
    // The words in file order: the key 0x9AC6CDD7 with its low half first, an unused handle, left
    // and top at 0, right, bottom, units per inch, and two reserved words.
    std::vector<WORD> header = {0xCDD7,       0x9AC6, 0, 0, 0, static_cast<WORD>(right), static_cast<WORD>(bottom),
                                unitsPerInch, 0,      0};
    // The checksum is the exclusive or of the ten words before it; added as the eleventh, it
    // brings the header to 22 bytes.
    WORD checksum = 0;
    for (const WORD word : header)
        checksum ^= word;
    header.push_back(checksum);
    Bytes bytes(reinterpret_cast<const BYTE*>(header.data()), reinterpret_cast<const BYTE*>(header.data()) + 22);
    // A metafile of this version is not recognised on its own, as the first test shows, so
    // recognising the whole depends on the placeable header.
    const Bytes metafile = windowsMetafile(0x0300);
    bytes.insert(bytes.end(), metafile.begin(), metafile.end());
    return bytes;
}

/// An OLE object header whose two length words are `first` and `second`, then `body`.
Bytes oleObject(WORD first, WORD second, std::size_t body)
{
    // The header part ends right after the second length word, at byte 15; the body is all zeros.
    // With both words 0x4000 the stated length is 32768 bytes, far more than the 80 present.
    Bytes bytes(16 + body, 0);
    bytes[0] = 0x15;
    bytes[1] = 0x1C;
    bytes[10] = static_cast<BYTE>(first);
    bytes[11] = static_cast<BYTE>(first >> 8);
    bytes[14] = static_cast<BYTE>(second);
    bytes[15] = static_cast<BYTE>(second >> 8);
    return bytes;
}

/// An image that tells when it is deleted.
class Probe : public KXImage
{
public:
    explicit Probe(bool* deleted) : deleted(deleted) {}
    // Writes through the pointer, so the flag must outlive the probe.
    ~Probe() override { *deleted = true; }
    // The remaining overrides give the plainest answers that make the class complete; the sharing
    // test never calls them.
    KXBool getSize(TwipSize&) override { return FALSE; }
    KXBool draw(KXPort*, TwipRect) override { return FALSE; }
    void* cloneDIB() override { return nullptr; }
    KXBool isVectorImage() override { return FALSE; }

private:
    bool* deleted;
};

class Image : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

} // namespace

TEST_F(Image, RecognisesEachKindByItsBytes)
{
    const kxtest::TempFolder folder;
    kxtest::convert(folder, "-size 5x4 xc:#3060C0 -units PixelsPerInch -density 96 png24:blue.png");
    const Bytes png = kxtest::readFile(folder / L"blue.png");
    Bytes brokenPng = png;
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes keep both whole and cut the
    // file before any pixel data: recognised, but not decodable.
    brokenPng.resize(40);
    // A row of 3 pixels takes 9 bytes, padded to 12; two rows make 24.
    const Bytes dib = kxtest::dibBytes({3, 2, 24}, {}, Bytes(24, 0x40));
    // The 14-byte file header. Its size field is left at 0, and the pixels start at 0x36 = 54,
    // that is 14 bytes plus the 40 of the DIB's header.
    Bytes bmpFile = kxtest::hex("42 4D 00 00 00 00 00 00 00 00 36 00 00 00");
    bmpFile.insert(bmpFile.end(), dib.begin(), dib.end());
    Bytes emf = enhancedMetafile(1000, 500);
    const Bytes placeable = placeableMetafile(1440, 1440, 720);
    Bytes shortEmf(44, 0);
    // Copies just the signature at offset 40. The block ends with it, one byte short of the 45
    // that IsEMF is seen to accept below.
    std::copy(emf.begin() + 40, emf.begin() + 44, shortEmf.begin() + 40);

    struct Case
    {
        const char* name;
        Bytes bytes;
        bool isImage;
        bool created;
        bool vector;
    };
    // Recognised and created are separate answers: several damaged blocks pass IsImage and still
    // give no image. None goes the other way.
    const Case cases[] = {
        {"a DIB", dib, true, true, false},
        {"a BMP file", bmpFile, true, true, false},
        {"an enhanced metafile", emf, true, true, true},
        {"a metafile of version 0x0100", windowsMetafile(0x0100), true, true, true},
        {"a metafile of version 0x0300", windowsMetafile(0x0300), false, false, false},
        {"' EMF' in 44 bytes", shortEmf, false, false, false},
        {"a placeable metafile", placeable, true, true, true},
        {"a placeable metafile of no units per inch", placeableMetafile(0, 1440, 720), true, false, false},
        {"a placeable header alone", Bytes(placeable.begin(), placeable.begin() + 20), true, false, false},
        {"an OLE object whose header is longer than it", oleObject(0x4000, 0x4000, 64), true, false, false},
        {"an OLE object header cut short", Bytes{0x15, 0x1C, 0, 0}, true, false, false},
        {"a PNG file", png, true, true, false},
        {"a PNG file cut short", brokenPng, true, false, false},
        {"text", Bytes(100, 'x'), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Block block(c.bytes);
        EXPECT_EQ(KXImage::IsImage(block.handle) != 0, c.isImage);
        const Held image(KXImage::CreateImage(block.handle));
        ASSERT_EQ(static_cast<bool>(image), c.created);
        if (image)
            EXPECT_EQ(image->isVectorImage() != 0, c.vector);
        // The caller's block is left as it was.
        EXPECT_EQ(kxtest::globalBytes(block.handle), c.bytes);
    }
    // A null handle is an ordinary input: no image, and not recognised.
    EXPECT_EQ(KXImage::CreateImage(nullptr), nullptr);
    EXPECT_FALSE(KXImage::IsImage(nullptr));
}

TEST_F(Image, MetafileTestsLookAtSignaturesAndSizes)
{
    const Bytes placeable = kxtest::hex("D7 CD C6 9A 00");
    // A signature that fills the whole length is not enough; one more byte must follow. The same
    // strict limit holds below, with 44 bytes for an enhanced metafile and 18, the size of the
    // header, for a Windows metafile.
    EXPECT_TRUE(KXImage::IsAPM(5, placeable.data()));
    EXPECT_FALSE(KXImage::IsAPM(4, placeable.data()));
    EXPECT_FALSE(KXImage::IsAPM(5, nullptr));
    const Bytes emf = enhancedMetafile(100, 100);
    EXPECT_TRUE(KXImage::IsEMF(45, emf.data()));
    EXPECT_FALSE(KXImage::IsEMF(44, emf.data()));
    const Bytes wmf = windowsMetafile(0x0100);
    EXPECT_TRUE(KXImage::IsWMF(19, wmf.data()));
    EXPECT_FALSE(KXImage::IsWMF(18, wmf.data()));
    EXPECT_FALSE(KXImage::IsWMF(0, wmf.data()));
}

TEST_F(Image, SharingCountsUsersAndTheLastDeletes)
{
    bool deleted = false;
    // A new image has no users yet. The first usingImage makes one, and the matching notUsingImage
    // deletes the probe, so its pointer must not be used afterwards.
    auto* once = new Probe(&deleted);
    once->usingImage();
    once->notUsingImage();
    EXPECT_TRUE(deleted);

    deleted = false;
    auto* twice = new Probe(&deleted);
    twice->usingImage();
    twice->usingImage();
    // One of two users leaves, and the image must survive for the other.
    twice->notUsingImage();
    EXPECT_FALSE(deleted);
    twice->notUsingImage();
    EXPECT_TRUE(deleted);
}

TEST_F(Image, SizesInTwips)
{
    // A metafile frame in hundredths of a millimetre, at 567 twips a centimetre.
    const Block emf(enhancedMetafile(2540, 1270));
    const Held metafile(KXImage::CreateImage(emf.handle));
    ASSERT_TRUE(metafile);
    TwipSize size;
    EXPECT_TRUE(metafile->getSize(size));
    // 2.54 cm x 567 = 1440.18 and 1.27 cm x 567 = 720.09, in whole twips 1440 and 720.
    EXPECT_EQ(size, (TwipSize{1440, 720}));
    EXPECT_TRUE(metafile->isMetafileImage());
    // Each caller gets a handle of its own to delete; the image keeps its metafile.
    HENHMETAFILE copy = metafile->getMetafileHandle();
    ASSERT_NE(copy, nullptr);
    ENHMETAHEADER header{};
    EXPECT_EQ(GetEnhMetaFileHeader(copy, sizeof header, &header), sizeof header);
    DeleteEnhMetaFile(copy);
    EXPECT_EQ(metafile->cloneDIB(), nullptr);

    // 3780 pixels a metre / 39.37 is 96 dpi, so 96 x 48 pixels are 1 x 0.5 inch. A row of 96 x 3 =
    // 288 bytes needs no padding.
    const Block dib(kxtest::dibBytes({96, 48, 24, BI_RGB, 0, 3780}, {}, Bytes(96 * 3 * 48, 0)));
    const Held bitmap(KXImage::CreateImage(dib.handle));
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->getSize(size));
    EXPECT_EQ(size, (TwipSize{1440, 720}));
    EXPECT_FALSE(bitmap->isMetafileImage());
    EXPECT_EQ(bitmap->getMetafileHandle(), nullptr);

    // Decoded files measure at their pixels a metre over 39.37; without a usable resolution, at 96 dpi. Files that
    // give dots per inch measure at those dots, though the nearest pixels a metre would read some of them one less.
    const kxtest::TempFolder folder;
    struct Case
    {
        const char* file;
        const char* arguments;
        TwipSize size;
    };
    // 59.06 a centimetre is 5906 a metre, or 150 dpi: 96 x 1440 / 150 = 921.6 and 48 x 1440 / 150
    // = 460.8, both cut to whole twips. 0.2 a centimetre is about half a dot per inch, not usable,
    // so 96 dpi applies. For 120 dpi the nearest value is 4724 a metre, which cut to whole dots
    // reads 119 and would give 1161 twips instead of 1152.
    const Case cases[] = {
        {"png24:sized.png", "-units PixelsPerCentimeter -density 37.8", {1440, 720}},
        {"png24:sized.png", "-units PixelsPerCentimeter -density 0.2", {1440, 720}},
        {"png24:sized.png", "-units PixelsPerCentimeter -density 59.06", {921, 460}},
        {"png24:sized.png", "-units Undefined -density 1", {1440, 720}},
        {"jpg:sized.jpg", "-units PixelsPerInch -density 120", {1152, 576}},
        {"jpg:sized.jpg", "-units PixelsPerInch -density 144", {960, 480}},
        {"tif:sized.tif", "-units PixelsPerInch -density 120", {1152, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.arguments);
        kxtest::convert(folder, "-size 96x48 xc:white " + std::string(c.arguments) + " " + c.file);
        // Drops ImageMagick's format prefix, so "png24:sized.png" names the file sized.png.
        const std::string name = std::string(c.file).substr(std::string(c.file).find(':') + 1);
        const Block png(kxtest::readFile(folder / CString(name.c_str())));
        const Held decoded(KXImage::CreateImage(png.handle));
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->getSize(size));
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(Image, CopiesAreBitmapsTheCallerOwns)
{
    const kxtest::TempFolder folder;
    kxtest::convert(folder, "-size 5x4 xc:#3060C0 png24:blue.png");
    const Block png(kxtest::readFile(folder / L"blue.png"));
    const Held decoded(KXImage::CreateImage(png.handle));
    ASSERT_TRUE(decoded);
    HGLOBAL copy = decoded->cloneDIB();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(KXDIB::IsDIB(copy));
    Bytes blue;
    // 5 x 4 = 20 pixels of one colour, so this test checks the channel order and the padding but
    // not the row order.
    for (int i = 0; i < 20; ++i)
        blue.insert(blue.end(), {0x30, 0x60, 0xC0});
    EXPECT_EQ(kxtest::dibRgb(copy), blue);
    GlobalFree(copy);

    const Bytes dib = kxtest::dibBytes({3, 2, 24}, {}, Bytes(24, 0x40));
    const Block block(dib);
    const Held bitmap(KXImage::CreateImage(block.handle));
    ASSERT_TRUE(bitmap);
    HGLOBAL bitmapCopy = bitmap->cloneDIB();
    // The first 40 bytes are the header, where the resolution may differ from the source; the
    // pixels after it must match exactly.
    Bytes copied = kxtest::globalBytes(bitmapCopy);
    // The copy is the DIB, its resolution fixed as on every attach.
    EXPECT_EQ(Bytes(copied.begin() + 40, copied.end()), Bytes(dib.begin() + 40, dib.end()));
    GlobalFree(bitmapCopy);
}

TEST_F(Image, GdiplusStartsOnceAndStopsWithoutAStart)
{
    // Earlier tests may have started GDI+, so it is stopped first to begin from a known state.
    UnloadGdiplus();
    EXPECT_FALSE(IsGdiplusLoaded());
    LoadGdiplus();
    ASSERT_TRUE(IsGdiplusLoaded());
    // GetModuleHandleW does not add a reference to the library, so this look-up cannot keep it
    // loaded for the check at the end.
    const HMODULE loaded = GetModuleHandleW(L"gdiplus.dll");
    ASSERT_NE(loaded, nullptr);
    // A second start must not take another reference, or the single stop below would leave the
    // library in memory.
    LoadGdiplus();
    EXPECT_TRUE(IsGdiplusLoaded());
    UnloadGdiplus();
    EXPECT_FALSE(IsGdiplusLoaded());
    // One load, so one free gave the library back.
    EXPECT_EQ(GetModuleHandleW(L"gdiplus.dll"), nullptr);
    UnloadGdiplus();
    EXPECT_FALSE(IsGdiplusLoaded());
}

TEST_F(Image, CutAndChangedBlocksGiveAnImageOrNoneNeverACrash)
{
    const kxtest::TempFolder folder;
    kxtest::convert(folder, "-size 3x2 xc:#3060C0 png24:small.png");
    kxtest::convert(folder, "-size 3x2 xc:#3060C0 bmp3:small.bmp");
    // Rows of 3 one-byte pixels are padded to 4 bytes. Each byte is 2, a valid index into the
    // table of 4 colours.
    Bytes dibBlock = kxtest::dibBytes({3, 2, 8}, kxtest::greyTable(4), Bytes(8, 2));
    // A count of 0 would mean the full 256 colours for 8 bits, far more than the block holds.
    reinterpret_cast<BITMAPINFOHEADER*>(dibBlock.data())->biClrUsed = 4;
    for (const Bytes& valid : {kxtest::readFile(folder / L"small.png"), kxtest::readFile(folder / L"small.bmp"),
                               dibBlock, enhancedMetafile(200, 100)}) {
        int created = 0;
        kxtest::forEachDamage(valid, [&](const Bytes& damaged) {
            if (damaged.empty())
                return;
            const Block block(damaged);
            const bool recognised = KXImage::IsImage(block.handle);
            const Held image(KXImage::CreateImage(block.handle));
            // Refusing a damaged block is a correct outcome; the checks below apply to the images
            // that were made.
            if (!image)
                return;
            ++created;
            // Whatever can be created must also have been recognised.
            EXPECT_TRUE(recognised);
            TwipSize size;
            // The answer is ignored, since damage may leave the size unknown; the call just has to
            // return.
            image->getSize(size);
            if (HGLOBAL copy = image->cloneDIB()) {
                EXPECT_TRUE(KXDIB::IsDIB(copy));
                GlobalFree(copy);
            }
        });
        // Without this, a CreateImage that refused everything would pass with none of the inner
        // checks having run.
        EXPECT_GT(created, 0);
    }
}
