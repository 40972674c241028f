// The library's property sheets: aligned buttons, Apply Now, opening on a page by its template id, and the dialog
// font on pages however they were added.
#include "dialog_templates.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxdialog.h>
#include <kxlib/kxprpsht.h>

namespace {

using KXLib300::KXPropertyPage;
using KXLib300::KXPropertySheet;
using kxtest::ControlClass;
using kxtest::DialogTemplateBuilder;

constexpr int kEdit = 100;
constexpr int kApply = 12321;
constexpr int kHelp = 9;

class Page : public KXPropertyPage
{
public:
    Page(UINT id, const wchar_t* title)
        : KXPropertyPage(id), m_layout(180, 70, title, WS_CHILD | WS_DISABLED | WS_CAPTION, L"Tahoma", 8)
    {
        m_layout.add({ControlClass::label, L"&Name:", 0xFFFF, 7, 9, 40, 8, 0})
            .add({ControlClass::edit, L"", kEdit, 50, 7, 120, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL});
        setTemplate(m_layout.get());
    }

    int helpRequests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMANDHELP)
            ++helpRequests;
        return KXPropertyPage::WindowProc(message, wParam, lParam);
    }

private:
    DialogTemplateBuilder m_layout;
};

/// A sheet that counts the requests for help it is sent.
class HelpSheet : public KXPropertySheet
{
public:
    using KXPropertySheet::hideHelpBotton;
    using KXPropertySheet::KXPropertySheet;
    int helpRequests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMANDHELP) {
            ++helpRequests;
            return TRUE;
        }
        return KXPropertySheet::WindowProc(message, wParam, lParam);
    }
};

CRect placeOf(HWND parent, HWND child)
{
    CRect place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

struct ButtonRow
{
    CRect ok, cancel, apply, help, page;
    CString applyCaption;
};

ButtonRow rowOf(CPropertySheet& sheet)
{
    const HWND window = sheet.m_hWnd;
    ButtonRow row{placeOf(window, ::GetDlgItem(window, IDOK)),    placeOf(window, ::GetDlgItem(window, IDCANCEL)),
                  placeOf(window, ::GetDlgItem(window, kApply)),  placeOf(window, ::GetDlgItem(window, kHelp)),
                  placeOf(window, sheet.GetActivePage()->m_hWnd), afx::windowText(::GetDlgItem(window, kApply))};
    return row;
}

/// The button row of a modal sheet with two pages, the given alignment and Help.
ButtonRow modalRow(int alignment)
{
    Page first(501, L"First");
    Page second(502, L"Second");
    KXPropertySheet sheet(L"Aligned");
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetButtonAlignStatus(alignment);
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
    ButtonRow row;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        row = rowOf(sheet);
        kxtest::press(IDCANCEL)(dialog);
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    return row;
}

TEST(SheetButtons, AlignmentMovesTheRowUnderThePageAndApplyHasNoCaption)
{
    const ButtonRow asMade = modalRow(0);
    EXPECT_EQ(asMade.applyCaption, L"");
    const struct
    {
        int alignment;
        int shift;
    } cases[] = {
        {1, ::GetSystemMetrics(SM_CYDLGFRAME) + asMade.ok.left - asMade.page.left},
        {2, (asMade.ok.left + asMade.help.right - asMade.page.left - asMade.page.right) / 2},
    };
    for (const auto& [alignment, shift] : cases) {
        SCOPED_TRACE(alignment);
        ASSERT_NE(shift, 0);
        const ButtonRow aligned = modalRow(alignment);
        EXPECT_EQ(aligned.ok, CRect(asMade.ok) - CPoint(shift, 0));
        EXPECT_EQ(aligned.cancel, CRect(asMade.cancel) - CPoint(shift, 0));
        EXPECT_EQ(aligned.apply, CRect(asMade.apply) - CPoint(shift, 0));
        EXPECT_EQ(aligned.help, CRect(asMade.help) - CPoint(shift, 0));
    }
}

TEST(SheetButtons, AModelessSheetLeavesTheButtonsWhereTheyAre)
{
    const ButtonRow asMade = modalRow(0);
    kxtest::TestWindow owner;
    Page first(501, L"First");
    KXPropertySheet sheet(L"Aligned");
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.AddPage(&first);
    sheet.SetButtonAlignStatus(2);
    ASSERT_TRUE(sheet.Create(&owner));
    kxtest::pumpMessages();
    EXPECT_EQ(rowOf(sheet).ok, asMade.ok);
    sheet.DestroyWindow();
}

TEST(SheetInitialPage, TheSheetOpensOnThePageWithThatTemplateId)
{
    Page first(501, L"First");
    Page second(502, L"Second");
    Page third(503, L"Third");
    KXPropertySheet sheet(L"Pages");
    for (Page* page : {&first, &second, &third})
        sheet.AddPage(page);
    sheet.setInitialPageID(503);
    CPropertyPage* opened = nullptr;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        opened = sheet.GetActivePage();
        kxtest::press(IDOK)(dialog);
    }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(opened, &third);
}

TEST(SheetFont, PagesTakeTheFontOnceAndLieInThePageArea)
{
    KXLib300::SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    kxtest::TestWindow owner;
    Page first(501, L"First");
    Page second(502, L"Second");
    KXPropertySheet sheet(L"Large");
    sheet.AddPage(&first);
    sheet.CPropertySheet::AddPage(&second); // the framework's own, which gives no font
    EXPECT_FALSE(second.getPageFont());
    ASSERT_TRUE(sheet.Create(&owner));
    kxtest::pumpMessages();
    EXPECT_TRUE(first.isPageFontApplied());
    EXPECT_TRUE(second.getPageFont());
    kxtest::Picture(sheet.m_hWnd).save(L"sheet-plain-font");

    sheet.SetActivePage(&second);
    kxtest::pumpMessages();
    EXPECT_TRUE(second.isPageFontApplied());
    EXPECT_EQ(placeOf(sheet.m_hWnd, second.m_hWnd), sheet.getPageRect());
    const CRect editOnFirst = placeOf(first.m_hWnd, first.GetDlgItem(kEdit)->m_hWnd);
    sheet.SetActivePage(&first);
    kxtest::pumpMessages();
    EXPECT_EQ(placeOf(first.m_hWnd, first.GetDlgItem(kEdit)->m_hWnd), editOnFirst);
    sheet.DestroyWindow();
}

TEST(SheetHelp, TheHelpCommandGoesToTheActivePageAndTheCaptionsHelpToTheSheet)
{
    kxtest::TestWindow owner;
    Page first(501, L"First");
    Page second(502, L"Second");
    HelpSheet sheet(L"Help");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(&owner));
    kxtest::pumpMessages();
    sheet.SetActivePage(&second);
    sheet.SendMessage(WM_COMMAND, ID_HELP);
    EXPECT_EQ(first.helpRequests, 0);
    EXPECT_EQ(second.helpRequests, 1);
    EXPECT_EQ(sheet.helpRequests, 0);
    sheet.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP | 2);
    EXPECT_EQ(sheet.helpRequests, 1);
    EXPECT_EQ(second.helpRequests, 1);
    EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
    sheet.DestroyWindow();
}

TEST(SheetHelp, HidingHelpMovesOkAndCancelToWhereItEnded)
{
    kxtest::TestWindow owner;
    Page first(501, L"First");
    HelpSheet sheet(L"Help");
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.AddPage(&first);
    ASSERT_TRUE(sheet.Create(&owner));
    kxtest::pumpMessages();
    const ButtonRow before = rowOf(sheet);
    sheet.hideHelpBotton();
    const ButtonRow after = rowOf(sheet);
    const int shift = before.help.right - before.cancel.right;
    ASSERT_GT(shift, 0);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, kHelp)));
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTEXTHELP);
    EXPECT_EQ(after.ok, CRect(before.ok) + CPoint(shift, 0));
    EXPECT_EQ(after.cancel, CRect(before.cancel) + CPoint(shift, 0));
    EXPECT_EQ(after.apply, before.apply);
    sheet.DestroyWindow();
}

TEST(SheetInitialPage, APageOfAnotherClassIsPassedOver)
{
    DialogTemplateBuilder layout(180, 70, L"Plain", WS_CHILD | WS_DISABLED | WS_CAPTION, L"Tahoma", 8);
    CPropertyPage plain;
    plain.m_psp.pResource = layout.get();
    plain.m_psp.dwFlags |= PSP_DLGINDIRECT;
    Page first(501, L"First");
    Page second(502, L"Second");
    KXPropertySheet sheet(L"Mixed");
    sheet.AddPage(&plain);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.setInitialPageID(502);
    CPropertyPage* opened = nullptr;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        opened = sheet.GetActivePage();
        kxtest::press(IDCANCEL)(dialog);
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(opened, &second);
}

} // namespace
