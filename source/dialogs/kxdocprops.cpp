// The document properties dialog.
#include <kxlib/ids/sheets.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxdocprops.h>
#include <kxlib/kxsumminf.h>

#include <kxframe/app.h>

namespace KXLib300 {

namespace {

/// The summary page's texts, in the order that they are made read-only.
constexpr int kSummaryEdits[] = {IDC_DOC_AUTHOR,   IDC_DOC_KEYWORDS, IDC_DOC_SUBJECT,    IDC_DOC_COMMENTS,
                                 IDC_DOC_TEMPLATE, IDC_DOC_TITLE,    IDC_DOC_APPLICATION};

} // namespace

KXSummPage::KXSummPage() : KXPropertyPage(IDD_DOC_SUMMARY) {}

void KXSummPage::DoDataExchange(CDataExchange* exchange)
{
    KXPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_DOC_AUTHOR, m_author);
    DDX_Text(exchange, IDC_DOC_KEYWORDS, m_keywords);
    DDX_Text(exchange, IDC_DOC_SUBJECT, m_subject);
    DDX_Text(exchange, IDC_DOC_COMMENTS, m_comments);
    DDX_Text(exchange, IDC_DOC_TEMPLATE, m_template);
    DDX_Text(exchange, IDC_DOC_TITLE, m_title);
    DDX_Text(exchange, IDC_DOC_APPLICATION, m_application);
    DDX_Check(exchange, IDC_DOC_SAVE_PREVIEW, m_savePreview);
}

BOOL KXSummPage::OnInitDialog()
{
    KXPropertyPage::OnInitDialog();
    if (!m_editable) {
        for (const int id : kSummaryEdits)
            SendDlgItemMessage(id, EM_SETREADONLY, TRUE);
        if (CWnd* preview = GetDlgItem(IDC_DOC_SAVE_PREVIEW))
            preview->EnableWindow(FALSE);
    }
    return TRUE;
}

KXStatPage::KXStatPage() : KXPropertyPage(IDD_DOC_STATISTICS) {}

void KXStatPage::DoDataExchange(CDataExchange* exchange)
{
    KXPropertyPage::DoDataExchange(exchange);
    // Shown only: nothing is read back.
    if (exchange->m_bSaveAndValidate)
        return;
    DDX_Text(exchange, IDC_DOC_LAST_AUTHOR, m_lastAuthor);
    DDX_Text(exchange, IDC_DOC_REVISION, m_revision);
    DDX_Text(exchange, IDC_DOC_EDITING_TIME, m_editTime);
    DDX_Text(exchange, IDC_DOC_PRINTED, m_lastPrinted);
    DDX_Text(exchange, IDC_DOC_CREATED, m_created);
    DDX_Text(exchange, IDC_DOC_SAVED, m_lastSaved);
}

KXDocPropertiesDialog::KXDocPropertiesDialog(KXDoc* document, CWnd* parent, int editable)
    : KXPropertySheet(IDS_DOC_PROPERTIES, parent, 0), m_document(document), m_editable(editable)
{}

void KXDocPropertiesDialog::fill(KXSummPage& summary, KXStatPage& statistics) const
{
    const KXSummInfo& info = *m_document->getSummInfo();
    summary.m_editable = m_editable;
    summary.m_application = AfxGetAppName() ? AfxGetAppName() : L"";
    summary.m_title = info.GetTitle();
    summary.m_subject = info.GetSubject();
    summary.m_author = info.GetAuthor();
    summary.m_keywords = info.GetKeywords();
    summary.m_comments = info.GetComments();
    summary.m_template = info.GetTemplate();
    summary.m_savePreview = m_document->getSaveThumbnail() ? 1 : 0;

    statistics.m_lastAuthor = info.GetLastAuthor();
    statistics.m_revision = info.GetRevNum();
    // An editing time means nothing without the date it counts from.
    if (!info.GetCreateDate().IsEmpty())
        statistics.m_editTime = info.GetEditTime();
    statistics.m_lastPrinted = info.GetLastPrintDate();
    statistics.m_created = info.GetCreateDate();
    statistics.m_lastSaved = info.GetLastSaveDate();
}

void KXDocPropertiesDialog::store(const KXSummPage& summary) const
{
    KXSummInfo& info = *m_document->getSummInfo();
    info.SetAuthor(summary.m_author);
    info.SetKeywords(summary.m_keywords);
    info.SetSubject(summary.m_subject);
    info.SetComments(summary.m_comments);
    info.SetTemplate(summary.m_template);
    info.SetTitle(summary.m_title);
    m_document->setSaveThumbnail(static_cast<short>(summary.m_savePreview));
}

INT_PTR KXDocPropertiesDialog::DoModal()
{
    if (!m_document || !m_document->getSummInfo())
        return 0;
    KXSummPage summary;
    KXStatPage statistics;
    AddPage(&summary);
    AddPage(&statistics);
    fill(summary, statistics);
    const INT_PTR result = KXPropertySheet::DoModal();
    if (result == IDOK)
        store(summary);
    // The pages die with this call, so the sheet must not keep them for the next one.
    RemovePage(&statistics);
    RemovePage(&summary);
    return result == IDOK ? 1 : 0;
}

} // namespace KXLib300
