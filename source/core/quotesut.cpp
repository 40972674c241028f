/*
 * Puts text into quotes, takes it out again, and splits lists of the form key="value";key="value".
 * A quote inside quoted text is written twice, and the methods agree on that rule, so removeQuotes
 * undoes addQuotes. parseParameters takes one pair per call by chaining extractKey and
 * extractQuotedString, and its next pointer is the source for the following call. Returned strings
 * are made with new[] and belong to the caller, who frees them with delete[].
 */
#include <kxlib/quotesut.h>

#include "core/kxassert.h"

#include <algorithm>
#include <cwchar>
#include <new>

namespace KXLib300 {
namespace {

/// A new array holding `count` units of `text` and a terminator; null when memory runs out.
wchar_t* newText(const wchar_t* text, size_t count)
{
    wchar_t* copy = new (std::nothrow) wchar_t[count + 1];
    if (copy) {
        std::wmemcpy(copy, text, count);
        copy[count] = L'\0';
    }
    return copy;
}

} // namespace

unsigned long KXQuoteStringConverter::countQuotes(const wchar_t* text) const
{
    unsigned long quotes = 0;
    // A null text counts as empty and gives 0.
    for (const wchar_t* p = text; p && *p; p = CharNextW(p))
        quotes += *p == m_quote;
    return quotes;
}

KXBool KXQuoteStringConverter::addQuotes(const wchar_t* source, wchar_t*& target) const
{
    target = nullptr;
    if (!KX_VERIFY(source != nullptr))
        return FALSE;
    // Counted unit by unit, as they are copied: the character step of countQuotes may pass over a quote.
    const size_t length = std::wcslen(source);
    const auto quotes = static_cast<size_t>(std::count(source, source + length, m_quote));
    // Three units beyond the text and its doubled quotes: two outer quotes and the terminator. For
    // ab"c that is 4 + 1 + 3 = 8.
    wchar_t* quoted = new (std::nothrow) wchar_t[length + quotes + 3];
    if (!quoted)
        return FALSE;
    wchar_t* out = quoted;
    *out++ = m_quote;
    for (const wchar_t* p = source; *p; ++p) {
        *out++ = *p;
        if (*p == m_quote)
            *out++ = m_quote;
    }
    *out++ = m_quote;
    *out = L'\0';
    target = quoted;
    return TRUE;
}

KXBool KXQuoteStringConverter::removeQuotes(const wchar_t* source, wchar_t*& target) const
{
    if (!KX_VERIFY(source != nullptr))
        return FALSE;
    const size_t length = std::wcslen(source);
    // The length test keeps a lone quote from serving as both the opening and the closing one. On
    // failure target keeps its old value here, while addQuotes sets it to null.
    if (length < 2 || source[0] != m_quote || source[length - 1] != m_quote)
        return FALSE;
    // Two outer quotes fall away and a terminator is added, so length - 1 units are enough;
    // undoubling only shortens the text.
    wchar_t* unquoted = new (std::nothrow) wchar_t[length - 1];
    if (!unquoted)
        return FALSE;
    const wchar_t* const end = source + length - 1;
    wchar_t* out = unquoted;
    for (const wchar_t* p = source + 1; p < end;) {
        // A character step may cover several units, which are copied together; the bound keeps it
        // from running over the closing quote.
        const wchar_t* next = std::min<const wchar_t*>(CharNextW(p), end);
        out = std::copy(p, next, out);
        // From "a""b" this makes a"b. A single quote inside the text is copied as it stands.
        if (*p == m_quote && next < end && *next == m_quote)
            ++next; // a doubled quote stands for one
        p = next;
    }
    *out = L'\0';
    target = unquoted;
    return TRUE;
}

KXBool KXQuoteStringConverter::parseToQuotedStringEnd(const wchar_t* text, const wchar_t*& end) const
{
    if (!KX_VERIFY(text != nullptr) || *text != m_quote)
        return FALSE;
    for (const wchar_t* p = text + 1; *p; p = CharNextW(p)) {
        if (*p != m_quote)
            continue;
        // A quote not followed by another closes the string, and end then points just past it. For
        // "" this happens at once, with end at text + 2. Without a closing quote the loop reaches
        // the terminator and the result is FALSE, with end unchanged.
        if (p[1] != m_quote) {
            end = p + 1;
            return TRUE;
        }
        ++p; // the first of a doubled pair; the loop steps over the second
    }
    return FALSE;
}

KXBool KXQuoteStringConverter::extractQuotedString(const wchar_t* source, wchar_t*& target, const wchar_t*& next) const
{
    target = nullptr;
    next = nullptr;
    const wchar_t* end = nullptr;
    if (!parseToQuotedStringEnd(source, end))
        return FALSE;
    // The copy keeps the outer quotes and any doubled ones; removeQuotes turns it into the plain
    // value.
    target = newText(source, static_cast<size_t>(end - source));
    if (!target)
        return FALSE;
    next = end;
    return TRUE;
}

KXBool KXQuoteStringConverter::extractKey(const wchar_t* text, wchar_t*& key, const wchar_t*& next) const
{
    key = nullptr;
    next = nullptr;
    if (!KX_VERIFY(text != nullptr))
        return FALSE;
    const wchar_t* equals = std::wcschr(text, L'=');
    if (!equals)
        return FALSE;
    // Everything before the first equals sign is the key, spaces included; it is empty when the
    // text starts with the sign.
    key = newText(text, static_cast<size_t>(equals - text));
    if (!key)
        return FALSE;
    next = equals + 1;
    return TRUE;
}

KXBool KXQuoteStringConverter::parseParameters(const wchar_t* source, wchar_t*& key, wchar_t*& value,
                                               const wchar_t*& next) const
{
    value = nullptr;
    const wchar_t* afterKey = nullptr;
    // A key may already be allocated when the value fails, so it is freed below. If extractKey
    // itself fails it has left key null, and delete[] accepts that.
    if (!extractKey(source, key, afterKey) || !extractQuotedString(afterKey, value, next)) {
        delete[] key;
        key = nullptr;
        value = nullptr;
        next = nullptr;
        return FALSE;
    }
    // The separator is optional. From a="1";b="2" the first call yields a and "1" and leaves next
    // at b.
    if (*next == L';')
        ++next;
    return TRUE;
}

} // namespace KXLib300
