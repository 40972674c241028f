/*
 * Extends CString with unsigned indexes and counts, locale-aware comparison, trimming, number
 * texts and the loading of resources and BSTRs. Large indexes and counts are cut down before they
 * reach the int parameters of CString. Many operations that need memory run inside `changed`,
 * which turns an out-of-memory exception into a false result, so their callers must look at the
 * result instead of catching. The number formats build their text in a local string and assign it
 * last, which keeps the old text when a step runs out of memory.
 */
#include <kxframe/exception.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxstrutil.h>

#include "core/decimal_digits.h"
#include "core/kxassert.h"

#include <mirtel.h>

#include <climits>
#include <cmath>
#include <cwchar>

namespace KXLib300 {
namespace {

// A plain cast could turn a large count negative; 3000000000 becomes 2147483647 here.
int clampToInt(unsigned long long value)
{
    return static_cast<int>(std::min<unsigned long long>(value, INT_MAX));
}

/// Runs a change that may need memory; when memory runs out the string is as it was and the result is false.
template <class Change>
bool changed(Change&& change)
{
    // Only the memory exception is handled; others pass through to the caller. MFC throws it by
    // pointer, so it must be released with Delete.
    try {
        change();
        return true;
    } catch (CMemoryException* thrown) {
        thrown->Delete();
        return false;
    }
}

/// A locale that cannot be read leaves the thread's own code page, as a thread whose locale could not be set keeps it.
UINT ansiCodePageOf(LCID locale)
{
    // With LOCALE_RETURN_NUMBER the call writes a binary number instead of text, yet still wants
    // the buffer size in wchar_t units, which is 2 for a UINT.
    UINT codePage = 0;
    if (!::GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                          reinterpret_cast<wchar_t*>(&codePage), sizeof codePage / sizeof(wchar_t)))
        return CP_THREAD_ACP;
    return codePage == 0 ? CP_ACP : codePage; // a locale with no ANSI code page of its own
}

/// The texts the runtime gives for values that are not numbers.
const wchar_t* nonFiniteText(double value)
{
    return std::isinf(value) ? L"1#INF" : L"1#QNAN";
}

} // namespace

// The conversion takes the code page that the thread would have under `locale`, without changing the thread.
KXString::KXString(const char* ansi, LCID locale)
    : CString(afx::widen(ansi ? std::string_view(ansi) : std::string_view(), ansiCodePageOf(locale)))
{}

// Counts up to the first null character, so a text with a null inside gives less than GetLength.
unsigned long KXString::getCharCount() const
{
    return static_cast<unsigned long>(wcsnlen(GetString(), static_cast<size_t>(GetLength())));
}

// Characters and storage units are taken as one to one, so both conversions only limit the index
// to the length.
unsigned long KXString::charIndexToNCHARIndex(unsigned long index) const
{
    return std::min(index, getNCHARCount());
}

unsigned long KXString::NCHARIndexToCharIndex(unsigned long index) const
{
    return std::min(index, getNCHARCount());
}

wchar_t KXString::getNthChar(unsigned long index) const
{
    KX_ASSERT(index < getCharCount());
    return index < getNCHARCount() ? GetString()[index] : L'\0';
}

void KXString::setNthChar(unsigned long index, wchar_t ch)
{
    // An index equal to the count appends, so a text can be built up one character at a time. An
    // index beyond that changes nothing.
    const unsigned long count = getCharCount();
    if (index < count)
        SetAt(static_cast<int>(index), ch);
    else if (KX_VERIFY(index == count))
        AppendChar(ch);
}

// Gives null when memory runs out, which callers must test before writing. After writing, the
// buffer has to be released with the new length.
wchar_t* KXString::getBuffer(int minimumLength)
{
    wchar_t* buffer = nullptr;
    changed([&] { buffer = GetBuffer(minimumLength); });
    return buffer;
}

void KXString::assignFrom(const wchar_t* text, unsigned long count)
{
    if (count == 0 || !text)
        return;
    changed([&] { SetString(text, clampToInt(count)); });
}

void KXString::deleteNCHARsAt(unsigned long index, unsigned long count)
{
    Delete(clampToInt(index), clampToInt(count));
}

void KXString::deleteNthChar(unsigned long index)
{
    // An index past the end becomes the length, where there is nothing left to delete.
    Delete(clampToInt(std::min(index, getNCHARCount())), 1);
}

KXString KXString::mid(unsigned long first, unsigned long count) const
{
    const unsigned long long length = getNCHARCount();
    const unsigned long long from = std::min<unsigned long long>(first, length);
    // The 0ULL makes the sum 64 bits wide. For first 2 and count 4294967295 a 32-bit sum would
    // wrap to 1; here the end becomes the length, and `abcdef` gives `cdef`.
    const unsigned long long to = std::min<unsigned long long>(0ULL + first + count, length);
    return Mid(static_cast<int>(from), static_cast<int>(to - from));
}

KXString KXString::mid(unsigned long first) const
{
    const unsigned long count = getCharCount();
    // A start equal to the count is allowed and gives an empty string; a start beyond it gives one
    // too, but trips the check.
    if (!KX_VERIFY(first <= count))
        return KXString();
    return mid(first, count - first);
}

KXString KXString::left(unsigned long count) const
{
    return Left(clampToInt(std::min(count, getNCHARCount())));
}

KXString KXString::right(unsigned long count) const
{
    if (count >= getCharCount())
        return *this;
    return Right(static_cast<int>(count));
}

int KXString::find(wchar_t ch, unsigned long start) const
{
    // The null character is refused, so the text's own terminator is never reported as a match.
    if (!KX_VERIFY(ch != L'\0'))
        return -1;
    return Find(ch, clampToInt(start));
}

int KXString::find(const wchar_t* text, unsigned long start) const
{
    // An empty search text counts as not found, rather than as a match at the start.
    if (!KX_VERIFY(text != nullptr && *text != L'\0'))
        return -1;
    return Find(text, clampToInt(start));
}

int KXString::findOneOf(const wchar_t* set) const
{
    if (!KX_VERIFY(set != nullptr && *set != L'\0'))
        return -1;
    return FindOneOf(set);
}

int KXString::findIgnoringCase(const wchar_t* text, LCID locale) const
{
    if (!KX_VERIFY(text != nullptr && *text != L'\0'))
        return -1;
    const wchar_t* found = KXStrStr(GetString(), text, locale, FALSE, FALSE);
    // KXStrStr gives a pointer into this string's text, so the difference is the index of the
    // match.
    return found ? static_cast<int>(found - GetString()) : -1;
}

// Compares unit by unit with no locale, unlike equalsNoCase and Compare. A null text counts as
// empty in all of them.
KXBool KXString::equals(const wchar_t* text) const
{
    return View() == std::wstring_view(text ? text : L"");
}

KXBool KXString::equalsNoCase(const wchar_t* text, LCID locale) const
{
    return KXCompareString(NORM_IGNORECASE, GetString(), GetLength(), text ? text : L"", -1, locale) == CSTR_EQUAL;
}

KXBool KXString::startsWith(const wchar_t* text, KXBool caseSensitive) const
{
    return StringStartsWith(GetString(), text, MirtelGetAffixLocale(), caseSensitive);
}

KXBool KXString::endsWith(const wchar_t* text, KXBool caseSensitive) const
{
    return StringEndsWith(GetString(), text, MirtelGetAffixLocale(), caseSensitive);
}

int KXString::Compare(const wchar_t* text, LCID locale) const
{
    // The Windows comparison results are 1, 2 and 3 with CSTR_EQUAL as 2, so the subtraction gives
    // the usual -1, 0 and 1. The length -1 marks `text` as null-terminated.
    return KXCompareString(0, GetString(), GetLength(), text ? text : L"", -1, locale) - CSTR_EQUAL;
}

int KXString::CompareNoCase(const wchar_t* text, LCID locale) const
{
    return KXCompareString(NORM_IGNORECASE, GetString(), GetLength(), text ? text : L"", -1, locale) - CSTR_EQUAL;
}

void KXString::makeUpper()
{
    if (IsEmpty())
        return;
    const int length = GetLength();
    CharUpperBuffW(GetBuffer(length), static_cast<DWORD>(length));
    // The length is passed back explicitly; without it ReleaseBuffer would measure the text and
    // cut it at a null character inside.
    ReleaseBuffer(length);
}

void KXString::makeLower()
{
    if (IsEmpty())
        return;
    const int length = GetLength();
    CharLowerBuffW(GetBuffer(length), static_cast<DWORD>(length));
    ReleaseBuffer(length);
}

namespace {

/// Keeps the units from `first` to `end`, or nothing when memory runs out.
void keepOnly(KXString& text, int first, int end)
{
    // Nothing to trim, so no new string is made and this step cannot run out of memory.
    if (first == 0 && end == text.GetLength())
        return;
    changed([&] { text = first < end ? text.Mid(first, end - first) : CString(); });
}

int firstNonBlank(const KXString& text)
{
    int first = 0;
    while (first < text.GetLength() && IsWhite(text.GetString() + first))
        ++first;
    return first;
}

// The search backwards stops at `first`, so an all-blank text gives an end equal to `first` and
// keepOnly empties it.
int endOfNonBlanks(const KXString& text, int first)
{
    int end = text.GetLength();
    while (end > first && IsWhite(text.GetString() + end - 1))
        --end;
    return end;
}

} // namespace

void KXString::trimLeft()
{
    keepOnly(*this, firstNonBlank(*this), GetLength());
}

void KXString::trimRight()
{
    keepOnly(*this, 0, endOfNonBlanks(*this, 0));
}

void KXString::trim()
{
    // Both ends are found before the text changes, since they are positions in the old text: for `
    // ab ` they are 2 and 4, which leaves `ab`.
    const int first = firstNonBlank(*this);
    keepOnly(*this, first, endOfNonBlanks(*this, first));
}

// Integers ------------------------------------------------------------------------------------------------------

namespace {

/// The longest texts the integer formats build: 7 characters for 16-bit values, 12 for 32-bit ones.
constexpr unsigned short kShortTextLimit = 7;
constexpr unsigned short kLongTextLimit = 12;

/// `format` and `zeroFormat` take the width and then the value.
template <class Value>
KXBool formatInteger(KXString& target, const wchar_t* format, const wchar_t* zeroFormat, Value value, KXBool zeroPad,
                     unsigned short width, unsigned short limit)
{
    if (width > limit)
        return FALSE; // wider than the operation's buffer: outside its range
    KXString text;
    // The `*` in the format takes an int, hence the cast of the width. With width 5 the value 42
    // becomes `   42`, or `00042` with zero padding.
    if (!changed([&] { text.Format(zeroPad ? zeroFormat : format, static_cast<int>(width), value); }))
        return FALSE;
    if (text.IsEmpty() || text.GetLength() < width)
        return FALSE;
    target = text;
    return TRUE;
}

} // namespace

KXBool KXString::formatInt16u(unsigned short value, KXBool zeroPad, unsigned short width)
{
    // The value is widened first because `%u` reads a full unsigned int. Each caller's value type
    // has to match its format in this way.
    return formatInteger(*this, L"%*u", L"%0*u", unsigned{value}, zeroPad, width, kShortTextLimit);
}

KXBool KXString::formatInt16s(short value, KXBool zeroPad, unsigned short width)
{
    return formatInteger(*this, L"%*d", L"%0*d", int{value}, zeroPad, width, kShortTextLimit);
}

KXBool KXString::formatInt32u(unsigned long value, KXBool zeroPad, unsigned short width)
{
    return formatInteger(*this, L"%*lu", L"%0*lu", value, zeroPad, width, kLongTextLimit);
}

KXBool KXString::formatInt32s(long value, KXBool zeroPad, unsigned short width)
{
    return formatInteger(*this, L"%*ld", L"%0*ld", value, zeroPad, width, kLongTextLimit);
}

// Decimal numbers -----------------------------------------------------------------------------------------------

namespace {

/// The most significant digits a number text shows.
constexpr int kSignificantDigits = 15;

KXString digitText(const std::string& digits)
{
    return KXString(CString(afx::widen(digits, CP_ACP)));
}

} // namespace

// Rounds to 15 digits but keeps the digit count by filling up with zeros, so that `point`, the
// number of digits before the decimal point, stays valid. Shorter texts are left alone. FALSE
// means that memory ran out.
KXBool KXString::RoundSignificantFigures(KXString& digits, int& point)
{
    const int length = digits.GetLength();
    if (length <= kSignificantDigits)
        return TRUE;
    // One place more than the present length, for the digit that a carry out of the first place
    // adds.
    wchar_t* text = digits.getBuffer(length + 1);
    if (!text)
        return FALSE;
    const bool up = text[kSignificantDigits] >= L'5';
    std::fill(text + kSignificantDigits, text + length, L'0');
    bool carried = up;
    // The carry moves left through the nines, which become zeros, and ends at the first digit that
    // can be raised.
    for (int i = kSignificantDigits; carried && i-- > 0;) {
        if (text[i] < L'9') {
            ++text[i];
            carried = false;
        } else {
            text[i] = L'0';
        }
    }
    // The kept digits were all nines. The text moves right and gets a leading 1, and the point
    // moves with it: 9.99... with point 1 becomes 10.00... with point 2.
    if (carried) {
        std::wmemmove(text + 1, text, static_cast<size_t>(length));
        text[0] = L'1';
        ++point;
    }
    digits.releaseBuffer(length + (carried ? 1 : 0));
    return TRUE;
}

KXBool KXString::formatNumber(double value, KXBool& negative, unsigned short decimals, KXBool unscaled)
{
    // Unless `unscaled` is set, the value is in hundredths: 1234 stands for 12.34.
    const double number = unscaled ? value : value / 100;
    // signbit also reports -0.0 as negative, which a comparison with zero would miss.
    negative = std::signbit(number) ? TRUE : FALSE;
    return changed([&] {
        if (!std::isfinite(number)) {
            *this = nonFiniteText(number);
            return;
        }
        decimal::Digits fixed = decimal::fixed(number, decimals);
        KXString digits = digitText(fixed.digits);
        int point = fixed.point;
        // The exception goes to the enclosing `changed`, so a failed rounding ends like any other
        // lack of memory: result false, old text kept.
        if (!RoundSignificantFigures(digits, point))
            AfxThrowMemoryException();
        KXString text;
        if (point > 0) {
            // Digits `1234` with point 2 and two decimals give `12.34`.
            text = digits.Left(point);
            if (decimals > 0)
                text += L'.' + digits.Mid(point, decimals);
        } else if (decimals < 1 - point) {
            // The first digit lies behind the last decimal shown, so the text is a bare `0`
            // without decimals.
            text = L"0";
        } else {
            // A point of zero or less means zeros after the decimal point: digits `5` with point
            // -1 give `0.05`. Truncate allows for the two characters of `0.` besides the decimals.
            text = L"0." + KXString(L'0', -point) + digits;
            text.Truncate(decimals + 2);
        }
        *this = text;
    });
}

KXBool KXString::formatScientificNumber(double value, KXBool& negative, unsigned short decimals, KXBool unscaled)
{
    const double number = unscaled ? value : value / 100;
    negative = std::signbit(number) ? TRUE : FALSE;
    return changed([&] {
        if (!std::isfinite(number)) {
            *this = nonFiniteText(number);
            return;
        }
        // One digit more than the decimals, for the place before the decimal point.
        decimal::Digits significant = decimal::significant(number, decimals + 1);
        KXString digits = digitText(significant.digits);
        int point = significant.point;
        if (!RoundSignificantFigures(digits, point))
            AfxThrowMemoryException();
        KXString text = digits.Left(1);
        if (decimals > 0)
            text += L'.' + digits.Mid(1);
        // The exponent is point - 1, since one digit stands before the decimal point: point 2
        // gives `e+001`, point -1 gives `e-002`.
        text += point < 1 ? L"e-" : L"e+";
        KXString exponent;
        exponent.Format(L"%03d", std::abs(point - 1));
        *this = text + exponent;
    });
}

// Resources and BSTRs -------------------------------------------------------------------------------------------

KXBool KXString::loadString(UINT id)
{
    BOOL found = FALSE;
    // A missing resource and a lack of memory end alike, with an empty string and FALSE, so the
    // old text cannot pass for the loaded one.
    if (!changed([&] { found = LoadString(id); }) || !found) {
        Empty();
        return FALSE;
    }
    return TRUE;
}

namespace {

// Takes ownership of `message` and frees it whether or not the copy succeeds; `changed` holds back
// the memory exception that would otherwise skip the delete.
KXBool takeMessage(KXString& target, wchar_t* message)
{
    if (!message) {
        target.Empty();
        return FALSE;
    }
    const bool copied = changed([&] { target = message; });
    delete[] message;
    if (!copied)
        target.Empty();
    return copied ? TRUE : FALSE;
}

} // namespace

KXBool KXString::loadMessage(UINT id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    // The arguments must be used before va_end, so the text is complete before takeMessage copies
    // it.
    wchar_t* message = LoadMessage(id, KXArgumentList(arguments));
    va_end(arguments);
    return takeMessage(*this, message);
}

KXBool KXString::loadLocalizedMessage(UINT id, UINT language, ...)
{
    va_list arguments;
    va_start(arguments, language);
    wchar_t* message = LoadLocalizedMessage(id, language, KXArgumentList(arguments));
    va_end(arguments);
    return takeMessage(*this, message);
}

KXBool KXString::copyToBSTR(BSTR* target) const
{
    // The target must point to a null BSTR. On success it holds a new string that the caller has
    // to free; after a failed allocation it is null.
    if (!KX_VERIFY(target != nullptr && *target == nullptr))
        return FALSE; // the caller's string would leak
    if (!changed([&] { *target = AllocSysString(); }) || !*target) {
        *target = nullptr;
        return FALSE;
    }
    return TRUE;
}

KXBool KXString::setFromBSTR(const wchar_t* bstr)
{
    // The text is copied and `bstr` stays with the caller. When memory runs out the string ends up
    // empty, not with its old text.
    if (!changed([&] { *this = bstr; })) {
        Empty();
        return FALSE;
    }
    return TRUE;
}

} // namespace KXLib300
