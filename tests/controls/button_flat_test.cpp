// The flat button: its frame while hovered, its transparent picture, the pushed shift and its colours.
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include "controls/kxuxtheme_seam.h"

#include <kxlib/FlatButton.h>

#include <memory>
#include <vsstyle.h>

namespace {

using namespace KXLib300;

constexpr COLORREF kBlue = RGB(20, 40, 220);
constexpr int kSize = 32;

/// Opens the members that the drawing depends on.
class Probe : public KXFlatButton
{
public:
    void hover(int hot) { m_hot = hot; }
    void sysColourChange() { SendMessage(WM_SYSCOLORCHANGE); }
};

struct Flat : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(button.Create(L"", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 10, 10 + kSize, 10 + kSize), &parent, 7));
        button.setBmpMaskColor(RGB(0, 255, 0));
        button.setImage(L"MAGENTA");
    }
    /// Draws the button into a fresh picture, as WM_DRAWITEM would.
    std::unique_ptr<kxtest::Picture> drawn(UINT state)
    {
        auto picture = std::make_unique<kxtest::Picture>(kSize, kSize);
        DRAWITEMSTRUCT item{
            ODT_BUTTON,           7, 0, ODA_DRAWENTIRE, state, button.m_hWnd, picture->dc().GetSafeHdc(),
            {0, 0, kSize, kSize}, 0};
        button.DrawItem(&item);
        return picture;
    }

    kxtest::TestWindow parent{200, 100};
    Probe button;
};

TEST_F(Flat, UnhoveredItShowsOnlyItsFaceAndTheMagentaCornerColourIsTransparent)
{
    const auto picture = drawn(0);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(picture->pixel(0, 0), face);
    EXPECT_EQ(picture->pixel(kSize - 1, kSize - 1), face);
    EXPECT_EQ(picture->pixel(9, 9), face) << "the picture's magenta is left out";
    EXPECT_EQ(picture->pixel(16, 16), kBlue);
}

TEST_F(Flat, HoveredClassicItShowsARaisedFrameAndPushedASunkenOneWithThePictureShifted)
{
    button.hover(1);
    const auto raised = drawn(0);
    EXPECT_EQ(raised->pixel(0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(raised->pixel(kSize - 1, kSize - 1), ::GetSysColor(COLOR_BTNSHADOW));
    // The blue square lies from 12 to 19 when centred, one pixel further right and down when pushed.
    EXPECT_EQ(raised->pixel(12, 12), kBlue);
    const auto sunken = drawn(ODS_SELECTED);
    EXPECT_EQ(sunken->pixel(0, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(sunken->pixel(kSize - 1, kSize - 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_NE(sunken->pixel(12, 12), kBlue);
    EXPECT_EQ(sunken->pixel(20, 20), kBlue);
    sunken->save(L"button_flat_sunken");
}

TEST_F(Flat, DisabledWithoutItsOwnPictureTheNormalOneIsEmbossed)
{
    const auto picture = drawn(ODS_DISABLED);
    EXPECT_NE(picture->pixel(16, 16), kBlue);
    EXPECT_EQ(picture->pixel(16, 16), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(picture->pixel(2, 2), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(Flat, AChosenFaceColourOutlivesASystemColourChange)
{
    button.setButtonFaceColor(RGB(200, 180, 20));
    button.sysColourChange();
    EXPECT_EQ(drawn(0)->pixel(0, 0), RGB(200, 180, 20));
}

TEST_F(Flat, ThemedAHoveredButtonThatIsNotFlatDrawsTheHotPushButton)
{
    ReleaseUxTheme();
    SetUxThemeLibraryName(kxtest::binaryPath(L"doubles\\styles.dll"));
    button.setFlatButton(0);
    button.hover(1);
    EXPECT_EQ(drawn(0)->pixel(1, 1), RGB(BP_PUSHBUTTON, PBS_HOT, 0x5A));
    EXPECT_EQ(drawn(ODS_SELECTED)->pixel(1, 1), RGB(BP_PUSHBUTTON, PBS_PRESSED, 0x5A));
    EXPECT_EQ(drawn(ODS_SELECTED)->pixel(17, 17), kBlue);
    ReleaseUxTheme();
    SetUxThemeLibraryName(nullptr);
}

TEST_F(Flat, TheMouseOverTheButtonMakesItHot)
{
    const CPoint inside(10 + kSize / 2, 10 + kSize / 2);
    kxtest::moveMouse(parent.m_hWnd, {150, 80});
    kxtest::pumpMessages();
    kxtest::moveMouse(parent.m_hWnd, inside);
    kxtest::pumpMessages();
    parent.UpdateWindow();
    const kxtest::Picture shown(parent.m_hWnd);
    CPoint corner(0, 0);
    button.ClientToScreen(&corner);
    CRect frame;
    parent.GetWindowRect(&frame);
    EXPECT_EQ(shown.pixel(corner.x - frame.left, corner.y - frame.top) & 0xFFFFFF, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

} // namespace
