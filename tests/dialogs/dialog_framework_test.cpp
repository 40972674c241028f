// The framework's dialogs: modal and modeless life, initialisation data, data exchange, a frame's modal state and
// the size of a template.
#include "dialog_templates.h"
#include "dialog_test_ids.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/dialog.h>
#include <kxframe/dialog_template.h>

namespace {

using kxtest::ControlClass;
using kxtest::DialogTemplateBuilder;

constexpr int kEdit = 100;
// Lies in the range that applications may use for their own messages, so it does not collide with
// a system message.
constexpr UINT kPosted = WM_APP + 7;

/// A dialog from memory whose edit control exchanges a text, or a number when `number` is set.
class Editing : public CDialog
{
public:
    explicit Editing(CWnd* parent = nullptr, DialogTemplateBuilder layout = kxtest::editingTemplate())
        : m_layout(std::move(layout))
    {
        // The dialog is only described here; its window is made by DoModal. The template comes
        // from m_layout, a member, so it is still there when DoModal needs it.
        InitModalIndirect(m_layout.get(), parent);
    }

    CString text;
    std::optional<int> number;
    // Zero means that the dialog is not ended during initialisation; any other value is passed to
    // EndDialog.
    int endDuringInitialisation = 0;
    // Stays empty until the posted message is handled, which tells "never arrived" apart from
    // "arrived while hidden".
    std::optional<bool> visibleWhenPostedArrived;

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        if (number)
            DDX_Text(exchange, kEdit, *number);
        else
            DDX_Text(exchange, kEdit, text);
    }

    BOOL OnInitDialog() override
    {
        // The base class comes first because it carries the members into the controls.
        CDialog::OnInitDialog();
        // Posted, not sent: the message waits in the queue and is handled only once a message loop
        // runs.
        PostMessage(kPosted);
        if (endDuringInitialisation)
            EndDialog(endDuringInitialisation);
        return TRUE;
    }

    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        visibleWhenPostedArrived = IsWindowVisible() != FALSE;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    DialogTemplateBuilder m_layout;
};

// clang-format off
BEGIN_MESSAGE_MAP(Editing, CDialog)
    ON_MESSAGE(kPosted, &Editing::OnPosted)
END_MESSAGE_MAP()
// clang-format on

/// Replaces the focused edit control's text by typing, and presses a key.
kxtest::ModalAnswers::Answer typeAndPress(const wchar_t* text, WORD key)
{
    // Selecting everything first makes the typed characters replace the old text instead of adding
    // to it. The lambda keeps only the pointer, so the text must outlive the answer; the callers
    // pass literals.
    return [text, key](HWND dialog) {
        SetFocus(GetDlgItem(dialog, kEdit));
        SendDlgItemMessageW(dialog, kEdit, EM_SETSEL, 0, -1);
        kxtest::typeText(text);
        kxtest::typeKey(key);
    };
}

// Both cases type the same text and differ only in the key. Enter saves the control into the
// member before the dialog ends, while Escape ends it without saving, so the member still reads
// "draft".
TEST(DialogModal, EnterTakesTheTypedTextAndEscapeKeepsTheMember)
{
    struct Case
    {
        WORD key;
        INT_PTR result;
        const wchar_t* member;
    };
    for (const Case& c : {Case{VK_RETURN, IDOK, L"final"}, Case{VK_ESCAPE, IDCANCEL, L"draft"}}) {
        kxtest::TestWindow owner;
        Editing dialog(&owner);
        dialog.text = L"draft";
        CString shown;
        bool ownerDisabled = false;
        const kxtest::ModalAnswers answers({[&](HWND box) {
            shown = afx::windowText(GetDlgItem(box, kEdit));
            ownerDisabled = !owner.IsWindowEnabled();
            typeAndPress(L"final", c.key)(box);
        }});
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(shown, L"draft") << "the member went into the control";
        EXPECT_EQ(dialog.text, c.member);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone, the object stays";
    }
}

// The message posted during initialisation must arrive while the window is still hidden. Expecting
// an optional that holds false also proves that it arrived at all.
TEST(DialogModal, MessagesPostedBeforeTheLoopAreHandledBeforeTheDialogShows)
{
    Editing dialog;
    const kxtest::ModalAnswers answers({kxtest::press(IDCANCEL)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.visibleWhenPostedArrived, std::optional<bool>(false));
}

// DoModal must return the 42 given to EndDialog without entering its loop. The posted message is
// therefore never handled, and the optional stays empty.
TEST(DialogModal, EndingDuringInitialisationNeverShowsTheDialog)
{
    kxtest::TestWindow owner;
    Editing dialog(&owner);
    dialog.endDuringInitialisation = 42;
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_FALSE(dialog.visibleWhenPostedArrived.has_value()) << "no loop ran";
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// DoModal may enable only an owner that it disabled itself. This one was disabled by the caller
// and must be left so.
TEST(DialogModal, AnOwnerDisabledBeforehandStaysDisabled)
{
    kxtest::TestWindow owner;
    owner.EnableWindow(FALSE);
    Editing dialog(&owner);
    bool disabledInside = false;
    const kxtest::ModalAnswers answers({[&](HWND box) {
        disabledInside = !owner.IsWindowEnabled();
        kxtest::press(IDOK)(box);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(disabledInside);
    EXPECT_FALSE(owner.IsWindowEnabled());
}

TEST(DialogModal, ATextThatIsNoNumberIsRefusedAndTheUserTriesAgain)
{
    kxtest::TestWindow owner;
    Editing dialog(&owner);
    dialog.number = 7;
    HWND focusAfterRefusal = nullptr;
    HWND edit = nullptr;
    // The two answers overlap. Pressing Enter after "twelve" raises the message box inside that
    // key press, and the second answer closes it with OK. Only then does the first answer go on,
    // note the focus and type " 12 ", whose blanks are accepted.
    const kxtest::ModalAnswers answers({[&](HWND box) {
                                            edit = GetDlgItem(box, kEdit);
                                            typeAndPress(L"twelve", VK_RETURN)(box);
                                            // The refusal was answered inside the key press.
                                            focusAfterRefusal = GetFocus();
                                            typeAndPress(L" 12 ", VK_RETURN)(box);
                                        },
                                        kxtest::press(IDOK)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.number, std::optional<int>(12));
    EXPECT_EQ(focusAfterRefusal, edit);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].text, L"Enter a whole number.");
}

// The failure comes either from an id without a resource or from a control whose window class is
// not registered. In both cases the owner must be enabled after DoModal gives up.
TEST(DialogModal, AMissingOrBrokenTemplateGivesMinusOneAndReleasesTheOwner)
{
    kxtest::TestWindow owner;
    CDialog missing(29999, &owner);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());

    DialogTemplateBuilder broken(100, 40);
    broken.add({ControlClass::button, L"", 1, 0, 0, 10, 10, 0, L"kxtest-no-such-class"});
    CDialog dialog;
    dialog.InitModalIndirect(broken.get(), &owner);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

/// Counts its last calls, and deletes itself when it was made with new.
class Counted : public CDialog
{
public:
    // The counter has to outlive the object, which may already be deleted when the test reads it.
    // Pass selfDeleting only for objects made with new.
    explicit Counted(int* postNcDestroys, bool selfDeleting = false)
        : m_postNcDestroys(postNcDestroys), m_selfDeleting(selfDeleting)
    {}

protected:
    void PostNcDestroy() override
    {
        // Counts before the deletion, since no member may be touched after `delete this`.
        ++*m_postNcDestroys;
        if (m_selfDeleting)
            delete this;
    }

private:
    int* m_postNcDestroys;
    bool m_selfDeleting;
};

TEST(DialogModeless, AFailedCreateHasRunPostNcDestroyOnce)
{
    DialogTemplateBuilder broken(100, 40);
    broken.add({ControlClass::button, L"", 1, 0, 0, 10, 10, 0, L"kxtest-no-such-class"});
    int calls = 0;
    {
        // The inner block makes the destructors run before the count is checked again: destroying
        // an object whose creation failed must not call PostNcDestroy a second time.
        Counted missing(&calls);
        EXPECT_FALSE(missing.Create(29999));
        EXPECT_EQ(calls, 1) << "a template that is not there";
        Counted failing(&calls);
        EXPECT_FALSE(failing.CreateIndirect(broken.get()));
        EXPECT_EQ(calls, 2) << "a control that cannot be made";
    }
    EXPECT_EQ(calls, 2);
    // An object that deletes itself is gone after the failure; the heap checks of the run see a double delete.
    EXPECT_FALSE((new Counted(&calls, true))->CreateIndirect(broken.get()));
    // The object has deleted itself by the time the call returns, so only the returned value is
    // used and the pointer is not kept.
    EXPECT_FALSE((new Counted(&calls, true))->Create(29999));
    EXPECT_EQ(calls, 4);

    DialogTemplateBuilder good = kxtest::editingTemplate();
    auto* lasting = new Counted(&calls, true);
    ASSERT_TRUE(lasting->CreateIndirect(good.get()));
    EXPECT_EQ(calls, 4);
    // Destroying the window leads to PostNcDestroy, which deletes the object. `lasting` must not
    // be used after this line.
    lasting->DestroyWindow();
    EXPECT_EQ(calls, 5);
}

/// Gives its window a sizing frame and the tool-window look, or refuses it.
class Restyled : public Counted
{
public:
    Restyled(int* postNcDestroys, bool refuse) : Counted(postNcDestroys), m_refuse(refuse) {}

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override
    {
        creation.style |= WS_THICKFRAME;
        creation.dwExStyle |= WS_EX_TOOLWINDOW;
        // The styles are changed in either case; returning FALSE is what stops the creation.
        return !m_refuse;
    }

private:
    bool m_refuse;
};

TEST(DialogModeless, TheWindowTakesTheStylesThatPreCreateWindowGives)
{
    DialogTemplateBuilder layout = kxtest::editingTemplate();
    int calls = 0;
    // A refusal by PreCreateWindow counts as a failed creation, so it too must run PostNcDestroy
    // exactly once.
    Restyled refused(&calls, true);
    EXPECT_FALSE(refused.CreateIndirect(layout.get()));
    EXPECT_EQ(calls, 1);

    Restyled restyled(&calls, false);
    ASSERT_TRUE(restyled.CreateIndirect(layout.get()));
    EXPECT_TRUE(restyled.GetStyle() & WS_THICKFRAME);
    EXPECT_TRUE(restyled.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetDlgItem(restyled, kEdit)) << "made from a whole copy of the template";
    DWORD style = 0;
    // The style follows two WORDs and two DWORDs, 2 + 2 + 4 + 4 = 12 bytes. It is copied out
    // bytewise because the Windows headers declare no structure for the extended template.
    memcpy(&style, reinterpret_cast<const BYTE*>(layout.get()) + 12, sizeof style); // DLGTEMPLATEEX's style
    EXPECT_FALSE(style & WS_THICKFRAME) << "the template itself is left as it was";
    restyled.DestroyWindow();
}

TEST(DialogModeless, TabMovesTheFocusAndTheTemplatesTextsFillTheLists)
{
    kxtest::TestWindow owner;
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FILLED, &owner));
    dialog.ShowWindow(SW_SHOW);
    // Typed keys go to the window with the focus, so the dialog is shown and activated and its
    // pending messages are handled before Tab is pressed.
    dialog.SetActiveWindow();
    kxtest::pumpMessages();
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner.m_hWnd);

    // Reads all entries of a list or combo box, depending on the two messages passed. An entry
    // must fit into 32 characters with its terminator. The results are compared without regard to
    // order, because a control may sort its entries.
    const auto texts = [&](int id, UINT count, UINT get) {
        std::vector<CString> all;
        const auto n = dialog.SendDlgItemMessage(id, count);
        for (LRESULT i = 0; i < n; ++i) {
            wchar_t text[32] = {};
            dialog.SendDlgItemMessage(id, get, i, reinterpret_cast<LPARAM>(text));
            all.emplace_back(text);
        }
        return all;
    };
    EXPECT_THAT(texts(IDC_TEST_LIST, LB_GETCOUNT, LB_GETTEXT),
                testing::UnorderedElementsAre(L"Red", L"Green", L"Amber"));
    EXPECT_THAT(texts(IDC_TEST_COMBO, CB_GETCOUNT, CB_GETLBTEXT), testing::UnorderedElementsAre(L"One", L"Three"));

    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_TEST_LIST)->m_hWnd);
    kxtest::typeKey(VK_TAB);
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_TEST_COMBO)->m_hWnd);
    kxtest::typeKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_TEST_LIST)->m_hWnd);
}

// The data holds one whole record and then one that runs past the end. The first is still added to
// the list, and then the dialog is ended. For a modeless dialog this hides the window without
// destroying it, so Create succeeds and the list can still be asked.
TEST(DialogModeless, InitialisationDataThatRunsPastItsResourceEndsTheDialog)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_TRUNCATED));
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_TEST_LIST, LB_GETCOUNT), 1) << "the whole record before it is read";
    EXPECT_FALSE(dialog.IsWindowVisible());
}

/// A top-level window that counts as a frame.
class Frame : public kxtest::TestWindow
{
public:
    // GetTopLevelFrame looks for a window that answers TRUE here; the plain TestWindow further
    // down does not count and gives null.
    BOOL IsFrameWnd() const override { return TRUE; }
};

/// A popup window owned by `owner`.
HWND popupOf(HWND owner)
{
    return CreateWindowExW(0, AfxRegisterWndClass(0), L"popup", WS_POPUP, 0, 0, 20, 20, owner, nullptr, nullptr,
                           nullptr);
}

// A frame's modal state nests and also covers popups owned through another popup. Only the first
// Begin disables windows and only the last End enables them, leaving out the popup that was
// disabled beforehand.
TEST(DialogModalState, AFrameEnablesAgainOnlyWhatItsOutermostStateDisabled)
{
    Frame frame;
    const HWND enabledPopup = popupOf(frame);
    const HWND disabledPopup = popupOf(frame);
    const HWND ownedByPopup = popupOf(enabledPopup);
    EnableWindow(disabledPopup, FALSE);

    // An End without a Begin must change nothing; it may neither enable the disabled popup nor
    // upset the nesting of the calls that follow.
    frame.EndModalState();
    EXPECT_TRUE(frame.IsWindowEnabled()) << "a state that was never taken releases nothing";
    EXPECT_FALSE(IsWindowEnabled(disabledPopup));

    frame.BeginModalState();
    frame.BeginModalState();
    EXPECT_TRUE(frame.InModalState());
    for (const HWND window : {frame.m_hWnd, enabledPopup, ownedByPopup, disabledPopup})
        EXPECT_FALSE(IsWindowEnabled(window));
    frame.EndModalState();
    EXPECT_FALSE(frame.IsWindowEnabled()) << "the outer state still holds";
    frame.EndModalState();
    EXPECT_FALSE(frame.InModalState());
    for (const HWND window : {frame.m_hWnd, enabledPopup, ownedByPopup})
        EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_FALSE(IsWindowEnabled(disabledPopup));

    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 1));
    // The frame is found from a child through its parent and from a popup through its owner.
    EXPECT_EQ(child.GetTopLevelFrame(), &frame);
    EXPECT_EQ(CWnd::FromHandle(enabledPopup)->GetTopLevelFrame(), &frame);
    kxtest::TestWindow plain;
    EXPECT_EQ(plain.GetTopLevelFrame(), nullptr);
    // The order matters: destroying a window also destroys those it owns, so ownedByPopup goes
    // before enabledPopup to keep its handle valid for its own call.
    for (const HWND window : {ownedByPopup, enabledPopup, disabledPopup})
        DestroyWindow(window);
}

TEST(DialogTemplateSize, ThePixelSizeIsTheClientSizeOfTheDialogMadeFromIt)
{
    for (const WORD points : {8, 12}) {
        DialogTemplateBuilder layout(187, 95, L"Measured", WS_POPUP | WS_CAPTION, L"Tahoma", points);
        layout.add({ControlClass::label, L"Text", 1, 7, 7, 50, 8, 0});
        CDialogTemplate copy(layout.get());
        SIZE units{};
        ASSERT_TRUE(copy.GetSizeInDialogUnits(&units));
        EXPECT_EQ(CSize(units), CSize(187, 95));
        SIZE pixels{};
        ASSERT_TRUE(copy.GetSizeInPixels(&pixels));

        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(layout.get()));
        CRect client;
        dialog.GetClientRect(&client);
        EXPECT_EQ(CSize(pixels), client.Size()) << points << " points";
    }
    SIZE none{};
    // An object without a template has nothing to measure and must report failure.
    EXPECT_FALSE(CDialogTemplate().GetSizeInPixels(&none));
}

} // namespace
