// The web-folders view on a made-up tree of web folders: what it lists, how it walks, and what a choice does.
#include "dialogs/web_folder_tree.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/webfolderctrlmgr.h>

#include <dlgs.h>

using namespace KXLib300;

namespace {

constexpr int kUpOneLevel = 40961;
constexpr int kDetailsView = 40964;
constexpr wchar_t kFilter[] = L"Reports\0*.kxd\0Texts\0*.txt;;*.text\0";

/// Stands in for the system's file dialog: its toolbar, file-name box and OK, which it counts.
class FakeFileDialog : public kxtest::TestWindow
{
public:
    FakeFileDialog() : TestWindow(600, 400)
    {
        toolBar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, m_hWnd, nullptr,
                                  nullptr, nullptr);
        ::SendMessageW(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBBUTTON buttons[2] = {};
        buttons[0].idCommand = kUpOneLevel;
        buttons[1].idCommand = kDetailsView;
        buttons[1].iBitmap = 1;
        buttons[1].fsStyle = BTNS_CHECK;
        for (TBBUTTON& button : buttons)
            button.fsState = TBSTATE_ENABLED;
        ::SendMessageW(toolBar, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
        CreateWindowExW(0, L"EDIT", nullptr, WS_CHILD | WS_VISIBLE, 10, 360, 300, 20, m_hWnd,
                        reinterpret_cast<HMENU>(edt1), nullptr, nullptr);
        CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE, 500, 360, 80, 24, m_hWnd,
                        reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    }

    HWND list() const { return FindWindowExW(m_hWnd, nullptr, WC_LISTVIEWW, nullptr); }
    CString typedName() const
    {
        CString text;
        GetDlgItemText(edt1, text);
        return text;
    }
    bool upEnabled() const { return ::SendMessageW(toolBar, TB_ISBUTTONENABLED, kUpOneLevel, 0) != 0; }

    HWND toolBar;
    int okPressed = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDOK) {
            ++okPressed;
            return TRUE;
        }
        return TestWindow::OnCommand(wParam, lParam);
    }
};

/// The list's rows: name and URL column, top to bottom.
std::vector<std::pair<CString, CString>> rows(HWND list)
{
    std::vector<std::pair<CString, CString>> shown;
    const int count = ListView_GetItemCount(list);
    for (int item = 0; item < count; ++item) {
        wchar_t name[128] = {}, url[256] = {};
        ListView_GetItemText(list, item, 0, name, 128);
        ListView_GetItemText(list, item, 1, url, 256);
        shown.emplace_back(name, url);
    }
    return shown;
}

int rowOf(HWND list, const wchar_t* name)
{
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = name;
    return static_cast<int>(SendMessageW(list, LVM_FINDITEMW, -1, reinterpret_cast<LPARAM>(&find)));
}

/// What a double click on the row tells the list's parent.
void doubleClick(HWND list, int item)
{
    NMITEMACTIVATE notice{};
    notice.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_DBLCLK)};
    notice.iItem = item;
    SendMessageW(GetParent(list), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

struct WebFolders : testing::Test
{
    WebFolders()
    {
        kxtest::WebNode& site = tree.root.addFolder(L"Reports site", L"http://reports.example/");
        tree.root.addFile(L"Loose.kxd", L"http://loose.example/Loose.kxd").form = kxtest::NameForm::ansi;
        // Known to the shell by a local name; its web address comes only with its information tip.
        kxtest::WebNode& tipped = tree.root.addFile(L"Tipped.kxd", L"C:\\cache\\Tipped.kxd");
        tipped.tip = L"http://tips.example/Tipped.kxd";
        tree.root.addFile(L"Local.kxd", L"C:\\cache\\Local.kxd");
        tree.root.addFile(L"Nameless.kxd", L"http://x.example/Nameless.kxd").unreadableName = true;
        site.addFile(L"b.kxd", L"http://reports.example/b.kxd").form = kxtest::NameForm::offset;
        site.addFile(L"A.kxd", L"http://reports.example/A.kxd");
        site.addFile(L"c.txt", L"http://reports.example/c.txt");
        site.addFolder(L"zeta", L"http://reports.example/zeta")
            .addFile(L"deep.kxd", L"http://reports.example/zeta/deep.kxd");
        manager.SetFileDialogToolBar(window.toolBar);
        manager.Create(&window, RECT{10, 40, 300, 60}, RECT{10, 70, 590, 350}, kFilter, 0);
    }

    kxtest::WebFolderTree tree;
    FakeFileDialog window;
    CWebFolderCtrlMgr manager;
};

TEST_F(WebFolders, TheRootListsItsFoldersFirstWithTheirWebAddressesAndLeavesOutItemsWithoutOne)
{
    using Rows = std::vector<std::pair<CString, CString>>;
    EXPECT_EQ(rows(window.list()), (Rows{{L"Reports site", L"http://reports.example/"},
                                         {L"Loose.kxd", L"http://loose.example/Loose.kxd"},
                                         {L"Tipped.kxd", L"http://tips.example/Tipped.kxd"}}));
    EXPECT_STREQ(manager.GetURLPathName(), L"");
    EXPECT_TRUE(IsWindowVisible(window.list()));
    kxtest::Picture(window.GetSafeHwnd()).save(L"web-folders-root");
}

TEST_F(WebFolders, AFolderShowsSubFoldersFirstThenTheDocumentsOfTheTypeByName)
{
    ASSERT_TRUE(manager.ViewDownLevel(L"reports SITE/"));
    using Rows = std::vector<std::pair<CString, CString>>;
    // The URL already ends with a slash, and the path keeps only that one.
    EXPECT_STREQ(manager.GetURLPathName(), L"http://reports.example/");
    EXPECT_EQ(rows(window.list()), (Rows{{L"zeta", L"http://reports.example/zeta"},
                                         {L"A.kxd", L"http://reports.example/A.kxd"},
                                         {L"b.kxd", L"http://reports.example/b.kxd"}}));
    EXPECT_TRUE(manager.IsFileExist(L"C.TXT"));
    EXPECT_FALSE(manager.IsFileExist(L"d.kxd"));

    // The second type's patterns, an empty piece among them; beyond the patterns nothing is filtered out.
    manager.SetFilterIndex(1);
    EXPECT_EQ(rows(window.list()).size(), 2u);
    EXPECT_EQ(rowOf(window.list(), L"c.txt"), 1);
    manager.SetFilterIndex(7);
    EXPECT_EQ(rows(window.list()).size(), 4u);
}

TEST_F(WebFolders, WalkingDownAndUpOpensFoldersAnewAndTheUpButtonFollowsTheLevel)
{
    EXPECT_FALSE(manager.ViewDownLevel(L"Loose.kxd"));
    const int listed = tree.listings;
    doubleClick(window.list(), rowOf(window.list(), L"Reports site"));
    EXPECT_EQ(tree.listings, listed + 1);
    EXPECT_TRUE(window.upEnabled());
    ASSERT_TRUE(manager.ViewDownLevel(L"zeta\\"));
    EXPECT_STREQ(manager.GetURLPathName(), L"http://reports.example/zeta/");
    EXPECT_EQ(rowOf(window.list(), L"deep.kxd"), 0);

    ASSERT_TRUE(manager.ViewUpLevel());
    EXPECT_TRUE(window.upEnabled());
    ASSERT_TRUE(manager.ViewUpLevel());
    EXPECT_STREQ(manager.GetURLPathName(), L"");
    EXPECT_FALSE(window.upEnabled());
    EXPECT_FALSE(manager.ViewUpLevel());
}

TEST_F(WebFolders, AFailedListingOfTheParentKeepsTheFolderShownAndUsable)
{
    ASSERT_TRUE(manager.ViewDownLevel(L"Reports site"));
    tree.root.failListing = true;
    EXPECT_FALSE(manager.ViewUpLevel());
    EXPECT_STREQ(manager.GetURLPathName(), L"http://reports.example/");
    EXPECT_EQ(rows(window.list()).size(), 3u);
    // The nodes behind the rows are still there: choosing and walking from them works.
    doubleClick(window.list(), rowOf(window.list(), L"A.kxd"));
    EXPECT_STREQ(window.typedName(), L"A.kxd");
    EXPECT_TRUE(manager.ViewDownLevel(L"zeta"));
    EXPECT_TRUE(manager.ViewUpLevel());
}

TEST_F(WebFolders, ChoosingADocumentTypesItsNameAndActivatingItPressesOK)
{
    ASSERT_TRUE(manager.ViewDownLevel(L"Reports site"));
    const HWND list = window.list();
    ListView_SetItemState(list, rowOf(list, L"b.kxd"), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_STREQ(window.typedName(), L"b.kxd");
    EXPECT_EQ(window.okPressed, 0);

    // Return on the selected document, by real input.
    SetFocus(list);
    kxtest::typeKey(VK_RETURN);
    EXPECT_TRUE(kxtest::pumpUntil([&] { return window.okPressed == 1; }));

    // A selected folder types nothing; Return opens it.
    window.SetDlgItemText(edt1, L"");
    ListView_SetItemState(list, rowOf(list, L"zeta"), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_STREQ(window.typedName(), L"");
    kxtest::typeKey(VK_RETURN);
    EXPECT_TRUE(kxtest::pumpUntil([&] { return manager.GetURLPathName() == L"http://reports.example/zeta/"; }));
    EXPECT_EQ(window.okPressed, 1);
}

TEST_F(WebFolders, TheViewsAndTheReplacementComboFollowTheManager)
{
    const HWND list = window.list();
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
    manager.ChangeViewDetails();
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    manager.ChangeViewList();
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);

    const HWND combo = FindWindowExW(window.GetSafeHwnd(), nullptr, L"COMBOBOX", nullptr);
    ASSERT_NE(combo, nullptr);
    manager.ShowCtrls(1);
    EXPECT_TRUE(IsWindowVisible(combo));
    EXPECT_FALSE(IsWindowEnabled(combo));
    EXPECT_EQ(GetFocus(), list);
    manager.ShowCtrls(0);
    EXPECT_FALSE(IsWindowVisible(combo));
    EXPECT_FALSE(IsWindowVisible(list));

    manager.EnableButtons();
    EXPECT_FALSE(window.upEnabled());
    EXPECT_NE(SendMessageW(window.toolBar, TB_ISBUTTONENABLED, kDetailsView, 0), 0);
}

TEST(WebFoldersView, ADetailsViewOnTheToolbarOpensTheListInDetails)
{
    kxtest::WebFolderTree tree;
    FakeFileDialog window;
    SendMessageW(window.toolBar, TB_CHECKBUTTON, kDetailsView, TRUE);
    CWebFolderCtrlMgr manager;
    EXPECT_FALSE(manager.ViewUpLevel());
    manager.SetFileDialogToolBar(window.toolBar);
    manager.Create(&window, RECT{10, 40, 300, 60}, RECT{10, 70, 590, 350}, nullptr, 0);
    EXPECT_EQ(GetWindowLongW(window.list(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(ListView_GetItemCount(window.list()), 0);
}

} // namespace
