// The view's settings sheet.
#include "settings_sheet.h"

#include "resource.h"

using namespace KXLib300;

namespace {

/// Lengths are shown with one decimal, in centimetres.
constexpr WORD kDecimals = 1;
/// A page from 5 cm to 1 m on each side, and squares from 2 mm to 5 cm.
constexpr long kMinPaper = 2835;
constexpr long kMaxPaper = 56693;
constexpr long kMinSquare = 113;
constexpr long kMaxSquare = 2835;
/// A length's edit takes half of what the sheet grows by.
constexpr double kWiden = 0.5;

/// Exchanges a length between a twip edit and `value`; a text that is no length within the limits fails.
void exchangeLength(CDataExchange* exchange, int id, KXTwipEdit& edit, long& value, long minimum, long maximum)
{
    if (!edit.m_hWnd)
        DDX_Control(exchange, id, edit);
    if (!exchange->m_bSaveAndValidate) {
        edit.setTwip(value, kDecimals);
        return;
    }
    exchange->PrepareEditCtrl(id);
    long typed = 0;
    if (!edit.getTwip(&typed) || typed < minimum || typed > maximum) {
        MessageBeep(MB_ICONEXCLAMATION);
        exchange->Fail();
    }
    value = typed;
}

} // namespace

PaperPage::PaperPage(Paper& paper) : KXResizePropPage(IDD_SETTINGS_PAGE), m_paper(paper) {}

BOOL PaperPage::OnInitDialog()
{
    const BOOL result = KXResizePropPage::OnInitDialog();
    // The lengths widen with the sheet; their labels stay.
    for (const UINT edit : {IDC_SETTINGS_WIDTH, IDC_SETTINGS_HEIGHT})
        AddControl(edit, kWiden, 0, 0, 0);
    return result;
}

void PaperPage::DoDataExchange(CDataExchange* exchange)
{
    KXResizePropPage::DoDataExchange(exchange);
    exchangeLength(exchange, IDC_SETTINGS_WIDTH, m_width, m_paper.width, kMinPaper, kMaxPaper);
    exchangeLength(exchange, IDC_SETTINGS_HEIGHT, m_height, m_paper.height, kMinPaper, kMaxPaper);
}

RulingPage::RulingPage(Paper& paper) : KXResizePropPage(IDD_SETTINGS_GRID), m_paper(paper) {}

BOOL RulingPage::OnInitDialog()
{
    const BOOL result = KXResizePropPage::OnInitDialog();
    AddControl(IDC_SETTINGS_SQUARE, kWiden, 0, 0, 0);
    return result;
}

void RulingPage::DoDataExchange(CDataExchange* exchange)
{
    KXResizePropPage::DoDataExchange(exchange);
    int ruled = m_paper.ruled ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(exchange, IDC_SETTINGS_RULED, ruled);
    m_paper.ruled = ruled == BST_CHECKED;
    exchangeLength(exchange, IDC_SETTINGS_SQUARE, m_square, m_paper.square, kMinSquare, kMaxSquare);
}

SettingsSheet::SettingsSheet(const Paper& paper, CWnd* parent)
    : KXResizePropSheet(IDS_SKETCHPAD_SETTINGS, parent), m_paper(paper), m_paperPage(m_paper), m_rulingPage(m_paper)
{
    AddPage(&m_paperPage);
    AddPage(&m_rulingPage);
}
