// The framework's property sheets: running them, the pages' exchange, opening on a page and adding one while shown.
#include "dialog_templates.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/property_sheet.h>

namespace {

using kxtest::ControlClass;
using kxtest::DialogTemplateBuilder;

constexpr int kEdit = 100;
constexpr DWORD kPageStyle = WS_CHILD | WS_DISABLED | WS_CAPTION;

DialogTemplateBuilder pageTemplate(const wchar_t* title)
{
    DialogTemplateBuilder layout(180, 80, title, kPageStyle);
    layout.add({ControlClass::label, L"&Name:", 0xFFFF, 7, 9, 40, 8, 0})
        .add({ControlClass::edit, L"", kEdit, 50, 7, 120, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL});
    return layout;
}

/// A page from memory whose edit control exchanges a text; it counts its activations.
class NamePage : public CPropertyPage
{
public:
    explicit NamePage(const wchar_t* title) : m_layout(pageTemplate(title))
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_layout.get();
    }

    CString text;
    int activations = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, kEdit, text); }
    BOOL OnSetActive() override
    {
        ++activations;
        return CPropertyPage::OnSetActive();
    }

private:
    DialogTemplateBuilder m_layout;
};

/// Types into the active page's edit control and presses a button of the sheet.
kxtest::ModalAnswers::Answer typeAndPress(const wchar_t* text, int button)
{
    return [=](HWND sheet) {
        const HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        ASSERT_TRUE(page);
        SetDlgItemTextW(page, kEdit, text);
        kxtest::press(button)(sheet);
    };
}

TEST(SheetModal, OkCarriesThePagesTextsAndCancelKeepsTheMembers)
{
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        kxtest::TestWindow owner;
        NamePage first(L"First");
        first.text = L"before";
        NamePage second(L"Second");
        CPropertySheet sheet(L"Names", &owner);
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        const kxtest::ModalAnswers answers({typeAndPress(L"typed", button)});
        EXPECT_EQ(sheet.DoModal(), button);
        EXPECT_EQ(first.text, button == IDOK ? L"typed" : L"before");
        EXPECT_FALSE(sheet.m_hWnd);
        EXPECT_FALSE(first.m_hWnd);
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
}

TEST(SheetModal, OpensOnTheChosenPageAndShowsItAgainOnDemand)
{
    NamePage first(L"First");
    NamePage second(L"Second");
    CPropertySheet sheet(L"Names");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_TRUE(sheet.SetActivePage(&second));
    EXPECT_FALSE(sheet.SetActivePage(5));
    int activeIndex = -1;
    const kxtest::ModalAnswers answers({[&](HWND dialog) {
        activeIndex = sheet.GetActiveIndex();
        EXPECT_EQ(sheet.GetActivePage(), &second);
        EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
        sheet.SetActivePage(&second);
        kxtest::press(IDCANCEL)(dialog);
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(activeIndex, 1);
    EXPECT_EQ(first.activations, 0);
    EXPECT_EQ(second.activations, 2);
}

TEST(SheetModeless, APageAddedWhileShownAppearsAndCanBeRemoved)
{
    kxtest::TestWindow owner;
    NamePage first(L"First");
    NamePage added(L"Added");
    CPropertySheet sheet(L"Growing");
    sheet.AddPage(&first);
    ASSERT_TRUE(sheet.Create(&owner));
    kxtest::pumpMessages();
    sheet.AddPage(&added);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
    EXPECT_TRUE(sheet.SetActivePage(&added));
    kxtest::pumpMessages();
    EXPECT_EQ(sheet.GetActivePage(), &added);
    ASSERT_TRUE(added.m_hWnd);
    kxtest::Picture(sheet.m_hWnd).save(L"sheet-framework");
    sheet.RemovePage(&first);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 1);
    sheet.DestroyWindow();
}

TEST(SheetModal, AnEmptySheetIsNotShown)
{
    CPropertySheet sheet(L"Empty");
    EXPECT_EQ(sheet.DoModal(), -1);
}

} // namespace
