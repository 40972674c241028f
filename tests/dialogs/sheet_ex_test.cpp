// The extended property sheets: the dialog font on sheet and pages, the wizard's header band, pages added while the
// sheet is shown and the hidden Help button.
#include "dialog_templates.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxdialog.h>
#include <kxlib/kxpropsheetex.h>

namespace {

using kxtest::ControlClass;
using kxtest::DialogTemplateBuilder;

constexpr int kEdit = 100;

DialogTemplateBuilder pageTemplate(const wchar_t* title)
{
    DialogTemplateBuilder layout(200, 70, title, WS_CHILD | WS_DISABLED | WS_CAPTION, L"Tahoma", 8);
    layout.add({ControlClass::label, L"&Name:", 0xFFFF, 7, 9, 40, 8, 0})
        .add({ControlClass::edit, L"", kEdit, 50, 7, 140, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL});
    return layout;
}

class Page : public KXPropertyPageEx
{
public:
    Page(const wchar_t* title, const wchar_t* headerTitle = L"", const wchar_t* headerSubtitle = L"")
        : m_layout(pageTemplate(title))
    {
        setTemplate(m_layout.get());
        m_strHeaderTitle = headerTitle;
        m_strHeaderSubTitle = headerSubtitle;
    }
    int resizeInfoUpdates = 0;

protected:
    void updateResizeInfo() override { ++resizeInfoUpdates; }

private:
    DialogTemplateBuilder m_layout;
};

class Sheet : public KXPropertySheetEx
{
public:
    using KXPropertySheetEx::getHeaderControl;
    using KXPropertySheetEx::hideHelpBotton;
    using KXPropertySheetEx::KXPropertySheetEx;
};

CRect placeOf(CWnd& parent, int id)
{
    CRect place;
    ::GetWindowRect(::GetDlgItem(parent.m_hWnd, id), &place);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

constexpr int kBack = 12323, kNext = 12324, kFinish = 12325, kHelp = 9;

TEST(SheetExWizard, WithoutADialogFontThereIsNoHeaderBand)
{
    kxtest::TestWindow owner;
    Page first(L"First", L"Title", L"Subtitle");
    Sheet wizard(L"Wizard");
    wizard.AddPage(&first);
    wizard.SetWizardMode();
    ASSERT_TRUE(wizard.Create(&owner));
    kxtest::pumpMessages();
    EXPECT_FALSE(wizard.getHeaderControl()->m_hWnd);
    EXPECT_FALSE(first.isPageFontApplied());
    wizard.DestroyWindow();
}

TEST(SheetExWizard, HidingHelpWidensTheButtonsAndKeepsTheirGaps)
{
    kxtest::TestWindow owner;
    Page first(L"First");
    Sheet wizard(L"Wizard");
    wizard.m_psh.dwFlags |= PSH_HASHELP;
    first.m_psp.dwFlags |= PSP_HASHELP;
    wizard.AddPage(&first);
    wizard.SetWizardMode();
    ASSERT_TRUE(wizard.Create(&owner));
    kxtest::pumpMessages();
    ASSERT_TRUE(::GetDlgItem(wizard.m_hWnd, kHelp));
    const int helpRight = placeOf(wizard, kHelp).right;
    const int ids[] = {IDCANCEL, kFinish, kNext, kBack};
    std::vector<CRect> before;
    for (const int id : ids)
        before.push_back(placeOf(wizard, id));
    const int shift = helpRight - before[0].right;
    ASSERT_GT(shift, 0);

    wizard.hideHelpBotton();
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(wizard.m_hWnd, kHelp)));
    EXPECT_TRUE(wizard.GetExStyle() & WS_EX_CONTEXTHELP);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(ids[n]);
        const CRect after = placeOf(wizard, ids[n]);
        EXPECT_EQ(after.left, before[n].left + shift - 8 * (n + 1));
        EXPECT_EQ(after.Width(), before[n].Width() + 8);
    }
    EXPECT_EQ(placeOf(wizard, IDCANCEL).right, helpRight);
    wizard.DestroyWindow();
}

TEST(SheetExWizard, HidingHelpCountsOnlyTheButtonsThatExist)
{
    struct Case
    {
        int removed;
        std::vector<int> moved; ///< How far each of Cancel, Finish, Next and Back moves right, less the shift.
    };
    for (const Case& c : {Case{kFinish, {-8, 0, -16, -24}}, Case{IDCANCEL, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.removed);
        kxtest::TestWindow owner;
        Page first(L"First");
        Sheet wizard(L"Wizard");
        wizard.m_psh.dwFlags |= PSH_HASHELP;
        first.m_psp.dwFlags |= PSP_HASHELP;
        wizard.AddPage(&first);
        wizard.SetWizardMode();
        ASSERT_TRUE(wizard.Create(&owner));
        kxtest::pumpMessages();
        const int ids[] = {IDCANCEL, kFinish, kNext, kBack};
        std::vector<CRect> before;
        for (const int id : ids)
            before.push_back(placeOf(wizard, id));
        const int shift = placeOf(wizard, kHelp).right - before[0].right;
        ASSERT_GT(shift, 0);
        ::DestroyWindow(::GetDlgItem(wizard.m_hWnd, c.removed));

        wizard.hideHelpBotton();
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(wizard.m_hWnd, kHelp)));
        for (int n = 0; n < 4; ++n) {
            if (ids[n] == c.removed)
                continue;
            SCOPED_TRACE(ids[n]);
            const bool moves = c.removed != IDCANCEL;
            const CRect after = placeOf(wizard, ids[n]);
            EXPECT_EQ(after.left, before[n].left + (moves ? shift + c.moved[n] : 0));
            EXPECT_EQ(after.Width(), before[n].Width() + (moves ? 8 : 0));
        }
        wizard.DestroyWindow();
    }
}

TEST(SheetExLive, APageAddedWhileShownGetsOnlyTheHeaderTextsItHas)
{
    kxtest::TestWindow owner;
    Page first(L"First");
    Page titled(L"Titled", L"A title", L"");
    Page both(L"Both", L"A title", L"A subtitle");
    Sheet wizard(L"Wizard");
    wizard.AddPage(&first);
    wizard.SetWizardMode();
    ASSERT_TRUE(wizard.Create(&owner));
    kxtest::pumpMessages();
    wizard.AddPage(&titled);
    wizard.AddPage(&both);
    EXPECT_EQ(wizard.GetPageCount(), 3);
    EXPECT_EQ(wizard.m_psh.nPages, 3u);
    EXPECT_EQ(titled.m_psp.dwSize, 96u);
    EXPECT_TRUE(titled.m_psp.dwFlags & PSP_USEHEADERTITLE);
    EXPECT_FALSE(titled.m_psp.dwFlags & PSP_USEHEADERSUBTITLE);
    EXPECT_TRUE(both.m_psp.dwFlags & PSP_USEHEADERSUBTITLE);
    EXPECT_TRUE(wizard.SetActivePage(&both));
    kxtest::pumpMessages();
    EXPECT_EQ(wizard.GetActivePage(), &both);
    EXPECT_TRUE(both.m_hWnd);
    wizard.AddPage(nullptr); // reported, and nothing changes
    EXPECT_EQ(wizard.GetPageCount(), 3);
    wizard.DestroyWindow();
}

TEST(SheetExFont, TheDialogFontReachesTheSheetAndEachPageOnceWithAHeaderOnWizards)
{
    KXLib300::SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    kxtest::TestWindow owner;
    Page first(L"First", L"Choose a name",
               L"The name is shown in the title bar of every window that shows the "
               L"document, and in the list of recent files; keep it short.");
    Page second(L"Second", L"Second step", L"");
    Sheet wizard(L"Wizard");
    wizard.AddPage(&first);
    wizard.AddPage(&second);
    wizard.SetWizardMode();
    ASSERT_TRUE(wizard.Create(&owner));
    kxtest::pumpMessages();
    EXPECT_TRUE(first.isPageFontApplied());
    EXPECT_EQ(first.resizeInfoUpdates, 1);
    EXPECT_EQ(reinterpret_cast<HFONT>(first.GetDlgItem(kEdit)->SendMessage(WM_GETFONT)),
              first.getPageFont()->m_hObject);

    CWnd* header = wizard.getHeaderControl();
    ASSERT_TRUE(header->m_hWnd);
    CRect band;
    header->GetWindowRect(&band);
    ::MapWindowPoints(nullptr, wizard.m_hWnd, reinterpret_cast<POINT*>(&band), 2);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.bottom, placeOf(wizard, 12327).top);
    const CRect page = wizard.getPageRect();
    CRect shown;
    first.GetWindowRect(&shown);
    ::MapWindowPoints(nullptr, wizard.m_hWnd, reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown, page);
    kxtest::Picture(wizard.m_hWnd).save(L"sheet-ex-wizard-font");

    // Going back to a page whose font is applied does not scale it again.
    const CRect editBefore = placeOf(first, kEdit);
    wizard.SetActivePage(&second);
    wizard.SetActivePage(&first);
    kxtest::pumpMessages();
    EXPECT_EQ(first.resizeInfoUpdates, 1);
    EXPECT_EQ(placeOf(first, kEdit), editBefore);
    EXPECT_EQ(static_cast<CDialogHeader*>(header)->GetTitleText(), L"Choose a name");
    wizard.DestroyWindow();
}

TEST(SheetExFont, ATabbedSheetTakesTheFontWithoutAHeader)
{
    KXLib300::SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    kxtest::TestWindow owner;
    Page first(L"First");
    Page second(L"Second");
    Sheet tabs(L"Tabs");
    tabs.AddPage(&first);
    tabs.AddPage(&second);
    ASSERT_TRUE(tabs.Create(&owner));
    kxtest::pumpMessages();
    EXPECT_FALSE(tabs.getHeaderControl()->m_hWnd);
    EXPECT_TRUE(first.isPageFontApplied());
    EXPECT_FALSE(second.isPageFontApplied());
    CRect shown;
    first.GetWindowRect(&shown);
    ::MapWindowPoints(nullptr, tabs.m_hWnd, reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown, tabs.getPageRect());
    kxtest::Picture(tabs.m_hWnd).save(L"sheet-ex-tabs-font");
    tabs.DestroyWindow();
}

} // namespace
