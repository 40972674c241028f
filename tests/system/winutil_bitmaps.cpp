// Bitmaps whose button colours follow the system's, from resources written into a copy of a test DLL.
#include "support/files.h"
#include "support/host.h"

#include <kxlib/winutil.h>

namespace {

using namespace KXLib300;

/// A bottom-up DIB resource of one row: header, `table`, and one pixel per index.
kxtest::Bytes dibResource(WORD bitsPerPixel, const std::vector<COLORREF>& table, const std::vector<BYTE>& indices,
                          DWORD colorsUsed)
{
    // A bitmap resource starts with this header; the file header of a .bmp file is not part of it.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(indices.size());
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = bitsPerPixel;
    header.biCompression = BI_RGB;
    // Zero stands for the full table of the bit depth, two entries at 1 bit and sixteen at 4 bits.
    // The value is passed apart from `table` so that tests can use both ways of stating the count.
    header.biClrUsed = colorsUsed;
    kxtest::Bytes bytes(reinterpret_cast<const BYTE*>(&header), reinterpret_cast<const BYTE*>(&header) + sizeof header);
    for (const COLORREF colour : table) {
        // RGBQUAD stores blue first while COLORREF has red in its lowest byte, so the channels are
        // picked one by one. kRed becomes the bytes 00 00 FF 00.
        const RGBQUAD entry{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
        bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&entry), reinterpret_cast<const BYTE*>(&entry) + 4);
    }
    // Rows are padded to a multiple of four bytes: nine pixels of 1 bit give (9 + 31) / 32 * 4 = 4
    // bytes, and 200 pixels of 4 bits give 100.
    std::vector<BYTE> row((indices.size() * bitsPerPixel + 31) / 32 * 4);
    const int perByte = 8 / bitsPerPixel;
    for (size_t i = 0; i < indices.size(); ++i) {
        // The leftmost pixel sits in the highest bits. At 4 bits, pixels 0 and 1 are shifted by 4
        // and 0; at 1 bit, pixel 0 is shifted by 7 and pixel 8 starts the second byte.
        const int shift = 8 - bitsPerPixel * (1 + static_cast<int>(i % perByte));
        row[i / perByte] |= static_cast<BYTE>(indices[i] << shift);
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
    return bytes;
}

/// A copy of a test DLL holding the given bitmaps, made the current resource module while it lives.
class BitmapModule
{
public:
    // The order matters: the file is copied, changed and closed before it is loaded, since the
    // update needs to write to it. Any failing step throws, which ends the test before it checks
    // the wrong module.
    explicit BitmapModule(const std::vector<std::pair<const wchar_t*, kxtest::Bytes>>& bitmaps)
    {
        const CString path = m_folder / L"pictures.dll";
        if (!CopyFileW(kxtest::binaryPath(L"doubles\\language_fitting.dll"), path, FALSE))
            throw std::runtime_error("the test DLL could not be copied");
        const HANDLE update = BeginUpdateResourceW(path, FALSE);
        if (!update)
            throw std::runtime_error("the copy cannot take resources");
        for (const auto& [name, bytes] : bitmaps)
            UpdateResourceW(update, RT_BITMAP, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                            const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        if (!EndUpdateResourceW(update, FALSE))
            throw std::runtime_error("the resources were not written");
        // Loaded as data, so none of the DLL's code runs.
        m_module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!m_module)
            throw std::runtime_error("the copy does not load");
        AfxSetResourceHandle(m_module);
    }
    BitmapModule(const BitmapModule&) = delete;
    ~BitmapModule()
    {
        // The previous handle goes back first, so that the resource handle never names a module
        // already freed. The folder member is destroyed after this body, when the file is no
        // longer in use.
        AfxSetResourceHandle(m_previous);
        FreeLibrary(m_module);
    }

private:
    kxtest::TempFolder m_folder;
    // Initialised before the constructor's body runs and so before AfxSetResourceHandle replaces
    // the value.
    HINSTANCE m_previous = AfxGetResourceHandle();
    HMODULE m_module = nullptr;
};

/// The colours of the bitmap's one row.
std::vector<COLORREF> rowOf(CBitmap& bitmap, int width)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits GDI converts each pixel to its colour, whatever the bitmap's own format, and
    // needs no room for a colour table.
    info.bmiHeader.biBitCount = 32;
    std::vector<RGBQUAD> pixels(width);
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, 1, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> row;
    for (const RGBQUAD& pixel : pixels)
        row.push_back(RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue));
    return row;
}

/// Gives the four button colours values that no source colour has, so that each mapping shows; restores them after.
class SystemColours
{
public:
    SystemColours()
    {
        // SetSysColors changes the colours of the whole session and not just of this process, so
        // the old ones are saved for the destructor.
        for (size_t i = 0; i < std::size(kElements); ++i)
            m_before[i] = GetSysColor(kElements[i]);
        // In the order of kElements: text, shadow, face, highlight.
        const COLORREF distinct[] = {RGB(0x10, 0x20, 0x30), RGB(0x40, 0x50, 0x60), RGB(0x70, 0x80, 0x90),
                                     RGB(0xA0, 0xB0, 0xC0)};
        SetSysColors(static_cast<int>(std::size(kElements)), kElements, distinct);
    }
    SystemColours(const SystemColours&) = delete;
    ~SystemColours() { SetSysColors(static_cast<int>(std::size(kElements)), kElements, m_before); }

private:
    static constexpr int kElements[] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
    COLORREF m_before[std::size(kElements)] = {};
};

// The source colours: black, dark grey, light grey and white are replaced by button text, shadow,
// face and highlight. Red is not in the mapping and must survive.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDark = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kLight = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);

TEST(WinUtilBitmap, ButtonColoursBecomeTheSystemsAndOthersStay)
{
    const SystemColours distinct;
    ASSERT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0x10, 0x20, 0x30)) << "the system colours could not be set";
    // Every entry starts as a green that is not mapped. The pixels then pick entries 3, 7, 8 and
    // 15 for the four replaced colours, and 9 and 0 for the two that stay.
    std::vector<COLORREF> sixteen(16, RGB(0, 0x80, 0));
    sixteen[3] = kBlack;
    sixteen[7] = kDark;
    sixteen[8] = kLight;
    sixteen[9] = kRed;
    sixteen[15] = kWhite;
    const BitmapModule module({{L"FULL", dibResource(4, sixteen, {3, 7, 8, 15, 9, 0}, 0)}});
    CBitmap bitmap;
    ASSERT_TRUE(LoadSysColorBitmap(L"FULL", bitmap));
    EXPECT_EQ(rowOf(bitmap, 6), (std::vector<COLORREF>{GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                                                       GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT),
                                                       kRed, RGB(0, 0x80, 0)}));
}

// FOUR states its four entries in the header, while TWO states zero and gets its two from the bit
// depth. In TWO, index 0 is red and stays, and index 1 is dark grey and becomes the shadow colour;
// its nine pixels reach into a second byte.
TEST(WinUtilBitmap, AShortColourTableEndsWhereThePixelsBegin)
{
    // Four colours in a 4-bit bitmap, and two in a 1-bit one: reading sixteen entries would take pixels for colours.
    const BitmapModule module({{L"FOUR", dibResource(4, {kWhite, kRed, kLight, kBlack}, {1, 0, 3, 2, 1}, 4)},
                               {L"TWO", dibResource(1, {kRed, kDark}, {1, 0, 0, 1, 1, 0, 1, 0, 1}, 0)}});
    CBitmap four;
    ASSERT_TRUE(LoadSysColorBitmap(L"FOUR", four));
    EXPECT_EQ(rowOf(four, 5), (std::vector<COLORREF>{kRed, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNTEXT),
                                                     GetSysColor(COLOR_BTNFACE), kRed}));
    CBitmap two;
    ASSERT_TRUE(LoadSysColorBitmap(L"TWO", two));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(rowOf(two, 9), (std::vector<COLORREF>{shadow, kRed, kRed, shadow, shadow, kRed, shadow, kRed, shadow}));
}

TEST(WinUtilBitmap, OnlySmallBitmapsThatExistAreLoaded)
{
    // A row of 200 pixels at 4 bits takes 100 bytes; SHORT keeps only 40 of them, so drawing would read past it.
    kxtest::Bytes shortPixels = dibResource(4, std::vector<COLORREF>(16, kBlack), std::vector<BYTE>(200, 1), 0);
    shortPixels.resize(shortPixels.size() - 60);
    // DEEP has more than 4 bits per pixel, and CUT with its 20 bytes is shorter than the 40-byte
    // header. MISSING in the loop below is in no resource at all.
    const BitmapModule module({{L"DEEP", dibResource(8, std::vector<COLORREF>(256, kBlack), {1, 2}, 0)},
                               {L"CUT", kxtest::Bytes(20, 0)},
                               {L"SHORT", shortPixels}});
    for (const wchar_t* name : {L"DEEP", L"CUT", L"SHORT", L"MISSING"}) {
        CBitmap bitmap;
        EXPECT_FALSE(LoadSysColorBitmap(name, bitmap)) << CString(name).GetString();
        // A refused load must leave the caller's bitmap object without a handle.
        EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    }
}

} // namespace
