// The font dialog's combos: the format bar's face and size combos adapted to a dialog, and the style combo.
#include <kxlib/ids/fontdlg.h>
#include <kxlib/kxfntdlg.h>
#include <kxlib/kxstock.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxtwips.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

#include <kxframe/dc.h>

#include <cmath>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXFontSizeCombo, KXFontSizeToolbarCombo)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, &KXFontSizeCombo::OnEditChange)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &KXFontSizeCombo::OnSelChange)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr unsigned long kRegularWeight = FW_NORMAL;
constexpr unsigned long kBoldWeight = FW_BOLD;
// A style is packed into one item's data: the weight in the low 16 bits and the slant in the bit
// above them. Bold italic, weight 700, becomes 0x102BC.
constexpr DWORD_PTR kItalicBit = 0x10000;
constexpr DWORD_PTR kWeightBits = 0xFFFF;
// Other bits that come with a font type are masked off, so that types can be compared for
// equality.
constexpr DWORD kFontTypeBits = RASTER_FONTTYPE | DEVICE_FONTTYPE | TRUETYPE_FONTTYPE;

struct StandardStyle
{
    UINT name;
    unsigned long weight;
    short italic;
};
// Listed by rising weight and upright before italic, the order that addStyle keeps and setStyle
// relies on.
constexpr StandardStyle kStandardStyles[] = {{IDS_FONT_STYLE_REGULAR, kRegularWeight, 0},
                                             {IDS_FONT_STYLE_ITALIC, kRegularWeight, 1},
                                             {IDS_FONT_STYLE_BOLD, kBoldWeight, 0},
                                             {IDS_FONT_STYLE_BOLD_ITALIC, kBoldWeight, 1}};

/// The standard name of a style that the font leaves unnamed.
UINT standardNameOf(unsigned long weight, short italic)
{
    // There are just two weight classes here: 300 and 400 take the regular names, 500 and 700 the
    // bold ones.
    if (weight <= kRegularWeight)
        return italic ? IDS_FONT_STYLE_ITALIC : IDS_FONT_STYLE_REGULAR;
    return italic ? IDS_FONT_STYLE_BOLD_ITALIC : IDS_FONT_STYLE_BOLD;
}

KXString loaded(UINT id)
{
    KXString text;
    text.loadString(id);
    return text;
}

} // namespace

KXFaceNameCombo::KXFaceNameCombo()
{
    // Without a format bar nobody has measured the control font yet.
    if (nFontHeight <= 0)
        if (const TEXTMETRICW* metrics = KXStock::GetControlTextMetrics())
            nFontHeight = metrics->tmHeight;
}

BOOL KXFaceNameCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // In a dialog the plain combo answers, not the toolbar combo.
    return CComboBox::OnChildNotify(message, wParam, lParam, result); // NOLINT(bugprone-parent-virtual-call)
}

BOOL KXFaceNameCombo::PreTranslateMessage(MSG* message)
{
    // The toolbar combo's keys would steer the frame; a dialog keeps its own.
    return CWnd::PreTranslateMessage(message); // NOLINT(bugprone-parent-virtual-call)
}

void KXFaceNameCombo::PreSubclassWindow()
{
    // CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3, so this bit is set for both kinds, and the
    // preview is turned off for a CBS_SIMPLE combo alone.
    const DWORD style = GetStyle();
    if (!(style & CBS_DROPDOWN))
        enableFontPreview(0);
    KXFaceNameToolbarCombo::PreSubclassWindow();
    // A dialog's combo measured its items before it was subclassed, so it measures them again here.
    if (style & CBS_OWNERDRAWFIXED) {
        MEASUREITEMSTRUCT measured{};
        measured.CtlType = ODT_COMBOBOX;
        measured.CtlID = static_cast<UINT>(GetDlgCtrlID());
        MeasureItem(&measured);
        // With CBS_OWNERDRAWFIXED all list items share one height, so setting it for index 0
        // covers the list.
        SetItemHeight(0, measured.itemHeight);
    }
}

BOOL KXFontSizeCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // In a dialog the plain combo answers, not the toolbar combo.
    return CComboBox::OnChildNotify(message, wParam, lParam, result); // NOLINT(bugprone-parent-virtual-call)
}

BOOL KXFontSizeCombo::PreTranslateMessage(MSG* message)
{
    // The toolbar combo's keys would steer the frame; a dialog keeps its own.
    return CWnd::PreTranslateMessage(message); // NOLINT(bugprone-parent-virtual-call)
}

// Returning FALSE from a reflected handler lets the notification go on to the parent, so the
// dialog's own message map can still see it.
BOOL KXFontSizeCombo::OnEditChange()
{
    CString text;
    GetWindowText(text);
    notifyFontSizeChange(KXString(text));
    return FALSE;
}

BOOL KXFontSizeCombo::OnSelChange()
{
    // At CBN_SELCHANGE the edit part still shows the old text, so the new size is taken from the
    // list item.
    const int selected = GetCurSel();
    if (selected != CB_ERR) {
        CString text;
        GetLBText(selected, text);
        notifyFontSizeChange(KXString(text));
    }
    return FALSE;
}

// Turns size text into twips and sends them to the owner. Empty text sends -1, while text that is
// no number, or not above zero, sends nothing and leaves the owner's size alone. The parameter is
// a copy because it is trimmed here.
void KXFontSizeCombo::notifyFontSizeChange(KXString text)
{
    text.trim();
    CWnd* owner = GetOwner();
    if (!owner)
        return;
    if (text.IsEmpty()) {
        owner->SendMessage(KXMsgFontSizeChanged, static_cast<WPARAM>(-1));
        return;
    }
    KXBool valid = FALSE;
    const double points = StrToFloatLocalised(text, &valid, FALSE, 0);
    // Rounds to the nearest twip instead of cutting off: 10.5 points are sent as 210.
    if (valid && points > 0)
        owner->SendMessage(KXMsgFontSizeChanged, static_cast<WPARAM>(std::lround(points * TwipsPerPoint)));
}

// Name and style go in together, and the data is set at the index that InsertString reports, not
// the one asked for. A negative result means that nothing was inserted.
void KXFontStyleCombo::insertStyle(int index, const wchar_t* name, unsigned long weight, short italic)
{
    const int inserted = InsertString(index, name);
    if (inserted >= 0)
        SetItemData(inserted, (weight & kWeightBits) | (italic ? kItalicBit : 0));
}

// An index outside the list yields regular upright, so callers may pass the CB_ERR that GetCurSel
// returns when nothing is selected.
void KXFontStyleCombo::getItemStyle(int index, unsigned long& weight, short& italic)
{
    weight = kRegularWeight;
    italic = 0;
    if (index < 0 || index >= GetCount())
        return;
    const DWORD_PTR data = GetItemData(index);
    weight = static_cast<unsigned long>(data & kWeightBits);
    italic = (data & kItalicBit) ? 1 : 0;
}

// Inserts so that weights rise and, within one weight, upright entries come before italic ones.
// With Regular (400) and Bold (700) listed, an italic of 400 goes to index 1, and so would an
// upright 600. The search goes run by run, a run being neighbouring entries of equal weight.
void KXFontStyleCombo::addStyle(const wchar_t* name, unsigned long weight, short italic)
{
    const int count = GetCount();
    if (count == 0) {
        insertStyle(0, name, weight, italic);
        SetCurSel(0);
        return;
    }
    // A name is listed once. FindStringExact ignores case, and the first entry with a name wins
    // even if a later one differs in weight.
    if (FindStringExact(-1, name) != CB_ERR)
        return;
    // Stays at the end of the list when every entry is lighter than the new one.
    int place = count;
    int runStart = 0;
    for (int index = 0; index < count;) {
        const unsigned long runWeight = weightAt(index);
        runStart = index;
        // The first heavier run marks the place, since all the runs before it are lighter.
        if (runWeight > weight) {
            place = index;
            break;
        }
        const int runEnd = endOfRun(index);
        if (runWeight == weight) {
            // Upright entries of a weight come first, then the italic ones.
            place = italic ? firstItalicIn(index, runEnd) : index;
            break;
        }
        index = runEnd;
    }
    insertStyle(place, name, weight, italic);
    // Selects the start of the run where the search stopped. During updateStyles this is
    // provisional, because setStyle chooses again at the end.
    SetCurSel(runStart);
}

unsigned long KXFontStyleCombo::weightAt(int index)
{
    unsigned long weight = 0;
    short italic = 0;
    getItemStyle(index, weight, italic);
    return weight;
}

// Returns the index after the last entry of the run, at least start + 1, so loops that step by it
// always advance. It finds whole runs because addStyle keeps equal weights together.
int KXFontStyleCombo::endOfRun(int start)
{
    const int count = GetCount();
    const unsigned long weight = weightAt(start);
    int end = start + 1;
    while (end < count && weightAt(end) == weight)
        ++end;
    return end;
}

// Returns end when the run has no italic, which makes it the place to append the first one.
int KXFontStyleCombo::firstItalicIn(int start, int end)
{
    for (int index = start; index < end; ++index) {
        unsigned long weight = 0;
        short italic = 0;
        getItemStyle(index, weight, italic);
        if (italic)
            return index;
    }
    return end;
}

// Fills in the four standard styles when the font offered nothing, or only a regular upright one.
// A lone bold or italic stays alone, and a list of two or more is left as it is.
void KXFontStyleCombo::addStandardStyles()
{
    const int count = GetCount();
    if (count > 1)
        return;
    if (count == 1) {
        unsigned long weight = 0;
        short italic = 0;
        getItemStyle(0, weight, italic);
        if (weight != kRegularWeight || italic)
            return;
        // The lone regular entry goes, because the standard set brings its own and would otherwise
        // list it twice.
        DeleteString(0);
    }
    // The list is empty by now, so the table's index is also the position to insert at.
    for (int index = 0; index < static_cast<int>(std::size(kStandardStyles)); ++index) {
        const StandardStyle& style = kStandardStyles[index];
        insertStyle(index, loaded(style.name), style.weight, style.italic);
    }
}

// Selects the closest entry: weight decides first, then slant within that run. With weights 400,
// 400, 700, 700 and upright before italic, 600 italic selects index 3, and 900 falls back on the
// last run.
void KXFontStyleCombo::setStyle(unsigned long weight, short italic)
{
    const int count = GetCount();
    if (count == 0) {
        SetCurSel(-1);
        return;
    }
    // The first run of at least that weight, else the last run.
    int runStart = 0;
    int runEnd = count;
    for (int index = 0; index < count; index = runEnd) {
        runStart = index;
        runEnd = endOfRun(index);
        if (weightAt(index) >= weight)
            break;
    }
    // If the run has no entry of the wanted slant, its first entry is chosen.
    int chosen = runStart;
    for (int index = runStart; index < runEnd; ++index) {
        unsigned long ignored = 0;
        short slant = 0;
        getItemStyle(index, ignored, slant);
        // Both sides are reduced to true or false, so any nonzero value counts as italic.
        if ((slant != 0) == (italic != 0)) {
            chosen = index;
            break;
        }
    }
    SetCurSel(chosen);
}

void KXFontStyleCombo::getStyle(unsigned long& weight, short& italic)
{
    getItemStyle(GetCurSel(), weight, italic);
}

// Changes just the weight and the italic bit of the description, keeps its other style bits, and
// marks both as valid in the mask.
void KXFontStyleCombo::getStyle(KXFontDesc& font)
{
    unsigned long weight = 0;
    short italic = 0;
    getStyle(weight, italic);
    font.weight = weight;
    font.style = italic ? font.style | KXFontItalic : font.style & ~KXFontItalic;
    font.mask |= KXFontWeight | KXFontItalic;
}

// Needs weight and slant both marked in the mask; with either missing the selection is cleared
// rather than guessed.
void KXFontStyleCombo::setStyle(const KXFontDesc& font)
{
    if ((font.mask & (KXFontWeight | KXFontItalic)) == (KXFontWeight | KXFontItalic))
        setStyle(font.weight, (font.style & KXFontItalic) ? 1 : 0);
    else
        SetCurSel(-1);
}

// Adds one enumerated style, provided that its type equals the one updateStyles stored in
// m_fontType. It returns 1 even for a skipped font, as 0 would end the enumeration.
int KXFontStyleCombo::enumStylesProc(const wchar_t* styleName, unsigned long weight, short italic, DWORD fontType)
{
    if ((fontType & kFontTypeBits) != m_fontType)
        return 1;
    const KXString name = styleName && *styleName ? KXString(styleName) : loaded(standardNameOf(weight, italic));
    addStyle(name, weight, italic);
    return 1;
}

// The system hands over a LOGFONTW that is the first member of an ENUMLOGFONTW, which is why the
// cast can reach the style name. The LPARAM carries the combo.
int CALLBACK KXFontStyleCombo::EnumStylesProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM self)
{
    const auto* named = reinterpret_cast<const ENUMLOGFONTW*>(font);
    return reinterpret_cast<KXFontStyleCombo*>(self)->enumStylesProc(
        named->elfStyle, static_cast<unsigned long>(font->lfWeight), font->lfItalic ? 1 : 0, type);
}

int CALLBACK KXFontStyleCombo::EnumStylesProcA(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM self)
{
    const auto* named = reinterpret_cast<const ENUMLOGFONTA*>(font);
    wchar_t style[LF_FACESIZE] = {};
    // A name that can't be converted becomes empty, and enumStylesProc then uses the standard name
    // for the weight and slant.
    if (!::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(named->elfStyle), -1, style, LF_FACESIZE))
        style[0] = L'\0';
    style[LF_FACESIZE - 1] = L'\0';
    return reinterpret_cast<KXFontStyleCombo*>(self)->enumStylesProc(style, static_cast<unsigned long>(font->lfWeight),
                                                                     font->lfItalic ? 1 : 0, type);
}

// Rebuilds the list for a face while keeping the chosen style as nearly as the new list allows.
// Only TrueType and device fonts are enumerated; a raster font goes straight to the four standard
// styles.
void KXFontStyleCombo::updateStyles(CDC* dc, const wchar_t* faceName, DWORD fontType)
{
    // A call made while the list is being rebuilt returns at once. The flag is cleared on the last
    // line, so no return may be added in between.
    if (m_updating)
        return;
    m_updating = 1;
    // Set before the enumeration, since the callbacks compare each font with it.
    m_fontType = fontType & kFontTypeBits;
    unsigned long weight = 0;
    short italic = 0;
    // Read before ResetContent, which drops the selection along with the items.
    getStyle(weight, italic);
    ResetContent();
    if ((m_fontType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) && dc && dc->m_hDC && faceName) {
        const auto self = reinterpret_cast<LPARAM>(this);
        if (!IsWindows95()) {
            ::EnumFontFamiliesW(dc->m_hDC, faceName, EnumStylesProc, self);
        } else {
            // This branch uses the ANSI enumeration, so the face name is converted first. If that
            // fails, nothing is enumerated and the standard styles fill the list.
            char narrow[LF_FACESIZE] = {};
            if (::WideCharToMultiByte(CP_ACP, 0, faceName, -1, narrow, LF_FACESIZE, nullptr, nullptr))
                ::EnumFontFamiliesA(dc->m_hDC, narrow, EnumStylesProcA, self);
        }
    }
    addStandardStyles();
    setStyle(weight, italic);
    m_updating = 0;
}

} // namespace KXLib300
