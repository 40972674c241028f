// The recent-file list: its order, its limit, its menu and its place in the profile; and the file commands.
#include "app_fixture.h"
#include "support/registry.h"
#include "template_fixture.h"

#include <kxframe/recent_files.h>

#include <dlgs.h>

namespace {

using namespace kxtest;

std::vector<CString> listed(const CRecentFileList& list)
{
    std::vector<CString> files;
    for (int index = 0; !list[index].IsEmpty(); ++index)
        files.push_back(list[index]);
    return files;
}

TEST(RecentFiles, TheNewestComesFirstOnceAndTheOldestFallOffTheEnd)
{
    CRecentFileList list(ID_FILE_MRU_FILE1, L"Recent File List", L"File%d", 3);
    for (const wchar_t* path : {L"C:\\a.kxd", L"C:\\b.kxd", L"C:\\A.KXD", L"C:\\c.kxd", L"C:\\d.kxd"})
        list.Add(path);
    EXPECT_EQ(listed(list), (std::vector<CString>{L"C:\\d.kxd", L"C:\\c.kxd", L"C:\\A.KXD"}));
    list.Remove(1);
    EXPECT_EQ(listed(list), (std::vector<CString>{L"C:\\d.kxd", L"C:\\A.KXD"}));
    list.Remove(5);
    EXPECT_EQ(listed(list).size(), 2u);
}

TEST(RecentFiles, TheListLivesInTheProfileAndFillsTheMenu)
{
    const IsolatedRegistry registry;
    const FreshModuleState state;
    TestApp app;
    app.m_pszAppName = L"Recent";
    app.SetRegistryKey(L"kxlib tests");
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList(L"C:\\reports\\one.kxd");
    app.AddToRecentFileList(L"C:\\R&D\\two.kxd");
    app.SaveStdProfileSettings();
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File1"), L"C:\\R&D\\two.kxd");
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File2"), L"C:\\reports\\one.kxd");

    app.LoadStdProfileSettings(4);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_FILE_NEW, L"&New");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, L"Recent File");
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, L"E&xit");
    CCmdUI update;
    update.m_pMenu = &menu;
    update.m_nIndex = 1;
    update.m_nID = ID_FILE_MRU_FILE1;
    update.DoUpdate(&app, TRUE);
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"&1 C:\\R&&D\\two.kxd");
    menu.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"&2 C:\\reports\\one.kxd");
    EXPECT_EQ(menu.GetMenuItemID(2), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(menu.GetMenuItemID(3), static_cast<UINT>(ID_APP_EXIT));

    // Updating again replaces the items rather than adding more.
    update.DoUpdate(&app, TRUE);
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
}

TEST(RecentFiles, AFileThatNoLongerOpensLeavesTheList)
{
    const FreshModuleState state;
    TestApp app;
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.LoadStdProfileSettings(4);
    const CString kept = writeNote(L"kept.skp", "kept");
    app.AddToRecentFileList(kept);
    app.AddToRecentFileList(kept + L".gone");
    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(listed(*app.m_pRecentFileList), (std::vector<CString>{kept}));
    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    app.CloseAllDocuments(FALSE);
}

TEST(FileCommands, TheApplicationMakesANewDocumentOnItsNewCommandAndRemembersOpenedFiles)
{
    const FreshModuleState state;
    TestApp app;
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.LoadStdProfileSettings(4);
    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    const CString path = writeNote(L"remembered.skp", "r");
    ASSERT_NE(app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(listed(*app.m_pRecentFileList), (std::vector<CString>{path}));
    app.CloseAllDocuments(FALSE);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
}

} // namespace

namespace {

using namespace kxtest;

TEST(FileCommands, OpenAsksForAFileWithTheTemplatesFilterAndOpensIt)
{
    const FreshModuleState state;
    TestApp app;
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    const CString path = writeNote(L"picked.skp", "picked");
    CString filter;
    const ModalAnswers answers({[&](HWND dialog) {
        // The file-type box shows the template's filter first.
        const HWND types = GetDlgItem(dialog, cmb1);
        const auto length = SendMessageW(types, CB_GETLBTEXTLEN, 0, 0);
        if (length > 0) {
            SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter.GetBuffer(static_cast<int>(length))));
            filter.ReleaseBuffer(static_cast<int>(length));
        }
        SetDlgItemTextW(dialog, cmb13, path);
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    }});
    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(filter, L"Sketches (*.skp)");
    ASSERT_EQ(app.GetOpenDocumentCount(), 1);
    POSITION position = app.GetFirstDocTemplatePosition();
    CDocTemplate* sketches = app.GetNextDocTemplate(position);
    position = sketches->GetFirstDocPosition();
    EXPECT_TRUE(AfxComparePath(sketches->GetNextDoc(position)->GetPathName(), path));
    app.CloseAllDocuments(FALSE);
}

TEST(RecentFiles, AFramesMenuShowsTheListWhenItOpens)
{
    const FreshModuleState state;
    TestApp app;
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList(L"C:\\a.kxd");
    app.AddToRecentFileList(L"C:\\b.kxd");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"Menus"));
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, L"Recent File");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, kNoteCommand, L"Nobody's command");
    ::SendMessageW(frame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    ASSERT_EQ(popup.GetMenuItemCount(), 4);
    EXPECT_EQ(popup.GetMenuItemID(0), static_cast<UINT>(ID_FILE_MRU_FILE1));
    EXPECT_EQ(popup.GetMenuItemID(1), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(popup.GetMenuState(3, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED))
        << "a command that nobody carries out is disabled";
    EXPECT_EQ(popup.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);
    frame->DestroyWindow();
}

} // namespace
