// Thumbnails: a metafile picture fitted on white and written as a JPEG that ImageMagick reads.
#include <kxlib/kxmodule.h>
#include <kxlib/kxthumbnail.h>

#include "image_magick.h"
#include "support/faults.h"
#include "support/host.h"

using namespace KXLib300;
using kxtest::Bytes;

namespace {

/// A summary-information thumbnail: the clipboard-format value of a metafile that fills its extents with red.
Bytes thumbnailValue(unsigned long clipboardFormat, WORD xExt, WORD yExt)
{
    // A null name keeps the metafile in memory, so recording leaves no file on disk that the
    // folder checks could trip over.
    HDC recorder = CreateMetaFileW(nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(recorder, red);
    SelectObject(recorder, GetStockObject(NULL_PEN));
    // With a null pen, GDI draws a rectangle one unit short on the right and at the bottom, hence
    // the extra one: an extent of 2000 is drawn to 2001 and filled exactly. Without extents the
    // drawing is 10000 units square.
    Rectangle(recorder, 0, 0, xExt ? xExt + 1 : 10001, yExt ? yExt + 1 : 10001);
    // The brush has to leave the recording context before it is deleted below, since a selected
    // GDI object must not be deleted.
    SelectObject(recorder, old);
    HMETAFILE metafile = CloseMetaFile(recorder);
    DeleteObject(red);
    // The first call, with no buffer, only returns the size in bytes; the second fills the buffer.
    Bytes bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(metafile);

    // The header takes 16 bytes: four of FF, the format at 4, the mapping mode at 8, and the
    // extents at 10 and 12 with their low byte first. An extent of 2000 (0x07D0) becomes D0 07.
    // Bytes that are not set stay zero, and the metafile bits follow at offset 16.
    Bytes value(16, 0);
    value[0] = 0xFF;
    value[1] = 0xFF;
    value[2] = 0xFF;
    value[3] = 0xFF;
    value[4] = static_cast<BYTE>(clipboardFormat);
    value[8] = MM_ANISOTROPIC;
    value[10] = static_cast<BYTE>(xExt);
    value[11] = static_cast<BYTE>(xExt >> 8);
    value[12] = static_cast<BYTE>(yExt);
    value[13] = static_cast<BYTE>(yExt >> 8);
    value.insert(value.end(), bits.begin(), bits.end());
    return value;
}

/// The module's temporary files go to a folder of the test's own, so that what is left there can be seen.
class Thumb : public testing::Test
{
protected:
    void SetUp() override { kxtest::host().setTempFilePath(temp.path()); }
    // Runs before the member `temp` is destroyed, so the host never keeps the path of a folder
    // that is gone.
    void TearDown() override { kxtest::host().setTempFilePath(nullptr); }

    /// Converts and expects a JPEG of 100 x 100; returns its path in the folder.
    std::string convertToJpeg(WORD xExt, WORD yExt)
    {
        Bytes value = thumbnailValue(CF_METAFILEPICT, xExt, yExt);
        KXString path;
        KXThumbnailConverter converter;
        EXPECT_TRUE(
            converter.convert(value.data(), static_cast<unsigned long>(value.size()), path, ImageFormatJPEG, 100, 100));
        EXPECT_EQ(converter.getStatus(), 0);
        EXPECT_EQ(path.Right(4), L".jpg");
        EXPECT_EQ(path.Left(temp.path().GetLength()), temp.path());
        const std::string name = afx::narrow(std::wstring_view(path.Mid(temp.path().GetLength())), CP_UTF8);
        EXPECT_EQ(kxtest::identify(temp, name, "%m %w %h"), "JPEG 100 100");
        return name;
    }

    /// Whether the pixel at (x, y) is red, white, or something else, as ImageMagick reads it.
    std::string colourAt(const std::string& file, int x, int y)
    {
        // Yields two numbers from 0 to 255, red then blue, such as "254 0". Blue is what tells
        // white from red, as red is high in both.
        const std::string pixel =
            kxtest::identify(temp, file,
                             "%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.r)] %[fx:int(255*p{" +
                                 std::to_string(x) + "," + std::to_string(y) + "}.b)]");
        // The first stoi stops at the space; the second starts just after it.
        const int red = std::stoi(pixel), blue = std::stoi(pixel.substr(pixel.find(' ') + 1));
        // The margins allow for JPEG loss. For another colour the raw numbers are returned, so
        // that a failed comparison shows them.
        return red > 220 && blue < 40 ? "red" : red > 220 && blue > 220 ? "white" : pixel;
    }

    kxtest::TempFolder temp;
};

} // namespace

TEST_F(Thumb, WidePictureFillsTheTopAndLeavesWhiteBelow)
{
    // 2000 x 1000 fitted into 100 x 100 scales by 1/20 to 100 x 50: rows 0 to 49 are red and the
    // rest stays white. The points keep clear of the edge at 50, where JPEG blurs the colours.
    const std::string file = convertToJpeg(2000, 1000);
    EXPECT_EQ(colourAt(file, 50, 20), "red");
    EXPECT_EQ(colourAt(file, 95, 45), "red");
    EXPECT_EQ(colourAt(file, 50, 60), "white");
    EXPECT_EQ(colourAt(file, 5, 95), "white");
}

TEST_F(Thumb, TallPictureFillsTheLeftAndLeavesWhiteBeside)
{
    // The same fit turned round: 1000 x 2000 becomes 50 x 100, so the columns from 50 on stay
    // white.
    const std::string file = convertToJpeg(1000, 2000);
    EXPECT_EQ(colourAt(file, 20, 50), "red");
    EXPECT_EQ(colourAt(file, 45, 95), "red");
    EXPECT_EQ(colourAt(file, 60, 50), "white");
    EXPECT_EQ(colourAt(file, 95, 5), "white");
}

TEST_F(Thumb, PictureWithoutExtentsTakesTheWholeSize)
{
    // Zero extents give no proportions to keep, so the picture is expected to be stretched to the
    // size asked for.
    const std::string file = convertToJpeg(0, 0);
    EXPECT_EQ(colourAt(file, 5, 5), "red");
}

TEST_F(Thumb, FailuresLeaveNoFileAndAnEmptyPath)
{
    struct Case
    {
        const char* name;
        Bytes value;
        ImageFormat format;
        long status;
    };
    const Bytes picture = thumbnailValue(CF_METAFILEPICT, 100, 100);
    // The first two are refused with status 0, so the return value alone tells of them. The cuts
    // fall on either side of the 16-byte header: 12 bytes end inside it, while 20 leave four bytes
    // of metafile.
    const Case cases[] = {
        {"a bitmap", thumbnailValue(CF_DIB, 100, 100), ImageFormatJPEG, 0},
        {"another output format", picture, static_cast<ImageFormat>(2), 0},
        {"a value shorter than its header", Bytes(picture.begin(), picture.begin() + 12), ImageFormatJPEG, 2},
        {"bits that are no metafile", Bytes(picture.begin(), picture.begin() + 20), ImageFormatJPEG, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes value = c.value;
        // Starts out filled, so that the check for an empty path proves that convert() clears it.
        KXString path = L"stale";
        KXThumbnailConverter converter;
        EXPECT_FALSE(converter.convert(value.data(), static_cast<unsigned long>(value.size()), path, c.format, 64, 64));
        EXPECT_TRUE(path.IsEmpty());
        EXPECT_EQ(converter.getStatus(), c.status);
        EXPECT_TRUE(temp.names().empty());
    }

    KXString path = L"stale";
    KXThumbnailConverter converter;
    // No data at all is not a failure: the call succeeds, yet the old path is still cleared.
    EXPECT_TRUE(converter.convert(nullptr, 0, path, ImageFormatJPEG, 64, 64));
    EXPECT_TRUE(path.IsEmpty());

    // Wider than a JPEG can be: the encoder refuses it as it starts, and its half-written file goes.
    Bytes wide = thumbnailValue(CF_METAFILEPICT, 0, 0);
    EXPECT_FALSE(
        converter.convert(wide.data(), static_cast<unsigned long>(wide.size()), path, ImageFormatJPEG, 70000, 1));
    EXPECT_EQ(converter.getStatus(), 8);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(temp.names().empty());
}

TEST_F(Thumb, OutputThatCannotBeOpenedStopsBeforeTheEncoder)
{
    Bytes value = thumbnailValue(CF_METAFILEPICT, 100, 100);
    KXString path;
    KXThumbnailConverter converter;
    {
        // The library's own import of _wfopen is replaced for this block alone, so that opening
        // the output fails while the rest of the conversion runs as usual.
        const kxtest::ImportPatch patch(
            kxtest::kLibrary, "_wfopen", +[](const wchar_t*, const wchar_t*) -> FILE* { return nullptr; });
        EXPECT_FALSE(
            converter.convert(value.data(), static_cast<unsigned long>(value.size()), path, ImageFormatJPEG, 64, 64));
    }
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(temp.names().empty());
}
