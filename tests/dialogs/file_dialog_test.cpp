// The full file dialog on the system's own window: places, preview, check box, the returned path, and web folders
// on a made-up tree.
#include "dialogs/file_dialog_probe.h"
#include "dialogs/web_folder_tree.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxfiledlg.h>
#include <kxlib/kxsumminf.h>

#include <shlobj.h>

using namespace KXLib300;
using namespace kxtest;

namespace {

// Runs the file dialog on the system's real window and checks what the user would see and get
// back. DoModal() blocks the test, so callbacks held by ModalAnswers drive the window meanwhile:
// they press buttons, type names and copy what they find into locals. Most checks on those locals
// follow DoModal(), when the window is gone, while checks that need a live window stand in the
// callbacks. The helpers find the window's parts among its direct children, and the two fixtures
// supply a folder on disk and a tree of web folders.
constexpr int kViewSummary = ID_FILE_VIEW_SUMMARY;
constexpr int kViewThumbnail = ID_FILE_VIEW_THUMBNAIL;
// Pairs of a description and a pattern, split by bars. Counted from 0, "Reports" is type 0 and
// "All files" type 1, which the test of the file types selects by that index.
constexpr wchar_t kFilter[] = L"Reports (*.kxd)|*.kxd|All files|*.*||";

/// A folder with a document whose summary has a title, and the same path without the separator at its end.
struct Documents
{
    Documents()
    {
        // The storage is opened for exclusive use, so it has to be released before a dialog's
        // preview can read the document.
        IStorage* storage = nullptr;
        EXPECT_HRESULT_SUCCEEDED(::StgCreateDocfile(folder / L"figures.kxd",
                                                    STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage));
        KXSummInfo info;
        EXPECT_TRUE(info.initialize());
        EXPECT_TRUE(info.SetTitle(L"Quarterly figures"));
        EXPECT_TRUE(info.WriteToStorage(storage));
        storage->Commit(STGC_DEFAULT);
        storage->Release();
        // Its extension lies outside the first type of kFilter, so tests can type a name that the
        // current filter does not cover.
        writeFile(folder / L"report.rpt", "data");
    }

    // Must stay above `start`: members are initialised in the order of their declaration, and
    // `start` is cut from this folder's path.
    TempFolder folder;
    /// Where a dialog starts: the folder without the separator at its end.
    const CString start = folder.path().Left(folder.path().GetLength() - 1);
};

// Returns the first toolbar among the direct children, or null. The places bar is a toolbar too,
// but it lies a level deeper, inside the panel, and so is not taken for this one.
HWND commonToolBar(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32];
        GetClassNameW(child, name, 32);
        if (_wcsicmp(name, TOOLBARCLASSNAMEW) == 0)
            return child;
    }
    return nullptr;
}

/// Clicks a button of the system's toolbar by real input.
void clickToolButton(HWND dialog, int command)
{
    // TB_GETRECT takes the command rather than an index and gives the rectangle in the bar's own
    // coordinates, which click() is then given relative to the bar. A button from 24 to 48 is
    // clicked at 36.
    const HWND bar = commonToolBar(dialog);
    RECT rect{};
    SendMessageW(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&rect));
    click(bar, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

bool checked(HWND dialog, int command)
{
    return SendMessageW(commonToolBar(dialog), TB_ISBUTTONCHECKED, command, 0) != 0;
}

/// The preview pane: the library's sunken static over the file list's area.
HWND previewOf(HWND dialog)
{
    // The id alone is not enough: the web list that webListOf() looks for has 0xFFFF as well, so
    // the window class tells the two apart.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 0xFFFF && afx::hasWindowClass(child, L"Static"))
            return child;
    return nullptr;
}

// Joins the window's text with that of its descendants, depth first. A window "a" with the
// children "b" and "c" gives "a|b|c", so a test can search for a text without knowing which
// control shows it.
CString allText(HWND window)
{
    CString text = afx::windowText(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        text += L"|" + allText(child);
    return text;
}

int widthOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

// Sends the button's command instead of clicking. SendMessageW returns once the dialog has dealt
// with it, including a message box it may show, so the caller's next step finds the dialog ready
// again.
void clickOK(HWND dialog)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// Replaces the whole content of the name box without any key input, so an empty string clears it.
void typeName(HWND dialog, const wchar_t* name)
{
    SetDlgItemTextW(dialog, edt1, name);
}

TEST(FileDialog, EachPlacesButtonGoesToItsFolderStaysPressedAndHasATip)
{
    const Documents documents;
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.lpstrInitialDir = documents.start;
    std::vector<int> commands;
    std::vector<std::pair<int, CString>> visited;
    std::vector<int> pressed;
    CString tip;
    // Stays at -1 unless the callback reaches its last steps, so the check for 0 at the end shows
    // that nothing cut it short.
    int listings = -1;
    const ModalAnswers answers({[&](HWND window) {
        commands = placesCommands(window);
        Picture(window).save(L"file-dialog-places");
        // Recent documents have no saved search here: the button falls back on the recent-items folder.
        const std::pair<int, int> places[] = {{ID_PLACES_DESKTOP, CSIDL_DESKTOP},
                                              {ID_PLACES_PERSONAL, CSIDL_PERSONAL},
                                              {ID_PLACES_HISTORY, CSIDL_RECENT},
                                              {ID_PLACES_FAVORITES, CSIDL_FAVORITES}};
        for (const auto& [command, csidl] : places) {
            // A special folder that the system lacks is not visited; the expected commands below
            // are built with the same test.
            if (!SpecialFolderExists(csidl))
                continue;
            pressPlace(window, command);
            // The window changes folder while messages are handled, not within the press itself,
            // so the path is polled until it matches.
            EXPECT_TRUE(pumpUntil([&] { return folderOf(window) == special(csidl); })) << command;
            visited.emplace_back(command, folderOf(window));
            // Noted right after the visit, since the next press moves on to another button.
            if (SendMessageW(placesBarOf(window), TB_ISBUTTONPRESSED, command, 0))
                pressed.push_back(command);
        }
        // The pressed button again goes nowhere and stays pressed.
        const CString before = folderOf(window);
        // back() on an empty vector is undefined, so command 0 stands in when no button was seen
        // pressed.
        pressPlace(window, pressed.empty() ? 0 : pressed.back());
        pumpMessages();
        EXPECT_STREQ(folderOf(window), before);

        // Asks for the tip as a tooltip control would, by a notification to the toolbar's parent.
        // The text is read from szText, so a handler that set only lpszText would leave the tip
        // empty.
        NMTTDISPINFOW request{};
        request.hdr = {placesBarOf(window), ID_PLACES_DESKTOP, TTN_NEEDTEXTW};
        SendMessageW(panelOf(window), WM_NOTIFY, ID_PLACES_DESKTOP, reinterpret_cast<LPARAM>(&request));
        tip = request.szText;
        listings = 0;
        press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    std::vector<int> expected;
    // This is the order of the buttons on the bar, with the history first; the visits above start
    // at the desktop instead.
    const std::pair<int, int> all[] = {{ID_PLACES_HISTORY, CSIDL_RECENT},
                                       {ID_PLACES_DESKTOP, CSIDL_DESKTOP},
                                       {ID_PLACES_PERSONAL, CSIDL_PERSONAL},
                                       {ID_PLACES_FAVORITES, CSIDL_FAVORITES}};
    for (const auto& [command, csidl] : all)
        if (SpecialFolderExists(csidl))
            expected.push_back(command);
    // Every system since Windows 2000 has the web folders.
    expected.push_back(ID_PLACES_WEB_FOLDERS);
    EXPECT_EQ(commands, expected);
    EXPECT_GE(visited.size(), 3u);
    // The counts agree only if each visited button was still pressed once its folder had opened.
    EXPECT_EQ(pressed.size(), visited.size());
    EXPECT_STREQ(tip, L"The desktop");
    EXPECT_EQ(listings, 0);
}

TEST(FileDialog, ThePreviewShowsTheSelectedDocumentBesideANarrowerList)
{
    const Documents documents;
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.lpstrInitialDir = documents.start;
    int fullWidth = 0, narrowWidth = 0;
    CString summary;
    bool thumbnailAlone = false, hiddenAgain = false, summaryChecked = false;
    const ModalAnswers answers({[&](HWND window) {
        // lst2 is the shell's view; the list view with the files is a child of it, looked up
        // below.
        const HWND list = GetDlgItem(window, lst2);
        EXPECT_FALSE(IsWindowVisible(previewOf(window)));

        clickToolButton(window, kViewSummary);
        const HWND view = FindWindowExW(list, nullptr, WC_LISTVIEWW, nullptr);
        LVFINDINFOW find{};
        find.flags = LVFI_STRING;
        find.psz = L"figures.kxd";
        // The search compares the text shown in the list, extension included. It gives -1 when
        // nothing matches, and the next call would then apply the state to all items.
        const int item = static_cast<int>(SendMessageW(view, LVM_FINDITEMW, -1, reinterpret_cast<LPARAM>(&find)));
        ListView_SetItemState(view, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The preview follows the selection through messages, so the title may appear some time
        // after the item is selected.
        EXPECT_TRUE(pumpUntil([&] { return allText(previewOf(window)).Find(L"Quarterly figures") >= 0; }));
        summary = allText(previewOf(window));
        // Measured while the preview is open; the full width is measured after it has closed.
        narrowWidth = widthOf(GetDlgItem(window, lst2));
        summaryChecked = checked(window, kViewSummary);
        Picture(window).save(L"file-dialog-preview-summary");

        // Summary and thumbnail exclude each other: choosing one releases the other and keeps the
        // pane open. Pressing the checked button again closes the pane.
        clickToolButton(window, kViewThumbnail);
        thumbnailAlone =
            checked(window, kViewThumbnail) && !checked(window, kViewSummary) && IsWindowVisible(previewOf(window));
        Picture(window).save(L"file-dialog-preview-thumbnail");
        clickToolButton(window, kViewThumbnail);
        hiddenAgain = !IsWindowVisible(previewOf(window)) && !checked(window, kViewThumbnail);
        fullWidth = widthOf(GetDlgItem(window, lst2));
        press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GE(summary.Find(L"Quarterly figures"), 0);
    EXPECT_TRUE(summaryChecked);
    EXPECT_GT(fullWidth, 300);
    // The pane and the list share the width with 8 pixels set aside: a full width of 408 leaves
    // 200 for the list. The division drops a remainder, so 407 gives 199.
    EXPECT_EQ(narrowWidth, (fullWidth - 8) / 2);
    EXPECT_TRUE(thumbnailAlone);
    EXPECT_TRUE(hiddenAgain);
}

TEST(FileDialog, TheCheckBoxSitsBelowTheTypesAndTheUsersClickIsReadBack)
{
    const Documents documents;
    // The 0 asks for no places buttons, which the check for an empty command list confirms.
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter, nullptr, 0);
    dialog.m_ofn.lpstrInitialDir = documents.start;
    dialog.m_bShowCheckBox = TRUE;
    dialog.m_checkBoxText = L"Open a &copy";
    // Starts with an entry, so the list is empty at the end only if the callback ran and found no
    // buttons.
    std::vector<int> commands{-1};
    RECT box{}, combo{};
    CString label;
    const ModalAnswers answers({[&](HWND window) {
        commands = placesCommands(window);
        const HWND check = GetDlgItem(window, IDC_FILE_DIALOG_CHECK);
        // A failed ASSERT_TRUE returns from this callback, not from the test, and for that the
        // lambda must return void.
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(check) != FALSE; }));
        GetWindowRect(check, &box);
        GetWindowRect(GetDlgItem(window, cmb1), &combo);
        label = afx::windowText(check);
        Picture(window).save(L"file-dialog-check");
        RECT client;
        GetClientRect(check, &client);
        // Eight pixels from the left edge at half the height, so the click falls at the box rather
        // than at the far end of the label.
        click(check, {8, client.bottom / 2});
        typeName(window, L"report.rpt");
        clickOK(window);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(commands.empty());
    EXPECT_STREQ(label, L"Open a &copy");
    EXPECT_EQ(box.left, combo.left);
    EXPECT_GT(box.top, combo.bottom);
    EXPECT_TRUE(dialog.m_bCheckBoxChecked);
    EXPECT_EQ(dialog.GetFileType(), KXFileDialog::fileTypeStandard);
    // The typed name has an extension of its own, so the default "kxd" is not added, and it is
    // resolved against the folder in which the dialog started.
    EXPECT_STREQ(dialog.GetPathName(), documents.folder / L"report.rpt");
    EXPECT_STREQ(dialog.GetFileName(), L"report.rpt");
}

/// A host that offers no file types.
class WithoutTypes : public KXFileDialog
{
public:
    WithoutTypes() : KXFileDialog(FALSE, L"kxd", L"draft.kxd") {}

protected:
    BOOL canShowFileType() override { return FALSE; }
};

TEST(FileDialog, WithoutFileTypesTheCheckBoxTakesTheirPlace)
{
    WithoutTypes dialog;
    dialog.m_bShowCheckBox = TRUE;
    dialog.m_checkBoxText = L"&Keep a copy";
    RECT box{}, combo{}, cancel{};
    const ModalAnswers answers({[&](HWND window) {
        const HWND check = GetDlgItem(window, IDC_FILE_DIALOG_CHECK);
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(check) != FALSE; }));
        GetWindowRect(check, &box);
        // A hidden window keeps its rectangle, so the types' box still shows which column the
        // check box must line up with.
        GetWindowRect(GetDlgItem(window, cmb1), &combo);
        GetWindowRect(GetDlgItem(window, IDCANCEL), &cancel);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, cmb1)));
        Picture(window).save(L"file-dialog-check-without-types");
        press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // In the types' row, beside Cancel.
    EXPECT_EQ(box.left, combo.left);
    // The middles are compared, as the two controls may differ in height. Each sum is halved as an
    // integer, which can shift a middle by half a pixel, so a difference of 1 passes.
    EXPECT_NEAR((box.top + box.bottom) / 2, (cancel.top + cancel.bottom) / 2, 1);
}

/// The made-up web folders: one site with two reports.
struct WebSite
{
    WebSite()
    {
        // addFolder() returns the new node, so files and sub-folders are hung directly on it.
        WebNode& site = tree.root.addFolder(L"Reports site", L"http://reports.example/");
        site.addFile(L"A.kxd", L"http://reports.example/A.kxd");
        site.addFile(L"b.kxd", L"http://reports.example/b.kxd");
        // Added after the files, yet the test of the file types expects it first in the list: the
        // rows do not follow the order in which nodes are added here.
        site.addFolder(L"Archive", L"http://reports.example/archive/")
            .addFile(L"old.kxd", L"http://reports.example/archive/old.kxd");
    }
    // No test hands the tree to a dialog; it works by existing. Declare a WebSite before the
    // dialog, so that it outlives it.
    WebFolderTree tree;
};

// Null when there is no web list. The shell's own list view has the same class but lies inside
// lst2, so this search of direct children passes it by.
HWND webListOf(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 0xFFFF && afx::hasWindowClass(child, WC_LISTVIEWW))
            return child;
    return nullptr;
}

std::vector<CString> webListRows(HWND dialog)
{
    std::vector<CString> names;
    const HWND list = webListOf(dialog);
    // Without a web list the count is 0, because a message to a null window returns 0, and the
    // result is empty. Names are cut at 127 characters.
    for (int item = 0; item < ListView_GetItemCount(list); ++item) {
        wchar_t name[128] = {};
        ListView_GetItemText(list, item, 0, name, 128);
        names.emplace_back(name);
    }
    return names;
}

// Opens an entry by sending the dialog the double-click notification that the list would send, so
// neither the mouse nor the row's place on the screen matters. The name must be a row at that
// moment, or the item is -1.
void openInWebList(HWND dialog, const wchar_t* name)
{
    const HWND list = webListOf(dialog);
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = name;
    NMITEMACTIVATE notice{};
    // Notification codes are negative numbers, while the header's code is unsigned; braces refuse
    // that conversion without a cast.
    notice.hdr = {list, 0xFFFF, static_cast<UINT>(NM_DBLCLK)};
    notice.iItem = static_cast<int>(SendMessageW(list, LVM_FINDITEMW, -1, reinterpret_cast<LPARAM>(&find)));
    SendMessageW(dialog, WM_NOTIFY, 0xFFFF, reinterpret_cast<LPARAM>(&notice));
}

TEST(FileDialog, AWebDocumentIsChosenFromTheListAndReturnedByItsURL)
{
    const WebSite web;
    const Documents documents;
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.lpstrInitialDir = documents.start;
    // The preview is switched on before the dialog runs, so that its closing on entry to the web
    // folders can be seen.
    dialog.showPreview(TRUE);
    bool shellListHidden = false, webListShown = false, previewClosed = false, upAfterOpening = false,
         tabLeftTheList = false;
    int disabledInWeb = 0;
    const ModalAnswers answers({[&](HWND window) {
        pressPlace(window, ID_PLACES_WEB_FOLDERS);
        shellListHidden = !IsWindowVisible(GetDlgItem(window, lst2)) && !IsWindowVisible(GetDlgItem(window, cmb2));
        webListShown = webListOf(window) && IsWindowVisible(webListOf(window));
        previewClosed = !IsWindowVisible(previewOf(window));
        const HWND bar = commonToolBar(window);
        // Adds 1 for each of the four commands that is disabled, so 4 means all of them. At the
        // root there is no level above; 40961, which goes up one, is expected to be enabled once
        // the site is open.
        for (int command : {kViewSummary, kViewThumbnail, 40961, 40962})
            disabledInWeb += SendMessageW(bar, TB_ISBUTTONENABLED, command, 0) ? 0 : 1;
        openInWebList(window, L"Reports site");
        upAfterOpening = SendMessageW(bar, TB_ISBUTTONENABLED, 40961, 0) != 0;
        // The list wants every key, yet Tab still moves on.
        SetFocus(webListOf(window));
        typeKey(VK_TAB);
        // The focus moves when the key message is handled, so the test waits instead of looking at
        // once.
        tabLeftTheList = pumpUntil([&] { return GetFocus() != webListOf(window); });
        Picture(window).save(L"file-dialog-web-folders");
        // Without an extension the name gets the default one.
        typeName(window, L"A");
        clickOK(window);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(shellListHidden);
    EXPECT_TRUE(webListShown);
    EXPECT_TRUE(previewClosed);
    EXPECT_EQ(disabledInWeb, 4);
    EXPECT_TRUE(upAfterOpening);
    EXPECT_TRUE(tabLeftTheList);
    EXPECT_EQ(dialog.GetFileType(), KXFileDialog::fileTypeWebFolder);
    // "A" becomes "A.kxd" and comes back as the URL of that file in the open folder.
    EXPECT_STREQ(dialog.GetPathName(), L"http://reports.example/A.kxd");
    EXPECT_STREQ(dialog.GetFileName(), L"A.kxd");
}

TEST(FileDialog, AnOpenWebDialogRefusesWhatTheFolderLacksAndLeavesForALocalPath)
{
    const WebSite web;
    const Documents documents;
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.lpstrInitialDir = documents.start;
    // A value that the name box is not expected to hold, so an empty string later shows that the
    // box was read and had been cleared.
    CString typedAfterFolder = L"?";
    std::vector<CString> pathAfterFolder;
    // The answers are used in the order in which the windows appear. The first drives the file
    // dialog, and while it is still running, two of its clicks on OK bring up message boxes, which
    // the two press(IDOK) close.
    const ModalAnswers answers({[&](HWND window) {
                                    pressPlace(window, ID_PLACES_WEB_FOLDERS);
                                    // At the root no web folder is open.
                                    typeName(window, L"x.kxd");
                                    clickOK(window);
                                    openInWebList(window, L"Reports site");
                                    // A sub-folder's name with a slash opens it, and the box is emptied.
                                    typeName(window, L"Archive/");
                                    clickOK(window);
                                    typedAfterFolder = afx::windowText(GetDlgItem(window, edt1));
                                    pathAfterFolder = webListRows(window);
                                    // The default extension makes this "missing.kxd", which the
                                    // open folder lacks, so OK shows the second message and the
                                    // dialog stays.
                                    typeName(window, L"missing");
                                    clickOK(window);
                                    // A full local path leaves the web folders: the result is a
                                    // standard file, although a web folder was open when OK came.
                                    typeName(window, documents.folder / L"report.rpt");
                                    clickOK(window);
                                },
                                press(IDOK), press(IDOK)});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The file dialog is entry 0 and the messages are 1 and 2. The size is asserted first because
    // the lines below index into the list.
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[1].caption, L"Open");
    EXPECT_GE(answers.seen()[1].text.Find(L"No web folder is open"), 0);
    EXPECT_GE(answers.seen()[2].text.Find(L"missing.kxd"), 0);
    EXPECT_STREQ(typedAfterFolder, L"");
    // Only the content of "Archive" is listed, which shows that the slash opened the folder.
    EXPECT_EQ(pathAfterFolder, std::vector<CString>{L"old.kxd"});
    EXPECT_EQ(dialog.GetFileType(), KXFileDialog::fileTypeStandard);
    EXPECT_STREQ(dialog.GetPathName(), documents.folder / L"report.rpt");
}

TEST(FileDialog, AWebSaveTakesANewNameButNoEmptyOneAndLeavesTheShellListUsable)
{
    const WebSite web;
    KXFileDialog dialog(FALSE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    bool stayedOnEmpty = false, listEnabledAfterDesktop = false, listDisabledInWeb = false;
    const ModalAnswers answers({[&](HWND window) {
        pressPlace(window, ID_PLACES_WEB_FOLDERS);
        // The shell's list is disabled in the web folders, so going to the desktop has to enable
        // it again as well as show it.
        listDisabledInWeb = !IsWindowEnabled(GetDlgItem(window, lst2));
        pressPlace(window, ID_PLACES_DESKTOP);
        listEnabledAfterDesktop =
            IsWindowEnabled(GetDlgItem(window, lst2)) && IsWindowVisible(GetDlgItem(window, lst2));
        pressPlace(window, ID_PLACES_WEB_FOLDERS);
        openInWebList(window, L"Reports site");
        typeName(window, L"");
        clickOK(window);
        // Lets a close that is still under way take effect; otherwise the window could look open
        // merely because it was checked too early.
        pumpMessages();
        stayedOnEmpty = IsWindowVisible(window) != FALSE;
        // The site has no "new.kxd". A dialog for opening would refuse such a name, while this
        // one, made with FALSE for saving, returns it under the site's URL.
        typeName(window, L"new");
        clickOK(window);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(listDisabledInWeb);
    EXPECT_TRUE(listEnabledAfterDesktop);
    EXPECT_TRUE(stayedOnEmpty);
    EXPECT_STREQ(dialog.GetPathName(), L"http://reports.example/new.kxd");
}

} // namespace

namespace {

TEST(FileDialog, AWebSaveTakesANameLongerThanAnyPathBufferWhole)
{
    const WebSite web;
    KXFileDialog dialog(FALSE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    // Well beyond MAX_PATH, which is 260: with the 23 characters of the site's URL and ".kxd" the
    // result has 1527.
    const CString name(L'n', 1500);
    const ModalAnswers answers({[&](HWND window) {
        // A limit of 0 gives the edit control the largest limit it supports.
        SendDlgItemMessageW(window, edt1, EM_SETLIMITTEXT, 0, 0);
        pressPlace(window, ID_PLACES_WEB_FOLDERS);
        openInWebList(window, L"Reports site");
        typeName(window, name);
        clickOK(window);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetPathName(), L"http://reports.example/" + name + L".kxd");
}

TEST(FileDialog, WithTheLargerRecordThePanelUsesTheWindowsOwnNameBoxAndToolbar)
{
    const Documents documents;
    // The last argument asks for the full OPENFILENAMEW record; the other tests leave it at its
    // default.
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter, nullptr, 0x1F, sizeof(OPENFILENAMEW));
    dialog.m_ofn.lpstrInitialDir = documents.start;
    bool previewButtonOnTheToolbar = false;
    CString atPersonal;
    const ModalAnswers answers({[&](HWND window) {
        // Goes through all the toolbars rather than stopping at the first, as commonToolBar()
        // does, and considers those that hold the summary button. TB_COMMANDTOINDEX gives -1 for a
        // command that a bar lacks.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (afx::hasWindowClass(child, TOOLBARCLASSNAMEW) &&
                SendMessageW(child, TB_COMMANDTOINDEX, kViewSummary, 0) >= 0)
                previewButtonOnTheToolbar = GetDlgCtrlID(child) != 1184;
        Picture(window).save(L"file-dialog-larger-record");
        pressPlace(window, ID_PLACES_PERSONAL);
        EXPECT_TRUE(pumpUntil([&] { return folderOf(window) == special(CSIDL_PERSONAL); }));
        atPersonal = folderOf(window);
        press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(previewButtonOnTheToolbar);
    EXPECT_STREQ(atPersonal, special(CSIDL_PERSONAL));
}

} // namespace

namespace {

TEST(FileDialog, TheSystemsToolbarAndFileTypesDriveTheWebList)
{
    // Not const, unlike in the other tests, because a file is added to the site before the dialog
    // opens. The site is the root's only child, so front() finds it.
    WebSite web;
    web.tree.root.children.front()->addFile(L"notes.txt", L"http://reports.example/notes.txt");
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    LONG detailsStyle = 0, listStyle = 0;
    std::vector<CString> typed, allTypes, atRoot;
    const ModalAnswers answers({[&](HWND window) {
        pressPlace(window, ID_PLACES_WEB_FOLDERS);
        openInWebList(window, L"Reports site");
        clickToolButton(window, 40964);
        // The style holds other bits too; the mask leaves the view type, which the toolbar's
        // buttons are expected to change in the web list.
        detailsStyle = GetWindowLongW(webListOf(window), GWL_STYLE) & LVS_TYPEMASK;
        clickToolButton(window, 40963);
        listStyle = GetWindowLongW(webListOf(window), GWL_STYLE) & LVS_TYPEMASK;
        // Read while the first type is in force, so "notes.txt" must be absent; it appears after
        // the switch to all files.
        typed = webListRows(window);

        const HWND types = GetDlgItem(window, cmb1);
        // CB_SETCURSEL sends no notification to the parent, so the messages below have to be sent
        // by hand.
        SendMessageW(types, CB_SETCURSEL, 1, 0);
        // What a pick in the list tells the window; Wine acts on the end of the selection.
        for (WORD notice : {CBN_SELCHANGE, CBN_SELENDOK})
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(cmb1, notice), reinterpret_cast<LPARAM>(types));
        allTypes = webListRows(window);

        // Goes up from the site to the root, where the site is the only row.
        clickToolButton(window, 40961);
        atRoot = webListRows(window);
        press(IDCANCEL)(window);
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(detailsStyle, LVS_REPORT);
    EXPECT_EQ(listStyle, LVS_LIST);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments; a
    // list with one element needs none.
    EXPECT_EQ(typed, (std::vector<CString>{L"Archive", L"A.kxd", L"b.kxd"}));
    EXPECT_EQ(allTypes, (std::vector<CString>{L"Archive", L"A.kxd", L"b.kxd", L"notes.txt"}));
    EXPECT_EQ(atRoot, std::vector<CString>{L"Reports site"});
}

} // namespace

namespace {

TEST(FileDialog, ADialogShownAgainStartsAfreshInTheFileSystem)
{
    const WebSite web;
    const Documents documents;
    KXFileDialog dialog(TRUE, L"kxd", nullptr, OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.lpstrInitialDir = documents.start;
    {
        // The enclosing block destroys these answers before `second` is made, so the two sets are
        // not in force together.
        const ModalAnswers first({[&](HWND window) {
            pressPlace(window, ID_PLACES_WEB_FOLDERS);
            openInWebList(window, L"Reports site");
            typeName(window, L"b.kxd");
            clickOK(window);
        }});
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    // The second run proves something only if the first really ended in a web folder, hence an
    // assertion that stops the test.
    ASSERT_STREQ(dialog.GetPathName(), L"http://reports.example/b.kxd");

    std::vector<CString> webRows;
    bool previewButtons = false;
    const ModalAnswers second({[&](HWND window) {
        // The second run has a new window with a new toolbar, so the preview buttons must have
        // been added again.
        previewButtons = SendMessageW(commonToolBar(window), TB_COMMANDTOINDEX, kViewSummary, 0) >= 0;
        pressPlace(window, ID_PLACES_WEB_FOLDERS);
        // Read without opening anything: the root's single row shows that the site opened in the
        // first run is not remembered.
        webRows = webListRows(window);
        pressPlace(window, ID_PLACES_DESKTOP);
        // The full path does not depend on the folder shown, and the result must replace the URL
        // and the web type left by the first run.
        typeName(window, documents.folder / L"figures.kxd");
        clickOK(window);
    }});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(previewButtons);
    EXPECT_EQ(webRows, std::vector<CString>{L"Reports site"});
    EXPECT_EQ(dialog.GetFileType(), KXFileDialog::fileTypeStandard);
    EXPECT_STREQ(dialog.GetPathName(), documents.folder / L"figures.kxd");
}

} // namespace
