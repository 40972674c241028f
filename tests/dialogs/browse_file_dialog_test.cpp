// The framework's open and save dialog on the system's own window.
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/common_dialog.h>

namespace {

// Runs the framework's file dialog on the system's window and checks what it returns and what it
// tells its panel. A scripted answer is set up before DoModal, types a name into this edit field
// or presses a button, and so ends the call. The subclass stores what its overrides see meanwhile,
// for the test to read afterwards.
constexpr int kFileNameEdit = 1152;

/// Notes what the panel hears while the dialog runs.
class Recording : public CFileDialog
{
public:
    using CFileDialog::CFileDialog;

    int initDone = 0;
    std::vector<CString> folders;
    CString pathWhileRunning;
    bool hadCommonDialog = false;

protected:
    void OnInitDone() override
    {
        ++initDone;
        // The panel is a child of the system's dialog, so the common dialog object has to hold the
        // handle of the panel's parent.
        hadCommonDialog = GetCommonDialog() && GetCommonDialog()->GetSafeHwnd() == ::GetParent(m_hWnd);
    }
    void OnFolderChange() override { folders.push_back(GetFolderPath()); }
    BOOL OnFileNameOK() override
    {
        pathWhileRunning = GetPathName();
        // FALSE accepts the name and lets the dialog close.
        return FALSE;
    }
};

TEST(BrowseFileDialog, AnOpenDialogReturnsTheTypedFileAndTellsItsPanel)
{
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"report.rpt", "data");
    CString start = folder / L"";
    Recording dialog(TRUE, L"rpt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"Reports|*.rpt|All files|*.*||");
    // The structure holds a bare pointer into this string, so start has to live unchanged until
    // DoModal returns.
    dialog.m_ofn.lpstrInitialDir = start;
    const kxtest::ModalAnswers answers({[&](HWND window) {
        SetDlgItemTextW(window, kFileNameEdit, L"report.rpt");
        kxtest::press(IDOK)(window);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.initDone, 1);
    EXPECT_TRUE(dialog.hadCommonDialog);
    ASSERT_FALSE(dialog.folders.empty());
    // The folder is reported without the trailing separator that start carries.
    CString expectedFolder = start.Left(start.GetLength() - 1);
    EXPECT_STREQ(dialog.folders.front(), expectedFolder);
    EXPECT_STREQ(dialog.pathWhileRunning, folder / L"report.rpt");
    EXPECT_STREQ(dialog.GetPathName(), folder / L"report.rpt");
    EXPECT_STREQ(dialog.GetFileName(), L"report.rpt");
    EXPECT_STREQ(dialog.GetFolderPath(), expectedFolder);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(BrowseFileDialog, ACancelReturnsCancelAndKeepsTheInitialName)
{
    CFileDialog dialog(FALSE, nullptr, L"draft.rpt");
    const kxtest::ModalAnswers answers({kxtest::press(IDCANCEL)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(dialog.GetFileName(), L"draft.rpt");
}

TEST(BrowseFileDialog, AnInitialNameTooLongForTheBufferIsDropped)
{
    // The name is dropped whole and not cut short, since a shortened path could point to another
    // file.
    const std::wstring overlong(5000, L'a');
    CFileDialog dialog(TRUE, nullptr, overlong.c_str());
    EXPECT_STREQ(dialog.GetPathName(), L"");
}

} // namespace
