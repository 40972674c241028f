// The font dialog: the printer's fonts, sizes in twips, the styles of the chosen face and a sample.
#include <kxlib/ids/fontdlg.h>
#include <kxlib/kxfntdlg.h>
#include <kxlib/kxgdiutil.h>

#include "core/kxassert.h"

#include <kxframe/app.h>
#include <kxframe/dc.h>

#include <cwchar>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXFontDialog, KXDialog)
    ON_CBN_SELCHANGE(IDC_FACE_NAME_COMBO, &KXFontDialog::OnSelchangeFaceName)
    ON_CBN_SELCHANGE(IDC_FONT_STYLE_COMBO, &KXFontDialog::OnSelchangeFontStyle)
    ON_CBN_DROPDOWN(IDC_FONT_SIZE_COMBO, &KXFontDialog::OnDropdownFontSize)
    ON_BN_CLICKED(IDC_FONT_STRIKEOUT, &KXFontDialog::OnFontStrikeout)
    ON_BN_CLICKED(IDC_FONT_UNDERLINE, &KXFontDialog::OnFontUnderline)
    ON_MESSAGE(KXMsgFontSizeChanged, &KXFontDialog::OnFontSizeChanged)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// 1 to 1638 points.
constexpr int kLeastTwips = 20;
constexpr int kMostTwips = 32760;
// Marks size text that holds no number. It is negative like the -1 of an empty size, so
// refusalOfSize has to test for it by itself.
constexpr int kNoNumber = -2;

KXString loaded(UINT id)
{
    KXString text;
    text.loadString(id);
    return text;
}

} // namespace

// Keeps both pointers and copies neither object, so the LOGFONT and the printer's DC have to
// outlive the dialog. The three kind names are loaded once here, and UpdateFontTypePrompt picks
// among them at each change of face.
KXFontDialog::KXFontDialog(CWnd* parent, LOGFONTW* logFont, CDC* printerDC)
    : KXDialog(IDD_FONT_DIALOG, parent), m_logFont(logFont), m_printerDC(printerDC)
{
    KX_ASSERT(logFont != nullptr);
    KX_ASSERT(printerDC != nullptr);
    m_trueTypeKind = loaded(IDS_FONT_KIND_TRUETYPE);
    m_deviceKind = loaded(IDS_FONT_KIND_DEVICE);
    m_otherKind = loaded(IDS_FONT_KIND_OTHER);
}

KXFontDialog::~KXFontDialog() = default;

// Gives the description stored as item data of the selected face, or null when the combo has no
// window yet, nothing is selected or the item carries no data. The pointer is the combo's own item
// data, not a copy. Callers treat null as "leave things as they are" or fall back on the combo's
// text.
const KXFontDesc* KXFontDialog::selectedFace() const
{
    if (!m_faceCombo.m_hWnd)
        return nullptr;
    const int selected = m_faceCombo.GetCurSel();
    if (selected == CB_ERR)
        return nullptr;
    const DWORD_PTR data = m_faceCombo.GetItemData(selected);
    // GetItemData reports failure as CB_ERR, which is -1 and not null, so it has to be ruled out
    // before the cast.
    return data == 0 || data == static_cast<DWORD_PTR>(CB_ERR) ? nullptr : reinterpret_cast<const KXFontDesc*>(data);
}

// Returns the string id of the message to show, or 0 when the size is acceptable. For example 19
// and 32761 are out of range, 20 and 32760 pass, and so does -1, because negative sizes other than
// kNoNumber are let through.
UINT KXFontDialog::refusalOfSize(int twips) const
{
    if (twips == kNoNumber)
        return IDS_FONT_SIZE_NOT_A_NUMBER;
    if ((twips >= 0 && twips < kLeastTwips) || twips > kMostTwips)
        return IDS_FONT_SIZE_OUT_OF_RANGE;
    return 0;
}

// Runs in both directions. Loading fills the check box members first and the combos last; saving
// reads the check boxes first and then writes everything to the LOGFONT.
void KXFontDialog::DoDataExchange(CDataExchange* exchange)
{
    KXDialog::DoDataExchange(exchange);
    if (!m_logFont || !m_printerDC)
        return;
    // DDX_Check copies these members into the boxes when loading, so they need their values before
    // it runs.
    if (!exchange->m_bSaveAndValidate) {
        m_strikeout = m_logFont->lfStrikeOut ? 1 : 0;
        m_underline = m_logFont->lfUnderline ? 1 : 0;
    }
    DDX_Control(exchange, IDC_FONT_STYLE_COMBO, m_styleCombo);
    DDX_Control(exchange, IDC_FACE_NAME_COMBO, m_faceCombo);
    DDX_Control(exchange, IDC_FONT_SIZE_COMBO, m_sizeCombo);
    DDX_Check(exchange, IDC_FONT_STRIKEOUT, m_strikeout);
    DDX_Check(exchange, IDC_FONT_UNDERLINE, m_underline);
    DDX_Control(exchange, IDC_FONT_SAMPLE, m_sample);
    // This has to follow the DDX_Control lines: both branches call the combos, which have no
    // window until those lines have attached them.
    if (exchange->m_bSaveAndValidate)
        storeToLogFont();
    else
        loadFromLogFont(exchange);
}

// The order matters: the styles listed depend on the face that MatchFont selects, and a style can
// be chosen only once the list is filled. The prompt and the sample come last because they
// describe the result.
void KXFontDialog::loadFromLogFont(CDataExchange*)
{
    m_faceCombo.EnumFontFamiliesExW(m_printerDC);
    m_faceCombo.MatchFont(m_logFont->lfFaceName);
    m_sizeCombo.EnumFontSizes(m_printerDC, m_logFont->lfFaceName);
    m_sizeCombo.SetTwipSize(m_logFont->lfHeight);
    UpdateStyleCombo();
    // UpdateStyleCombo carries over the combo's earlier selection, which at the first load is none
    // and counts as regular, so the LOGFONT's own style is set after it.
    m_styleCombo.setStyle(static_cast<unsigned long>(m_logFont->lfWeight), m_logFont->lfItalic ? 1 : 0);
    UpdateFontTypePrompt();
    setSampleFont();
}

void KXFontDialog::storeToLogFont()
{
    // With no face selected, the name and the pitch already in the LOGFONT stay as they were.
    if (const KXFontDesc* face = selectedFace()) {
        wcsncpy(m_logFont->lfFaceName, face->faceName, LF_FACESIZE - 1);
        // wcsncpy writes no terminator when the name fills the count, so the last element is set
        // by hand.
        m_logFont->lfFaceName[LF_FACESIZE - 1] = L'\0';
        m_logFont->lfPitchAndFamily = face->pitchAndFamily;
    }
    m_logFont->lfHeight = m_sizeCombo.GetTwipSize();
    unsigned long weight = 0;
    short italic = 0;
    m_styleCombo.getStyle(weight, italic);
    m_logFont->lfWeight = static_cast<LONG>(weight);
    m_logFont->lfItalic = italic ? 1 : 0;
    m_logFont->lfUnderline = m_underline ? 1 : 0;
    m_logFont->lfStrikeOut = m_strikeout ? 1 : 0;
}

void KXFontDialog::OnOK()
{
    // A size that the list would refuse is refused here too, rather than handed to the caller.
    if (const UINT refusal = refusalOfSize(m_sizeCombo.GetTwipSize())) {
        AfxMessageBox(refusal, MB_ICONINFORMATION);
        m_sizeCombo.SetFocus();
        // Returning before the base's OnOK keeps the dialog open for another try.
        return;
    }
    KXDialog::OnOK();
}

void KXFontDialog::UpdateStyleCombo()
{
    if (!KX_VERIFY(m_printerDC != nullptr && m_printerDC->m_hDC != nullptr))
        return;
    if (const KXFontDesc* face = selectedFace())
        m_styleCombo.updateStyles(m_printerDC, face->faceName, face->fontType);
}

void KXFontDialog::UpdateFontTypePrompt()
{
    const KXFontDesc* face = selectedFace();
    if (!face)
        return;
    // TrueType is tested first, so a face with both the TrueType and the device bit is shown as
    // TrueType.
    const KXString& kind = (face->fontType & TRUETYPE_FONTTYPE) ? m_trueTypeKind
                           : (face->fontType & DEVICE_FONTTYPE) ? m_deviceKind
                                                                : m_otherKind;
    SetDlgItemText(IDC_FONT_KIND, kind);
}

// Works on a copy, since m_logFont holds twips and CreateFontIndirect wants pixels. The minus sign
// asks for character height rather than cell height: 240 twips, or 12 points, are 16 pixels at 96
// dpi and give -16.
void KXFontDialog::setSampleFont()
{
    LOGFONTW sample = *m_logFont;
    sample.lfHeight = -TwipsToPixels(0, m_logFont->lfHeight).y;
    CFont font;
    if (!font.CreateFontIndirect(&sample))
        return;
    if (m_sample.m_hWnd)
        m_sample.SetFont(&font, TRUE);
    // The old font is deleted only after the sample has been given the new one, so the control is
    // not left with a dead handle. Detach then passes ownership to m_sampleFont; otherwise the
    // local CFont would delete the font on return.
    m_sampleFont.DeleteObject();
    m_sampleFont.Attach(font.Detach());
}

void KXFontDialog::UpdateSample()
{
    // Saving brings the LOGFONT up to date with the controls, and setSampleFont reads nothing
    // else.
    UpdateData(TRUE);
    setSampleFont();
}

// Styles and sizes belong to a face, so both lists are rebuilt before UpdateSample reads the
// selections back from them.
void KXFontDialog::OnSelchangeFaceName()
{
    UpdateStyleCombo();
    OnDropdownFontSize();
    UpdateFontTypePrompt();
    UpdateSample();
}

void KXFontDialog::OnSelchangeFontStyle()
{
    UpdateSample();
}

void KXFontDialog::OnFontStrikeout()
{
    UpdateSample();
}

void KXFontDialog::OnFontUnderline()
{
    UpdateSample();
}

// Rebuilds the size list for the current face and keeps the size across it. The size is read first
// and set again last, because the enumeration refills the list. A refused size is reported and
// replaced by the last one the combo remembers.
void KXFontDialog::OnDropdownFontSize()
{
    int twips = m_sizeCombo.GetTwipSize();
    if (const UINT refusal = refusalOfSize(twips)) {
        AfxMessageBox(refusal, MB_ICONINFORMATION);
        twips = m_sizeCombo.getTwipsLast();
    }
    CString face;
    if (const KXFontDesc* selected = selectedFace())
        face = selected->faceName;
    else
        m_faceCombo.GetTheText(face);
    m_sizeCombo.EnumFontSizes(m_printerDC, face);
    m_sizeCombo.SetTwipSize(twips);
}

LRESULT KXFontDialog::OnFontSizeChanged(WPARAM twips, LPARAM)
{
    // The cast through int restores the sign, so a -1 sent as WPARAM arrives as -1. Only the
    // height is written, and the other controls are not read.
    m_logFont->lfHeight = static_cast<LONG>(static_cast<int>(twips));
    setSampleFont();
    return 0;
}

} // namespace KXLib300
