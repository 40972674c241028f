// Quoting texts with a chosen quote character, and reading lists of the form key="value";key="value".
//
// In the quoted form the text stands between two quote characters, with each quote character inside it doubled.
// Every text the converter gives is a new array that the caller frees with delete[]. Pointers must not be null.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Holds only its quote character: one object may serve one thread at a time, and every result is the caller's.
class KXLIB_API KXQuoteStringConverter
{
public:
    explicit KXQuoteStringConverter(wchar_t quote) : m_quote(quote) {}

    void setQuote(wchar_t quote) { m_quote = quote; }
    wchar_t getQuote() const { return m_quote; }

    /// FALSE, with `target` null, when memory runs out.
    KXBool addQuotes(const wchar_t* source, wchar_t*& target) const;
    /// FALSE, with `target` untouched, unless `source` begins and ends with the quote (a lone quote character does not
    /// count). A quote character that stands alone inside stays single.
    KXBool removeQuotes(const wchar_t* source, wchar_t*& target) const;
    /// When `source` begins with a complete quoted form, `target` receives it as it stands and `next` points after it.
    /// Otherwise both are null and the result is FALSE.
    KXBool extractQuotedString(const wchar_t* source, wchar_t*& target, const wchar_t*& next) const;
    /// Reads one entry: the key (all before the first "=", as it stands), the quoted value right after it, still
    /// quoted, and `next` after the value or after the ";" that follows it. On FALSE all three are null.
    KXBool parseParameters(const wchar_t* source, wchar_t*& key, wchar_t*& value, const wchar_t*& next) const;

protected:
    unsigned long countQuotes(const wchar_t* text) const;
    /// `end` points just after the quote that closes the quoted form at the start of `text`: the first quote that is
    /// not doubled. FALSE when the text begins otherwise or ends first.
    KXBool parseToQuotedStringEnd(const wchar_t* text, const wchar_t*& end) const;
    /// The text before the first "=", and `next` after it; both null, and FALSE, without one.
    KXBool extractKey(const wchar_t* text, wchar_t*& key, const wchar_t*& next) const;

private:
    wchar_t m_quote;
};

} // namespace KXLib300
