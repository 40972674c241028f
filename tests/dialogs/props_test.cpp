// The document properties dialog: what OK writes back, what Cancel and a read-only dialog leave, and showing it
// again.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/sheets.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxdocprops.h>
#include <kxlib/kxsumminf.h>

namespace {

using KXLib300::KXDocPropertiesDialog;

// Runs the properties sheet over a document, changes the page's controls from inside the modal
// loop and compares the document before and after. Fixture gives every text field a value of its
// own and closes the document at the end. Its summary() joins these fields into one string, so one
// comparison notices a change in any of them. The dialog's last argument decides whether the
// fields can be edited: 1 in the tests that type into them, 0 in the read-only one.
class PropsDoc : public KXLib300::KXDoc
{
public:
    // The document is a member of Fixture and not on the heap, so OnCloseDocument must not delete
    // it.
    PropsDoc() { m_bAutoDelete = FALSE; }
};

struct Fixture
{
    Fixture()
    {
        EXPECT_TRUE(document.OnNewDocument());
        KXLib300::KXSummInfo& info = *document.getSummInfo();
        info.SetTitle(L"Quarterly report");
        info.SetSubject(L"Sales");
        info.SetAuthor(L"Ann");
        info.SetKeywords(L"north, south");
        info.SetComments(L"Draft");
        info.SetTemplate(L"Report");
        info.SetAppname(L"Stored application");
        // Off at the start, so a tick that OK stores shows up as a change.
        document.setSaveThumbnail(0);
    }
    ~Fixture() { document.OnCloseDocument(); }

    // The order is title, subject, author, keywords, comments, template, application; the literal
    // expected in the first test relies on it.
    CString summary() const
    {
        const KXLib300::KXSummInfo& info = *document.getSummInfo();
        return info.GetTitle() + L"|" + info.GetSubject() + L"|" + info.GetAuthor() + L"|" + info.GetKeywords() + L"|" +
               info.GetComments() + L"|" + info.GetTemplate() + L"|" + info.GetAppname();
    }

    PropsDoc document;
};

// The fields are children of the page, not of the sheet, so GetDlgItem has to be given this
// window. The handle must be fetched again after switching pages.
HWND currentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

TEST(PropsDialog, OkWritesTheEditedFieldsAndCancelNothingAndItShowsAgain)
{
    Fixture fixture;
    KXDocPropertiesDialog dialog(&fixture.document, nullptr, 1);
    // Cancel comes first on the same dialog object, so the old title must appear again in the
    // second showing; that proves the first edit was dropped.
    for (const int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        CString shownTitle;
        const kxtest::ModalAnswers answers({[&](HWND sheet) {
            const HWND page = currentPage(sheet);
            ASSERT_TRUE(page);
            shownTitle = afx::windowText(GetDlgItem(page, IDC_DOC_TITLE));
            SetDlgItemTextW(page, IDC_DOC_TITLE, L"Annual report");
            // Typed over, yet the summary below still expects "Stored application": OK does not
            // write this field back.
            SetDlgItemTextW(page, IDC_DOC_APPLICATION, L"Typed application");
            CheckDlgButton(page, IDC_DOC_SAVE_PREVIEW, BST_CHECKED);
            if (button == IDOK)
                kxtest::Picture(sheet).save(L"props-summary");
            kxtest::press(button)(sheet);
        }});
        // DoModal answers 1 for OK and 0 for Cancel, not the button's id.
        EXPECT_EQ(dialog.DoModal(), button == IDOK ? 1 : 0);
        EXPECT_EQ(shownTitle, L"Quarterly report");
        // No page may be left over from one showing to the next.
        EXPECT_EQ(dialog.GetPageCount(), 0);
    }
    EXPECT_EQ(fixture.summary(), CString(L"Annual report|Sales|Ann|north, south|Draft|Report|Stored application"));
    EXPECT_TRUE(fixture.document.getSaveThumbnail());
}

TEST(PropsDialog, CancelLeavesEverythingAsItWas)
{
    Fixture fixture;
    const CString before = fixture.summary();
    KXDocPropertiesDialog dialog(&fixture.document, nullptr, 1);
    const kxtest::ModalAnswers answers({[&](HWND sheet) {
        SetDlgItemTextW(currentPage(sheet), IDC_DOC_AUTHOR, L"Bob");
        CheckDlgButton(currentPage(sheet), IDC_DOC_SAVE_PREVIEW, BST_CHECKED);
        kxtest::press(IDCANCEL)(sheet);
    }});
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(fixture.summary(), before);
    EXPECT_FALSE(fixture.document.getSaveThumbnail());
}

TEST(PropsDialog, AReadOnlyDialogLocksTheFieldsAndOkStillConfirms)
{
    Fixture fixture;
    // Turned on so that the locked check box has a tick to show and OK has a value it could lose.
    fixture.document.setSaveThumbnail(1);
    const CString before = fixture.summary();
    KXDocPropertiesDialog dialog(&fixture.document, nullptr, 0);
    const kxtest::ModalAnswers answers({[&](HWND sheet) {
        const HWND page = currentPage(sheet);
        // A read-only edit control stays enabled, so the style bit is tested. A check box has no
        // such style and is disabled instead.
        for (const int id : {IDC_DOC_AUTHOR, IDC_DOC_KEYWORDS, IDC_DOC_SUBJECT, IDC_DOC_COMMENTS, IDC_DOC_TEMPLATE,
                             IDC_DOC_TITLE, IDC_DOC_APPLICATION})
            EXPECT_TRUE(GetWindowLongW(GetDlgItem(page, id), GWL_STYLE) & ES_READONLY) << id;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DOC_SAVE_PREVIEW)));
        EXPECT_EQ(IsDlgButtonChecked(page, IDC_DOC_SAVE_PREVIEW), BST_CHECKED);
        kxtest::press(IDOK)(sheet);
    }});
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(fixture.summary(), before);
    EXPECT_TRUE(fixture.document.getSaveThumbnail());
}

TEST(PropsDialog, TheStatisticsShowAnEditingTimeOnlyWithACreationDate)
{
    for (const bool created : {true, false}) {
        SCOPED_TRACE(created);
        Fixture fixture;
        KXLib300::KXSummInfo& info = *fixture.document.getSummInfo();
        // Empties the creation date, as the assertion below confirms. The last author is set
        // afterwards, so it is there in both cases.
        if (!created)
            info.initialize();
        info.SetLastAuthor(L"Bea");
        ASSERT_EQ(info.GetCreateDate().IsEmpty(), !created);
        KXDocPropertiesDialog dialog(&fixture.document, nullptr, 1);
        CString lastAuthor, createdText, editTime;
        const kxtest::ModalAnswers answers({[&](HWND sheet) {
            // The index counts from 0, so 1 is the second page. It has to be selected before its
            // handle is asked for.
            SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
            const HWND page = currentPage(sheet);
            lastAuthor = afx::windowText(GetDlgItem(page, IDC_DOC_LAST_AUTHOR));
            createdText = afx::windowText(GetDlgItem(page, IDC_DOC_CREATED));
            editTime = afx::windowText(GetDlgItem(page, IDC_DOC_EDITING_TIME));
            if (created)
                kxtest::Picture(sheet).save(L"props-statistics");
            kxtest::press(IDOK)(sheet);
        }});
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(lastAuthor, L"Bea");
        EXPECT_EQ(createdText, CString(info.GetCreateDate()));
        EXPECT_EQ(editTime.IsEmpty(), !created) << editTime.GetString();
    }
}

} // namespace
