// The question before a local link target is opened: its answers under real input, its text and its look.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/kxhyperlinkapproval.h>

namespace {

constexpr wchar_t kTarget[] = L"C:\\Reports\\Quarterly\\summary.kxd";

// GetWindowRect gives screen coordinates, while the point is used relative to the dialog's client
// area, so the centre is converted before it is returned.
POINT centreOf(HWND dialog, int id)
{
    CRect place;
    GetWindowRect(GetDlgItem(dialog, id), &place);
    POINT centre{place.left + place.Width() / 2, place.top + place.Height() / 2};
    ScreenToClient(dialog, &centre);
    return centre;
}

// A fresh dialog is made for each way of answering. Enter and Escape differ: Enter presses the
// default button and gives IDNO, whereas Escape and the close box give IDCANCEL. IDABORT is the
// result for opening and not being asked again.
TEST(DialogApproval, EachButtonAndKeyGivesItsAnswer)
{
    struct Case
    {
        const char* way;
        kxtest::ModalAnswers::Answer answer;
        INT_PTR result;
    };
    // Only the id is captured here. The button's place is worked out when the answer runs, since
    // the dialog does not exist while the table is built.
    const auto click = [](int id) { return [id](HWND dialog) { kxtest::click(dialog, centreOf(dialog, id)); }; };
    const auto key = [](WORD code, std::initializer_list<WORD> modifiers) {
        return [code, modifiers](HWND) { kxtest::typeKey(code, modifiers); };
    };
    const Case cases[] = {
        {"Open", click(IDYES), IDYES},
        {"Open and stop asking", click(IDABORT), IDABORT},
        {"Don't open", click(IDNO), IDNO},
        {"Enter", key(VK_RETURN, {}), IDNO},
        {"Escape", key(VK_ESCAPE, {}), IDCANCEL},
        {"Alt+O", key('O', {VK_MENU}), IDYES},
        {"Alt+S", key('S', {VK_MENU}), IDABORT},
        {"Alt+D", key('D', {VK_MENU}), IDNO},
        {"the close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        KXHyperlinkApprovalDialog question(kTarget);
        // The answers must be in place before DoModal, which does not return until one of them has
        // ended the dialog.
        const kxtest::ModalAnswers answers({c.answer});
        EXPECT_EQ(question.DoModal(), c.result) << c.way;
    }
}

// What is looked at inside the answer is stored in locals, because the dialog's window no longer
// exists when DoModal returns and the checks run.
TEST(DialogApproval, ItNamesTheTargetAndStartsAtTheSafeAnswer)
{
    KXHyperlinkApprovalDialog question(kTarget);
    HWND focus = nullptr;
    DWORD defaultButton = 0;
    HICON icon = nullptr;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        focus = GetFocus();
        defaultButton = static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
        icon = reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, IDC_HYPERLINK_APPROVAL_ICON, STM_GETICON, 0, 0));
        // The comparison needs the live dialog, so its outcome is folded into `focus`: the handle
        // stays when it is the IDNO button and becomes null otherwise. The later check only has to
        // test for null.
        focus = focus == GetDlgItem(dialog, IDNO) ? focus : nullptr;
        kxtest::Picture(dialog).save(L"dialog-hyperlink-approval");
        kxtest::press(IDNO)(dialog);
    }});
    EXPECT_EQ(question.DoModal(), IDNO);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, L"Open Link");
    EXPECT_NE(answers.seen()[0].text.Find(kTarget), -1);
    EXPECT_NE(focus, nullptr) << "the focus starts on Don't Open";
    // DM_GETDEFID returns the button's id in the low word and a flag in the high word, so only the
    // low word is compared.
    EXPECT_EQ(LOWORD(defaultButton), IDNO);
    // Stock icons are shared: loading one again yields the same handle, which makes comparing
    // handles enough.
    EXPECT_EQ(icon, LoadIconW(nullptr, IDI_QUESTION));
}

TEST(DialogApproval, ALongTargetWrapsInsideTheTextAndIsShownWhole)
{
    // A target that the question cut off could hide what it runs: the longest paths and commands are shown whole.
    CString longest = L"C:\\reports\\";
    // The start has 11 characters and each round adds 13, so the loop stops after 18 rounds at
    // 245, the first length not below 240. The 16 characters of the ending bring it to 261, just
    // past MAX_PATH.
    while (longest.GetLength() < MAX_PATH - 20)
        longest += L"consolidated-";
    longest += L"final.exe /quiet";
    struct Case
    {
        CString target;
        int fewestLines;
        const wchar_t* picture;
    };
    const Case cases[] = {
        {L"\\\\fileserver\\departments\\finance\\reports\\2026\\quarterly\\consolidated\\"
         L"summary-of-all-regions-final-version.kxd",
         5, L"dialog-hyperlink-approval-long"},
        {longest, 7, L"dialog-hyperlink-approval-longest"},
    };
    for (const Case& c : cases) {
        KXHyperlinkApprovalDialog question(c.target);
        // Starts at zero so that the check against fewestLines fails if the answer never ran.
        int lines = 0;
        const kxtest::ModalAnswers answers({[&](HWND dialog) {
            const HWND text = GetDlgItem(dialog, IDC_HYPERLINK_APPROVAL_TEXT);
            CRect place;
            GetClientRect(text, &place);
            // The text as the control draws it: every line must fit the control's height.
            const HDC dc = GetDC(text);
            // A fresh device context has the system font selected. Measuring without the control's
            // own font would give line breaks and heights that differ from what is drawn.
            const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
            CRect needed = place;
            const CString shown = afx::windowText(text);
            // DT_CALCRECT draws nothing; it keeps the given width for wrapped text and moves the
            // bottom to fit. DT_EDITCONTROL lets a long path without spaces break inside a word,
            // and DT_NOPREFIX keeps an ampersand in a target as a character.
            DrawTextW(dc, shown, shown.GetLength(), &needed, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, previous);
            ReleaseDC(text, dc);
            lines = needed.Height() / metrics.tmHeight;
            EXPECT_LE(needed.Height(), place.Height()) << "no line is cut off";
            EXPECT_LE(needed.Width(), place.Width());
            // The text stays above the buttons, and the buttons inside the dialog.
            CRect textPlace, client;
            GetWindowRect(text, &textPlace);
            GetClientRect(dialog, &client);
            // The button places come from GetWindowRect in screen coordinates, so both corners of
            // the client rectangle are mapped to the screen before they are compared.
            MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
            for (const int button : {IDYES, IDABORT, IDNO}) {
                CRect buttonPlace;
                GetWindowRect(GetDlgItem(dialog, button), &buttonPlace);
                EXPECT_LE(textPlace.bottom, buttonPlace.top) << button;
                EXPECT_LE(buttonPlace.bottom, client.bottom) << button;
            }
            kxtest::Picture(dialog).save(c.picture);
            kxtest::press(IDNO)(dialog);
        }});
        EXPECT_EQ(question.DoModal(), IDNO);
        EXPECT_GE(lines, c.fewestLines);
    }
}

} // namespace
