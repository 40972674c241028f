// Control bars round the view of a frame, and the zoom bar driving the active scroll view: typed and picked zooms,
// Escape, the idle updates that enable it and keep its text current.
#include "scroll_fixture.h"

#include <kxlib/ids/controls.h>
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxtoolbr.h>
#include <kxlib/kxzoomtoolbar.h>

#include <kxframe/status_bar.h>
#include <kxframe/toolbar.h>

#include <optional>

namespace {

using namespace kxtest;
using KXLib300::KXScrollView;
using KXLib300::KXString;

// The bars are children of one frame and are told apart by these ids, so the values must differ.
constexpr UINT kToolBarId = 0xE800, kFormatBarId = 0xE810, kZoomBarId = 0xE811;
// The "Place" ids are buttons whose positions the combo boxes take over. The zoom combo itself is
// created with kZoomCommand.
constexpr UINT kNew = 401, kOpen = 402, kZoomPlace = 403, kZoomCommand = 404, kFacePlace = 405, kSizePlace = 406,
               kBold = 407;
constexpr UINT kIndicators[] = {ID_SEPARATOR};

// The handlers do nothing, so the bar can be laid out without a text view behind it. What it does
// need is a device context for its fonts, which Bars::create supplies through dc before it reports
// a printer change.
class FormatBar : public KXLib300::KXFormatBar
{
public:
    void refreshCombos(CDC*) override {}
    void onSizeComboLostFocus() override {}
    void onFaceComboLostFocus() override {}
    void onSizeListDropDown() override {}
    void onListClosed() override {}
    CDC* getFontDC() override { return dc; }
    CWnd* getFocusWindow() override { return nullptr; }

    // Not owned: it points into Bars::screen.
    CDC* dc = nullptr;
};

class ZoomBar : public KXLib300::KXZoomToolBar
{
public:
    KXLib300::KXZoomCombo& combo() { return m_zoomCombo; }
};

CString textOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// Gives the window's rectangle in client coordinates of the frame. Going through the screen makes
// it work for a child at any depth, so the places of bars and panes can be compared directly.
CRect placeIn(const CWnd& frame, HWND child)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    frame.ScreenToClient(&rect);
    return rect;
}

/// Creates the toolbar, the format bar, the zoom bar and the status bar of `frame`, in that order.
struct Bars
{
    // The order of creation is part of the result: bars on the same side are laid out in that
    // order, and expectAround counts on it.
    bool create(CFrameWnd& frame)
    {
        const UINT tools[] = {kNew, kOpen};
        // The two combo places are at positions 0 and 2, with a separator between them.
        const UINT format[] = {kFacePlace, ID_SEPARATOR, kSizePlace, kBold};
        const UINT zoom[] = {kZoomPlace, kNew};
        // The chain stops at the first step that fails. Each bar must exist before its buttons are
        // set, and the buttons before a combo is put in their place.
        if (!toolBar.Create(&frame, kToolBarId) || !toolBar.SetButtons(tools, 2) ||
            !formatBar.Create(&frame, kFormatBarId) || !formatBar.SetButtons(format, 4) || !formatBar.CreateCombo() ||
            !zoomBar.Create(&frame, kZoomBarId) || !zoomBar.SetButtons(zoom, 2) ||
            !zoomBar.createZoomCombo(0, kZoomCommand) || !statusBar.Create(&frame) ||
            !statusBar.SetIndicators(kIndicators, 1))
            return false;
        screen.emplace(&frame);
        // Must precede OnPrinterChanged, which may ask the bar for its font device context.
        formatBar.dc = &*screen;
        formatBar.OnPrinterChanged();
        frame.RecalcLayout();
        return true;
    }
    /// The bars lie one below another across the top, the status bar along the bottom, the pane between them.
    void expectAround(const CFrameWnd& frame, HWND pane) const
    {
        CRect client;
        frame.GetClientRect(&client);
        // Carries the bottom of one bar to the next: if the toolbar ends at 28, the format bar has
        // to start at 28, with neither gap nor overlap.
        int top = 0;
        for (const CWnd* bar : {static_cast<const CWnd*>(&toolBar), static_cast<const CWnd*>(&formatBar),
                                static_cast<const CWnd*>(&zoomBar)}) {
            const CRect place = placeIn(frame, bar->m_hWnd);
            EXPECT_EQ(place.top, top);
            EXPECT_EQ(place.left, 0);
            EXPECT_EQ(place.Width(), client.Width());
            // Rules out a bar that has collapsed to almost nothing, which the edge comparisons
            // alone would let pass.
            EXPECT_GT(place.Height(), 10);
            top = place.bottom;
        }
        const CRect status = placeIn(frame, statusBar.m_hWnd);
        EXPECT_EQ(status.bottom, client.bottom);
        const CRect inside = placeIn(frame, pane);
        EXPECT_EQ(inside.top, top);
        EXPECT_EQ(inside.bottom, status.top);
        EXPECT_EQ(inside.Width(), client.Width());
    }

    KXLib300::KXToolBar toolBar;
    FormatBar formatBar;
    ZoomBar zoomBar;
    CStatusBar statusBar;
    // Declared last, so it is released before the bars are destroyed. It is optional because the
    // frame it needs is known only when create runs.
    std::optional<CClientDC> screen;
};

// The document and the bars are members of the fixture, not property of the frame. TearDown closes
// the frame first, while both still exist.
struct ZoomBarInFrame : ::testing::Test
{
    void SetUp() override
    {
        main = makeMainFrame(800, 600);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(bars.create(*main));
        child = makeChild(*main, &document);
        ASSERT_NE(child, nullptr);
        view = viewOf(child);
        ASSERT_NE(view, nullptr);
        // The zoom bar learns about the view in an idle update; without one its combo would not
        // yet be enabled or show the view's percentage.
        idle();
    }
    void TearDown() override { closeMainFrame(main); }

    /// What the framework does when the queue runs empty.
    void idle()
    {
        pumpMessages();
        // A count of 0 marks the first idle call after messages, the one in which the framework
        // updates its user interface.
        host().OnIdle(0);
    }
    /// Types `text` over the combo's text and presses `key`.
    void type(const wchar_t* text, WORD key)
    {
        combo().SetFocus();
        pumpMessages();
        // Selecting all the text lets the typing replace it; otherwise "150" would be added to the
        // "100%" already there.
        combo().SetEditSel(0, -1);
        typeText(text);
        typeKey(key);
        pumpMessages();
    }
    KXLib300::KXZoomCombo& combo() { return bars.zoomBar.combo(); }

    PageDocument document;
    MainFrame* main = nullptr;
    Bars bars;
    KXLib300::KXMDIChildWnd* child = nullptr;
    PageView* view = nullptr;
};

TEST_F(ZoomBarInFrame, TheBarsSitAboveTheDocumentFramesAndTheStatusBarBelow)
{
    bars.expectAround(*main, main->m_hWndMDIClient);
    // With the zoom bar hidden, the pane has to move up to the bottom of the format bar once the
    // layout is recalculated.
    bars.zoomBar.ShowWindow(SW_HIDE);
    main->RecalcLayout();
    const CRect format = placeIn(*main, bars.formatBar.m_hWnd);
    EXPECT_EQ(placeIn(*main, main->m_hWndMDIClient).top, format.bottom) << "a hidden bar leaves its room";
    bars.zoomBar.ShowWindow(SW_SHOW);
    main->RecalcLayout();
    // Shrinks the frame from 800 by 600 to 600 by 500 to check that the bars follow its width and
    // the pane its height.
    main->SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    pumpMessages();
    bars.expectAround(*main, main->m_hWndMDIClient);
    Picture(main->m_hWnd).save(L"bars_mdi");
}

TEST_F(ZoomBarInFrame, TypedPercentagesZoomTheViewWithinTheLimitsAndOthersChangeNothing)
{
    EXPECT_STREQ(textOf(combo()), L"100%");
    // The order of the rows matters: "abc" and "0" expect 25 because the row before them left the
    // view there. 1000 is cut to 400 and 10 is raised to 25, while a leading blank does no harm.
    const struct
    {
        const wchar_t* typed;
        unsigned short percent;
        const wchar_t* shown;
    } cases[] = {
        {L"150", 150, L"150%"}, {L"1000%", 400, L"400%"}, {L"10%", 25, L"25%"},
        {L"abc", 25, L"25%"},   {L"0", 25, L"25%"},       {L" 75%", 75, L"75%"},
    };
    for (const auto& test : cases) {
        type(test.typed, VK_RETURN);
        EXPECT_EQ(::GetFocus(), view->m_hWnd) << test.typed;
        EXPECT_EQ(view->percent(), test.percent) << test.typed;
        EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::explicitRatio);
        // The combo takes its text from the view at idle time, which is how a typed "1000%" turns
        // into "400%".
        idle();
        EXPECT_STREQ(textOf(combo()), test.shown) << test.typed;
    }
    Picture(main->m_hWnd).save(L"zoom_bar");
}

TEST_F(ZoomBarInFrame, TheLastLabelPickedFromTheListFitsTheWholePageAndThenShowsItsPercentage)
{
    ASSERT_EQ(combo().GetCount(), 10);
    KXString label;
    // The label is loaded from the resources, so the comparison does not depend on the language in
    // use.
    label.loadString(IDS_ZOOM_FIT_SMALLER);
    CString last;
    combo().GetLBText(9, last);
    EXPECT_STREQ(last, label);
    bars.zoomBar.positionZoomCombos(0, kZoomCommand);
    EXPECT_EQ(combo().GetCount(), 10) << "the list is filled once";

    combo().SetFocus();
    pumpMessages();
    typeKey(VK_DOWN);
    ASSERT_TRUE(combo().GetDroppedState());
    COMBOBOXINFO info{};
    // The drop-down list is a window of its own, so its handle is needed to scroll it, measure an
    // item and click in it.
    combo().GetComboBoxInfo(&info);
    ::SendMessageW(info.hwndList, LB_SETTOPINDEX, 9, 0);
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&item));
    // The item was scrolled into view beforehand; a rectangle outside the visible part of the list
    // could not be clicked.
    click(info.hwndList, CPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    ASSERT_TRUE(pumpUntil([&] { return !combo().GetDroppedState(); }));
    pumpMessages();
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::fitSmaller);
    idle();
    // After the pick the combo shows the percentage that the fit produced, not the label that was
    // chosen.
    EXPECT_EQ(textOf(combo()), CString::Formatted(L"%d%%", view->percent()));
}

TEST_F(ZoomBarInFrame, EscapeRestoresTheViewsPercentageAndLeavingTurnsAFitIntoThatPercentage)
{
    view->setZoomFactor(KXScrollView::fitSmaller);
    idle();
    // Kept from before the typing, since the fitted percentage depends on the size of the window
    // and cannot be written down as a constant.
    const unsigned short fitted = view->percent();
    const CString shown = textOf(combo());
    EXPECT_EQ(shown, CString::Formatted(L"%d%%", fitted));
    type(L"200", VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    EXPECT_EQ(textOf(combo()), shown);
    EXPECT_EQ(view->percent(), fitted);
    // The percentage is unchanged but the style is not: the view now holds that figure as a fixed
    // ratio and no longer fits the page.
    EXPECT_EQ(view->getMagnificationStyle(), KXScrollView::explicitRatio);
}

TEST_F(ZoomBarInFrame, TheComboIsEnabledOnlyForAViewThatCanZoom)
{
    EXPECT_TRUE(combo().IsWindowEnabled());
    view->zoomable = FALSE;
    // Changing the flag does nothing visible by itself; the combo follows at the next idle update.
    idle();
    EXPECT_FALSE(combo().IsWindowEnabled());
    view->zoomable = TRUE;
    idle();
    EXPECT_TRUE(combo().IsWindowEnabled());
    EXPECT_EQ(bars.zoomBar.getMinHeight(), placeIn(bars.zoomBar, combo().m_hWnd).Height());
}

TEST(BarsInFrame, AroundTheViewOfASingleDocumentFrame)
{
    // Called first so that the application object exists before any window is made.
    host();
    PageDocument document;
    CCreateContext context;
    // The frame creates its view from this context, so the class and the document must be filled
    // in before Create.
    context.m_pNewViewClass = RUNTIME_CLASS(PageView);
    context.m_pCurrentDoc = &document;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"Single", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 730, 530), nullptr,
                              nullptr, 0, &context));
    host().m_pMainWnd = frame;
    Bars bars;
    ASSERT_TRUE(bars.create(*frame));
    frame->InitialUpdateFrame(&document, TRUE);
    pumpMessages();
    // The view of a single document frame carries this id, which makes it the pane that the layout
    // fits between the bars.
    const HWND view = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST);
    bars.expectAround(*frame, view);
    host().OnIdle(0);
    EXPECT_TRUE(bars.zoomBar.combo().IsWindowEnabled()) << "the frame's own view zooms";

    // A bar along the bottom sits above the status bar.
    bars.zoomBar.SetBarStyle((bars.zoomBar.GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_BOTTOM);
    // A new bar style moves nothing until the layout is recalculated.
    frame->RecalcLayout();
    const CRect zoom = placeIn(*frame, bars.zoomBar.m_hWnd);
    EXPECT_EQ(zoom.bottom, placeIn(*frame, bars.statusBar.m_hWnd).top);
    EXPECT_EQ(placeIn(*frame, view).bottom, zoom.top);
    EXPECT_EQ(placeIn(*frame, view).top, placeIn(*frame, bars.formatBar.m_hWnd).bottom);
    pumpMessages();
    Picture(frame->m_hWnd).save(L"bars_sdi");

    // A bar along the left edge stands its buttons one above another, beside the view.
    bars.toolBar.SetBarStyle((bars.toolBar.GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT);
    frame->RecalcLayout();
    pumpMessages();
    CRect first, second;
    bars.toolBar.GetItemRect(0, &first);
    bars.toolBar.GetItemRect(1, &second);
    // The second button starts at or below the end of the first, so they stand in a column. The
    // width check that follows confirms it: the bar is narrower than two buttons.
    EXPECT_GE(second.top, first.bottom);
    const CRect tools = placeIn(*frame, bars.toolBar.m_hWnd);
    EXPECT_LT(tools.Width(), 2 * first.Width());
    EXPECT_EQ(tools.top, 0);
    EXPECT_EQ(tools.bottom, placeIn(*frame, bars.statusBar.m_hWnd).top);
    EXPECT_EQ(placeIn(*frame, view).left, tools.right);
    // The toolbar takes the left edge down to the status bar, so the format bar begins beside it
    // and not above it.
    EXPECT_EQ(placeIn(*frame, bars.formatBar.m_hWnd).left, tools.right);
    Picture(frame->m_hWnd).save(L"bars_sdi_left");
    // The window is destroyed while the bars still exist. The host outlives this test, so its
    // pointer to the frame is cleared afterwards.
    frame->DestroyWindow();
    host().m_pMainWnd = nullptr;
    pumpMessages();
}

} // namespace
