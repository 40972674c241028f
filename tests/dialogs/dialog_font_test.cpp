// The dialog font: its ratios, templates given it, live windows given it, and the dialogs made with it. A dialog font
// cannot be unset, and every test runs in a process of its own, so each test sets the font it needs.
#include "dialog_templates.h"
#include "dialog_test_ids.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/kxdialog.h>

#include <cmath>

namespace {

using KXLib300::KXDialog;
using KXLib300::SingletonDialogFont;
using kxtest::ControlClass;
using kxtest::DialogTemplateBuilder;

// Returns null when no module holds the id. The memory belongs to the loaded module: callers
// neither free nor change it, and it needs no unlocking.
const DLGTEMPLATE* resourceTemplate(UINT id)
{
    const wchar_t* name = MAKEINTRESOURCEW(id);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC found = FindResourceW(module, name, RT_DIALOG);
    return found ? static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found))) : nullptr;
}

/// The client size of a dialog that the dialog manager makes from the template.
CSize madeSize(const DLGTEMPLATE* dialogTemplate)
{
    // The dialog lives only for the measurement. A failed creation returns a default size, which
    // is why the ratio test checks the width before dividing by it.
    CDialog dialog;
    if (!dialog.CreateIndirect(dialogTemplate))
        return {};
    CRect client;
    dialog.GetClientRect(&client);
    return client.Size();
}

LOGFONTW fontOf(HWND window)
{
    LOGFONTW font{};
    // A window that uses the system font answers WM_GETFONT with null. GetObjectW then fails and
    // the structure stays zeroed.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

/// Each child's place in the dialog's client area, in z-order.
std::vector<CRect> childPlaces(HWND dialog)
{
    std::vector<CRect> places;
    // The walk starts at the top of the z-order, so two dialogs compare equal only if they have
    // the same number of children, in the same order and at the same places.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        CRect place;
        GetWindowRect(child, &place);
        // The 2 makes MapWindowPoints treat the rectangle as two points, so both corners go from
        // screen to client coordinates.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        places.push_back(place);
    }
    return places;
}

CRect placeIn(HWND parent, HWND child)
{
    CRect place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Works only while no test code in this process has set a dialog font, since it could not be
// unset. A null from changeTemplateFont means that there is no changed template to use and that
// the caller keeps its own.
TEST(DialogFont, BeforeAnyFontIsSetDialogsKeepTheirOwn)
{
    EXPECT_FALSE(SingletonDialogFont::FontChanged());
    EXPECT_EQ(SingletonDialogFont::Instance()->changeTemplateFont(resourceTemplate(IDD_TEST_FONT8)), nullptr);
    KXDialog dialog(IDD_TEST_FONT8);
    ASSERT_TRUE(dialog.Create(IDD_TEST_FONT8));
    const LOGFONTW own = fontOf(dialog);
    EXPECT_STREQ(own.lfFaceName, L"Tahoma");
    EXPECT_EQ(own.lfHeight, SingletonDialogFont::GetFontHeight(8));
    // 29999 is an id without a dialog resource; a modal run of it must end with -1.
    KXDialog missing(29999);
    EXPECT_EQ(missing.DoModal(), -1);
}

// Repeats the calculation independently: the reference dialog is measured once with its own font
// and once with Tahoma 12, and each ratio is the larger client size divided by the smaller,
// separately for width and height.
TEST(DialogFont, TheRatiosAreThoseOfTheReferenceDialogMadeWithTheFont)
{
    SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    EXPECT_TRUE(SingletonDialogFont::FontChanged());
    EXPECT_EQ(SingletonDialogFont::getFontName(), KXLib300::KXString(L"Tahoma"));
    EXPECT_EQ(SingletonDialogFont::getFontSize(), 12);

    CDialogTemplate reference(resourceTemplate(IDD_DIALOG_FONT_REFERENCE));
    const CSize own = madeSize(static_cast<const DLGTEMPLATE*>(GlobalLock(reference.m_hTemplate)));
    // The lock is released before SetFont, which rewrites the template and may move its memory,
    // and is taken again for the second measurement.
    GlobalUnlock(reference.m_hTemplate);
    ASSERT_TRUE(reference.SetFont(L"Tahoma", 12));
    const CSize larger = madeSize(static_cast<const DLGTEMPLATE*>(GlobalLock(reference.m_hTemplate)));
    GlobalUnlock(reference.m_hTemplate);
    ASSERT_GT(own.cx, 0);
    EXPECT_DOUBLE_EQ(SingletonDialogFont::geXRatio(), static_cast<double>(larger.cx) / own.cx);
    EXPECT_DOUBLE_EQ(SingletonDialogFont::geYRatio(), static_cast<double>(larger.cy) / own.cy);
    EXPECT_GT(SingletonDialogFont::geXRatio(), 1.0);

    CDialog shown;
    ASSERT_TRUE(shown.Create(IDD_DIALOG_FONT_REFERENCE));
    shown.ShowWindow(SW_SHOWNOACTIVATE);
    kxtest::Picture(shown).save(L"dialog-font-reference");
}

// Two resources describe one layout, at 8 and at 12 points. Giving the first the 12-point font
// must lead to the same client size, child places and font height as the dialog manager produces
// for the second.
TEST(DialogFont, ADialogGivenTheFontEqualsTheSameDialogCompiledWithIt)
{
    SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    KXDialog given(IDD_TEST_FONT8);
    ASSERT_TRUE(given.Create(IDD_TEST_FONT8));
    CDialog compiled;
    ASSERT_TRUE(compiled.Create(IDD_TEST_FONT12));
    CRect givenClient;
    CRect compiledClient;
    given.GetClientRect(&givenClient);
    compiled.GetClientRect(&compiledClient);
    EXPECT_EQ(givenClient, compiledClient);
    EXPECT_EQ(childPlaces(given), childPlaces(compiled));
    EXPECT_EQ(fontOf(given).lfHeight, fontOf(compiled).lfHeight);

    // Templates named by a string keep their font.
    KXDialog named(0);
    // MAKEINTRESOURCEW packs the id into a string pointer, so Create gets a name although it finds
    // the same resource. The height for 8 points shows that the 12-point setting was not applied.
    ASSERT_TRUE(named.Create(MAKEINTRESOURCEW(IDD_TEST_FONT8)));
    EXPECT_EQ(fontOf(named).lfHeight, SingletonDialogFont::GetFontHeight(8)) << "an id as a name is still an id";
}

// The list entries are initialisation data kept apart from the dialog template. They must still
// reach the controls when the dialog is made from a template whose font was changed, both through
// Create and through DoModal.
TEST(DialogFont, PrefilledListsStayFilledWhetherModalOrModeless)
{
    SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 10);
    KXDialog modeless(IDD_TEST_FILLED);
    ASSERT_TRUE(modeless.Create(IDD_TEST_FILLED));
    EXPECT_EQ(modeless.SendDlgItemMessage(IDC_TEST_LIST, LB_GETCOUNT), 3);

    KXDialog modal(IDD_TEST_FILLED);
    // The counts and the height are read inside the answer because the controls are gone once
    // DoModal returns. Zero as a start makes the checks fail if the answer never ran.
    LRESULT listed = 0;
    LRESULT offered = 0;
    LONG height = 0;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        listed = SendDlgItemMessageW(dialog, IDC_TEST_LIST, LB_GETCOUNT, 0, 0);
        offered = SendDlgItemMessageW(dialog, IDC_TEST_COMBO, CB_GETCOUNT, 0, 0);
        height = fontOf(dialog).lfHeight;
        kxtest::press(IDOK)(dialog);
    }});
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(height, SingletonDialogFont::GetFontHeight(10));
}

TEST(DialogFont, ATemplateThatNoModuleHoldsShowsNothing)
{
    SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 10);
    // No answers are queued, as neither the modal nor the modeless attempt should bring up a
    // window that needs one.
    const kxtest::ModalAnswers none;
    KXDialog missing(29999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(29999));
}

// Only the point size decides. Arial 12 already has the size that was set, so null comes back
// despite the different face; Arial 9 yields a new template that is still Arial but has 12 points.
TEST(DialogFont, ATemplateKeepsItsFaceAndTakesTheSize)
{
    SingletonDialogFont* font = SingletonDialogFont::Instance();
    font->setDialogFont(L"Tahoma", 12);
    DialogTemplateBuilder sameSize(100, 40, L"Same", WS_POPUP, L"Arial", 12);
    EXPECT_EQ(font->changeTemplateFont(sameSize.get()), nullptr) << "the size alone counts, not the face";

    DialogTemplateBuilder smaller(100, 40, L"Smaller", WS_POPUP, L"Arial", 9);
    smaller.add({ControlClass::label, L"Text", 1, 7, 7, 50, 8, 0});
    const HGLOBAL changed = font->changeTemplateFont(smaller.get());
    ASSERT_NE(changed, nullptr);
    // The handle is placed in a CDialogTemplate so that GetFont can read the face and size back
    // out of the changed template.
    CDialogTemplate copy;
    copy.m_hTemplate = changed;
    CString face;
    WORD points = 0;
    ASSERT_TRUE(copy.GetFont(face, points));
    EXPECT_EQ(face, L"Arial");
    EXPECT_EQ(points, 12);
}

/// A window with a label at (3, 3)-(10, 10) and a drop-down list at (10, 10)-(110, 31) that drops 100 pixels.
class Scaled : public kxtest::TestWindow
{
public:
    Scaled() : TestWindow(300, 200)
    {
        label =
            CreateWindowExW(0, L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 3, 3, 7, 7, m_hWnd, nullptr, nullptr, nullptr);
        // For a drop-down list the creation height covers the closed part and the list together:
        // 21 pixels closed and 100 dropped make 121.
        combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 100, 121, m_hWnd,
                                nullptr, nullptr, nullptr);
        // CreatePointFont counts in tenths of a point, so 120 is a 12-point font, the size that
        // the scaling test sets as dialog font.
        font.CreatePointFont(120, L"Tahoma");
    }

    HWND label;
    HWND combo;
    CFont font;
};

// Left and top are cut off while right and bottom are rounded up, so a scaled control never ends
// up smaller than the exact result. With a ratio of 1.25 the label's left edge 3 becomes 3.75 and
// then 3, and its right edge 10 becomes 12.5 and then 13. Cutting off equals rounding down only
// for coordinates that are not negative.
CRect scaledBy(const CRect& rect, double x, double y)
{
    return CRect(static_cast<int>(rect.left * x), static_cast<int>(rect.top * y),
                 static_cast<int>(std::ceil(rect.right * x)), static_cast<int>(std::ceil(rect.bottom * y)));
}

TEST(DialogFont, ALargerFontScalesTheChildrenAndOnRequestTheWindow)
{
    SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    const double x = SingletonDialogFont::geXRatio();
    const double y = SingletonDialogFont::geYRatio();
    ASSERT_GT(x, 1.0);
    for (const BOOL resize : {FALSE, TRUE}) {
        // Each pass needs a new window, because the first pass leaves its children already scaled.
        Scaled window;
        const CRect label = placeIn(window, window.label);
        const CRect combo = placeIn(window, window.combo);
        CRect dropped;
        SendMessageW(window.combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        // CB_GETDROPPEDCONTROLRECT reports screen coordinates, but scaling is done from the
        // parent's client origin, so the rectangle is converted first.
        window.ScreenToClient(&dropped);
        CRect outer;
        CRect client;
        window.GetWindowRect(&outer);
        window.GetClientRect(&client);

        SingletonDialogFont::ChangeDialogFont(&window, &window.font, resize);
        EXPECT_EQ(placeIn(window, window.label), scaledBy(label, x, y));
        const CRect list = scaledBy(dropped, x, y);
        EXPECT_EQ(SendMessageW(window.combo, CB_GETDROPPEDWIDTH, 0, 0), list.Width());
        const CRect closed = scaledBy(combo, x, y);
        CRect comboAfter;
        GetWindowRect(window.combo, &comboAfter);
        window.ScreenToClient(&comboAfter);
        // Only the corner and the width of the closed combo box are compared. Its closed height is
        // set by the control itself from its font and not by the requested size.
        EXPECT_EQ(comboAfter.TopLeft(), closed.TopLeft());
        EXPECT_EQ(comboAfter.Width(), closed.Width());
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window.label, WM_GETFONT, 0, 0)), window.font.m_hObject);

        CRect outerAfter;
        window.GetWindowRect(&outerAfter);
        if (resize) {
            EXPECT_EQ(outerAfter.TopLeft(), outer.TopLeft());
            // The frame keeps its width and only the client area grows. With a client width of 300
            // and a ratio of 1.25, the new outer width is the unchanged frame plus 375.
            EXPECT_EQ(outerAfter.Width(),
                      outer.Width() - client.Width() + static_cast<int>(std::ceil(client.right * x)));
            EXPECT_EQ(outerAfter.Height(),
                      outer.Height() - client.Height() + static_cast<int>(std::ceil(client.bottom * y)));
        } else {
            EXPECT_EQ(outerAfter, outer);
        }
    }
}

// With a ratio below 1 nothing may shrink, even though resizing is requested: the label and the
// window keep their places, and the controls just receive the new font.
TEST(DialogFont, ASmallerFontOnlyChangesTheFont)
{
    SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 6);
    EXPECT_LT(SingletonDialogFont::geXRatio(), 1.0);
    Scaled window;
    const CRect label = placeIn(window, window.label);
    CRect outer;
    window.GetWindowRect(&outer);
    SingletonDialogFont::ChangeDialogFont(&window, &window.font, TRUE);
    EXPECT_EQ(placeIn(window, window.label), label);
    CRect outerAfter;
    window.GetWindowRect(&outerAfter);
    EXPECT_EQ(outerAfter, outer);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window.combo, WM_GETFONT, 0, 0)), window.font.m_hObject);
}

TEST(DialogFont, TheHeightOfAPointSizeIsTheDisplays)
{
    const HDC screen = GetDC(nullptr);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    for (const int points : {8, 10, 12})
        EXPECT_EQ(SingletonDialogFont::GetFontHeight(points), -MulDiv(points, perInch, 72));
}

/// Opens the helpers of the base class to the tests.
class Helped : public KXDialog
{
public:
    // The builder is moved into the member because make() takes the template from it later; a
    // template owned by the caller could be gone by then.
    explicit Helped(DialogTemplateBuilder layout) : KXDialog(0), m_layout(std::move(layout)) {}

    BOOL make(CWnd* owner = nullptr) { return CreateIndirect(m_layout.get(), owner); }
    using KXDialog::centerWindow;
    using KXDialog::hideHelpBotton;

    int helpRequests = 0;

protected:
    afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM)
    {
        ++helpRequests;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    DialogTemplateBuilder m_layout;
};

// clang-format off
BEGIN_MESSAGE_MAP(Helped, KXDialog)
    ON_MESSAGE(WM_COMMANDHELP, &Helped::OnCommandHelp)
END_MESSAGE_MAP()
// clang-format on

TEST(DialogBase, ADialogIsCentredOverItsOwnerOrThePrimaryScreen)
{
    // The expected place halves both widths separately, which is not the same as halving their
    // difference: 300 and 201 give 150 - 100 = 50, whereas 99 / 2 is 49. The centring must round
    // in the same way to match exactly.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const auto placeOf = [](CWnd& window) {
        CRect place;
        window.GetWindowRect(&place);
        return place;
    };

    Helped alone(DialogTemplateBuilder(120, 60));
    ASSERT_TRUE(alone.make());
    alone.centerWindow();
    CRect place = placeOf(alone);
    EXPECT_EQ(place.left, screenWidth / 2 - place.Width() / 2);
    EXPECT_EQ(place.top, screenHeight / 2 - place.Height() / 2);

    kxtest::TestWindow owner(300, 200);
    Helped owned(DialogTemplateBuilder(60, 30));
    ASSERT_TRUE(owned.make(&owner));
    owned.centerWindow();
    place = placeOf(owned);
    const CRect ownerPlace = placeOf(owner);
    EXPECT_EQ(place.left, ownerPlace.left + ownerPlace.Width() / 2 - place.Width() / 2);
    EXPECT_EQ(place.top, ownerPlace.top + ownerPlace.Height() / 2 - place.Height() / 2);

    // A dialog of 2000 by 2000 units is larger than the screen, so plain centring would give
    // negative coordinates. They are held at 0 to keep the caption reachable.
    Helped huge(DialogTemplateBuilder(2000, 2000));
    ASSERT_TRUE(huge.make());
    huge.centerWindow();
    EXPECT_EQ(placeOf(huge).TopLeft(), CPoint(0, 0));
}

TEST(DialogBase, TheHelpButtonMakesWayForTheCaptionsOwn)
{
    // The buttons are 50 units wide: OK spans 50 to 100, Cancel 104 to 154. Help at 158 lies to
    // their right and leaves a gap when hidden; Help at 0 lies to their left and leaves none that
    // the others need to fill.
    const auto layout = [](short helpX) {
        DialogTemplateBuilder builder(220, 40);
        builder.add({ControlClass::button, L"OK", IDOK, 50, 20, 50, 14})
            .add({ControlClass::button, L"Cancel", IDCANCEL, 104, 20, 50, 14})
            .add({ControlClass::button, L"Help", ID_HELP, helpX, 20, 50, 14});
        return builder;
    };
    struct Case
    {
        short helpX;
        bool moved;
    };
    for (const Case& c : {Case{158, true}, Case{0, false}}) {
        Helped dialog(layout(c.helpX));
        ASSERT_TRUE(dialog.make());
        HWND ok = *dialog.GetDlgItem(IDOK);
        HWND cancel = *dialog.GetDlgItem(IDCANCEL);
        HWND help = *dialog.GetDlgItem(ID_HELP);
        const CRect okBefore = placeIn(dialog, ok);
        const CRect cancelBefore = placeIn(dialog, cancel);
        // Measured before the button is hidden: the distance that brings Cancel's right edge to
        // where Help ended. In the first layout that is 208 - 154 = 54 units, in pixels, and OK
        // has to move by the same amount.
        const int shift = placeIn(dialog, help).right - cancelBefore.right;
        dialog.hideHelpBotton();
        EXPECT_FALSE(IsWindowVisible(help));
        EXPECT_TRUE(dialog.GetExStyle() & WS_EX_CONTEXTHELP);
        const int moved = c.moved ? shift : 0;
        EXPECT_EQ(placeIn(dialog, ok), okBefore + CPoint(moved, 0));
        EXPECT_EQ(placeIn(dialog, cancel), cancelBefore + CPoint(moved, 0));
    }

    DialogTemplateBuilder without(220, 40);
    without.add({ControlClass::button, L"OK", IDOK, 50, 20, 50, 14});
    Helped plain(without);
    ASSERT_TRUE(plain.make());
    const CRect okBefore = placeIn(plain, *plain.GetDlgItem(IDOK));
    // A dialog without a help button must get neither the caption's question mark nor any moved
    // controls.
    plain.hideHelpBotton();
    EXPECT_FALSE(plain.GetExStyle() & WS_EX_CONTEXTHELP);
    EXPECT_EQ(placeIn(plain, *plain.GetDlgItem(IDOK)), okBefore);
}

TEST(DialogBase, TheCaptionsHelpButtonAsksTheDialogForHelp)
{
    Helped dialog(DialogTemplateBuilder(120, 60));
    ASSERT_TRUE(dialog.make());
    // SendMessage returns after the command has been handled, so the counter can be checked at
    // once. The system's own context-help mode would hold the mouse capture, hence the check that
    // no window has it.
    dialog.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP);
    EXPECT_EQ(dialog.helpRequests, 1);
    EXPECT_EQ(GetCapture(), nullptr) << "no context-help mode of the system's";
}

} // namespace
