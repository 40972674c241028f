// The toolbar: its two image sizes, wrapping and gaps, controls on separators, write-backs, setting changes, and the
// idle update of its buttons from the frame's update handlers.
#include "support/faults.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxtoolbr.h>

#include <kxframe/frame.h>

namespace {

using namespace KXLib300;

constexpr UINT kBarId = 0xE800;
// The order matters to the pictures: the fixture puts these four on the bar in this order, and the
// paint tests expect the first image on cut and the second on copy.
constexpr UINT kCut = 201, kCopy = 202, kPaste = 203, kBold = 204;
constexpr UINT kComboId = 300;

/// Opens the protected steps.
class Bar : public KXToolBar
{
public:
    using KXToolBar::_GetButton;
    using KXToolBar::_SetButton;
    using KXToolBar::CalcSize;
    using KXToolBar::OnCmdMsg;
};

// Despite its name this reads the size of the whole button, which the control packs with the width
// in the low word and the height in the high word. With images of 16 by 15 the tests expect 23 by
// 22, so 7 pixels are added in each direction.
SIZE bitmapSize(const Bar& bar)
{
    return {LOWORD(bar.SendMessage(TB_GETBUTTONSIZE)), HIWORD(bar.SendMessage(TB_GETBUTTONSIZE))};
}

struct Toolbar : ::testing::Test
{
    // The steps build on each other: the buttons need the bar, setLargeButtons picks between the
    // two bitmaps that loadBitmaps named, and place comes last because the layout depends on the
    // button size. A failed ASSERT here keeps the test body from running on a half-built bar.
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(bar.Create(&parent, kBarId));
        const UINT ids[] = {kCut, kCopy, ID_SEPARATOR, kPaste, kBold};
        ASSERT_TRUE(bar.SetButtons(ids, 5));
        ASSERT_EQ(bar.loadBitmaps(L"TOOLBAR_SMALL", L"TOOLBAR_LARGE"), 1);
        ASSERT_EQ(bar.setLargeButtons(0), 1);
        place();
    }
    // Gives the bar the size of its own unstretched horizontal layout. Pumping afterwards lets the
    // pending paint messages run before the test body starts.
    void place()
    {
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.MoveWindow(0, 0, size.cx, size.cy);
        bar.Layout();
        kxtest::pumpMessages();
    }

    // Declared before the bar, so the bar is destroyed first, while its parent window still
    // exists.
    kxtest::TestWindow parent{360, 120};
    Bar bar;
};

TEST_F(Toolbar, CreatesAFlatBarWithDropDownArrowsThatTheUserCannotRearrange)
{
    // The expected flags are cut down to CBRS_ALL because GetBarStyle reports only the bits within
    // that mask.
    EXPECT_EQ(bar.GetBarStyle(), (CBRS_GRIPPER | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC) & CBRS_ALL);
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_FLAT);
    EXPECT_FALSE(bar.GetStyle() & CCS_ADJUSTABLE);
    EXPECT_EQ(bar.SendMessage(TB_GETEXTENDEDSTYLE), TBSTYLE_EX_DRAWDDARROWS);
    // This check is needed beside the next one: 0xFFFFFFFF has a high word of 0xFFFF and would
    // pass as a version of at least 4.
    EXPECT_NE(KXToolBar::comCtlVersion(), 0xFFFFFFFFu);
    EXPECT_GE(HIWORD(KXToolBar::comCtlVersion()), 4);
}

TEST_F(Toolbar, SwitchesToLargeButtonsAndBack)
{
    EXPECT_EQ(bitmapSize(bar).cx, 23);
    EXPECT_EQ(bitmapSize(bar).cy, 22);
    bar.setLargeButtons(1);
    // Both directions grow by 16 against the small buttons: 23 to 39 and 22 to 38.
    EXPECT_EQ(bitmapSize(bar).cx, 39);
    EXPECT_EQ(bitmapSize(bar).cy, 38);
    place();
    kxtest::Picture large(bar.m_hWnd);
    large.save(L"toolbar_large");
    bar.setLargeButtons(0);
    EXPECT_EQ(bitmapSize(bar).cx, 23);
    EXPECT_EQ(bitmapSize(bar).cy, 22);
    // The button size alone does not show which pictures are in use, so the icon size of the
    // control's current image list is checked too.
    const HIMAGELIST images = reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST));
    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 15);
    EXPECT_EQ(bar.SendMessage(TB_GETEXTENDEDSTYLE), TBSTYLE_EX_DRAWDDARROWS) << "the arrows come back";
}

TEST_F(Toolbar, AMissingLargeBitmapKeepsTheImagesThatTheBarHas)
{
    ASSERT_EQ(bar.loadBitmaps(L"TOOLBAR_SMALL", L"NO_SUCH_BITMAP"), 0);
    // The switch reports 1 although there is no large bitmap, so the result does not tell whether
    // the images changed. The checks below show that they did not: the buttons stay 23 wide and
    // the list keeps its four images 16 pixels wide.
    EXPECT_EQ(bar.setLargeButtons(1), 1);
    EXPECT_EQ(bitmapSize(bar).cx, 23);
    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST)), &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST))), 4);
}

TEST_F(Toolbar, PaintsItsButtonsWithTheirImages)
{
    bar.Invalidate();
    kxtest::Picture picture(bar.m_hWnd);
    picture.save(L"toolbar_small");
    CRect cut;
    bar.GetItemRect(0, &cut);
    CRect inWindow;
    bar.GetWindowRect(&inWindow);
    CRect client;
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    // The picture covers the whole window, while item rectangles count from the client area. This
    // offset, the width of the frame at the left and the top, converts one to the other.
    const CPoint origin(client.left - inWindow.left, client.top - inWindow.top);
    // The first image is a red square with a black outline, in the middle of the button.
    const COLORREF middle = picture.pixel(origin.x + cut.CenterPoint().x, origin.y + cut.CenterPoint().y);
    EXPECT_EQ(middle, RGB(200, 30, 30));
}

TEST_F(Toolbar, ADisabledButtonEmbossesItsPictureAndLeavesTheFaceAroundIt)
{
    bar.SendMessage(TB_ENABLEBUTTON, kCopy, FALSE);
    kxtest::pumpMessages();
    CRect cut;
    // Item 1 is copy, the button disabled above, so this rectangle is copy's despite the
    // variable's name.
    bar.GetItemRect(1, &cut);
    CRect client;
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    CRect inWindow;
    bar.GetWindowRect(&inWindow);
    bar.Invalidate();
    const kxtest::Picture picture(bar.m_hWnd);
    picture.save(L"toolbar_disabled");
    // The second image is a circle: its corners are the face, which stays as it is.
    const CPoint image(client.left - inWindow.left + cut.left + (cut.Width() - 16) / 2,
                       client.top - inWindow.top + cut.top + (cut.Height() - 15) / 2);
    // The image is 16 by 15 and centred in the button: an offset of (1, 1) lies in its corner,
    // outside the circle, and (8, 7) is its middle.
    EXPECT_EQ(picture.pixel(image.x + 1, image.y + 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(picture.pixel(image.x + 8, image.y + 7), GetSysColor(COLOR_BTNFACE)) << "the circle is embossed";
}

TEST_F(Toolbar, AWrappingSeparatorLeavesItsWholeWidthBelowAFlatRowAndTwoThirdsOtherwise)
{
    Bar plain;
    // The control style is 0, so this bar lacks TBSTYLE_FLAT, which is the one property that
    // matters to the gap measured below.
    ASSERT_TRUE(plain.CreateEx(&parent, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    for (Bar* each : {&bar, &plain}) {
        const UINT ids[] = {kCut, ID_SEPARATOR, kPaste};
        ASSERT_TRUE(each->SetButtons(ids, 3));
        TBBUTTON buttons[3];
        for (int i = 0; i < 3; ++i)
            each->_GetButton(i, &buttons[i]);
        // The wrap state is set in the local copy alone. CalcSize works from the array it is
        // given, so the height of a wrapped bar can be computed without wrapping the control
        // itself.
        buttons[1].fsState |= TBSTATE_WRAP;
        CRect first, separator;
        each->SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        each->SendMessage(TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&separator));
        // The separator is 8 pixels wide. A flat bar leaves all of it below the row, another one 8
        // * 2 / 3, which is 5 in whole numbers. The total is then the first row, the gap and the
        // second row.
        const int gap = each == &bar ? 8 : 5;
        EXPECT_EQ(each->CalcSize(buttons, 3).cy, separator.Height() + gap + first.Height())
            << (each == &bar ? "flat" : "plain");
    }
}

TEST_F(Toolbar, WrapsToTheLengthAskedForAndRemembersAFloatingWidth)
{
    const CSize oneRow = bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    EXPECT_TRUE(bar.CalcDynamicLayout(60, LM_HORZ | LM_HORZDOCK | LM_LENGTHY) == oneRow)
        << "a docked bar's width is never taken for a height";
    // Without LM_HORZDOCK the 60 is taken as a width to wrap to, so the result is taller and
    // narrower than the single row. Without LM_COMMIT this is a calculation only.
    const CSize narrow = bar.CalcDynamicLayout(60, LM_HORZ);
    EXPECT_GT(narrow.cy, oneRow.cy);
    EXPECT_LT(narrow.cx, oneRow.cx);
    // The width is remembered for a floating bar, so the style has to be set before the layout is
    // committed.
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_FLOATING);
    const CSize committed = bar.CalcDynamicLayout(60, LM_HORZ | LM_COMMIT);
    CRect margins;
    bar.CalcInsideRect(margins, TRUE);
    // The borders are taken off an empty rectangle, which gives it a negative width. Adding that
    // width subtracts the borders, so what is remembered is the inner width, not the full one
    // returned.
    EXPECT_EQ(bar.m_nMRUWidth, committed.cx + margins.Width());
    int wrapped = 0;
    for (int i = 0; i < bar.GetCount(); ++i)
        wrapped += (bar.SendMessage(TB_GETSTATE, bar.GetItemID(i)) & TBSTATE_WRAP) ? 1 : 0;
    EXPECT_GT(wrapped, 0) << "the commit gives the control the wrap state";
}

TEST_F(Toolbar, ACommittedLayoutMovesAComboWithItsSeparator)
{
    CComboBox combo;
    // For a separator the last argument is its width, not an image. The separator also gets the
    // combo's ID, which ties the two together when the layout moves.
    bar.SetButtonInfo(2, kComboId, TBSTYLE_SEP, 80);
    bar.Layout();
    CRect separator;
    bar.GetItemRect(2, &separator);
    // The combo starts 3 pixels right of and 1 below the separator's corner and is 75 - 3 = 72
    // wide. The same offset and width are expected after the move.
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE,
                             CRect(separator.left + 3, separator.top + 1, separator.left + 75, separator.top + 120),
                             &bar, kComboId));
    bar.MoveWindow(0, 0, 340, 60);
    kxtest::Picture before(parent.m_hWnd);
    before.save(L"toolbar_combo");

    // Floating and narrow, the bar wraps, and the separator goes to another row.
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_FLOATING);
    bar.CalcDynamicLayout(40, LM_HORZ | LM_COMMIT);
    CRect moved;
    bar.GetItemRect(2, &moved);
    // If the separator had stayed where it was, the checks below would pass without the combo
    // being moved at all, so the test stops here in that case.
    ASSERT_NE(moved.TopLeft(), separator.TopLeft());
    CRect place;
    combo.GetWindowRect(&place);
    bar.ScreenToClient(&place);
    EXPECT_EQ(place.left, moved.left + 3);
    EXPECT_EQ(place.top, moved.top + 1);
    EXPECT_EQ(place.Width(), 72) << "position only";
}

TEST_F(Toolbar, PaintsTheItemsUnderAChildControlAwayWithItsBackground)
{
    CRect paste;
    bar.GetItemRect(3, &paste);
    CStatic corner;
    // The control covers just 3 by 3 pixels in the corner of the paste button. The middle, which
    // is checked below, lies well outside it, so a plain face there shows that the whole button is
    // painted away and not only the covered part.
    ASSERT_TRUE(corner.Create(L"", WS_VISIBLE, CRect(paste.left, paste.top, paste.left + 3, paste.top + 3), &bar, 301));
    bar.Invalidate();
    kxtest::Picture picture(bar.m_hWnd);
    CRect window, client;
    bar.GetWindowRect(&window);
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    const CPoint middle(client.left - window.left + paste.CenterPoint().x,
                        client.top - window.top + paste.CenterPoint().y + 2);
    EXPECT_EQ(picture.pixel(middle.x, middle.y), ::GetSysColor(COLOR_BTNFACE)) << "the blue triangle is gone";
    CRect bold;
    bar.GetItemRect(4, &bold);
    EXPECT_NE(
        picture.pixel(client.left - window.left + bold.CenterPoint().x, client.top - window.top + bold.CenterPoint().y),
        ::GetSysColor(COLOR_BTNFACE))
        << "a button without a control on it stays";
}

TEST_F(Toolbar, WritingBackAnUnchangedButtonNeitherReplacesNorInvalidatesIt)
{
    bar.SendMessage(TB_SETSTATE, kCopy, TBSTATE_ENABLED | TBSTATE_CHECKED);
    // Changing the state makes the control repaint the button. That has to be over before the
    // update region is emptied, or the check below would see this change instead of the one from
    // _SetButton.
    kxtest::pumpMessages();
    ::ValidateRect(bar.m_hWnd, nullptr);
    TBBUTTON button;
    bar._GetButton(1, &button);
    EXPECT_FALSE(button.fsState & TBSTATE_ENABLED) << "the read bit means disabled";
    // The button goes back exactly as it was read, with the enabled bit still inverted. An empty
    // update region afterwards shows that _SetButton found nothing to change.
    bar._SetButton(1, &button);
    EXPECT_FALSE(::GetUpdateRect(bar.m_hWnd, nullptr, FALSE));

    button.iBitmap = 3;
    bar._SetButton(1, &button);
    CRect dirty;
    ASSERT_TRUE(::GetUpdateRect(bar.m_hWnd, &dirty, FALSE));
    CRect item;
    bar.SendMessage(TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(dirty, item) << "only the changed button";
    TBBUTTON stored{};
    // Asks the control directly, past the inversion in _GetButton. The enabled bit is set here, so
    // _SetButton turned it back before storing, and the new image did not cost the button its
    // checked state.
    bar.SendMessage(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&stored));
    EXPECT_EQ(stored.iBitmap, 3);
    EXPECT_EQ(stored.fsState & (TBSTATE_ENABLED | TBSTATE_CHECKED), TBSTATE_ENABLED | TBSTATE_CHECKED);
}

TEST_F(Toolbar, AWorkAreaChangeLeavesTheArrowsAloneWhileOtherChangesRestoreThem)
{
    // Clears the arrows by hand, so that their return can only come from the bar's handling of the
    // message.
    bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, 0);
    bar.SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA);
    EXPECT_EQ(bar.SendMessage(TB_GETEXTENDEDSTYLE), 0) << "ignored entirely";
    bar.SendMessage(WM_SETTINGCHANGE, SPI_SETICONMETRICS);
    EXPECT_EQ(bar.SendMessage(TB_GETEXTENDEDSTYLE), TBSTYLE_EX_DRAWDDARROWS);
}

TEST_F(Toolbar, GivesACommandADropDownArrowAndIgnoresOneThatIsNotThere)
{
    bar.enableDropDownArrows(kPaste);
    // No button has this command. The call must neither add one, hence the count of 5, nor touch
    // another button, hence the check on cut.
    bar.enableDropDownArrows(999);
    EXPECT_TRUE(bar.GetButtonStyle(bar.CommandToIndex(kPaste)) & BTNS_DROPDOWN);
    EXPECT_FALSE(bar.GetButtonStyle(bar.CommandToIndex(kCut)) & BTNS_DROPDOWN);
    EXPECT_EQ(bar.GetCount(), 5);
}

/// A frame whose update handlers disable cut and check bold; copy has a command handler, paste has none.
class Frame : public CFrameWnd
{
public:
    // It has nothing to do when run; its entry in the message map is what keeps copy enabled
    // during the idle update.
    afx_msg void onCopy() {}
    afx_msg void updateCut(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void updateBold(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Frame, CFrameWnd)
    ON_COMMAND(kCopy, &Frame::onCopy)
    ON_UPDATE_COMMAND_UI(kCut, &Frame::updateCut)
    ON_UPDATE_COMMAND_UI(kBold, &Frame::updateBold)
END_MESSAGE_MAP()
// clang-format on

TEST(ToolbarIdle, TheFramesUpdateHandlersReachTheBarsButtonsWhenTheQueueRunsEmpty)
{
    kxtest::host();
    // A frame window deletes its own object when its window is destroyed, so it lives on the heap
    // and the DestroyWindow at the end of the test also frees it.
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    Bar bar;
    ASSERT_TRUE(bar.Create(frame, kBarId));
    const UINT ids[] = {kCut, kCopy, kPaste, kBold};
    bar.SetButtons(ids, 4);
    CWinThread* thread = AfxGetThread();
    CWnd* const mainWindow = thread->m_pMainWnd;
    // The idle update starts from the thread's main window, so the frame has to take that place
    // for OnIdle to reach its bar.
    thread->m_pMainWnd = frame;
    thread->OnIdle(0);
    const auto state = [&](UINT id) { return bar.SendMessage(TB_GETSTATE, id); };
    EXPECT_FALSE(state(kCut) & TBSTATE_ENABLED);
    EXPECT_TRUE(state(kCopy) & TBSTATE_ENABLED);
    EXPECT_FALSE(state(kPaste) & TBSTATE_ENABLED) << "nobody carries it out";
    EXPECT_TRUE(state(kBold) & TBSTATE_CHECKED);

    bar.ShowWindow(SW_HIDE);
    // Enables cut behind the frame's back. An update would disable it again through updateCut, so
    // a button that stays enabled proves that the hidden bar was skipped.
    bar.SendMessage(TB_SETSTATE, kCut, TBSTATE_ENABLED);
    thread->OnIdle(0);
    EXPECT_TRUE(state(kCut) & TBSTATE_ENABLED) << "a hidden bar is left alone";
    // Put back before the frame goes, so that the thread is not left with a pointer to a deleted
    // object.
    thread->m_pMainWnd = mainWindow;
    bar.DestroyWindow();
    frame->DestroyWindow();
}

TEST(ToolbarFrame, ADockedBarTakesTheTopRowOfItsFrameAndGivesItBackWhenHidden)
{
    kxtest::host();
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CWnd pane;
    // The initial size does not matter: the ID marks this window as the pane that gets what the
    // bars leave over, and RecalcLayout sizes it.
    ASSERT_TRUE(pane.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    Bar bar;
    ASSERT_TRUE(bar.Create(frame, kBarId));
    const UINT ids[] = {kCut, kCopy, kPaste};
    bar.SetButtons(ids, 3);
    // Window rectangles come in screen coordinates; they are converted to the frame's client area
    // so that they compare with the expected places.
    const auto placeOf = [frame](CWnd& window) {
        CRect place;
        window.GetWindowRect(&place);
        frame->ScreenToClient(&place);
        return place;
    };
    CRect client;
    frame->GetClientRect(&client);

    frame->RecalcLayout();
    // Asks for the stretched horizontal layout, the form in which a bar docked at the top fills
    // the frame's width.
    const int height = bar.CalcFixedLayout(TRUE, TRUE).cy;
    EXPECT_EQ(placeOf(bar), CRect(0, 0, client.right, height));
    EXPECT_EQ(placeOf(pane), CRect(0, height, client.right, placeOf(status).top))
        << "between the bar and the status bar";

    bar.ShowWindow(SW_HIDE);
    frame->RecalcLayout();
    EXPECT_EQ(placeOf(pane).top, 0);
    bar.DestroyWindow();
    frame->DestroyWindow();
}

} // namespace

namespace {

TEST(ToolbarCycles, CreatingSwitchingPaintingAndDestroyingLeavesNoHandle)
{
    kxtest::host();
    kxtest::TestWindow parent{360, 120};
    kxtest::expectNoHandleLeak([&] {
        // The bar lives inside the callable, so its destructor has run by the time the callable
        // returns. The parent is made outside and stays open throughout.
        Bar bar;
        ASSERT_TRUE(bar.Create(&parent, kBarId));
        const UINT ids[] = {kCut, kCopy, ID_SEPARATOR, kPaste};
        bar.SetButtons(ids, 4);
        bar.loadBitmaps(L"TOOLBAR_SMALL", L"TOOLBAR_LARGE");
        bar.setLargeButtons(1);
        bar.setLargeButtons(0);
        bar.SendMessage(WM_SYSCOLORCHANGE);
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.MoveWindow(0, 0, size.cx, size.cy);
        bar.UpdateWindow();
    });
}

} // namespace
