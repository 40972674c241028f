// The image button: option strings to style, tiling, layout and pixels, in the classic and the themed look.
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include "controls/kxuxtheme_seam.h"

#include <kxlib/kximgbtn.h>

#include <vsstyle.h>

namespace {

using namespace KXLib300;

constexpr UINT kButtonId = 1201;
constexpr COLORREF kOpenRed = RGB(160, 20, 30);

// The expected colour of one tile of the test bitmap: index 3 gives RGB(105, 90, 140) and index 6
// gives RGB(180, 90, 80). Red reaches 255 at index 9, so a higher index would wrap, as RGB keeps
// one byte per channel.
COLORREF tileColour(int index)
{
    return RGB(30 + 25 * index, 90, 200 - 20 * index);
}

/// A dialog-like parent with one owner-drawn button of the given text, which an image button then takes over.
struct Placed
{
    // The order matters: the plain window must exist, with the option string as its text and
    // kButtonId as its id, before AutoLoad looks for it in the parent.
    explicit Placed(const wchar_t* text, UINT style = CIB_StyleFixedSize | 1, DWORD windowStyle = 0) : button(style)
    {
        const HWND made =
            ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | windowStyle, 20, 20, 120, 40,
                              parent.m_hWnd, reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
        EXPECT_NE(made, nullptr);
        loaded = button.AutoLoad(kButtonId, &parent);
    }

    /// What the button shows at a point of its client area.
    COLORREF shownAt(CPoint point)
    {
        parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
        const kxtest::Picture picture(parent.m_hWnd);
        CRect frame;
        parent.GetWindowRect(&frame);
        // The picture covers the whole parent window, frame included, so the point goes from
        // client to screen coordinates and then relative to the window's corner. The mask drops
        // the top byte, which RGB values leave at zero.
        button.ClientToScreen(&point);
        return picture.pixel(point.x - frame.left, point.y - frame.top) & 0xFFFFFF;
    }
    CSize size() const
    {
        CRect rect;
        button.GetWindowRect(&rect);
        return rect.Size();
    }

    // Declared before the button, so it is built first and destroyed last: the button's window
    // goes while its parent still exists.
    kxtest::TestWindow parent{300, 120};
    KXImageButton button;
    int loaded = 0;
};

struct OptionCase
{
    const wchar_t* text;
    int loaded;
    // Every one of these bits must be set and every one of clearBits must be off; a bit in neither
    // goes unchecked.
    UINT setBits;
    UINT clearBits;
    int imageMode;
    const wchar_t* caption;
    const wchar_t* windowText;
    short tiling[5];
    CSize image;
};

TEST(ImageButton, OptionStringsGiveStylesTilingAndImageSizes)
{
    kxtest::host();
    constexpr UINT fixed = CIB_StyleFixedSize;
    // The text is options, image resource and caption, split at semicolons. The rows show that
    // letters work in either case, that blanks round a field are dropped unless
    // CIB_StyleKeepBlanks is set, and that P needs four numbers: with three the tiling stays zero
    // and the 64 by 32 bitmap shows whole, with four the fifth slot is -1, and a sixth number is
    // ignored. A missing image still leaves the style and caption set, but the window text stays
    // the full option string.
    const OptionCase cases[] = {
        {L"LI;IDB_OPEN;Open", 1, CIB_StyleImageLeft | fixed, 0, 1, L"Open", L"IDB_OPEN", {0, 0, 0, 0, 0}, {16, 16}},
        {L" rz ; X ; Title ", 1, CIB_StyleImageRight, fixed, 0, L"Title", L"X", {0, 0, 0, 0, 0}, {16, 16}},
        {L"mP1,16,16,3;IDB_TILES;", 1, 0, 0, 0, L"", L"IDB_TILES", {1, 16, 16, 3, -1}, {16, 16}},
        {L"P1,16,16;IDB_TILES;", 1, 0, 0, 0, L"", L"IDB_TILES", {0, 0, 0, 0, 0}, {64, 32}},
        {L"p2,16,16,1,2,9;IDB_TILES", 1, 0, 0, 0, L"", L"IDB_TILES", {2, 16, 16, 1, 2}, {16, 16}},
        // A tile 0 wide, or wider than the bitmap, shows the whole bitmap.
        {L"P1,0,16,3;IDB_TILES;", 1, 0, 0, 0, L"", L"IDB_TILES", {1, 0, 16, 3, -1}, {64, 32}},
        {L"P1,100,16,0;IDB_TILES;", 1, 0, 0, 0, L"", L"IDB_TILES", {1, 100, 16, 0, -1}, {64, 32}},
        {L"MiIiLL;IDB_OPEN;", 1, CIB_StyleImageLeft, 0, 0, L"", L"IDB_OPEN", {0, 0, 0, 0, 0}, {16, 16}},
        {L"XAZCWSNFOUDTB;IDB_OPEN; x ",
         1,
         CIB_StyleNoFeedback | CIB_StyleRadioButton | CIB_StyleSoftCorners | CIB_StyleWideFrame | CIB_StyleStored |
             CIB_StyleNoEdge | CIB_StyleNoFill | CIB_StyleOutline | CIB_StyleImageFrame | CIB_StyleKeepBlanks |
             CIB_StyleImageTop | CIB_StyleImageBottom,
         fixed,
         0,
         L" x ",
         L"IDB_OPEN",
         {0, 0, 0, 0, 0},
         {16, 16}},
        {L"LI", 0, CIB_StyleImageLeft, 0, 1, L"", L"", {0, 0, 0, 0, 0}, {0, 0}},
        {L"L;IDB_MISSING;Gone", 0, CIB_StyleImageLeft, 0, 0, L"Gone", L"L;IDB_MISSING;Gone", {0, 0, 0, 0, 0}, {0, 0}},
    };
    for (const OptionCase& c : cases) {
        Placed placed(c.text);
        SCOPED_TRACE(testing::PrintToString(CString(c.text)));
        EXPECT_EQ(placed.loaded != 0, c.loaded != 0);
        EXPECT_EQ(placed.button.getStyle() & c.setBits, c.setBits);
        EXPECT_EQ(placed.button.getStyle() & c.clearBits, 0u);
        EXPECT_EQ(placed.button.getImageMode(), c.imageMode);
        EXPECT_EQ(placed.button.getCaption(), c.caption);
        if (c.windowText[0])
            EXPECT_EQ(placed.button.getWindowText(), c.windowText);
        short tiling[5];
        placed.button.getTiling(tiling);
        EXPECT_EQ(std::vector<short>(tiling, tiling + 5), std::vector<short>(c.tiling, c.tiling + 5));
        if (c.loaded)
            EXPECT_EQ(placed.button.getImageRect().Size(), c.image);
    }
}

// Without CIB_StyleFixedSize the window takes the size of its content. A caption measuring 24 by
// 13 would give 24 + 2 + 16 + 12 + 4 = 58 wide and 16 + 4 = 20 high.
TEST(ImageButton, ACaptionRightOfTheImageSizesTheWindowToBoth)
{
    kxtest::host();
    Placed placed(L" rz ; X ; Title ");
    CClientDC dc(&placed.button);
    // The DC starts with the system font, so the button's own font must be selected for the
    // measured width to match the button's.
    HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(placed.button.SendMessage(WM_GETFONT)));
    const CSize text = dc.GetTextExtent(CString(L"Title"));
    dc.SelectObject(old);
    // Caption 6 in, 2 apart from the image, which ends 6 before the edge; 2 more all round.
    EXPECT_EQ(placed.size(), CSize(text.cx + 2 + 16 + 12 + 4, std::max<int>(text.cy, 16) + 4));
    const CRect caption = placed.button.getCaptionRect(), image = placed.button.getImageRect();
    EXPECT_EQ(caption.left, 8);
    EXPECT_EQ(image.left, caption.right + 2);
    EXPECT_EQ(placed.shownAt(image.CenterPoint()), kOpenRed);
    kxtest::Picture(placed.parent.m_hWnd).save(L"button_image_caption_right");
}

// The bitmap is 64 by 32, so tiles of 16 make four columns and two rows. Mode 1 takes a tile
// index, here 3; mode 2 takes a row and a column, here 1 and 2, which is tile 1 * 4 + 2 = 6.
TEST(ImageButton, TheChosenTileIsWhatIsDrawn)
{
    kxtest::host();
    for (const auto& [text, colour] :
         {std::pair{L"MP1,16,16,3;IDB_TILES;", tileColour(3)}, std::pair{L"MP2,16,16,1,2;IDB_TILES;", tileColour(6)}}) {
        Placed placed(text);
        EXPECT_EQ(placed.shownAt(placed.button.getImageRect().CenterPoint()), colour)
            << testing::PrintToString(CString(text));
    }
}

TEST(ImageButton, WithoutAStyleAFlatButtonGetsABumpEdgeAndTheOthersTheFixedRaisedOne)
{
    kxtest::host();
    EXPECT_EQ(Placed(L";IDB_OPEN;", 0, BS_FLAT).button.getStyle(), 2u);
    EXPECT_EQ(Placed(L";IDB_OPEN;", 0).button.getStyle(), CIB_StyleFixedSize | 1);
}

/// Draws with the stand-in styles library, which fills each part with RGB(part, state, 0x5A).
struct ThemedLook
{
    // Releases first, because a wrapper looks for its library once and would keep its old answer
    // under a new name.
    ThemedLook()
    {
        ReleaseUxTheme();
        SetUxThemeLibraryName(kxtest::binaryPath(L"doubles\\styles.dll"));
    }
    ~ThemedLook()
    {
        ReleaseUxTheme();
        SetUxThemeLibraryName(nullptr);
    }
};

TEST(ImageButton, ThemedTheBackgroundIsTheStylesAndTheImageStaysOnTop)
{
    kxtest::host();
    const ThemedLook themed;
    Placed placed(L"L;IDB_OPEN;Open");
    EXPECT_EQ(placed.shownAt({3, 3}), RGB(BP_PUSHBUTTON, PBS_NORMAL, 0x5A));
    EXPECT_EQ(placed.shownAt(placed.button.getImageRect().CenterPoint()), kOpenRed);
    kxtest::Picture(placed.parent.m_hWnd).save(L"button_image_themed");
}

TEST(ImageButton, UnthemedTheFaceIsTheButtonFaceColour)
{
    kxtest::host();
    Placed placed(L"L;IDB_OPEN;Open");
    EXPECT_EQ(placed.shownAt({4, 4}), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(placed.shownAt(placed.button.getImageRect().CenterPoint()), kOpenRed);
    kxtest::Picture(placed.parent.m_hWnd).save(L"button_image_classic");
}

TEST(ImageButton, EnterSendsTheCommandUnlessInRadioMode)
{
    kxtest::host();
    Placed placed(L"A;IDB_OPEN;");
    // The key goes straight to PreTranslateMessage, without the queue. TRUE means the button has
    // used it up; in radio mode FALSE leaves it to normal dispatch.
    MSG enter{};
    enter.hwnd = placed.button.m_hWnd;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(placed.button.PreTranslateMessage(&enter));
    placed.button.setRadioMode(1);
    EXPECT_FALSE(placed.button.PreTranslateMessage(&enter));
}

} // namespace
