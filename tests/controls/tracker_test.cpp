// The library's trackers under real mouse and keyboard input: the aspect lock, nudging, cancelling, the quit
// message, the cursor rule and the two phases.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxtheme.h>
#include <kxlib/kxtrackr.h>

#include <deque>
#include <functional>

namespace {

using namespace KXLib300;
using Steps = std::deque<std::function<void()>>;

/// The colour that stands for the look's own.
constexpr COLORREF kDefault = 0xFFFFFFFF;

/// Shows what the tests look at.
class Probe : public KXTracker
{
public:
    using KXTracker::calcAspectRatio;
    using KXTracker::KXTracker;
    using KXTracker::TrackHandle;

    // The order of the fields matters: the nudge test fills them by position, so {0, 0, 0, 1}
    // means right alone.
    struct Directions
    {
        short up, left, down, right;
        friend bool operator==(const Directions&, const Directions&) = default;
    };
    short cancelled() const { return m_cancelled; }
    Directions directions() const { return {m_movedUp, m_movedLeft, m_movedDown, m_movedRight}; }
    // Leaves the rectangle as it is and notes the direction flags at each call, so that a test can
    // look for a state that held during the drag and not only at its end.
    void AdjustRect(int, RECT*) override { seen.push_back(directions()); }

    std::vector<Directions> seen;
};

struct Tracking : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        KXThemeFactory::Destroy();
        window.UpdateWindow();
        kxtest::pumpMessages();
    }
    // Cancelled and quit drags end with the left button still down, so it is released here for the
    // next test. A capture that is still held at this point was left behind by the tracker.
    void TearDown() override
    {
        kxtest::releaseButton();
        kxtest::pumpMessages();
        EXPECT_EQ(::GetCapture(), nullptr);
    }

    // Track blocks in its own message loop, so everything that is to happen during the drag is
    // passed in as steps and must end it with a release, a cancel or a quit. The mouse is moved
    // and pressed first because the drag starts from that point.
    BOOL track(KXTracker& tracker, CPoint from, Steps steps)
    {
        kxtest::moveMouse(window.m_hWnd, from);
        kxtest::pressButton();
        const kxtest::IdleScript script(std::move(steps));
        const BOOL changed = tracker.Track(&window, from);
        EXPECT_TRUE(script.finished());
        return changed;
    }
    std::function<void()> moveTo(CPoint point)
    {
        // The step runs later, inside the tracking loop, so the point is captured by value.
        return [this, point] { kxtest::moveMouse(window.m_hWnd, point); };
    }
    // Makes a step for one half of a key stroke. A key that a script presses and does not let go
    // stays down after the tracking, and the test has to release it.
    static std::function<void()> key(WORD key, bool down)
    {
        return [=] { down ? kxtest::pressKey(key) : kxtest::releaseKey(key); };
    }
    static std::function<void()> release()
    {
        return [] { kxtest::releaseButton(); };
    }
    std::vector<COLORREF> shown() const { return kxtest::Picture(window.m_hWnd).pixels(); }

    kxtest::TestWindow window{320, 240};
};

// The start is twice as wide as high. Dragging the corner by 40 and 10 makes it 240 wide; locked,
// the height becomes 240 / 2 = 120 and the bottom 140, unlocked it follows the mouse to 130. The
// side handle changes the width alone, so Shift has no effect on its height.
TEST_F(Tracking, ShiftLocksTheRatioOfACornerOnlyWhileResizingIsOne)
{
    struct Case
    {
        int resizing;
        CPoint grab;
        CRect expected;
    };
    // A 200 by 100 rectangle; its bottom-right corner, or its right side, is dragged 40 right and 10 down.
    for (const Case& c : {Case{1, {218, 118}, {20, 20, 260, 140}}, Case{2, {218, 118}, {20, 20, 260, 130}},
                          Case{1, {218, 70}, {20, 20, 260, 120}}}) {
        Probe tracker(CRect(20, 20, 220, 120), CRectTracker::resizeInside, kDefault, kDefault);
        // Only the value 1 allows the lock; the case with 2 shows that any other non-zero value is
        // not taken for it.
        tracker.setIsResizing(c.resizing);
        const CPoint to(c.grab.x + 40, c.grab.y + 10);
        // Shift stays down until the button is up: the release is a step of its own, locked or not.
        EXPECT_TRUE(track(tracker, c.grab, {key(VK_SHIFT, true), moveTo(to), release()}));
        kxtest::releaseKey(VK_SHIFT);
        EXPECT_EQ(tracker.m_rect, c.expected) << "resizing " << c.resizing << " grab " << c.grab.x;
        EXPECT_TRUE(tracker.isPositionChanged());
        kxtest::pumpMessages();
    }
}

TEST_F(Tracking, AStartOfWidthZeroIsNeverLocked)
{
    Probe tracker(CRect(100, 40, 100, 140), CRectTracker::resizeOutside, kDefault, kDefault);
    tracker.setIsResizing(1);
    // The ratio is 0 / 100. A lock by that ratio would have no usable height to compute, so 0.0
    // has to mean no lock, even with Shift down and resizing set to 1.
    EXPECT_EQ(tracker.calcAspectRatio(tracker.m_rect), 0.0);
    // So thin a tracker shows no corners; its bottom-right corner is tracked as a host's own code may.
    kxtest::moveMouse(window.m_hWnd, {102, 142});
    kxtest::pressButton();
    const kxtest::IdleScript script({key(VK_SHIFT, true), moveTo({152, 162}), release()});
    // Names the handle directly instead of finding it by a hit test. The corner follows the mouse
    // by 50 and 20, from (100, 140) to (150, 160), free of any ratio.
    EXPECT_TRUE(tracker.TrackHandle(CRectTracker::hitBottomRight, &window, {102, 142}, nullptr));
    EXPECT_TRUE(script.finished());
    kxtest::releaseKey(VK_SHIFT);
    EXPECT_EQ(tracker.m_rect, CRect(100, 40, 150, 160));
}

TEST_F(Tracking, AnArrowKeyNudgesByTenOrWithShiftByOneAndSetsOneDirection)
{
    for (const bool shift : {false, true}) {
        Probe tracker(CRect(100, 60, 180, 140), CRectTracker::resizeInside, kDefault, kDefault);
        // The first move shifts the rectangle by 5 and 5, so the nudge is measured during a drag
        // that is already under way.
        Steps steps{moveTo({145, 105})};
        if (shift)
            steps.push_back(key(VK_SHIFT, true));
        steps.push_back(key(VK_RIGHT, true));
        steps.push_back(key(VK_RIGHT, false));
        if (shift)
            steps.push_back(key(VK_SHIFT, false));
        steps.push_back(release());
        EXPECT_TRUE(track(tracker, {140, 100}, std::move(steps)));
        const int nudge = shift ? 1 : 10;
        // 100 + 5 from the mouse plus the nudge: the left edge ends at 115 without Shift and at
        // 106 with it. The top stays at 65, since the right arrow acts on one axis.
        EXPECT_EQ(tracker.m_rect, CRect(105 + nudge, 65, 185 + nudge, 145));
        const Probe::Directions right{0, 0, 0, 1};
        EXPECT_NE(std::find(tracker.seen.begin(), tracker.seen.end(), right), tracker.seen.end());
        POINT cursor{};
        ::GetCursorPos(&cursor);
        window.ScreenToClient(&cursor);
        // The cursor moves along with the nudge. If it stayed behind, the next mouse position
        // would undo the step.
        EXPECT_EQ(cursor.x, 145 + nudge);
        kxtest::pumpMessages();
    }
}

TEST_F(Tracking, EscapeAndTheRightButtonPutTheRectangleBackAndThePixelsToo)
{
    for (const bool escape : {true, false}) {
        Probe tracker(CRect(100, 60, 180, 140), CRectTracker::resizeInside, kDefault, kDefault);
        const std::vector<COLORREF> before = shown();
        // Two moves come before the cancel, so there is feedback on the screen that has to be
        // erased and a changed rectangle that has to be put back.
        Steps steps{moveTo({150, 110}), moveTo({170, 130})};
        if (escape) {
            steps.push_back(key(VK_ESCAPE, true));
        } else {
            steps.push_back([] { kxtest::pressButton(kxtest::Button::right); });
        }
        EXPECT_FALSE(track(tracker, {140, 100}, std::move(steps)));
        // The script pressed the key or button but did not release it, because the cancel ends the
        // loop at the press.
        if (escape)
            kxtest::releaseKey(VK_ESCAPE);
        else
            kxtest::releaseButton(kxtest::Button::right);
        kxtest::releaseButton();
        kxtest::pumpMessages();
        EXPECT_EQ(tracker.m_rect, CRect(100, 60, 180, 140));
        EXPECT_EQ(tracker.cancelled(), 1);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(Tracking, AMoveDrawsTheFeedbackAndTheReleaseErasesIt)
{
    Probe tracker(CRect(100, 60, 180, 140), CRectTracker::resizeInside, kDefault, kDefault);
    const std::vector<COLORREF> before = shown();
    bool feedbackSeen = false;
    EXPECT_TRUE(track(tracker, {140, 100},
                      {moveTo({160, 120}),
                       [&] {
                           // This runs as a step within the loop, between the move and the
                           // release, the one time at which the feedback is on the screen.
                           feedbackSeen = shown() != before;
                           kxtest::Picture(window.m_hWnd).save(L"tracker_feedback");
                       },
                       release()}));
    EXPECT_TRUE(feedbackSeen);
    EXPECT_EQ(tracker.m_rect, CRect(120, 80, 200, 160));
    EXPECT_EQ(shown(), before);
}

TEST_F(Tracking, AReleaseWithoutAMoveChangesNothing)
{
    Probe tracker(CRect(100, 60, 180, 140), CRectTracker::resizeInside, kDefault, kDefault);
    // A press and release in one place is reported as no change, which lets a host tell a click
    // from a drag.
    EXPECT_FALSE(track(tracker, {140, 100}, {release()}));
    EXPECT_EQ(tracker.m_rect, CRect(100, 60, 180, 140));
}

TEST_F(Tracking, AQuitCancelsTheTrackingAndIsPostedAgain)
{
    Probe tracker(CRect(100, 60, 180, 140), CRectTracker::resizeInside, kDefault, kDefault);
    const std::vector<COLORREF> before = shown();
    EXPECT_FALSE(track(tracker, {140, 100}, {moveTo({170, 120}), [] { ::PostQuitMessage(3); }}));
    EXPECT_EQ(tracker.m_rect, CRect(100, 60, 180, 140));
    EXPECT_EQ(::GetCapture(), nullptr);
    MSG quit{};
    // Removes the quit that the tracker posted again, so that it cannot end the loop of a later
    // test.
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    EXPECT_EQ(shown(), before);
}

TEST_F(Tracking, TrackingWhileAnotherWindowHoldsTheCaptureFailsAtOnce)
{
    Probe tracker(CRect(100, 60, 180, 140), CRectTracker::resizeInside, kDefault, kDefault);
    // The capture is held by the very window that is passed to Track, and that is refused as well.
    // There is no script here, so a Track that entered its loop would wait for input that does not
    // come.
    window.SetCapture();
    EXPECT_FALSE(tracker.Track(&window, {140, 100}));
    ::ReleaseCapture();
}

TEST(TrackerShape, TheHandleMaskAspectRatioAndStyles)
{
    kxtest::host();
    struct Case
    {
        CRect rect;
        UINT mask;
    };
    // With handles of 6 pixels, a side needs at least 3 x 6 + 5 pixels for the corners to show.
    for (const Case& c : {Case{{0, 0, 22, 100}, 0xF0}, Case{{0, 0, 100, 22}, 0xF0}, Case{{0, 0, 22, 22}, 0xF0},
                          Case{{0, 0, 23, 23}, 0xFF}, Case{{23, 23, 0, 0}, 0xFF}}) {
        // The low four bits are the corners and the high four the sides. One short side is enough
        // to lose the corners, as 22 by 100 shows, and the inverted rectangle is measured by its
        // absolute size.
        const KXTracker tracker(&c.rect, CRectTracker::resizeInside, kDefault, kDefault);
        EXPECT_EQ(tracker.GetHandleMask(), c.mask) << c.rect.Width() << "x" << c.rect.Height();
    }
    Probe probe;
    CRect empty(0, 0, 0, 0), flat(0, 0, 10, 0), wide(0, 0, 200, 100);
    EXPECT_EQ(probe.calcAspectRatio(empty), 1.0);
    // A height of 0 does not divide by zero: 10 by 0 gives 10.0, as if the height were 1. An empty
    // rectangle gives 1.0.
    EXPECT_EQ(probe.calcAspectRatio(flat), 10.0);
    EXPECT_EQ(probe.calcAspectRatio(wide), 2.0);

    const CRect rect(0, 0, 50, 50);
    // Each extended style brings its plain counterpart with it, so code that tests for the plain
    // hatch bits still finds them.
    EXPECT_EQ(KXTracker(&rect, KXTracker::extHatchedBorder, 0, 0).m_nStyle,
              KXTracker::extHatchedBorder | CRectTracker::hatchedBorder);
    EXPECT_EQ(KXTracker(&rect, KXTracker::extHatchInside, 0, 0).m_nStyle,
              KXTracker::extHatchInside | CRectTracker::hatchInside);
}

/// A cursor check through a real WM_SETCURSOR, whose position is the last message's.
class CursorWindow : public kxtest::TestWindow
{
public:
    KXTracker* tracker = nullptr;
    short allowResize = 1;
    HCURSOR shown = nullptr;

protected:
    // Returning TRUE ends the message here, so the cursor that the tracker set stays. Otherwise
    // the default handling picks the cursor, and shown becomes null to record that the tracker
    // declined.
    BOOL OnSetCursor(CWnd*, UINT hit, UINT)
    {
        if (tracker && tracker->SetCursor(this, hit, allowResize)) {
            shown = ::GetCursor();
            return TRUE;
        }
        shown = nullptr;
        return Default() != 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CursorWindow, kxtest::TestWindow)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()
// clang-format on

TEST(TrackerCursor, ResizeHandlesCanShowTheMoveCursorAndAHatchedBorderItsOwn)
{
    kxtest::host();
    CursorWindow window;
    const CRect rect(100, 60, 180, 140);
    KXTracker tracker(&rect, CRectTracker::resizeOutside | CRectTracker::hatchedBorder, kDefault, kDefault);
    window.tracker = &tracker;
    struct Case
    {
        CPoint point;
        short allowResize;
        int cursor;
    };
    // The outside handles lie across the hatched border; the middle of a side's border is no handle.
    for (const Case& c : {Case{{97, 57}, 1, 0}, Case{{97, 57}, 0, 9}, Case{{140, 100}, 1, 8}, Case{{140, 100}, 0, 8},
                          Case{{120, 57}, 1, 9}, Case{{20, 20}, 1, -1}}) {
        window.allowResize = c.allowResize;
        // A move to where the mouse already is brings no message.
        kxtest::moveMouse(window.m_hWnd, {5, 5});
        kxtest::pumpMessages();
        kxtest::moveMouse(window.m_hWnd, c.point);
        kxtest::pumpMessages();
        // For the miss, trackerCursor(-1) is compared with the null that OnSetCursor stores when
        // the tracker declines.
        EXPECT_EQ(window.shown, afx::trackerCursor(c.cursor)) << c.point.x << "," << c.point.y << " " << c.allowResize;
    }
}

/// Notes which phase drew.
class PhaseProbe : public KXTwoPhaseTracker
{
public:
    using KXTwoPhaseTracker::KXTwoPhaseTracker;
    // Draws nothing and only leaves its mark, while the second phase below also calls the base
    // class for the real feedback.
    void drawPhaseOneTrackerRect(const RECT*, CWnd*, CDC*, CWnd*) override { trail += '1'; }
    void drawPhaseTwoTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override
    {
        trail += '2';
        KXTwoPhaseTracker::drawPhaseTwoTrackerRect(rect, clipTo, dc, window);
    }
    std::string trail;
};

TEST_F(Tracking, ATwoPhaseRubberBandDrawsOnlyOnceTheButtonIsDown)
{
    PhaseProbe tracker;
    kxtest::moveMouse(window.m_hWnd, {40, 40});
    // Unlike the other drags this one starts with the button up. The first move belongs to phase
    // one, the press begins phase two, and the release ends the tracking.
    const kxtest::IdleScript script({moveTo({60, 50}), [] { kxtest::pressButton(); }, moveTo({120, 90}), release()});
    EXPECT_TRUE(tracker.trackRubberBand(&window, {40, 40}));
    EXPECT_TRUE(script.finished());
    ASSERT_FALSE(tracker.trail.empty());
    EXPECT_EQ(tracker.trail.front(), '1');
    EXPECT_EQ(tracker.trail.back(), '2');
    // Looks for a '1' after the first '2': once the button is down, the tracker must not fall back
    // to phase one. The check on the last mark above makes sure that there is a '2' to search
    // from.
    EXPECT_EQ(tracker.trail.find('1', tracker.trail.find('2')), std::string::npos);
    // The band starts at the point passed in, (40, 40), and not at (60, 50), where the button went
    // down.
    EXPECT_EQ(tracker.m_rect, CRect(40, 40, 120, 90));
}

TEST_F(Tracking, EnterInATwoPhaseRubberBandMakesTheDefaultSizeAtTheCursor)
{
    PhaseProbe tracker;
    tracker.m_defaultRight = 30;
    tracker.m_defaultBottom = 20;
    kxtest::moveMouse(window.m_hWnd, {70, 80});
    // No button is pressed at all; Enter alone ends the tracking and counts as a change.
    const kxtest::IdleScript script({key(VK_RETURN, true)});
    EXPECT_TRUE(tracker.trackRubberBand(&window, {70, 80}));
    EXPECT_TRUE(script.finished());
    kxtest::releaseKey(VK_RETURN);
    // The defaults are added to the cursor's position: 70 + 30 and 80 + 20 give the corner (100,
    // 100).
    EXPECT_EQ(tracker.m_rect, CRect(70, 80, 100, 100));
}

} // namespace
