// The resizable dialog: its frame and grip, its controls following its size, its limits, and the rectangle it
// remembers from one process to the next.
#include "dialog_test_ids.h"
#include "resize_fixtures.h"
#include "support/child.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxsizedlg.h>

#include <kxframe/scoped.h>

namespace {

using KXLib300::KXResizeDialog;
using resizetest::childRect;
using resizetest::windowRect;

/// The template's dialog, its name growing across, its list both ways and its buttons keeping to the corner.
class Notes : public KXResizeDialog
{
public:
    // Remembering is off unless asked for, so most tests here neither read nor write a stored
    // place.
    explicit Notes(CWnd* parent, KXLib300::KXBool sizable = TRUE, KXLib300::KXBool remember = FALSE)
        : KXResizeDialog(IDD_TEST_RESIZABLE, parent, sizable, remember)
    {}

    // After the id come the shares of the dialog's growth: the first two widen and heighten the
    // control, the next two move it right and down. With 1, 1, 0, 0 the list takes the whole
    // growth both ways, while 0, 0, 1, 1 shifts a button without changing its size.
    BOOL OnInitDialog() override
    {
        KXResizeDialog::OnInitDialog();
        AddControl(IDC_TEST_EDIT, 1, 0, 0, 0);
        AddControl(IDC_TEST_NOTES, 1, 1, 0, 0);
        AddControl(IDOK, 0, 0, 1, 1, TRUE);
        AddControl(IDCANCEL, 0, 0, 1, 1, TRUE);
        return TRUE;
    }

    /// Where the window was when it was first shown.
    CRect firstShownAt;
    // Counts requests to show the window, not to hide it.
    int showings = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_SHOWWINDOW arrives before the window becomes visible, so the rectangle is the one the
        // user first sees. The counter moves only when wParam says "show", because the conditions
        // before it stop the evaluation otherwise.
        if (message == WM_SHOWWINDOW && wParam && showings++ == 0)
            firstShownAt = windowRect(m_hWnd);
        return KXResizeDialog::WindowProc(message, wParam, lParam);
    }
};

// The top left corner of a client area is 0,0, so the bottom right one is also its size.
CRect clientOf(HWND window)
{
    CRect client;
    GetClientRect(window, &client);
    return client;
}

// Changes the outer size by dx and dy and keeps the corner. The pumping lets pending layout and
// paint messages run before the caller measures.
void resizeBy(CWnd& window, int dx, int dy)
{
    const CRect place = windowRect(window.m_hWnd);
    window.SetWindowPos(nullptr, 0, 0, place.Width() + dx, place.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    kxtest::pumpMessages();
}

TEST(ResizeDialog, ItsControlsFollowItsSizeAndTheGripKeepsToTheCorner)
{
    kxtest::TestWindow owner;
    Notes notes(&owner);
    ASSERT_TRUE(notes.Create());
    notes.ShowWindow(SW_SHOW);
    kxtest::pumpMessages();
    EXPECT_TRUE(notes.GetStyle() & WS_THICKFRAME);
    const HWND grip = GetDlgItem(notes, KXLib300::kSizeGripId);
    ASSERT_TRUE(grip);
    EXPECT_EQ(childRect(notes, grip).BottomRight(), clientOf(notes).BottomRight());
    const CRect edit = childRect(notes, IDC_TEST_EDIT);
    const CRect list = childRect(notes, IDC_TEST_NOTES);
    const CRect ok = childRect(notes, IDOK);
    kxtest::Picture(notes.m_hWnd).save(L"resize-dialog-small");

    // Growing by 120 and 80 moves the right edge of the edit control by 120 but leaves its bottom,
    // while the list gains both.
    resizeBy(notes, 120, 80);
    EXPECT_EQ(childRect(notes, IDC_TEST_EDIT), CRect(edit.left, edit.top, edit.right + 120, edit.bottom));
    EXPECT_EQ(childRect(notes, IDC_TEST_NOTES), CRect(list.left, list.top, list.right + 120, list.bottom + 80));
    EXPECT_EQ(childRect(notes, IDOK), ok + CPoint(120, 80));
    // The grip is not registered through AddControl here, yet it must reach the new corner too.
    EXPECT_EQ(childRect(notes, grip).BottomRight(), clientOf(notes).BottomRight());
    kxtest::Picture(notes.m_hWnd).save(L"resize-dialog-large");

    notes.HideSizeIcon();
    EXPECT_FALSE(IsWindowVisible(grip));
}

TEST(ResizeDialog, OpeningResizingAndClosingLeavesNoHandleBehind)
{
    kxtest::TestWindow owner;
    Notes notes(&owner);
    // Owner and dialog object are built outside, so only what opening, resizing and closing
    // acquire is counted.
    kxtest::expectNoHandleLeak([&] {
        ASSERT_TRUE(notes.Create());
        const CRect place = windowRect(notes.m_hWnd);
        notes.SetWindowPos(nullptr, 0, 0, place.Width() + 40, place.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
        notes.DestroyWindow();
    });
}

TEST(ResizeDialog, TrackingKeepsAtLeastTheStartSizeAndOnlyAllowedAxesChange)
{
    struct Case
    {
        const char* what;
        KXLib300::KXBool sizable, allowX, allowY;
        bool resizing;
    };
    // `resizing` tells whether the dialog sets limits at all: one allowed axis is enough, even
    // with sizable FALSE. The thick frame and the grip need sizable as well.
    const Case cases[] = {
        {"both ways", TRUE, TRUE, TRUE, true},
        {"only down", TRUE, FALSE, TRUE, true},
        {"no axis", TRUE, FALSE, FALSE, false},
        {"not sizable", FALSE, TRUE, TRUE, true},
    };
    kxtest::TestWindow owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notes notes(&owner, c.sizable);
        // Called before Create, since the frame and the grip are checked as soon as the window
        // exists.
        notes.AllowSizing(c.allowX, c.allowY);
        ASSERT_TRUE(notes.Create());
        const bool framed = c.sizable && c.resizing;
        EXPECT_EQ((notes.GetStyle() & WS_THICKFRAME) != 0, framed);
        EXPECT_EQ(GetDlgItem(notes, KXLib300::kSizeGripId) != nullptr, framed);

        const CSize start = windowRect(notes.m_hWnd).Size();
        // Larger than the dialog, so a limit left alone can be told from one cut down to the start
        // size.
        constexpr LONG kLarge = 5000;
        MINMAXINFO limits{};
        limits.ptMaxSize = limits.ptMaxTrackSize = {kLarge, kLarge};
        notes.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (!c.resizing) {
            EXPECT_EQ(limits.ptMinTrackSize, CPoint(0, 0)) << "left alone";
            continue;
        }
        // In the case "only down", a dialog that starts 300 wide gets 300 as both its smallest and
        // largest width, while its height may still grow to 5000.
        EXPECT_EQ(limits.ptMinTrackSize, CPoint(start.cx, start.cy));
        EXPECT_EQ(limits.ptMaxTrackSize.x, c.allowX ? kLarge : start.cx);
        EXPECT_EQ(limits.ptMaxSize.x, c.allowX ? kLarge : start.cx);
        EXPECT_EQ(limits.ptMaxTrackSize.y, kLarge);
    }
}

// Carries the path of the profile to the child process, which inherits the environment of the
// test.
constexpr wchar_t kProfileVariable[] = L"KX_RESIZE_TEST_PROFILE";
constexpr wchar_t kStoringChild[] = L"resize-dialog-store";
// Shared by the child, which moves the dialog here, and the test, which works out the stored
// rectangle from the same numbers.
constexpr POINT kStoredCorner{150, 120};
constexpr SIZE kStoredGrowth{90, 60};

/// The child of the test below: opens the dialog, resizes and moves it, and closes it.
int resizeAndClose()
{
    kxtest::host();
    wchar_t path[MAX_PATH] = L"";
    // Each failure has its own exit code, 2 for a missing path and 3 for a dialog that does not
    // appear, so the failed assertion in the parent names the step.
    if (!GetEnvironmentVariableW(kProfileVariable, path, MAX_PATH))
        return 2;
    const resizetest::IniProfile profile(path);
    Notes notes(nullptr, TRUE, TRUE);
    // Nothing here calls ShowWindow: a dialog that remembers its place shows itself, so the child
    // waits for that.
    if (!notes.Create() || !kxtest::pumpUntil([&] { return notes.IsWindowVisible() != FALSE; }))
        return 3;
    const CSize start = windowRect(notes.m_hWnd).Size();
    notes.SetWindowPos(nullptr, kStoredCorner.x, kStoredCorner.y, start.cx + kStoredGrowth.cx,
                       start.cy + kStoredGrowth.cy, SWP_NOZORDER);
    kxtest::pumpMessages();
    notes.DestroyWindow();
    return 0;
}

// Made during static initialisation, so the name is known before any test or child starts to run.
const kxtest::ChildRegistration storing(kStoringChild, resizeAndClose);

// Runs the named child to its end and returns its exit code, or -1 if it could not be started and
// -2 if it took too long.
int runChild(const wchar_t* name)
{
    CString commandLine = kxtest::childCommandLine(name);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    const afx::UniqueHandle thread(process.hThread);
    const afx::UniqueHandle child(process.hProcess);
    // After 60 seconds the child is ended, so a hanging dialog neither blocks the tests nor stays
    // behind.
    if (WaitForSingleObject(child.get(), 60000) != WAIT_OBJECT_0) {
        TerminateProcess(child.get(), 1);
        return -2;
    }
    DWORD code = 0;
    GetExitCodeProcess(child.get(), &code);
    return static_cast<int>(code);
}

TEST(ResizeDialog, AResizedDialogReopensThereInANewProcess)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const CString path = folder / L"profile.ini";
    const resizetest::IniProfile profile(path);
    CRect atTemplatePlace;
    CRect templateList;
    CSize okFromCorner;
    {
        // This dialog does not remember, so it shows the template's own place and size without
        // touching the profile. It is gone at the end of the block, before the child starts.
        Notes plain(nullptr);
        ASSERT_TRUE(plain.Create());
        atTemplatePlace = windowRect(plain.m_hWnd);
        templateList = childRect(plain, IDC_TEST_NOTES);
        // The gap between the OK button and the corner must be the same at any size, so it can be
        // compared with the enlarged dialog later.
        okFromCorner = CSize(clientOf(plain).BottomRight()) - CSize(childRect(plain, IDOK).BottomRight());
    }
    ASSERT_TRUE(SetEnvironmentVariableW(kProfileVariable, path));
    ASSERT_EQ(runChild(kStoringChild), 0);
    // A null value removes the variable, so children started later do not inherit it.
    SetEnvironmentVariableW(kProfileVariable, nullptr);
    // Built from a corner and a size: a template of 400 by 300 grows to 490 by 360, so the value
    // would read 150,120,640,480.
    const CRect stored(kStoredCorner, atTemplatePlace.Size() + CSize(kStoredGrowth));
    EXPECT_EQ(profile.value(KXLib300::kResizableDialogsSection, L"Notes"),
              CString::Formatted(L"%d,%d,%d,%d", stored.left, stored.top, stored.right, stored.bottom));

    {
        Notes again(nullptr, TRUE, TRUE);
        ASSERT_TRUE(again.Create());
        ASSERT_TRUE(kxtest::pumpUntil([&] { return again.IsWindowVisible() != FALSE; }));
        kxtest::pumpMessages();
        EXPECT_EQ(again.firstShownAt, stored) << "shown once, already in its place";
        EXPECT_EQ(again.showings, 1);
        EXPECT_EQ(windowRect(again.m_hWnd), stored);
        // The restored size has to reach the controls as well: the list keeps its corner and takes
        // the whole stored growth.
        EXPECT_EQ(childRect(again, IDC_TEST_NOTES),
                  CRect(templateList.TopLeft(), templateList.Size() + CSize(kStoredGrowth)));
        EXPECT_EQ(CSize(clientOf(again).BottomRight()) - CSize(childRect(again, IDOK).BottomRight()), okFromCorner);
    }

    // A value that gives no place leaves the dialog where its template puts it, and closing it unmoved keeps the
    // value as it was.
    profile.set(KXLib300::kResizableDialogsSection, L"Notes", L"nowhere");
    {
        Notes unplaced(nullptr, TRUE, TRUE);
        ASSERT_TRUE(unplaced.Create());
        ASSERT_TRUE(kxtest::pumpUntil([&] { return unplaced.IsWindowVisible() != FALSE; }));
        EXPECT_EQ(windowRect(unplaced.m_hWnd), atTemplatePlace);
    }
    EXPECT_EQ(profile.value(KXLib300::kResizableDialogsSection, L"Notes"), L"nowhere");
}

TEST(ResizeDialog, ADialogClosedWhileMinimisedRemembersWhereItIsRestoredTo)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const resizetest::IniProfile profile(folder / L"profile.ini");
    Notes notes(nullptr, TRUE, TRUE);
    ASSERT_TRUE(notes.Create());
    ASSERT_TRUE(kxtest::pumpUntil([&] { return notes.IsWindowVisible() != FALSE; }));
    kxtest::pumpMessages();
    const CRect first = windowRect(notes.m_hWnd);
    // The second argument is a size, so the dialog becomes 40 wider and 30 higher than at first,
    // with its corner at 120,90.
    const CRect placed(CPoint(120, 90), first.Size() + CSize(40, 30));
    notes.MoveWindow(placed.left, placed.top, placed.Width(), placed.Height(), TRUE);
    kxtest::pumpMessages();
    ASSERT_EQ(windowRect(notes.m_hWnd), placed);
    notes.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(kxtest::pumpUntil([&] { return IsIconic(notes.m_hWnd) != FALSE; }));
    notes.DestroyWindow();
    // The window rectangle of a minimised window is not its normal place, so the value must come
    // from the place it would be restored to.
    EXPECT_EQ(profile.value(KXLib300::kResizableDialogsSection, L"Notes"),
              CString::Formatted(L"%d,%d,%d,%d", placed.left, placed.top, placed.right, placed.bottom));
}

TEST(ResizeDialog, AModalDialogComesUpInItsStoredPlace)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const resizetest::IniProfile profile(folder / L"profile.ini");
    profile.set(L"Own section", L"Own entry", L"200,150,700,550");
    // Passes its own section and entry, so the value is looked up there and not in the section the
    // other tests use.
    class Placed : public KXResizeDialog
    {
    public:
        Placed() : KXResizeDialog(IDD_TEST_RESIZABLE, nullptr, TRUE, TRUE, L"Own section", L"Own entry") {}
    } placed;
    CRect seen;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        // Read while the dialog is open, since the window no longer exists after DoModal.
        seen = windowRect(dialog);
        kxtest::press(IDCANCEL)(dialog);
    }});
    EXPECT_EQ(placed.DoModal(), IDCANCEL);
    // The stored text is left, top, right, bottom, which makes a dialog of 500 by 400.
    EXPECT_EQ(seen, CRect(200, 150, 700, 550));
    EXPECT_EQ(profile.value(L"Own section", L"Own entry"), L"200,150,700,550");
}

} // namespace
