// The resizable property sheet and its pages: buttons, tab control, wizard dividers and pages following the sheet,
// pages of several sizes, and the remembered rectangle.
#include "dialog_test_ids.h"
#include "resize_fixtures.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxsizedlg.h>

#include <kxframe/dialog_template.h>
#include <kxframe/thread.h>

#include <memory>

namespace {

using KXLib300::KXResizePropPage;
using KXLib300::KXResizePropSheet;
using resizetest::childRect;
using resizetest::windowRect;

constexpr int kTopDivider = 12327, kBottomDivider = 12326, kNext = 12324, kExtraButton = 300;
constexpr LRESULT kHelpAnswer = 77;

/// A page whose name field grows across, whose list grows both ways and whose check box keeps to the bottom.
class Page : public KXResizePropPage
{
public:
    explicit Page(UINT id) : KXResizePropPage(id) {}

    BOOL OnInitDialog() override
    {
        KXResizePropPage::OnInitDialog();
        AddControl(IDC_TEST_EDIT, 1, 0, 0, 0);
        AddControl(IDC_TEST_NOTES, 1, 1, 0, 0);
        AddControl(IDC_TEST_CHECK, 0, 0, 0, 1);
        return TRUE;
    }

protected:
    /// Help on the page's commands, which the sheet passes on.
    afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM) { return kHelpAnswer; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Page, KXResizePropPage)
    ON_MESSAGE(WM_COMMANDHELP, &Page::OnCommandHelp)
END_MESSAGE_MAP()
// clang-format on

CSize templateSize(UINT id)
{
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_DIALOG);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    SIZE size{};
    CDialogTemplate(static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)))).GetSizeInPixels(&size);
    return size;
}

/// A sheet of a large and a small resizable page and a plain page, shown beside `owner`.
struct Options
{
    explicit Options(CWnd& owner, bool wizard = false, const wchar_t* caption = L"Options", BOOL remember = FALSE)
        : sheet(caption, &owner, 0, nullptr, nullptr, nullptr, remember)
    {
        sheet.AddPage(&large);
        sheet.AddPage(small);
        sheet.AddPage(&plain);
        if (wizard)
            sheet.SetWizardMode();
        created = sheet.Create(&owner) != FALSE;
        kxtest::pumpMessages();
        // A button of the host's own, which keeps to the bottom. Its moves count from the sheet's first size, as
        // the next change of size shows.
        const CRect cancel = inSheet(IDCANCEL);
        extra.Create(L"Extra", WS_CHILD | WS_VISIBLE, CRect(10, cancel.top, 80, cancel.bottom), &sheet, kExtraButton);
        sheet.AddControl(&extra, 0, 0, 0, 1);
        sheet.SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    }

    void resizeBy(int dx, int dy)
    {
        const CRect place = windowRect(sheet.m_hWnd);
        sheet.SetWindowPos(nullptr, 0, 0, place.Width() + dx, place.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
        kxtest::pumpMessages();
    }
    void show(CPropertyPage& page)
    {
        sheet.SetActivePage(&page);
        kxtest::pumpMessages();
    }
    CRect inSheet(int id) { return childRect(sheet.m_hWnd, id); }
    CRect inSheet(CWnd& window) { return childRect(sheet.m_hWnd, window.m_hWnd); }

    Page large{IDD_TEST_PAGE_LARGE};
    Page small{IDD_TEST_PAGE_SMALL};
    CPropertyPage plain{IDD_TEST_PAGE_SMALL};
    KXResizePropSheet sheet;
    CButton extra;
    bool created = false;
};

/// Where a control lies against its page's bottom-left corner, and its size.
CRect fromBottomLeft(CWnd& page, int id)
{
    const CRect control = childRect(page.m_hWnd, id);
    CRect client;
    page.GetClientRect(&client);
    return control - CPoint(0, client.bottom);
}

TEST(ResizeSheet, ATabbedSheetMeasuresItsPagesAndIsSizedByTheUser)
{
    kxtest::TestWindow owner;
    Options options(owner);
    ASSERT_TRUE(options.created);
    KXResizePropSheet& sheet = options.sheet;
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
    EXPECT_TRUE(sheet.GetStyle() & WS_THICKFRAME);
    const CSize large = templateSize(IDD_TEST_PAGE_LARGE);
    EXPECT_EQ(sheet.getMaxPageWidth(), large.cx);
    EXPECT_EQ(sheet.getMaxPageHeight(), large.cy);

    MINMAXINFO limits{};
    sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize, CPoint(windowRect(sheet.m_hWnd).Size().cx, windowRect(sheet.m_hWnd).Size().cy));
    sheet.AllowSizing(FALSE, FALSE);
    sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(CPoint(limits.ptMaxTrackSize), CPoint(limits.ptMinTrackSize));
    sheet.AllowSizing(TRUE, TRUE);
    EXPECT_EQ(sheet.SendMessage(WM_COMMANDHELP), kHelpAnswer) << "the active page answers";
    kxtest::Picture(sheet.m_hWnd).save(L"resize-sheet-small");
}

TEST(ResizeSheet, APageAddedAfterTheSheetGrewFollowsItToo)
{
    kxtest::TestWindow owner;
    Options still(owner);
    Options grown(owner);
    ASSERT_TRUE(still.created && grown.created);
    const CSize growth(60, 40);
    grown.resizeBy(growth.cx, growth.cy);
    Page stillLate(IDD_TEST_PAGE_SMALL);
    Page grownLate(IDD_TEST_PAGE_SMALL);
    still.sheet.AddPage(stillLate);
    grown.sheet.AddPage(grownLate);
    still.show(stillLate);
    grown.show(grownLate);
    EXPECT_EQ(fromBottomLeft(grownLate, IDC_TEST_CHECK), fromBottomLeft(stillLate, IDC_TEST_CHECK));
    const CRect edit = fromBottomLeft(stillLate, IDC_TEST_EDIT);
    EXPECT_EQ(fromBottomLeft(grownLate, IDC_TEST_EDIT),
              CRect(edit.left, edit.top - growth.cy, edit.right + growth.cx, edit.bottom - growth.cy));
}

TEST(ResizeSheet, APageMadeByClassNamesNoTemplateToMeasure)
{
    const std::unique_ptr<CObject> made(RUNTIME_CLASS(KXResizePropPage)->CreateObject());
    auto* page = dynamic_cast<KXResizePropPage*>(made.get());
    ASSERT_NE(page, nullptr);
    CSize size(1, 1);
    EXPECT_FALSE(page->getTemplateSize(size));
    EXPECT_EQ(size, CSize(1, 1));
    EXPECT_TRUE(KXResizePropPage(IDD_TEST_PAGE_SMALL).getTemplateSize(size));
    EXPECT_EQ(size, templateSize(IDD_TEST_PAGE_SMALL));
    EXPECT_FALSE(KXResizePropPage(L"NoSuchTemplate").getTemplateSize(size));
}

TEST(ResizeSheet, AResizablePageInAnotherSheetKeepsItsLayout)
{
    kxtest::TestWindow owner;
    Page page(IDD_TEST_PAGE_SMALL);
    Page second(IDD_TEST_PAGE_LARGE);
    KXPropertySheetEx sheet(L"Plain");
    sheet.AddPage(&page);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(&owner));
    kxtest::pumpMessages();
    const CRect check = childRect(page.m_hWnd, IDC_TEST_CHECK);
    sheet.SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    sheet.SetActivePage(&second);
    sheet.SetActivePage(&page);
    kxtest::pumpMessages();
    EXPECT_EQ(childRect(page.m_hWnd, IDC_TEST_CHECK), check);
    sheet.DestroyWindow();
}

/// Two sheets, one grown by the user: every control and page of the grown one is where it would be had the sheet
/// been made that large.
void expectGrownAsIfMadeLarge(const wchar_t* picture)
{
    kxtest::TestWindow owner;
    Options still(owner);
    Options grown(owner);
    ASSERT_TRUE(still.created && grown.created);
    // The small page is made before the growth and is hidden while the sheet grows.
    for (Options* options : {&still, &grown}) {
        options->show(options->small);
        options->show(options->large);
    }
    const CSize growth(100, 60);
    grown.resizeBy(growth.cx, growth.cy);

    // Shown during the growth, and shown again afterwards.
    for (auto page : {&Options::large, &Options::small}) {
        still.show(still.*page);
        grown.show(grown.*page);
        const CRect before = windowRect((still.*page).m_hWnd);
        const CRect after = windowRect((grown.*page).m_hWnd);
        EXPECT_EQ(after.Size(), before.Size() + growth) << "the page fills the grown page area";
        for (const int id : {IDC_TEST_EDIT, IDC_TEST_NOTES, IDC_TEST_CHECK}) {
            if (!GetDlgItem((still.*page).m_hWnd, id))
                continue;
            SCOPED_TRACE(id);
            const CRect was = fromBottomLeft(still.*page, id);
            const CRect is = fromBottomLeft(grown.*page, id);
            const double xSize = id == IDC_TEST_CHECK ? 0 : 1;
            const double ySize = id == IDC_TEST_NOTES ? 1 : 0;
            EXPECT_EQ(is.TopLeft(), was.TopLeft() - CSize(0, id == IDC_TEST_CHECK ? 0 : growth.cy));
            EXPECT_EQ(is.Size(),
                      was.Size() + CSize(static_cast<int>(growth.cx * xSize), static_cast<int>(growth.cy * ySize)));
        }
    }
    kxtest::Picture(grown.sheet.m_hWnd).save(picture);
    grown.show(grown.plain);
    still.show(still.plain);

    EXPECT_EQ(grown.inSheet(IDOK), still.inSheet(IDOK) + CPoint(growth.cx, growth.cy));
    EXPECT_EQ(grown.inSheet(IDCANCEL), still.inSheet(IDCANCEL) + CPoint(growth.cx, growth.cy));
    const CRect tab = still.inSheet(*still.sheet.GetTabControl());
    EXPECT_EQ(grown.inSheet(*grown.sheet.GetTabControl()), CRect(tab.TopLeft(), tab.Size() + growth));
    EXPECT_EQ(grown.inSheet(grown.extra), still.inSheet(still.extra) + CPoint(0, growth.cy)) << "down, not right";
}

TEST(ResizeSheet, ItsControlsAndPagesGrowWithItAsIfItHadBeenMadeThatLarge)
{
    expectGrownAsIfMadeLarge(L"resize-sheet-large");
}

TEST(ResizeSheet, WithTheDialogFontThePagesFollowWhereTheFontPutTheirControls)
{
    KXLib300::SingletonDialogFont::Instance()->setDialogFont(L"Tahoma", 12);
    expectGrownAsIfMadeLarge(L"resize-sheet-large-font");
}

TEST(ResizeSheet, AWizardStretchesItsDividersAndItsPages)
{
    kxtest::TestWindow owner;
    Options still(owner, true);
    Options grown(owner, true);
    ASSERT_TRUE(still.created && grown.created);
    const CSize growth(80, 40);
    grown.resizeBy(growth.cx, growth.cy);
    const CRect top = still.inSheet(kTopDivider);
    const CRect bottom = still.inSheet(kBottomDivider);
    EXPECT_EQ(grown.inSheet(kTopDivider), CRect(top.left, top.top, top.right + growth.cx, top.bottom));
    EXPECT_EQ(grown.inSheet(kBottomDivider),
              CRect(bottom.left, bottom.top + growth.cy, bottom.right + growth.cx, bottom.bottom + growth.cy));
    for (const int id : {IDCANCEL, kNext})
        EXPECT_EQ(grown.inSheet(id), still.inSheet(id) + CPoint(growth.cx, growth.cy)) << id;

    // A page shown after the growth spans the sheet and is as much taller.
    still.show(still.small);
    grown.show(grown.small);
    EXPECT_EQ(windowRect(grown.small.m_hWnd).Width(), windowRect(grown.sheet.m_hWnd).Width());
    EXPECT_EQ(windowRect(grown.small.m_hWnd).Height(), windowRect(still.small.m_hWnd).Height() + growth.cy);
    EXPECT_EQ(fromBottomLeft(grown.small, IDC_TEST_CHECK), fromBottomLeft(still.small, IDC_TEST_CHECK));
    kxtest::Picture(grown.sheet.m_hWnd).save(L"resize-sheet-wizard");
}

TEST(ResizeSheet, ItRemembersItsRectangleUnderItsTitleOrNothingWithoutOne)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const resizetest::IniProfile profile(folder / L"profile.ini");
    kxtest::TestWindow owner;
    CRect stored;
    {
        Options first(owner, false, L"Options", TRUE);
        ASSERT_TRUE(first.created);
        first.sheet.SetWindowPos(nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        first.resizeBy(70, 50);
        stored = windowRect(first.sheet.m_hWnd);
    }
    EXPECT_EQ(profile.value(KXLib300::kResizableDialogsSection, L"Options"),
              CString::Formatted(L"%d,%d,%d,%d", stored.left, stored.top, stored.right, stored.bottom));
    {
        Options again(owner, false, L"Options", TRUE);
        ASSERT_TRUE(again.created);
        EXPECT_TRUE(again.sheet.IsWindowVisible());
        EXPECT_EQ(windowRect(again.sheet.m_hWnd), stored);
    }

    const CString emptyProfile = folder / L"empty.ini";
    const resizetest::IniProfile nameless(emptyProfile);
    {
        Options untitled(owner, false, L"", TRUE);
        ASSERT_TRUE(untitled.created);
        untitled.resizeBy(30, 30);
    }
    EXPECT_EQ(GetFileAttributesW(emptyProfile), INVALID_FILE_ATTRIBUTES) << "nothing was stored";
}

} // namespace
