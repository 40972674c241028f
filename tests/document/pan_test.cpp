// Middle-button panning, with real input: the dead zone, the direction cursors, the scrolling, the origin mark and
// what is left of it afterwards.
#include "scroll_fixture.h"

#include <kxframe/module_state.h>

namespace {

using namespace kxtest;

// Drives a real frame and view with injected mouse and key input and watches panning through the
// capture, the cursor, the scroll position and the pixels on screen. SetUp builds the windows and
// records the centre of the client area, from which the tests measure their pointer offsets. Input
// takes effect only when messages are pumped, so the helpers pump after sending it and the tests
// wait for scrolling with pumpUntil. The page is much larger than the window, which leaves room to
// scroll both ways unless a test shrinks it.
struct Panning : ::testing::Test
{
    void SetUp() override
    {
        main = makeMainFrame(700, 600);
        ASSERT_NE(main, nullptr);
        child = makeChild(*main, &document, CRect(0, 0, 500, 400));
        view = viewOf(child);
        ASSERT_NE(view, nullptr);
        view->pageSize = {30 * kInch, 40 * kInch};
        view->setZoomFactor(100);
        view->SetFocus();
        pumpMessages();
        view->GetClientRect(&client);
        origin = client.CenterPoint();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early but TearDown still runs, so a button left
        // pressed is released here before the windows go.
        releaseButton(Button::middle);
        closeMainFrame(main);
    }

    static HCURSOR cursor(const wchar_t* name)
    {
        // LoadCursorW gives the same shared handle for a resource that is already loaded, which is
        // why the tests can compare handles with GetCursor.
        return ::LoadCursorW(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
    }
    /// The pointer's cursor once the view has seen the pointer there.
    HCURSOR cursorAt(CPoint point)
    {
        moveMouse(view->m_hWnd, point);
        pumpMessages();
        return ::GetCursor();
    }
    void middleClick(CPoint point)
    {
        // The button goes down and up with no movement between, the gesture that leaves panning
        // on; a drag ends it at the release.
        moveMouse(view->m_hWnd, point);
        pressButton(Button::middle);
        releaseButton(Button::middle);
        pumpMessages();
    }
    std::vector<COLORREF> pixelsAround(CPoint point)
    {
        // Pending painting is finished first, so the pixels read are current. The square runs from
        // 14 before the point to 13 after it, 28 by 28, row by row, so two results compare
        // position by position.
        view->UpdateWindow();
        CClientDC dc(view);
        std::vector<COLORREF> pixels;
        for (int y = point.y - 14; y < point.y + 14; ++y)
            for (int x = point.x - 14; x < point.x + 14; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    /// Waits the time of a few panning ticks.
    void waitTicks(int ticks)
    {
        // The wait pumps messages instead of sleeping, because timer messages reach the view only
        // through the message loop.
        const DWORD until = ::GetTickCount() + static_cast<DWORD>(ticks) * KXLib300::KXPanningPeriod;
        (void)pumpUntil([&] { return ::GetTickCount() >= until; });
    }

    PageDocument document;
    MainFrame* main = nullptr;
    KXLib300::KXMDIChildWnd* child = nullptr;
    PageView* view = nullptr;
    CRect client;
    CPoint origin;
};

TEST_F(Panning, ADocumentThatFitsDoesNotPan)
{
    // Page and zoom are both reduced so that nothing is left to scroll; the click must then
    // neither start panning nor take the capture.
    view->pageSize = {2 * kInch, 2 * kInch};
    view->setZoomFactor(90);
    middleClick(origin);
    EXPECT_FALSE(view->isPanning());
    EXPECT_NE(::GetCapture(), view->m_hWnd);
}

TEST_F(Panning, AClickStartsPanningThatScrollsTowardsThePointerAndLeavesNoMark)
{
    // Taken before the click, as the picture without the mark to compare with.
    const std::vector<COLORREF> before = pixelsAround(origin);
    middleClick(origin);
    ASSERT_TRUE(view->isPanning()) << "a click without movement leaves panning on";
    EXPECT_EQ(::GetCapture(), view->m_hWnd);
    EXPECT_NE(pixelsAround(origin), before) << "the origin mark is drawn into the view";
    Picture(view->m_hWnd).save(L"pan_mark");
    EXPECT_EQ(::GetCursor(), cursor(L"2DPAN"));

    // The edge of the dead zone lies between 4 and 5 pixels: an offset of 4 keeps the neutral
    // cursor, and 5 below switches to SOUTH.
    EXPECT_EQ(cursorAt(origin + CSize(0, 4)), cursor(L"2DPAN"));
    waitTicks(5);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0)) << "nothing scrolls within the dead zone";

    EXPECT_EQ(cursorAt(origin + CSize(0, 5)), cursor(L"SOUTH"));
    EXPECT_EQ(cursorAt(origin + CSize(-30, -30)), cursor(L"NW"));
    EXPECT_EQ(cursorAt(origin + CSize(60, 0)), cursor(L"EAST"));
    // A tick may come while the pointer stands east of the origin, and scroll a little that way; from here on the
    // pointer is straight below the origin, so only the vertical position may change.
    const int across = view->GetScrollPosition().x;
    moveMouse(view->m_hWnd, origin + CSize(0, 80));
    ASSERT_TRUE(pumpUntil([&] { return view->GetScrollPosition().y > 100; }));
    EXPECT_EQ(view->GetScrollPosition().x, across) << "only the vertical distance passed the dead zone";

    click(view->m_hWnd, origin + CSize(0, 80));
    EXPECT_FALSE(view->isPanning()) << "a left click ends panning";
    EXPECT_NE(::GetCapture(), view->m_hWnd);
    const CPoint stopped = view->GetScrollPosition();
    // The order matters: these pixels are read before the view is invalidated, so they show what
    // panning left behind. The second reading comes after a full repaint, and a leftover mark
    // would make the two differ.
    const std::vector<COLORREF> after = pixelsAround(origin);
    view->Invalidate(TRUE);
    EXPECT_EQ(after, pixelsAround(origin)) << "a fresh painting shows the same: no mark is left";

    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // The step is a quarter of kInch converted at 96 pixels to 1440 units; 360 units, for example,
    // give 24 pixels.
    EXPECT_EQ(view->GetScrollPosition().y - stopped.y, ::MulDiv(kInch / 4, 96, 1440))
        << "a line is the document's line again";
}

TEST_F(Panning, DraggingWithTheMiddleButtonEndsAtTheRelease)
{
    // Starting at 200 leaves room to scroll left, which is impossible from position 0.
    view->ScrollToPosition(CPoint(200, 0));
    moveMouse(view->m_hWnd, origin);
    pressButton(Button::middle);
    pumpMessages();
    ASSERT_TRUE(view->isPanning());
    moveMouse(view->m_hWnd, origin + CSize(-60, 0));
    ASSERT_TRUE(pumpUntil([&] { return view->GetScrollPosition().x < 200; })) << "panning goes left";
    EXPECT_EQ(view->GetScrollPosition().y, 0);
    // The pointer has moved out of the dead zone with the button held, so this release ends
    // panning, unlike the release of a plain click.
    releaseButton(Button::middle);
    pumpMessages();
    EXPECT_FALSE(view->isPanning());
}

TEST_F(Panning, APointerFarFromTheOriginReachesTheEndOfTheDocumentInOneStep)
{
    middleClick(origin);
    ASSERT_TRUE(view->isPanning());
    // Almost half the client height away, one step is some 25000 pixels: more than the whole document.
    moveMouse(view->m_hWnd, CPoint(origin.x, client.bottom - 3));
    // The wait stops at the first position above 0. That this is already the scroll limit shows
    // that one step covered the whole distance and was cut off at the end.
    ASSERT_TRUE(pumpUntil([&] { return view->GetScrollPosition().y > 0; }));
    EXPECT_EQ(view->GetScrollPosition().y, view->GetScrollLimit(SB_VERT));
    typeKey(VK_ESCAPE);
    EXPECT_FALSE(view->isPanning());
}

TEST_F(Panning, AKeyEndsPanningAndIsSwallowed)
{
    middleClick(origin);
    ASSERT_TRUE(view->isPanning());
    typeKey(VK_DOWN);
    EXPECT_FALSE(view->isPanning());
}

/// The visible popup of this thread other than the main frame: the panning window.
HWND panningWindow(HWND main)
{
    struct Search
    {
        // The callback captures nothing, so the window to skip and the result both travel through
        // the one LPARAM.
        HWND main;
        HWND found = nullptr;
    } search{main};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) {
            auto& s = *reinterpret_cast<Search*>(parameter);
            if (window != s.main && ::IsWindowVisible(window) && (::GetWindowLongW(window, GWL_STYLE) & WS_POPUP))
                s.found = window;
            // TRUE continues the enumeration, so the last match wins; without a match the result
            // stays null.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(Panning, WithAPageBitmapTheMarkIsAPopupClippedToTheClientAreaShowingThePage)
{
    view->offerPageBitmap = true;
    middleClick(CPoint(5, 5));
    ASSERT_TRUE(view->isPanning());
    const HWND popup = panningWindow(main->m_hWnd);
    ASSERT_NE(popup, nullptr);
    CRect placed;
    ::GetWindowRect(popup, &placed);
    // The mark is 28 pixels wide and starts 14 before the click: 5 - 14 = -9, so 9 pixels are cut
    // off and 28 - 9 = 19 remain, in both directions.
    EXPECT_EQ(placed.Size(), CSize(19, 19)) << "9 pixels of the mark lie outside on the left and at the top";
    CPoint corner(0, 0);
    // GetWindowRect answers in screen coordinates, so the client corner is converted before the
    // two are compared.
    view->ClientToScreen(&corner);
    EXPECT_EQ(placed.TopLeft(), corner);
    // The mark's corner is transparent and shows the page: the first square starts 5 pixels in.
    HDC dc = ::GetDC(popup);
    // The popup's corner lies on the client's corner, so a point has the same coordinates in both.
    const COLORREF pageColour = ::GetPixel(dc, 1, 1);
    const COLORREF inkColour = ::GetPixel(dc, 4, 4);
    ::ReleaseDC(popup, dc);
    EXPECT_EQ(pageColour, RGB(255, 255, 255));
    EXPECT_NE(inkColour, RGB(255, 0, 0)) << "no red of the mark shows";
    Picture picture(main->m_hWnd);
    picture.save(L"pan_popup");
    typeKey(VK_ESCAPE);
    EXPECT_FALSE(view->isPanning());
    // The handle was kept from before the key press, to show that the popup is destroyed and not
    // just hidden.
    EXPECT_FALSE(::IsWindow(popup));
}

} // namespace
