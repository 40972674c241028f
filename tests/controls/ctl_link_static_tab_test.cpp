// The hyperlink, the static text of its own font and colours, and the tab control's helpers.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/hyperlnk.h>
#include <kxlib/kxstatic.h>
#include <kxlib/kxtabctl.h>

namespace {

using namespace KXLib300;

constexpr UINT kLinkId = 1401;

struct Link : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    /// A static of the given text in the window, taken over by `link`.
    void place(KXHyperLink& link, const wchar_t* text)
    {
        const HWND made = ::CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE, 20, 20, 200, 20, window.m_hWnd,
                                            reinterpret_cast<HMENU>(kLinkId), nullptr, nullptr);
        // As in a dialog, the static has its font before the link takes it over.
        ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        ::UpdateWindow(made);
        ASSERT_TRUE(link.SubclassDlgItem(kLinkId, &window));
    }
    kxtest::TestWindow window{300, 120};
};

TEST_F(Link, WithoutATargetTheTextIsTheTargetAndWithoutATextTheTargetIsShown)
{
    KXHyperLink byText;
    place(byText, L"http://example.invalid/page");
    EXPECT_EQ(byText.getURL(), L"http://example.invalid/page");
    EXPECT_TRUE(byText.GetStyle() & SS_NOTIFY);
    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(reinterpret_cast<HFONT>(byText.SendMessage(WM_GETFONT)), sizeof(font), &font));
    EXPECT_TRUE(font.lfUnderline);
    byText.DestroyWindow();

    KXHyperLink byTarget;
    byTarget.setURL(L"http://example.invalid/other");
    place(byTarget, L"");
    CString shown;
    byTarget.GetWindowText(shown);
    EXPECT_EQ(shown, L"http://example.invalid/other");
}

TEST_F(Link, ColoursFollowVisitingAndHoveringAndTheHoverDefaultIsTheHighlight)
{
    KXHyperLink link;
    place(link, L"http://example.invalid/");
    EXPECT_EQ(link.currentColour(), RGB(0, 0, 238));
    link.setVisited(1);
    EXPECT_EQ(link.currentColour(), RGB(85, 26, 139));
    link.setColours(RGB(1, 2, 3), RGB(4, 5, 6), 0xFFFFFFFF);
    EXPECT_EQ(link.currentColour(), RGB(4, 5, 6));

    // Hovering keeps the capture, leaving ends both.
    kxtest::moveMouse(window.m_hWnd, {200, 100});
    kxtest::pumpMessages();
    kxtest::moveMouse(window.m_hWnd, {40, 30});
    kxtest::pumpMessages();
    EXPECT_EQ(link.isHovering(), 1);
    EXPECT_EQ(::GetCapture(), link.m_hWnd);
    EXPECT_EQ(link.currentColour(), ::GetSysColor(COLOR_HIGHLIGHT));
    const kxtest::Picture picture(window.m_hWnd);
    picture.save(L"ctl_link_hover");
    kxtest::moveMouse(window.m_hWnd, {200, 100});
    kxtest::pumpMessages();
    EXPECT_EQ(link.isHovering(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

/// The pixels of a link in a white panel that, like a dialog, does not clip its children: its text is black, its
/// underline as `underline` says, and then `change` is applied to it.
std::vector<COLORREF> linkPixels(int underline, void (*change)(KXHyperLink&))
{
    kxtest::TestWindow window{300, 120};
    CWnd panel;
    EXPECT_TRUE(panel.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                               L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 60), &window, 1));
    const HWND made = ::CreateWindowExW(0, L"STATIC", L"http://example.invalid/", WS_CHILD | WS_VISIBLE, 10, 10, 200,
                                        20, panel.m_hWnd, reinterpret_cast<HMENU>(kLinkId), nullptr, nullptr);
    // Not painted before the link takes it over, so that what is on the screen is the link's own painting.
    ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    KXHyperLink link;
    link.setColours(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    link.setUnderline(underline);
    EXPECT_TRUE(link.SubclassDlgItem(kLinkId, &panel));
    kxtest::pumpMessages();
    if (change)
        change(link);
    kxtest::pumpMessages();
    return kxtest::Picture(panel.m_hWnd).pixels();
}

TEST_F(Link, ARedrawLeavesNothingOfTheTextItReplaces)
{
    // The link draws its text over whatever is under it: without the parent's background under it again, an
    // underline turned off, or a colour changed, would stay on the screen.
    const auto without = linkPixels(0, nullptr);
    const auto turnedOff = linkPixels(1, [](KXHyperLink& link) { link.setUnderline(0); });
    EXPECT_NE(linkPixels(1, nullptr), without);
    EXPECT_EQ(turnedOff, without);
    const auto visited = linkPixels(0, [](KXHyperLink& link) {
        link.setColours(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
        link.setVisited(1);
    });
    for (COLORREF pixel : visited)
        ASSERT_EQ(pixel & 0xFFFFFF, RGB(255, 255, 255));
}

TEST_F(Link, ATargetThatCannotBeOpenedLeavesTheLinkUnvisited)
{
    KXHyperLink link;
    link.setURL(L"C:\\no such folder\\no such file.kxnothing");
    place(link, L"a link");
    kxtest::click(window.m_hWnd, {30, 28});
    kxtest::moveMouse(window.m_hWnd, {200, 100});
    kxtest::pumpMessages();
    EXPECT_EQ(link.getVisited(), 0);
}

TEST(StaticText, AFontInTwipsIsMadeAPixelHeightOnTheDisplay)
{
    kxtest::host();
    KXStatic text;
    LOGFONTW font{};
    font.lfHeight = 240;
    wcscpy_s(font.lfFaceName, L"Liberation Sans");
    text.SetTextFont(&font, 1);
    LOGFONTW made{};
    ASSERT_TRUE(text.getTextFont().GetLogFont(&made));
    const int dpi = [] {
        const HDC screen = ::GetDC(nullptr);
        const int value = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        return value;
    }();
    EXPECT_EQ(made.lfHeight, -MulDiv(240, dpi, 1440));
    if (dpi == 96)
        EXPECT_EQ(made.lfHeight, -16);
    text.SetTextFont(&font, 0);
    ASSERT_TRUE(text.getTextFont().GetLogFont(&made));
    EXPECT_EQ(made.lfHeight, 240);
    // No font keeps the one in use.
    text.SetTextFont(nullptr, 1);
    ASSERT_TRUE(text.getTextFont().GetLogFont(&made));
    EXPECT_EQ(made.lfHeight, 240);
}

TEST(StaticText, ItsParentPaintsItInItsColours)
{
    kxtest::host();
    kxtest::TestWindow window(200, 80);
    KXStatic text;
    ASSERT_TRUE(text.Create(L"", WS_VISIBLE, CRect(10, 10, 110, 40), &window, 5));
    text.SetBkColor(RGB(10, 200, 30));
    window.UpdateWindow();
    const kxtest::Picture picture(window.m_hWnd);
    CPoint inside(50, 5);
    text.ClientToScreen(&inside);
    CRect frame;
    window.GetWindowRect(&frame);
    EXPECT_EQ(picture.pixel(inside.x - frame.left, inside.y - frame.top) & 0xFFFFFF, RGB(10, 200, 30));
}

TEST(TabControl, TheBandIsItsRowsOfTabsPlusThreeAndTwentyOneWithoutTabs)
{
    kxtest::host();
    kxtest::TestWindow window(300, 200);
    KXTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE | TCS_MULTILINE, CRect(10, 10, 290, 190), &window, 9));
    EXPECT_EQ(tabs.GetHeight(), 21);
    EXPECT_EQ(tabs.insertTextItem(0, L"First", 77), 0);
    EXPECT_EQ(tabs.insertTextItem(1, L"Second"), 1);
    EXPECT_EQ(tabs.GetItemCaption(1), L"Second");
    CRect tab;
    tabs.GetItemRect(0, &tab);
    EXPECT_EQ(tabs.GetRowCount(), 1);
    EXPECT_EQ(tabs.GetHeight(), tab.Height() + 3);
    EXPECT_EQ(tabs.getMinSize(), CSize(100, tab.Height() + 3));
    CRect pages;
    tabs.getMaxClientRect(&pages);
    CRect outer;
    tabs.GetWindowRect(&outer);
    EXPECT_EQ(pages, CRect(outer.left + 2, outer.top + tab.Height() + 4, outer.right - 4, outer.bottom - 4));
    // Enough tabs for a second row.
    for (int index = 2; index < 12; ++index)
        tabs.insertTextItem(index, L"Another tab");
    ASSERT_GE(tabs.GetRowCount(), 2);
    tabs.GetItemRect(0, &tab);
    EXPECT_EQ(tabs.GetHeight(), tab.Height() * tabs.GetRowCount() + 3);
    EXPECT_EQ(tabs.RemoveTab(0), 1);
    EXPECT_EQ(tabs.GetItemCaption(0), L"Second");
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    tabs.GetItem(0, &item);
    EXPECT_EQ(item.lParam, 0);
}

} // namespace
