// The font-size combo: sizes in points on screen, in twips for the host.
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxtwips.h>

#include "controls/font_enum.h"
#include "core/kxassert.h"

#include <kxframe/dc.h>

#include <climits>
#include <cmath>
#include <cwchar>

namespace KXLib300 {

namespace {

// Both statuses are negative, so they cannot be confused with a size, which GetTwipSize returns as
// 0 or more.
constexpr int kEmptySize = -1;
constexpr int kNoNumber = -2;
constexpr size_t kPointTextSize = 16;

constexpr const wchar_t* kStandardSizes[] = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16", L"18",
                                             L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"};
/// Japanese documents use a size between 10 and 11 points.
constexpr const wchar_t* kJapaneseHalfSize = L"10.5";

} // namespace

KXFontSizeToolbarCombo::KXFontSizeToolbarCombo() = default;
KXFontSizeToolbarCombo::~KXFontSizeToolbarCombo() = default;

BOOL KXFontSizeToolbarCombo::PreTranslateMessage(MSG* message)
{
    return KXFormatbarCombo::PreTranslateMessage(message);
}

// Rounds to whole points: at 20 twips to the point, 240 gives "12" and 250, which is 12.5 points,
// gives "13". A negative value, such as a status from GetTwipSize, gives an empty string.
void KXFontSizeToolbarCombo::TwipsToPointString(wchar_t* buffer, size_t size, int twips)
{
    if (!KX_VERIFY_TEXT(buffer != nullptr, "lpszBuf != NULL") || size == 0)
        return;
    buffer[0] = L'\0';
    if (twips < 0)
        return;
    const int points = static_cast<int>(std::lround(static_cast<float>(twips) / TwipsPerPoint));
    _snwprintf(buffer, size, L"%d", points);
    // _snwprintf writes no terminator when the text fills the buffer.
    buffer[size - 1] = L'\0';
}

// "12" gives 240 and "10.5" gives 210, an empty or blank field gives -1, text that is no number
// gives -2, and a negative number gives 0. Fractions of a twip are cut off.
int KXFontSizeToolbarCombo::GetTwipSize()
{
    CString read;
    GetTheText(read);
    KXString text(read);
    text.trim();
    if (text.IsEmpty())
        return kEmptySize;
    KXBool valid = FALSE;
    const double points = StrToFloatLocalised(text, &valid, FALSE, 0);
    if (!valid)
        return kNoNumber;
    if (points < 0)
        return 0;
    // A size too large for an int stays the largest one, rather than wrapping round to a negative status.
    const double twips = points * TwipsPerPoint;
    return twips < static_cast<double>(INT_MAX) ? static_cast<int>(twips) : INT_MAX;
}

void KXFontSizeToolbarCombo::SetTwipSize(int twips)
{
    // Text that already stands for this size is left as typed: "10.5" is 210 twips and stays,
    // where rewriting it would round it to whole points.
    if (twips != GetTwipSize()) {
        wchar_t text[kPointTextSize];
        TwipsToPointString(text, kPointTextSize, twips);
        SetTheText(text, TRUE);
    }
    // Recorded even when the text did not need to change.
    m_twipsLast = twips;
}

void KXFontSizeToolbarCombo::InsertSize(int pixels)
{
    // Without a device resolution there is nothing to convert by.
    if (!KX_VERIFY_TEXT(pixels > 0, "nSize > 0") || !KX_VERIFY(m_verticalResolution > 0))
        return;
    // 16 pixels at 96 per inch is 16 * 1440 / 96 = 240 twips, shown as "12".
    const int twips = ::MulDiv(pixels, TwipsPerInch, m_verticalResolution);
    wchar_t text[kPointTextSize];
    TwipsToPointString(text, kPointTextSize, twips);
    // Different pixel heights can round to the same text: at 96 per inch, 14 and 15 pixels are 210
    // and 225 twips, and both read "11". The first one inserted stays.
    if (FindStringExact(-1, text) != CB_ERR)
        return;
    const int count = GetCount();
    // Finds the first larger size, so that the list stays ascending. With 160, 200 and 280 in the
    // list, 240 goes in at index 2. If none is larger, -1 makes InsertString append.
    int before = -1;
    for (int index = 0; index < count && before == -1; ++index)
        if (static_cast<int>(GetItemData(index)) > twips)
            before = index;
    const int index = InsertString(before, text);
    if (KX_VERIFY_TEXT(index != CB_ERR, "nIndex != CB_ERR"))
        SetItemData(index, static_cast<DWORD_PTR>(twips));
}

void KXFontSizeToolbarCombo::addStandardSizes()
{
    const bool japanese = PRIMARYLANGID(::GetUserDefaultLangID()) == LANG_JAPANESE;
    for (const wchar_t* size : kStandardSizes) {
        AddString(size);
        // The list is unsorted, so adding the half size straight after "10" is what puts it in its
        // place.
        if (japanese && wcscmp(size, L"10") == 0)
            AddString(kJapaneseHalfSize);
    }
}

// Called for each font that the enumeration reports; true asks for the next one and false ends it.
bool KXFontSizeToolbarCombo::addSizesOf(const TEXTMETRICW& metrics, DWORD type)
{
    m_fontType = static_cast<int>(type);
    if ((type & RASTER_FONTTYPE) && !(type & TRUETYPE_FONTTYPE)) {
        // Height less internal leading is the nominal size in pixels: 16 - 3 = 13, which at 96 per
        // inch is 195 twips and reads "10".
        InsertSize(metrics.tmHeight - metrics.tmInternalLeading);
        return true;
    }
    // A scalable font takes every size: the standard list stands for them.
    if (GetCount() > 0)
        ResetContent();
    addStandardSizes();
    return false;
}

void KXFontSizeToolbarCombo::EnumFontSizes(CDC* dc, LPCWSTR face)
{
    ResetContent();
    // Without a face the standard sizes are offered, and no DC is needed.
    if (!face || !*face) {
        m_fontType = TRUETYPE_FONTTYPE;
        addStandardSizes();
        return;
    }
    if (!KX_VERIFY_TEXT(dc != nullptr, "dc != 0") || !KX_VERIFY_TEXT(dc->m_hDC != nullptr, "dc->m_hDC != NULL"))
        return;
    // Has to be set before the enumeration starts, because InsertSize converts pixels by it.
    m_verticalResolution = dc->GetDeviceCaps(LOGPIXELSY);
    LOGFONTW pattern{};
    wcsncpy(pattern.lfFaceName, face, LF_FACESIZE - 1);
    enumerateFonts(dc->m_hDC, pattern, false,
                   [this](const EnumeratedFont& font) { return addSizesOf(font.metrics, font.type); });
}

BOOL KXFontSizeToolbarCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // The opening of the list is passed to the bar too, besides the loss of focus and the
        // closing that the font-name combo also reports.
        const UINT code = HIWORD(wParam);
        if (code == CBN_KILLFOCUS || code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
            if (KXFormatBar* bar = formatBar()) {
                if (code == CBN_KILLFOCUS)
                    bar->onSizeComboLostFocus();
                else if (code == CBN_DROPDOWN)
                    bar->onSizeListDropDown();
                else
                    bar->onListClosed();
                return TRUE;
            }
        }
    }
    return KXFormatbarCombo::OnChildNotify(message, wParam, lParam, result);
}

} // namespace KXLib300
