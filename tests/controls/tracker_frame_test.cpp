// The framework's rectangle tracker: its handles, and its loop under real mouse input.
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/tracker.h>

namespace {

using kxtest::IdleScript;

struct Tracker : ::testing::Test
{
    // The window is painted in full before a test starts, so a later difference between two
    // pictures comes from the tracker and not from a late first paint.
    void SetUp() override
    {
        kxtest::host();
        window.UpdateWindow();
        kxtest::pumpMessages();
    }

    /// Presses the left button at `from` and tracks while the script runs.
    template <class Track>
    BOOL trackWith(CPoint from, std::deque<std::function<void()>> steps, Track track)
    {
        // The button goes down before the tracking starts, as it would in a host that starts
        // tracking from its button message. The script has to exist by then too, because track
        // runs a message loop of its own and does not return until the drag ends.
        kxtest::moveMouse(window.m_hWnd, from);
        kxtest::pressButton();
        const IdleScript script(std::move(steps));
        const BOOL changed = track();
        // Fails when the loop ended before the last step, which the returned value alone would not
        // show.
        EXPECT_TRUE(script.finished());
        return changed;
    }

    std::vector<COLORREF> shown() const { return kxtest::Picture(window.m_hWnd).pixels(); }

    kxtest::TestWindow window{300, 200};
};

TEST_F(Tracker, HandlesAreNumberedClockwiseFromTheTopLeftCornerAndHonourTheMask)
{
    CRectTracker tracker(CRect(100, 50, 200, 150), CRectTracker::resizeInside | CRectTracker::solidLine);
    struct Case
    {
        CPoint point;
        int handle;
    };
    // Corners are 0 to 3, sides 4 to 7, both clockwise, 8 is the inside and -1 a miss. The points
    // lie a pixel or two within the edges because the handles are inside the rectangle.
    for (const Case& c :
         {Case{{101, 51}, 0}, Case{{198, 51}, 1}, Case{{198, 148}, 2}, Case{{101, 148}, 3}, Case{{150, 51}, 4},
          Case{{198, 100}, 5}, Case{{150, 148}, 6}, Case{{101, 100}, 7}, Case{{150, 100}, 8}, Case{{50, 50}, -1}})
        EXPECT_EQ(tracker.HitTest(c.point), c.handle) << c.point.x << "," << c.point.y;

    // An inverted rectangle hits the same places but names the handles of its own corners.
    CRectTracker inverted(CRect(200, 150, 100, 50), CRectTracker::resizeInside);
    // The rectangle's left is 200 and its top 150, so the corner at the upper left of the screen
    // is its own bottom right, handle 2. In the same way the upper side is its bottom, handle 6.
    EXPECT_EQ(inverted.NormalizeHit(inverted.HitTest({101, 51})), 2);
    EXPECT_EQ(inverted.NormalizeHit(inverted.HitTest({150, 51})), 6);

    /// A tracker that shows no side handles hits the inside there.
    struct Cornered : CRectTracker
    {
        using CRectTracker::CRectTracker;
        // Bit n stands for handle n, so 0x0F keeps the corners 0 to 3 and drops the sides 4 to 7.
        UINT GetHandleMask() const override { return 0x0F; }
    };
    Cornered cornered(CRect(100, 50, 200, 150), CRectTracker::resizeInside);
    EXPECT_EQ(cornered.HitTest({150, 51}), 8);
    EXPECT_EQ(cornered.HitTest({101, 51}), 0);
}

TEST_F(Tracker, DraggingTheInsideMovesTheRectangleRestoresThePixelsAndFreesTheCapture)
{
    const std::vector<COLORREF> before = shown();
    CRectTracker tracker(CRect(100, 50, 160, 110), CRectTracker::resizeInside);
    const BOOL changed =
        trackWith({130, 80},
                  {[&] { kxtest::moveMouse(window.m_hWnd, {140, 90}); },
                   [&] { kxtest::moveMouse(window.m_hWnd, {150, 100}); }, [] { kxtest::releaseButton(); }},
                  [&] { return tracker.Track(&window, {130, 80}); });
    EXPECT_TRUE(changed);
    // The drag went from (130, 80) to (150, 100), so every edge moves by 20. The move in between
    // must not add to that, nor leave its feedback on the screen.
    EXPECT_EQ(tracker.m_rect, CRect(120, 70, 180, 130));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(shown(), before);
}

TEST_F(Tracker, ACornerResizesAndEscapeOrTheRightButtonPutsTheRectangleBack)
{
    CRectTracker tracker(CRect(100, 50, 160, 110), CRectTracker::resizeInside);
    EXPECT_TRUE(trackWith({158, 108},
                          {[&] { kxtest::moveMouse(window.m_hWnd, {178, 118}); }, [] { kxtest::releaseButton(); }},
                          [&] { return tracker.Track(&window, {158, 108}); }));
    // The grab point is 2 pixels inside the corner, and that distance is kept: the mouse moves by
    // 20 and 10, and so does the corner, from (160, 110) to (180, 120).
    EXPECT_EQ(tracker.m_rect, CRect(100, 50, 180, 120));

    const std::vector<COLORREF> before = shown();
    // The 0 is no key; it selects the right button below. Both rounds grab the corner left by the
    // first drag, and since each is cancelled, the second round starts from the same rectangle.
    for (WORD cancel : {WORD{VK_ESCAPE}, WORD{0}}) {
        EXPECT_FALSE(trackWith({178, 118},
                               {[&] { kxtest::moveMouse(window.m_hWnd, {250, 180}); },
                                [&] {
                                    if (cancel) {
                                        kxtest::pressKey(cancel);
                                        kxtest::releaseKey(cancel);
                                    } else {
                                        kxtest::pressButton(kxtest::Button::right);
                                        kxtest::releaseButton(kxtest::Button::right);
                                    }
                                }},
                               [&] { return tracker.Track(&window, {178, 118}); }));
        // Cancelling ended the loop with the left button still down. It has to come up before the
        // next round can press it again.
        kxtest::releaseButton();
        kxtest::pumpMessages();
        EXPECT_EQ(tracker.m_rect, CRect(100, 50, 180, 120));
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(Tracker, AQuitDuringTrackingCancelsItAndIsPostedAgain)
{
    CRectTracker tracker(CRect(100, 50, 160, 110), CRectTracker::resizeInside);
    EXPECT_FALSE(trackWith({130, 80},
                           {[&] { kxtest::moveMouse(window.m_hWnd, {150, 100}); }, [] { ::PostQuitMessage(5); }},
                           [&] { return tracker.Track(&window, {130, 80}); }));
    kxtest::releaseButton();
    EXPECT_EQ(tracker.m_rect, CRect(100, 50, 160, 110));
    EXPECT_EQ(::GetCapture(), nullptr);
    MSG quit{};
    // Taking the message out checks that the loop passed the quit on with its exit code, and also
    // keeps it from ending the message loop of a later test.
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
}

TEST_F(Tracker, ARubberBandIsDraggedOutFromThePoint)
{
    CRectTracker tracker;
    EXPECT_TRUE(trackWith({40, 40},
                          {[&] { kxtest::moveMouse(window.m_hWnd, {90, 70}); }, [] { kxtest::releaseButton(); }},
                          [&] { return tracker.TrackRubberBand(&window, {40, 40}); }));
    // The tracker starts without a rectangle; one corner is the point passed in, the other the
    // place of the release.
    EXPECT_EQ(tracker.m_rect, CRect(40, 40, 90, 70));
}

TEST_F(Tracker, EachHandleHasItsCursor)
{
    for (int handle = 0; handle < 10; ++handle)
        EXPECT_NE(afx::trackerCursor(handle), nullptr) << handle;
    // Handles 0 to 9 have a cursor and 10 is the first number past them. Opposite corners such as
    // 0 and 2 share a diagonal and therefore a cursor, while neighbours such as 0 and 1 do not.
    EXPECT_EQ(afx::trackerCursor(10), nullptr);
    EXPECT_EQ(afx::trackerCursor(0), afx::trackerCursor(2));
    EXPECT_NE(afx::trackerCursor(0), afx::trackerCursor(1));
}

} // namespace
