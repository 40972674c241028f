/*
 * Classifies characters, copies, converts, compares, searches and trims terminated UTF-16 texts,
 * and reads resource strings and locale names. The comparisons and KXStrStr() all end in
 * KXCompareString(), which falls back to the system default locale when the given one fails. Null
 * texts are accepted: they count as empty or end the call early. Functions that return a new array
 * allocate it with new[], leave it to the caller to free, and give null when memory runs out.
 */
#include <kxframe/exception.h>
#include <kxlib/kxmodule.h>
#include <kxlib/kxstrutil.h>

#include "core/kxassert.h"

#include <mirtel.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace KXLib300 {
namespace {

// Gives 0 when Windows cannot classify the unit, so the mask tests built on it fail.
WORD characterType(wchar_t ch)
{
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &ch, 1, &type))
        return 0;
    return type;
}

const wchar_t* orEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

size_t lengthOf(const wchar_t* text)
{
    return text ? std::wcslen(text) : 0;
}

/// Copies at most `limit` units of `text` to `buffer` and terminates; `limit` is below the buffer's size.
wchar_t* copyTerminated(wchar_t* buffer, const wchar_t* text, size_t limit)
{
    const size_t count = text ? wcsnlen(text, limit) : 0;
    std::wmemcpy(buffer, orEmpty(text), count);
    buffer[count] = L'\0';
    return buffer;
}

} // namespace

// Character classes ---------------------------------------------------------------------------------------------

KXBool KXIsAlpha(wchar_t ch)
{
    return (characterType(ch) & C1_ALPHA) != 0;
}

// Accepts only ASCII 0 to 9, unlike the C1_DIGIT test in KXIsAlphaDigit(), so number parsing can
// subtract L'0' to get the digit's value.
KXBool KXIsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

KXBool KXIsAlphaDigit(wchar_t ch)
{
    return (characterType(ch) & (C1_ALPHA | C1_DIGIT)) != 0;
}

KXBool KXIsPrintable(wchar_t ch)
{
    const WORD type = characterType(ch);
    return type != 0 && (type & C1_CNTRL) == 0;
}

// C1_BLANK covers spaces and tabs but not line ends, and the terminator fails the test too.
KXBool IsWhite(const wchar_t* p)
{
    return p && (characterType(*p) & C1_BLANK) != 0;
}

KXBool IsTab(wchar_t ch)
{
    return ch == L'\t';
}

KXBool IsNewLine(const wchar_t* p)
{
    return p && (*p == L'\r' || *p == L'\n');
}

KXBool IsWhiteString(const wchar_t* p)
{
    for (; p && *p; ++p) {
        if (!IsWhite(p))
            return FALSE;
    }
    return TRUE;
}

int GetNewLineLength(const wchar_t* p)
{
    if (!IsNewLine(p))
        return 0;
    // Only two different units pair up: "\r\n" and "\n\r" give 2, while "\n\n" is two line ends
    // and gives 1. Reading p[1] stays within the text, since p[0] is not the terminator.
    const wchar_t other = *p == L'\r' ? L'\n' : L'\r';
    return p[1] == other ? 2 : 1;
}

wchar_t GetNthChar(const wchar_t* text, unsigned long n)
{
    // Looks at no more than n + 1 units, so a long text is not measured in full. With "abc", n = 2
    // passes (3 > 2) and n = 3, the terminator's place, fails (3 > 3).
    const bool inside = text && wcsnlen(text, size_t{n} + 1) > n;
    if (!KX_VERIFY(inside))
        return L'\0';
    return text[n];
}

// Lengths, copies and conversions -------------------------------------------------------------------------------

unsigned long __kx_ucs2len__(const wchar_t* text)
{
    return static_cast<unsigned long>(lengthOf(text));
}

unsigned long __kx_wcharlen__(const wchar_t* text)
{
    return static_cast<unsigned long>(lengthOf(text));
}

wchar_t* LStrCpy(wchar_t* buffer, unsigned long size, const wchar_t* text)
{
    if (!buffer || !KX_VERIFY(size >= 1))
        return buffer;
    return copyTerminated(buffer, text, size - 1);
}

wchar_t* LStrCpyN(wchar_t* buffer, unsigned long size, const wchar_t* text, unsigned long n)
{
    if (!buffer || n == 0)
        return nullptr;
    if (!KX_VERIFY(size >= 1))
        return buffer;
    // Both n and `size` count the terminator: n = 4 and size = 10 with "abcdef" copy min(3, 9)
    // units and give "abc". The check for n == 0 above keeps n - 1 from wrapping.
    return copyTerminated(buffer, text, std::min(n - 1, size - 1));
}

wchar_t* LStrCat(wchar_t* buffer, unsigned long size, const wchar_t* text)
{
    if (!buffer)
        return nullptr;
    if (!text || !KX_VERIFY(size >= 1))
        return buffer;
    // Bounding the search at size - 1 keeps the remaining room from wrapping below zero. With size
    // 8 and "abc" present, 4 units remain, so adding "defgh" gives "abcdefg".
    const size_t present = wcsnlen(buffer, size - 1);
    copyTerminated(buffer + present, text, size - 1 - present);
    return buffer;
}

wchar_t* StrDup(const wchar_t* text)
{
    if (!text)
        return nullptr;
    const size_t size = std::wcslen(text) + 1;
    wchar_t* copy = new (std::nothrow) wchar_t[size];
    if (copy)
        std::wmemcpy(copy, text, size);
    return copy;
}

wchar_t* CopyUCS2ToWCHAR(wchar_t* target, const wchar_t* source, long n)
{
    if (!target || !source)
        return nullptr;
    // With -1 the terminator is copied as well. Any other count copies exactly that many units and
    // adds no terminator; other negative counts copy nothing. wmemmove lets the two ranges
    // overlap.
    const size_t count = n == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(std::max(n, 0L));
    std::wmemmove(target, source, count);
    return target;
}

// UCS-2 and wchar_t are the same unit here.
wchar_t* CopyWCHARToUCS2(wchar_t* target, const wchar_t* source, long n)
{
    return CopyUCS2ToWCHAR(target, source, n);
}

wchar_t* MakeUnicode(const char* ansi)
{
    if (!ansi)
        return nullptr;
    const size_t bytes = std::strlen(ansi);
    // One unit per byte is enough, as no byte yields more than one unit. The extra zero-filled
    // unit terminates the text, because the conversion is given a length without the terminator.
    wchar_t* text = new (std::nothrow) wchar_t[bytes + 1]();
    if (!text)
        return nullptr;
    if (bytes > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi, static_cast<int>(bytes), text, static_cast<int>(bytes));
    return text;
}

namespace {

char* narrowed(const wchar_t* text, UINT codePage, size_t minimumSize)
{
    if (!text)
        return nullptr;
    const int length = static_cast<int>(std::wcslen(text));
    // An empty text skips both conversions, since WideCharToMultiByte fails on a length of 0; the
    // zero-filled array is then the empty result. Passing size - 1 below leaves the last byte as
    // terminator.
    const int needed = length == 0 ? 0 : WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    const size_t size = std::max(static_cast<size_t>(needed) + 1, minimumSize);
    char* bytes = new (std::nothrow) char[size]();
    if (bytes && needed > 0)
        WideCharToMultiByte(codePage, 0, text, length, bytes, static_cast<int>(size - 1), nullptr, nullptr);
    return bytes;
}

} // namespace

char* MakeMBCS(const wchar_t* text)
{
    return narrowed(text, CP_UTF8, 1);
}

char* MakeMBCSFromANSI(const wchar_t* text)
{
    // Converts to the ANSI code page and reserves at least two bytes per unit plus the terminator:
    // "abc" gets 7 bytes even if it fills 3.
    return narrowed(text, CP_ACP, 2 * lengthOf(text) + 1);
}

// Comparison and search -----------------------------------------------------------------------------------------

// The Windows 95 family, which sorted null and empty texts first itself, cannot run 64-bit code.
long KXCompareString(DWORD flags, const wchar_t* text1, long count1, const wchar_t* text2, long count2, LCID locale)
{
    text1 = orEmpty(text1);
    text2 = orEmpty(text2);
    const int result = CompareStringW(locale, flags, text1, count1, text2, count2);
    // CompareStringW uses 0 for failure, not for an order.
    if (result != 0)
        return result;
    KX_ASSERT(!"the locale cannot compare texts");
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, flags, text1, count1, text2, count2);
}

int StrCmp(const wchar_t* text1, const wchar_t* text2, LCID locale)
{
    // CompareStringW answers 1, 2 or 3, so subtracting CSTR_EQUAL (2) gives -1, 0 or 1. Should
    // both locales fail, the result is -2.
    return static_cast<int>(KXCompareString(0, text1, -1, text2, -1, locale)) - CSTR_EQUAL;
}

int StrCmpI(const wchar_t* text1, const wchar_t* text2, LCID locale)
{
    return static_cast<int>(KXCompareString(NORM_IGNORECASE, text1, -1, text2, -1, locale)) - CSTR_EQUAL;
}

namespace {

bool sameUnits(const wchar_t* text, const wchar_t* other, size_t count, LCID locale, KXBool caseSensitive)
{
    const DWORD flags = caseSensitive ? 0 : NORM_IGNORECASE;
    return KXCompareString(flags, text, static_cast<long>(count), other, static_cast<long>(count), locale) ==
           CSTR_EQUAL;
}

} // namespace

KXBool StringStartsWith(const wchar_t* text, const wchar_t* prefix, LCID locale, KXBool caseSensitive)
{
    const size_t length = lengthOf(prefix);
    if (length > lengthOf(text))
        return FALSE;
    return length == 0 || sameUnits(text, prefix, length, locale, caseSensitive);
}

KXBool StringEndsWith(const wchar_t* text, const wchar_t* suffix, LCID locale, KXBool caseSensitive)
{
    const size_t length = lengthOf(suffix);
    const size_t textLength = lengthOf(text);
    if (length > textLength)
        return FALSE;
    // "report.txt" with ".txt" compares from 10 - 4 = 6; the length check above keeps the
    // subtraction from wrapping. An empty suffix matches even a null text, without touching the
    // pointer.
    return length == 0 || sameUnits(text + textLength - length, suffix, length, locale, caseSensitive);
}

const wchar_t* StrNChrW(const wchar_t* text, wchar_t ch, unsigned long n)
{
    if (!text)
        return nullptr;
    for (unsigned long i = 0; i < n; ++i) {
        // Tested before the terminator, so searching for L'\0' finds the end of the text.
        if (*text == ch)
            return text;
        if (*text == L'\0')
            return nullptr;
        text = CharNextW(text);
    }
    return nullptr;
}

namespace {

/// Whether the character at `p` is a letter in `locale`; nothing when its type cannot be read.
std::optional<bool> isLetterIn(LCID locale, const wchar_t* p)
{
    WORD type = 0;
    if (!GetStringTypeExW(locale, CT_CTYPE1, p, 1, &type))
        return std::nullopt;
    return (type & C1_ALPHA) != 0;
}

} // namespace

const wchar_t* KXStrStr(const wchar_t* text, const wchar_t* sub, LCID locale, KXBool caseSensitive, KXBool wholeWord)
{
    const size_t n = lengthOf(text);
    const size_t m = lengthOf(sub);
    if (n < m || !text || !sub)
        return nullptr;
    if (m == 0)
        return text;
    const wchar_t* last = text + (n - m);
    const wchar_t* previous = nullptr;
    for (const wchar_t* p = text; p <= last; previous = p, p = CharNextW(p)) {
        if (!sameUnits(p, sub, m, locale, caseSensitive))
            continue;
        if (!wholeWord)
            return p;
        // A whole word has no letter on either side; digits do not count, so "cat" is found in
        // "cat5". In "concat cat" the hit at 3 fails on the n before it, and the one at 7 passes
        // because the terminator is no letter. A type that cannot be read is let through before
        // the hit but rejects it after.
        const bool letterBefore = previous && isLetterIn(locale, previous).value_or(false);
        const std::optional<bool> letterAfter = isLetterIn(locale, p + m);
        if (!letterBefore && letterAfter.has_value() && !*letterAfter)
            return p;
    }
    return nullptr;
}

void KXTrimRight(wchar_t* text, unsigned long n)
{
    if (!text || *text == L'\0')
        return;
    // A count that takes in the terminator, or goes beyond it, cuts nothing; units past the terminator are never read.
    const size_t length = n == 0 ? std::wcslen(text) : wcsnlen(text, n);
    size_t end = length;
    while (end > 0 && IsWhite(text + end - 1))
        --end;
    // Writes only when something changes: blanks were dropped, or the count ends inside the text,
    // as when "abcd" with n = 2 becomes "ab".
    if (end < length || text[length] != L'\0')
        text[end] = L'\0';
}

// Resources and locales -----------------------------------------------------------------------------------------

BOOL KXLoadResourceString(UINT id, LANGID language, CString& text)
{
    const KXModule* module = KXModule::GetModule();
    const HANDLE manager = module ? module->getResourceManagerSession() : nullptr;
    if (!manager)
        return FALSE;
    try {
        std::vector<wchar_t> buffer(256);
        for (;;) {
            // The next-to-last unit is a sentinel. A text of 254 units puts its terminator there
            // and is known to be whole; a longer one leaves a character there, so the buffer
            // doubles to 512 and the load repeats.
            buffer[buffer.size() - 2] = L'\0';
            const BOOL found = MirtelLoadString(manager, language, id, buffer.data(), static_cast<int>(buffer.size()));
            if (buffer[buffer.size() - 2] == L'\0') {
                if (found)
                    text = buffer.data();
                return found;
            }
            buffer.assign(buffer.size() * 2, L'\0'); // it may have been cut
        }
    } catch (CMemoryException* thrown) {
        thrown->Delete(); // `text` is as it was
        return FALSE;
    }
}

KXString GetLocaleString(LCID locale)
{
    auto twoLetters = [locale](LCTYPE type) {
        wchar_t name[16] = {};
        if (!::GetLocaleInfoW(locale, type, name, 16))
            name[0] = L'\0';
        name[2] = L'\0';
        return KXString(name);
    };
    try {
        const KXString language = twoLetters(LOCALE_SISO639LANGNAME);
        const KXString country = twoLetters(LOCALE_SISO3166CTRYNAME);
        // With one part missing, the other stands alone without an underscore; both together give
        // a form such as "de_DE".
        if (language.IsEmpty() || country.IsEmpty())
            return language + country;
        return language + L'_' + country;
    } catch (CMemoryException* thrown) {
        thrown->Delete();
        return KXString();
    }
}

KXBool IsBasicAsciiString(const KXString& text)
{
    for (const wchar_t unit : text.View()) {
        if (unit >= 128)
            return FALSE;
    }
    return TRUE;
}

} // namespace KXLib300
