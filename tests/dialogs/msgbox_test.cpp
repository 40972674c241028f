// The message box with a check box, under real input: the check box toggles, the buttons still end the box, and a
// long label widens the box.
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/app.h>
#include <kxlib/kxmsgboxcheck.h>

namespace {

using KXLib300::MessageBoxWithCheckBox;

// Shows message boxes with a check box and works them from a ModalAnswers lambda while Show is
// blocking. The helpers walk the box's child windows to find its controls and turn them into
// points to click. States seen inside the lambda are compared after Show returns, together with
// its answer and GetChecked. The last test also shows this same text in a box without a check box,
// so that differences in layout come from the check box alone.
constexpr wchar_t kQuestion[] = L"Replace the report on the server?";

/// The box's check box, or null.
HWND checkBoxOf(HWND box)
{
    // The mask strips the other style bits, so only a plain BS_CHECKBOX matches, not
    // BS_AUTOCHECKBOX. Windows does not toggle a plain one on a click, so the code behind the box
    // has to do it.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (afx::hasWindowClass(child, L"Button") && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_CHECKBOX)
            return child;
    return nullptr;
}

/// The push button with this text, or null.
HWND buttonOf(HWND box, const wchar_t* text)
{
    // The check box is of class Button too and has to be left out. The text is compared with its
    // ampersand, so callers pass L"&Yes", not L"Yes".
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (afx::hasWindowClass(child, L"Button") && child != checkBoxOf(box) && afx::windowText(child) == text)
            return child;
    return nullptr;
}

// The centre of a control in the box's client coordinates, while GetWindowRect gives screen ones.
// A control from 100 to 150 across has its centre at 125 before the conversion.
POINT centreOf(HWND box, HWND control)
{
    CRect place;
    GetWindowRect(control, &place);
    POINT centre{place.left + place.Width() / 2, place.top + place.Height() / 2};
    ScreenToClient(box, &centre);
    return centre;
}

/// Where a box's parts lie, as an answer saw them.
struct Layout
{
    // In screen coordinates, unlike the rectangles below; the tests use only its width and height.
    CRect box;
    std::vector<CRect> buttons; ///< In the box's client area, the check box left out.
    CRect checkBox;
    HFONT font = nullptr;
};

Layout layoutOf(HWND box)
{
    Layout layout;
    GetWindowRect(box, &layout.box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        CRect place;
        GetWindowRect(child, &place);
        // A rectangle is passed as its two corner points, hence the count of 2.
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
        if (child == checkBoxOf(box))
            layout.checkBox = place;
        else if (afx::hasWindowClass(child, L"Button"))
            layout.buttons.push_back(place);
    }
    // The font belongs to the box and is only borrowed here; it stays null when there is no check
    // box.
    if (const HWND check = checkBoxOf(box))
        layout.font = reinterpret_cast<HFONT>(SendMessageW(check, WM_GETFONT, 0, 0));
    return layout;
}

TEST(MsgBoxCheckBox, ClicksToggleTheCheckBoxAndOkStillEndsTheBox)
{
    kxtest::TestWindow window;
    for (const int before : {0, 1}) {
        MessageBoxWithCheckBox box(&window);
        box.SetCheckBoxLabel(L"&Do not ask again");
        box.SetChecked(before);
        std::vector<int> states;
        const kxtest::ModalAnswers answers({[&](HWND shown) {
            const HWND check = checkBoxOf(shown);
            ASSERT_NE(check, nullptr);
            // Id 1 is also the value of IDOK, so a click on the check box could be taken for OK.
            // The reads and clicks that follow show that the box is still open.
            EXPECT_EQ(GetDlgCtrlID(check), 1);
            EXPECT_EQ(afx::windowText(check), L"&Do not ask again");
            states.push_back(static_cast<int>(SendMessageW(check, BM_GETCHECK, 0, 0)));
            kxtest::click(shown, centreOf(shown, check));
            states.push_back(static_cast<int>(SendMessageW(check, BM_GETCHECK, 0, 0)));
            if (before == 0)
                kxtest::Picture(shown).save(L"msgbox-check-box");
            kxtest::click(shown, centreOf(shown, check));
            states.push_back(static_cast<int>(SendMessageW(check, BM_GETCHECK, 0, 0)));
            // The third click makes the number odd, so the final state differs from the one set
            // before Show. Starting from 0, the reads give 0, 1, 0 and this click leaves 1.
            kxtest::click(shown, centreOf(shown, check));
            kxtest::click(shown, centreOf(shown, buttonOf(shown, L"OK")));
        }});
        EXPECT_EQ(box.Show(kQuestion, MB_OKCANCEL | MB_ICONQUESTION), IDOK);
        EXPECT_EQ(states, (std::vector<int>{before, !before, before}));
        EXPECT_EQ(box.GetChecked(), !before) << "three clicks";
        EXPECT_EQ(box.m_hWnd, nullptr) << "the object lets the box go";
    }
}

// The object starts unchecked and each showing clicks once: the box opens with 0, then 1, then 0,
// and the last click leaves 1.
TEST(MsgBoxCheckBox, OneObjectShownAgainKeepsItsStateAndGetsAFreshCheckBox)
{
    MessageBoxWithCheckBox box;
    box.SetCheckBoxLabel(L"&Do not ask again");
    std::vector<int> shownStates;
    const auto clickThenYes = [&](HWND shown) {
        const HWND check = checkBoxOf(shown);
        ASSERT_NE(check, nullptr);
        shownStates.push_back(static_cast<int>(SendMessageW(check, BM_GETCHECK, 0, 0)));
        kxtest::click(shown, centreOf(shown, check));
        kxtest::click(shown, centreOf(shown, buttonOf(shown, L"&Yes")));
    };
    for (int showing = 0; showing < 3; ++showing) {
        // A new answerer for each showing, so the count of dialogs seen starts from zero and must
        // come to one.
        const kxtest::ModalAnswers answers({clickThenYes});
        EXPECT_EQ(box.Show(kQuestion, MB_YESNO), IDYES) << "showing " << showing;
        ASSERT_EQ(answers.seen().size(), 1u) << "showing " << showing;
    }
    EXPECT_EQ(shownStates, (std::vector<int>{0, 1, 0})) << "each showing starts from the state the last one left";
    EXPECT_EQ(box.GetChecked(), 1);
}

TEST(MsgBoxCheckBox, TheOtherButtonsEndTheBoxWithTheirAnswers)
{
    struct Case
    {
        UINT type;
        const wchar_t* button;
        int answer;
    };
    // Each case ticks the check box first, which must not change the answer of the button pressed
    // next.
    for (const Case& c :
         {Case{MB_YESNO, L"&Yes", IDYES}, Case{MB_YESNOCANCEL, L"&No", IDNO}, Case{MB_OKCANCEL, L"Cancel", IDCANCEL}}) {
        MessageBoxWithCheckBox box(nullptr, L"Reports");
        box.SetCheckBoxLabel(L"&Remember the answer");
        CString caption;
        const kxtest::ModalAnswers answers({[&](HWND shown) {
            caption = afx::windowText(shown);
            kxtest::click(shown, centreOf(shown, checkBoxOf(shown)));
            const HWND button = buttonOf(shown, c.button);
            ASSERT_NE(button, nullptr) << afx::narrow(c.button, CP_UTF8);
            kxtest::click(shown, centreOf(shown, button));
        }});
        EXPECT_EQ(box.Show(kQuestion, c.type), c.answer);
        EXPECT_EQ(caption, L"Reports");
        EXPECT_EQ(box.GetChecked(), 1);
    }
}

TEST(MsgBoxCheckBox, ALongLabelWidensTheBoxAndMovesTheButtonsByHalf)
{
    // The measure for the comparison: the same text and the same OK button, without a check box.
    Layout plain;
    {
        const kxtest::ModalAnswers answers({[&](HWND shown) {
            plain = layoutOf(shown);
            kxtest::press(IDOK)(shown);
        }});
        EXPECT_EQ(AfxMessageBox(kQuestion, MB_OK), IDOK);
    }
    struct Case
    {
        const wchar_t* label;
    };
    // The first label is meant to fit into the plain box, the second to be wider than it.
    for (const Case& c : {Case{L"&Skip"}, Case{L"&Do not ask this again for any report of this kind, on any server"}}) {
        MessageBoxWithCheckBox box;
        box.SetCheckBoxLabel(c.label);
        Layout checked;
        CSize label;
        const kxtest::ModalAnswers answers({[&](HWND shown) {
            checked = layoutOf(shown);
            // Measured while the box lives: its font goes with it.
            const HDC dc = GetDC(nullptr);
            const HGDIOBJ previous = SelectObject(dc, checked.font);
            GetTextExtentPoint32W(dc, c.label, static_cast<int>(wcslen(c.label)), &label);
            // The old font goes back before the DC is released, so the box's font is no longer
            // selected when the box destroys it.
            SelectObject(dc, previous);
            ReleaseDC(nullptr, dc);
            kxtest::click(shown, centreOf(shown, buttonOf(shown, L"OK")));
        }});
        EXPECT_EQ(box.Show(kQuestion, MB_OK), IDOK);
        // With a label 300 wide and an edge of 2, 318 is needed; a plain box of 250 then grows by
        // 68 and its buttons move by 34. A label of 40 needs 58, and the box keeps its width.
        const int needed = label.cx + 2 * GetSystemMetrics(SM_CXEDGE) + 14;
        const int extra = std::max(0, needed - plain.box.Width());
        // A label 16 high gives a check box of 13, and the box grows by 13 + 7 = 20.
        const int checkHeight = std::min<int>(label.cy, 13);
        EXPECT_EQ(checked.box.Width(), plain.box.Width() + extra) << afx::narrow(c.label, CP_UTF8);
        EXPECT_EQ(checked.box.Height(), plain.box.Height() + checkHeight + 7);
        ASSERT_EQ(checked.buttons.size(), plain.buttons.size());
        // Both lists follow the order of the child windows, so the same index means the same
        // button. The halving is in whole numbers: 69 moves the buttons by 34.
        for (size_t i = 0; i < plain.buttons.size(); ++i)
            EXPECT_EQ(checked.buttons[i], plain.buttons[i] + CPoint(extra / 2, 0));
        EXPECT_EQ(checked.checkBox.left, 7);
        EXPECT_EQ(checked.checkBox.Width(), plain.box.Width() - 7) << "the check box keeps the old width";
        EXPECT_EQ(checked.checkBox.Height(), checkHeight);
        for (const CRect& button : checked.buttons)
            EXPECT_LE(button.bottom, checked.checkBox.top) << "the check box lies below the buttons' row";
    }
}

} // namespace
