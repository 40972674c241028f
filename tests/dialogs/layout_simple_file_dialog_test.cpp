// The light file dialog on the system's own window: places buttons, the host's check box and the returned path.
#include "dialogs/file_dialog_probe.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/kxsimplefiledialog.h>
#include <kxlib/winutil.h>

#include <dlgs.h>
#include <shlobj.h>

using namespace KXLib300;
using kxtest::folderOf;
using kxtest::placesBarOf;
using kxtest::placesCommands;
using kxtest::special;

namespace {

// Opens the file dialog for real and checks it from inside its modal loop. In each test a
// ModalAnswers lambda, set up before DoModal, gets the dialog's window, copies what it sees into
// the test's locals and ends the dialog with a button press. The expectations on those locals run
// after DoModal has returned, when the window is gone. The first test drives the places bar
// through command ids, the other two look at the host's check box.
constexpr int kDesktopCommand = 10003;
constexpr int kPersonalCommand = 10004;

TEST(LayoutSimpleFileDialog, PlacesButtonsGoToTheirFoldersAndShowWhereTheDialogIs)
{
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"report.rpt", "data");
    const CString start = folder.path().Left(folder.path().GetLength() - 1);
    KXSimpleFileDialog dialog(TRUE, L"rpt", nullptr, OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt|All files|*.*||",
                              nullptr, 0x1F);
    // The structure holds a bare pointer, so `start` must stay alive and unchanged until DoModal
    // returns.
    dialog.m_ofn.lpstrInitialDir = start;
    std::vector<int> commands;
    CString atDesktop, atPersonal;
    LRESULT desktopPressed = 0, personalPressed = 0;
    bool typeComboRightOfBar = false;
    const kxtest::ModalAnswers answers({[&](HWND window) {
        commands = placesCommands(window);
        const HWND bar = placesBarOf(window);
        RECT barRect, combo;
        GetWindowRect(bar, &barRect);
        GetWindowRect(GetDlgItem(window, cmb1), &combo);
        // Both rectangles are in screen coordinates and so compare directly; a combo that just
        // touches the bar still passes.
        typeComboRightOfBar = combo.left >= barRect.right;
        kxtest::Picture(window).save(L"layout-simple-file-dialog");

        // Imitates a click on the button: the bar's parent gets the command id, with the bar's
        // handle in lParam.
        SendMessageW(GetParent(bar), WM_COMMAND, kDesktopCommand, reinterpret_cast<LPARAM>(bar));
        // EXPECT rather than ASSERT, because ASSERT would leave the lambda before the Cancel press
        // below and the dialog would stay open.
        EXPECT_TRUE(kxtest::pumpUntil([&] { return folderOf(window) == special(CSIDL_DESKTOP); }));
        atDesktop = folderOf(window);
        desktopPressed = SendMessageW(bar, TB_ISBUTTONPRESSED, kDesktopCommand, 0);

        SendMessageW(GetParent(bar), WM_COMMAND, kPersonalCommand, reinterpret_cast<LPARAM>(bar));
        EXPECT_TRUE(kxtest::pumpUntil([&] { return folderOf(window) == special(CSIDL_PERSONAL); }));
        atPersonal = folderOf(window);
        personalPressed = SendMessageW(bar, TB_ISBUTTONPRESSED, kPersonalCommand, 0);
        // Stays true only if the desktop button was down after the first jump and is up again
        // after the second.
        desktopPressed = desktopPressed && !SendMessageW(bar, TB_ISBUTTONPRESSED, kDesktopCommand, 0);
        kxtest::press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Five flags, yet only four places exist; a missing folder has no button.
    std::vector<int> expected;
    const std::pair<int, int> places[] = {
        {10002, CSIDL_RECENT}, {10003, CSIDL_DESKTOP}, {10004, CSIDL_PERSONAL}, {10005, CSIDL_FAVORITES}};
    // The vectors are compared in order, so `places` must list the commands in the order of the
    // bar. Without a recent folder, for example, {10003, 10004, 10005} is expected.
    for (const auto& [command, csidl] : places)
        if (SpecialFolderExists(csidl))
            expected.push_back(command);
    EXPECT_EQ(commands, expected);
    EXPECT_GE(commands.size(), 2u);
    EXPECT_TRUE(typeComboRightOfBar);
    EXPECT_STREQ(atDesktop, special(CSIDL_DESKTOP));
    EXPECT_NE(desktopPressed, 0);
    EXPECT_STREQ(atPersonal, special(CSIDL_PERSONAL));
    EXPECT_NE(personalPressed, 0);
}

TEST(LayoutSimpleFileDialog, TheHostsCheckBoxShowsItsLabelAndStateAndTheFileIsReturned)
{
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"report.rpt", "data");
    const CString start = folder.path().Left(folder.path().GetLength() - 1);
    KXSimpleFileDialog dialog(TRUE, L"rpt", nullptr, OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt||");
    dialog.m_ofn.lpstrInitialDir = start;
    dialog.m_bShowCheckBox = TRUE;
    dialog.m_bCheckBoxChecked = TRUE;
    dialog.m_bCheckBoxDisabled = TRUE;
    dialog.m_checkBoxText = L"Open as &read-only copy";
    wchar_t label[64] = {};
    // These start as the opposite of what is expected, so an answer that never ran fails the
    // checks.
    bool visible = false, enabled = true;
    LRESULT checked = 0;
    const kxtest::ModalAnswers answers({[&](HWND window) {
        const HWND box = GetDlgItem(window, IDC_FILE_DIALOG_CHECK);
        ASSERT_NE(box, nullptr);
        GetWindowTextW(box, label, 64);
        visible = IsWindowVisible(box);
        enabled = IsWindowEnabled(box);
        checked = SendMessageW(box, BM_GETCHECK, 0, 0);
        kxtest::Picture(window).save(L"layout-simple-file-dialog-check");
        // Only the bare name is typed; the full path expected at the end comes from the initial
        // directory.
        SetDlgItemTextW(window, edt1, L"report.rpt");
        kxtest::press(IDOK)(window);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(label, L"Open as &read-only copy");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(checked, BST_CHECKED);
    EXPECT_STREQ(dialog.GetPathName(), folder / L"report.rpt");
}

/// A host that offers no file types in its save dialog.
class WithoutTypes : public KXSimpleFileDialog
{
public:
    WithoutTypes() : KXSimpleFileDialog(FALSE, L"rpt", L"draft.rpt") {}

protected:
    void OnInitDone() override
    {
        // The combo is hidden before the base class runs, so the base finds it hidden already. It
        // is reached through GetParent() because this object's window is a child of the common
        // dialog.
        GetParent()->GetDlgItem(cmb1)->ShowWindow(SW_HIDE);
        KXSimpleFileDialog::OnInitDone();
    }
};

TEST(LayoutSimpleFileDialog, ASaveDialogWithoutFileTypesPutsTheCheckBoxInTheirPlace)
{
    WithoutTypes dialog;
    dialog.m_bShowCheckBox = TRUE;
    dialog.m_checkBoxText = L"&Keep a copy";
    // Two zero rectangles would compare equal, so `visible` is what proves that the answer ran.
    RECT box{}, combo{};
    bool visible = false;
    const kxtest::ModalAnswers answers({[&](HWND window) {
        GetWindowRect(GetDlgItem(window, IDC_FILE_DIALOG_CHECK), &box);
        // A hidden window still has a rectangle, so the place of the hidden combo can be read.
        GetWindowRect(GetDlgItem(window, cmb1), &combo);
        visible = IsWindowVisible(GetDlgItem(window, IDC_FILE_DIALOG_CHECK));
        kxtest::Picture(window).save(L"layout-simple-file-dialog-save");
        kxtest::press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(visible);
    EXPECT_EQ(box.left, combo.left);
    EXPECT_EQ(box.top, combo.top);
}

} // namespace
