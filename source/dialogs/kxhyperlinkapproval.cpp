// The question asked before a link that is no web or mail address is opened.
#include <kxlib/ids/dialogs.h>
#include <kxlib/kxhyperlinkapproval.h>

IMPLEMENT_DYNAMIC(KXHyperlinkApprovalDialog, CDialog)

// clang-format off
BEGIN_MESSAGE_MAP(KXHyperlinkApprovalDialog, CDialog)
    ON_COMMAND(IDYES, &KXHyperlinkApprovalDialog::OnYes)
    ON_COMMAND(IDABORT, &KXHyperlinkApprovalDialog::OnAbort)
    ON_COMMAND(IDNO, &KXHyperlinkApprovalDialog::OnNo)
END_MESSAGE_MAP()
// clang-format on

KXHyperlinkApprovalDialog::KXHyperlinkApprovalDialog(KXLib300::KXString target, CWnd* parent)
    : CDialog(IDD_HYPERLINK_APPROVAL, parent), m_target(std::move(target))
{}

KXHyperlinkApprovalDialog::~KXHyperlinkApprovalDialog() = default;

void KXHyperlinkApprovalDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_HYPERLINK_APPROVAL_TEXT, m_message);
    DDX_Control(exchange, IDC_HYPERLINK_APPROVAL_ICON, m_icon);
    if (exchange->m_bSaveAndValidate)
        return;
    KXLib300::KXString question;
    question.loadMessage(IDS_HYPERLINK_APPROVAL, m_target.GetString());
    m_message.SetWindowText(question);
    m_icon.SetIcon(::LoadIconW(nullptr, IDI_QUESTION));
}

void KXHyperlinkApprovalDialog::OnYes()
{
    EndDialog(IDYES);
}

void KXHyperlinkApprovalDialog::OnAbort()
{
    EndDialog(IDABORT);
}

void KXHyperlinkApprovalDialog::OnNo()
{
    EndDialog(IDNO);
}
