// The scroll view: zoom factors and fit modes, the wheel, thumb tracking past 16 bits, and what it looks like.
#include "scroll_fixture.h"

namespace {

using namespace kxtest;
using KXLib300::KXScrollView;

// The document is a member, so it still exists when TearDown closes the main frame and the views
// that show it. A failed assertion in SetUp skips the test body, but TearDown still runs.
struct ScrollView : ::testing::Test
{
    void SetUp() override
    {
        document.SetTitle(L"Plan");
        main = makeMainFrame();
        ASSERT_NE(main, nullptr);
        child = makeChild(*main, &document);
        ASSERT_NE(child, nullptr);
        view = viewOf(child);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { closeMainFrame(main); }

    /// Gives the view exactly that client size, bars included.
    void setTrueClientSize(int width, int height)
    {
        child->MDIRestore();
        CRect client, outer;
        view->GetClientRect(&client);
        // GetClientRect leaves the scroll bars out, so the bars in use are added back. What then
        // separates the outer rectangle from the client is the fixed border: with an outer width
        // of 320, a client of 283 and a bar of 17, asking for 500 gives 320 + 500 - 300 = 520.
        const DWORD style = view->GetStyle();
        if (style & WS_VSCROLL)
            client.right += ::GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_HSCROLL)
            client.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
        child->GetWindowRect(&outer);
        child->SetWindowPos(nullptr, 0, 0, outer.Width() + width - client.Width(),
                            outer.Height() + height - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
        pumpMessages();
    }

    PageDocument document;
    MainFrame* main = nullptr;
    KXLib300::KXMDIChildWnd* child = nullptr;
    PageView* view = nullptr;
};

TEST_F(ScrollView, ZoomFactorsAreRatiosExceptOneAndTwoWhichSelectTheFitStyles)
{
    view->setZoomFactor(150);
    unsigned short numerator = 0, denominator = 0;
    view->getMagnification(numerator, denominator);
    EXPECT_EQ(numerator, 150);
    EXPECT_EQ(denominator, 100);
    EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::explicitRatio);
    const int pixelsPerInch = [] {
        HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        return dpi;
    }();
    EXPECT_EQ(view->GetTotalSize(), CSize(8 * pixelsPerInch * 3 / 2, 11 * pixelsPerInch * 3 / 2))
        << "the scroll sizes follow the zoom";
    const int updates = view->magnificationUpdates;
    view->setZoomFactor(2);
    EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::fitSmaller);
    EXPECT_NE(view->percent(), 2) << "2 is a fit style, not 2%";
    EXPECT_GT(view->magnificationUpdates, updates) << "the view repainted itself";
}

TEST_F(ScrollView, FitStylesFitTheLargerOrTheSmallerFactorAndNeverEnlarge)
{
    HDC screen = ::GetDC(nullptr);
    const int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // The page is 10 inches square and the view 5 by 8 inches, so the width fits at 50% and the
    // height at 80%. fitSmaller takes the 50.
    view->pageSize = {10 * kInch, 10 * kInch};
    setTrueClientSize(5 * dpiX, 8 * dpiY);
    const int bar = ::GetSystemMetrics(SM_CYHSCROLL);

    view->setMagnification(KXScrollView::fitSmaller);
    EXPECT_EQ(view->percent(), 50);
    view->setMagnification(KXScrollView::fitLarger);
    // At 80% the page is wider than the view, so a horizontal bar appears and takes its height
    // from the fit. At 96 pixels to the inch and a bar of 17 that leaves 100 * (768 - 17) / 960 =
    // 78%.
    EXPECT_EQ(view->percent(), 100 * (8 * dpiY - bar) / (10 * dpiY)) << "the height less the horizontal bar";
    EXPECT_LT(view->percent(), 80);
    const unsigned short fitted = view->percent();
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    EXPECT_EQ(view->percent(), fitted) << "the wheel keeps the style, and the style fits again";
    EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::fitLarger);

    view->pageSize = {2 * kInch, 3 * kInch};
    for (auto style : {KXScrollView::fitLarger, KXScrollView::fitSmaller}) {
        // fitLarger is already in force when the loop starts; going through explicitRatio makes
        // each style a real change. The page would fit at 250% of its width or 266% of its height,
        // and the cap holds both styles at 100%.
        view->setMagnification(KXScrollView::explicitRatio);
        view->setMagnification(style);
        EXPECT_EQ(view->percent(), 100) << "style " << style;
    }
}

TEST_F(ScrollView, AHugeOrAnEmptyDocumentKeepsAPositiveFactor)
{
    // At 1440 units and 96 pixels to the inch this is over 1.3 million pixels a side. A view of
    // 800 pixels fits it at 0.06%, which a whole percentage would cut to 0.
    view->pageSize = {20000000, 20000000};
    view->setMagnification(KXScrollView::fitSmaller);
    EXPECT_GE(view->percent(), 1) << "a fit far below 1% still shows the document";
    // The known 50% goes in first, so that a fit which does not take place shows as an unchanged
    // factor. A zero width gives nothing to divide by, whatever the height allows.
    view->setMagnification(50, 100);
    view->pageSize = {0, 5 * kInch};
    view->setMagnification(KXScrollView::fitLarger);
    EXPECT_EQ(view->percent(), 50) << "a document without width is not fitted";
}

TEST_F(ScrollView, CtrlAndTheWheelStepThroughTheZoomSeriesWithinItsLimits)
{
    view->SetFocus();
    CRect client;
    view->GetClientRect(&client);
    moveMouse(view->m_hWnd, client.CenterPoint());
    pumpMessages();
    auto wheelWithCtrl = [&](int delta) {
        pressKey(VK_CONTROL);
        turnWheel(delta);
        releaseKey(VK_CONTROL);
        pumpMessages();
        return view->percent();
    };
    std::vector<unsigned short> forward, backward;
    for (int step = 0; step < 16; ++step)
        forward.push_back(wheelWithCtrl(WHEEL_DELTA));
    // Each notch adds a tenth of the current percentage, cut to a whole number: 133 + 13 = 146,
    // 146 + 14 = 160. 372 + 37 = 409 is held at 400, and a further notch stays there.
    EXPECT_THAT(forward,
                ::testing::ElementsAre(110, 121, 133, 146, 160, 176, 193, 212, 233, 256, 281, 309, 339, 372, 400, 400));
    view->setZoomFactor(100);
    for (int step = 0; step < 16; ++step)
        backward.push_back(wheelWithCtrl(-WHEEL_DELTA));
    // Downwards the cut tenth is subtracted, so the values are not those of the way up mirrored:
    // 66 - 6 = 60, 45 - 4 = 41. 26 - 2 = 24 is held at 25.
    EXPECT_THAT(backward, ::testing::ElementsAre(90, 81, 73, 66, 60, 54, 49, 45, 41, 37, 34, 31, 28, 26, 25, 25));
    EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::explicitRatio);
}

TEST_F(ScrollView, CtrlAndTheWheelLeaveARatioBeyondTheLimitsAloneUnlessTheyStepBackFromIt)
{
    struct Case
    {
        unsigned short numerator, denominator;
        short delta;
        unsigned short expectedNumerator, expectedDenominator;
    };
    // Stepping back starts from the ratio's own percentage: 13/3 is 433, less 43 gives 390. From
    // 100000 a tenth off leaves 90000, still too large for 16 bits, so the result is 65535.
    const Case cases[] = {
        {13, 3, WHEEL_DELTA, 13, 3},     // 433%: already past the upper limit
        {1, 5, -WHEEL_DELTA, 1, 5},      // 20%: already below the lower limit
        {1000, 1, WHEEL_DELTA, 1000, 1}, // 100000% has no 16-bit percentage
        {1000, 1, -WHEEL_DELTA, 65535, 100}, {13, 3, -WHEEL_DELTA, 390, 100},
    };
    for (const Case& test : cases) {
        view->setMagnification(test.numerator, test.denominator);
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, test.delta), 0);
        unsigned short numerator = 0, denominator = 0;
        // Both parts are compared, since a percentage would not tell an untouched 13/3 from one
        // rewritten as 433/100.
        view->getMagnification(numerator, denominator);
        EXPECT_EQ(std::pair(numerator, denominator), std::pair(test.expectedNumerator, test.expectedDenominator))
            << test.numerator << "/" << test.denominator << ", delta " << test.delta;
    }
}

TEST_F(ScrollView, TheWheelScrollsOneLineForEachMessageThatCompletesANotch)
{
    struct Case
    {
        std::vector<short> deltas;
        WORD keys;
        bool intelliMouse;
        int lines; // Lines down; negative: up.
    };
    // Deltas add up across messages until they reach 120, so three of -40 make one line. A message
    // that completes a notch scrolls one line however large it is, hence 1 for -240 but 2 for two
    // of -120. Ctrl with Shift scrolls as if no key were held.
    const Case cases[] = {
        {{-40, -40, -40}, 0, true, 1},
        {{-240}, 0, true, 1},
        {{-120, -120}, 0, true, 2},
        {{120}, 0, true, -1},
        {{-120}, MK_CONTROL | MK_SHIFT, true, 1},
        {{-120, -120}, 0, false, 0},
        {{-80}, 0, true, 0},
    };
    const int line = view->GetTotalSize().cy > 0 ? ::MulDiv(kInch / 4, 96, 1440) : 0;
    for (const Case& test : cases) {
        view->intelliMouse = test.intelliMouse;
        view->ScrollToPosition(CPoint(0, 200));
        const unsigned short zoom = view->percent();
        for (short delta : test.deltas)
            view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(test.keys, delta), 0);
        EXPECT_EQ(view->GetScrollPosition().y - 200, test.lines * line)
            << test.deltas.size() << " messages, first " << test.deltas[0];
        EXPECT_EQ(view->percent(), zoom);
        // Whatever the last case left in the accumulator goes with a message that stays below a notch.
        view->intelliMouse = FALSE;
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 1), 0);
    }
    view->intelliMouse = TRUE;
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -120), MAKELPARAM(300, 200));
    // A count of one also shows that the Ctrl and Shift case above asked for no data zoom, because
    // this test never clears the list. The message carries screen coordinates and the view records
    // client ones.
    ASSERT_EQ(view->dataZooms.size(), 1u);
    CPoint expected(300, 200);
    view->ScreenToClient(&expected);
    EXPECT_EQ(view->dataZooms[0], expected);
}

TEST_F(ScrollView, DraggingTheThumbReachesPositionsPast65535)
{
    view->pageSize = {8 * kInch, 3000 * kInch}; // Some 288000 pixels tall at 96 pixels to the inch.
    view->setZoomFactor(100);
    pumpMessages();
    // The drag ends some three quarters down the range, so a limit above 0x20000 puts its end past
    // 0x10000, where the 16 bits that a WM_VSCROLL message has for a position no longer suffice.
    ASSERT_GT(view->GetScrollLimit(SB_VERT), 0x20000);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(::GetScrollBarInfo(view->m_hWnd, OBJID_VSCROLL, &bar));
    CPoint thumb(bar.rcScrollBar.left + (bar.rcScrollBar.right - bar.rcScrollBar.left) / 2,
                 bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2);
    view->ScreenToClient(&thumb);
    moveMouse(view->m_hWnd, thumb);
    pressButton();
    // The bar's own tracking loop runs until the release, which the script sends from inside it.
    const int height = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
    IdleScript script({[&] { moveMouse(view->m_hWnd, CPoint(thumb.x, thumb.y + height / 2)); },
                       [&] { moveMouse(view->m_hWnd, CPoint(thumb.x, thumb.y + height * 3 / 4)); },
                       [&] { releaseButton(); }});
    ASSERT_TRUE(pumpUntil([&] { return script.finished(); }));
    pumpMessages();
    const int position = view->GetScrollPosition().y;
    EXPECT_GT(position, 0x10000) << "the 16-bit message position would have wrapped";
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    view->GetScrollInfo(SB_VERT, &info, SIF_POS);
    // After the release the thumb rests where the last position set on the bar puts it, so the bar
    // must have been given the same 32-bit value as the view.
    EXPECT_EQ(info.nPos, position);
}

TEST_F(ScrollView, AZoomedScrolledViewInItsFrame)
{
    child->MDIMaximize();
    view->pageSize = {16 * kInch, 30 * kInch};
    view->setZoomFactor(75);
    view->ScrollToPosition(CPoint(40, 120));
    ASSERT_EQ(view->GetScrollPosition(), CPoint(40, 120));
    view->UpdateWindow();
    main->UpdateWindow();
    Picture picture(main->m_hWnd);
    picture.save(L"scroll_view_zoomed");
    // The view's (50, 30) is the content's (90, 150) after scrolling: the second square of the third row (red), which
    // is 72 pixels to the inch at 75%.
    CPoint inView(50, 30);
    view->ClientToScreen(&inView);
    CRect outer;
    main->GetWindowRect(&outer);
    EXPECT_EQ(picture.pixel(inView.x - outer.left, inView.y - outer.top), RGB(230, 80, 60));
}

/// A tool window that shows and hides itself when its view says so, as the library's modeless dialogs do.
class ToolWindow : public CWnd
{
public:
    ToolWindow()
    {
        // Created without WS_VISIBLE, so a tool window that turns up visible was shown by its
        // view's message.
        CreateEx(WS_EX_TOOLWINDOW, nullptr, L"Tool", WS_POPUP | WS_CAPTION, 0, 0, 120, 80, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A non-zero wParam means show. SW_SHOWNOACTIVATE leaves the activation where it is, so
        // that showing a tool does not take it from the frame whose view asked for it.
        if (message == KXLib300::KXMsgShowOwnedWindow)
            ::ShowWindow(m_hWnd, wParam ? SW_SHOWNOACTIVATE : SW_HIDE);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ScrollView, TheActiveViewShowsItsToolWindowsAndTheOthersHideTheirs)
{
    auto* second = makeChild(*main, &document, CRect(40, 40, 500, 400));
    ASSERT_NE(second, nullptr);
    PageView* other = viewOf(second);
    auto* mine = new ToolWindow;
    auto* theirs = new ToolWindow;
    // Both views register under 7: an id belongs to one view, and the two do not clash.
    view->registerOwnedWindow(7, mine);
    other->registerOwnedWindow(7, theirs);
    EXPECT_EQ(view->lookupOwnedWindow(7), mine);

    child->MDIActivate();
    pumpMessages();
    EXPECT_TRUE(view->isActiveView());
    EXPECT_TRUE(mine->IsWindowVisible());
    EXPECT_FALSE(theirs->IsWindowVisible());

    second->MDIActivate();
    pumpMessages();
    EXPECT_FALSE(mine->IsWindowVisible());
    EXPECT_TRUE(theirs->IsWindowVisible());

    second->ShowWindow(SW_MINIMIZE);
    pumpMessages();
    EXPECT_FALSE(theirs->IsWindowVisible()) << "minimising the active view's frame hides its tools";
    second->ShowWindow(SW_RESTORE);
    pumpMessages();
    EXPECT_TRUE(theirs->IsWindowVisible());

    // A tool window that closes tells its view, which forgets it; the others go with their view.
    view->SendMessage(KXLib300::KXMsgOwnedWindowClosing, 7, 0);
    EXPECT_EQ(view->lookupOwnedWindow(7), nullptr);
    const HWND theirWindow = theirs->m_hWnd;
    second->DestroyWindow();
    pumpMessages();
    EXPECT_FALSE(::IsWindow(theirWindow));
    // Its view has forgotten this window and will not destroy it, so the test does. Both C++
    // objects are the test's to delete: the other view took down the window of theirs, not the
    // object.
    mine->DestroyWindow();
    delete mine;
    delete theirs;
}

} // namespace
