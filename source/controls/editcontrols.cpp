// The filtered, integer, decimal and length edits.
#include <kxlib/editcontrols.h>

#include "core/kxassert.h"

#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxtwips.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXFilteredEdit, CEdit)
    ON_WM_CHAR()
    ON_MESSAGE(WM_PASTE, &KXFilteredEdit::OnPaste)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXIntegerEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXFloatEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr wchar_t kPlainPoint = L'.';
constexpr wchar_t kMinus = L'-';
constexpr wchar_t kReplacement = L'_';

/// The decimal separator of the library's number locale; "." when it cannot be read.
wchar_t localisedPoint()
{
    KXString separator;
    if (!GetLocaleInfoW(LOCALE_SDECIMAL, separator) || separator.IsEmpty())
        return kPlainPoint;
    KX_ASSERT(separator.GetLength() == 1);
    return separator[0];
}

CString windowText(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

/// Whether the first character after leading white space is a minus sign, which an unsigned conversion negates.
bool startsNegative(const wchar_t* text)
{
    while (std::iswspace(*text))
        ++text;
    return *text == kMinus;
}

/// Takes over a text made by the string utilities, which the caller deletes.
CString adopt(wchar_t* made)
{
    const std::unique_ptr<wchar_t[]> owner(made);
    return made ? CString(made) : CString();
}

} // namespace

short IsIntegerKey(UINT nChar, short allowNegative)
{
    if (nChar == VK_BACK || (nChar >= L'0' && nChar <= L'9'))
        return TRUE;
    if (nChar == kMinus)
        return allowNegative;
    return !KXIsPrintable(static_cast<wchar_t>(nChar));
}

short IsFloatKey(UINT nChar, short allowNegative, short useLocalisedDecimalPoint)
{
    const wchar_t point = useLocalisedDecimalPoint ? localisedPoint() : kPlainPoint;
    return nChar == point || IsIntegerKey(nChar, allowNegative);
}

void KXFilteredEdit::setFilter(const wchar_t* filter)
{
    m_filter = filter ? filter : L"";
}

short KXFilteredEdit::isBadChar(wchar_t ch)
{
    return ch != L'\0' && m_filter.Find(ch) >= 0;
}

void KXFilteredEdit::fixText(KXString& text)
{
    for (int index = 0; index < text.GetLength(); ++index)
        if (isBadChar(text[index]))
            text.SetAt(index, kReplacement);
}

void KXFilteredEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (!isBadChar(static_cast<wchar_t>(nChar)))
        Default();
}

LRESULT KXFilteredEdit::OnPaste(WPARAM, LPARAM)
{
    Default();
    KXString text(static_cast<const wchar_t*>(windowText(*this)));
    fixText(text);
    SetWindowText(text);
    return 0;
}

void KXIntegerEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (IsIntegerKey(nChar, m_allowNegative))
        Default();
}

void KXInt32uEdit::setInt32u(DWORD value)
{
    SetWindowText(std::to_wstring(value).c_str());
}

short KXInt32uEdit::getInt32u(DWORD* pValue)
{
    if (!KX_VERIFY(pValue != nullptr))
        return FALSE;
    *pValue = 0;
    const CString text = windowText(*this);
    if (text.IsEmpty())
        return FALSE;
    errno = 0;
    const unsigned long value = std::wcstoul(text, nullptr, 10);
    // A value beyond 32 bits would otherwise come back as the largest one, and a negative one wrapped round, and
    // either be taken as read.
    if (errno == ERANGE || (value != 0 && startsNegative(text)))
        return FALSE;
    *pValue = static_cast<DWORD>(value);
    return TRUE;
}

wchar_t KXFloatEdit::decimalPoint() const
{
    return m_useLocalisedDecimalPoint ? localisedPoint() : kPlainPoint;
}

void KXFloatEdit::setRestrictDecimalsInput(short restrict, WORD decimals)
{
    m_restrictDecimals = restrict;
    m_decimals = decimals;
}

void KXFloatEdit::setFloat(double value, WORD decimals)
{
    const auto precision = static_cast<short>(decimals);
    SetWindowText(adopt(m_useLocalisedDecimalPoint ? FloatToStrLocalised(value, precision, TRUE, GetLocaleID())
                                                   : FloatToStr(value, precision, TRUE)));
}

short KXFloatEdit::getFloat(double* pValue)
{
    if (!KX_VERIFY(pValue != nullptr))
        return FALSE;
    *pValue = 0;
    const CString text = windowText(*this);
    if (text.IsEmpty())
        return FALSE;
    *pValue = m_useLocalisedDecimalPoint ? StrToFloatLocalised(text, nullptr, FALSE, GetLocaleID())
                                         : StrToFloat(text, nullptr, FALSE);
    return TRUE;
}

void KXFloatEdit::setNonlocalisedWindowText(KXString text)
{
    if (m_useLocalisedDecimalPoint)
        text.Replace(kPlainPoint, localisedPoint());
    SetWindowText(text);
}

void KXFloatEdit::getNonlocalisedWindowText(KXString& text)
{
    text = static_cast<const wchar_t*>(windowText(*this));
    if (m_useLocalisedDecimalPoint)
        text.Replace(localisedPoint(), kPlainPoint);
}

void KXFloatEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (!IsFloatKey(nChar, m_allowNegative, m_useLocalisedDecimalPoint))
        return;
    CString text = windowText(*this);
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (start != end)
        text = text.Left(start) + text.Mid(end);
    const wchar_t point = decimalPoint();
    const int pointAt = text.Find(point);
    // Nothing may stand before a minus sign, and a minus sign only at the start.
    if (start == 0 && text.Find(kMinus) >= 0)
        return;
    if (nChar == kMinus && start != 0)
        return;
    if (nChar == point && pointAt >= 0)
        return;
    if (m_restrictDecimals && pointAt >= 0 && text.GetLength() - pointAt - 1 == m_decimals && nChar != VK_BACK &&
        start == end && start > pointAt)
        return;
    Default();
}

void KXTwipEdit::setTwip(long twips, WORD decimals)
{
    const double perUnit = m_unitType == kTwipEditInches ? TwipsPerInch : TwipsPerCentimetre;
    setFloat(twips / perUnit, decimals);
}

short KXTwipEdit::getTwip(long* pValue)
{
    if (!KX_VERIFY(pValue != nullptr))
        return FALSE;
    *pValue = 0;
    double number = 0;
    if (!getFloat(&number))
        return FALSE;
    const double perUnit = m_unitType == kTwipEditInches ? TwipsPerInch : TwipsPerCentimetre;
    const double twips = std::trunc(number * perUnit + 0.5);
    // A length beyond a long would be converted to an undefined value and taken as read.
    if (!std::isfinite(twips) || twips > LONG_MAX || twips < LONG_MIN)
        return FALSE;
    *pValue = static_cast<long>(twips);
    return TRUE;
}

KXFloatCombo::KXFloatCombo(short allowNegative, short useLocalisedDecimalPoint)
    : m_edit(allowNegative, useLocalisedDecimalPoint)
{}

BOOL KXFloatCombo::subclassEdit()
{
    if (!KX_VERIFY((GetStyle() & CBS_DROPDOWN) != 0))
        return FALSE;
    const HWND edit = ::GetWindow(m_hWnd, GW_CHILD);
    if (!KX_VERIFY(edit != nullptr && ::IsWindow(edit)))
        return FALSE;
    return m_edit.SubclassWindow(edit);
}

CString KXFloatCombo::localised(CString text) const
{
    if (m_edit.getUseLocalisedDecimalPoint())
        text.Replace(kPlainPoint, localisedPoint());
    return text;
}

void KXFloatCombo::getNonlocalisedLBText(int index, CString& text)
{
    GetLBText(index, text);
    if (m_edit.getUseLocalisedDecimalPoint())
        text.Replace(localisedPoint(), kPlainPoint);
}

int KXFloatCombo::addNonlocalisedString(CString text)
{
    return AddString(localised(text));
}

int KXFloatCombo::insertNonlocalisedString(int index, CString text)
{
    return InsertString(index, localised(text));
}

} // namespace KXLib300
