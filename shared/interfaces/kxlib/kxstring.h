// The string type of the library's interfaces.
#pragma once

#include <kxframe/string.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// One framework string, with clamped indices, comparison in a locale, number formatting and messages added.
/// Counts and indices are UTF-16 units (NCHARs). The character count stops at the first zero unit; the NCHAR count
/// does not. A broken precondition is reported to the assertion log, and the operation then clamps or does nothing.
class KXLIB_API KXString : public CString
{
public:
    KXString() noexcept = default;
    KXString(wchar_t ch, int count) : CString(ch, count) {}
    KXString(const wchar_t* text) : CString(text) {}
    KXString(const wchar_t* text, int count) : CString(text, count) {}
    KXString(CString text) noexcept : CString(std::move(text)) {}
    /// Convert from the ANSI code page of the calling thread's locale, or of `locale` (the thread's own locale is
    /// left as it is). A null text gives the empty string.
    explicit KXString(const char* ansi) : CString(ansi) {}
    KXString(const char* ansi, LCID locale);

    KXString& operator=(wchar_t ch) { return *this = KXString(ch, 1); }
    KXString& operator=(const char* ansi) { return *this = KXString(ansi); }
    KXString& operator=(const wchar_t* text) { return *this = KXString(text); }
    KXString& operator=(const CString& text) noexcept { return *this = KXString(text); }

    const wchar_t* getNativeString() const { return GetString(); }
    unsigned long getCharCount() const;
    unsigned long getNCHARCount() const { return GetLength(); }
    unsigned long charIndexToNCHARIndex(unsigned long index) const;
    unsigned long NCHARIndexToCharIndex(unsigned long index) const;

    /// `index` must be below the character count; for setNthChar it may equal it, which appends.
    wchar_t getNthChar(unsigned long index) const;
    void setNthChar(unsigned long index, wchar_t ch);

    /// Null when memory runs out.
    wchar_t* getBuffer(int minimumLength);
    void releaseBuffer(int length = -1) { ReleaseBuffer(length); }
    /// A count of 0 leaves the string as it is.
    void assignFrom(const wchar_t* text, unsigned long count);
    void deleteNCHARsAt(unsigned long index, unsigned long count);
    /// Deletes one unit; an index beyond the end deletes nothing.
    void deleteNthChar(unsigned long index);
    int replace(const wchar_t* from, const wchar_t* to) { return Replace(from, to); }

    /// Positions beyond the end are clamped to it; right gives the whole string for a count not below the
    /// character count. mid(first) runs to the character count, and a `first` beyond it is reported.
    KXString mid(unsigned long first, unsigned long count) const;
    KXString mid(unsigned long first) const;
    KXString left(unsigned long count) const;
    KXString right(unsigned long count) const;

    /// The searches give -1 when they find nothing. What is searched for must not be empty or zero.
    int find(wchar_t ch, unsigned long start = 0) const;
    int find(const wchar_t* text, unsigned long start = 0) const;
    int findOneOf(const wchar_t* set) const;
    int findIgnoringCase(const wchar_t* text, LCID locale) const;

    KXBool equals(const wchar_t* text) const;
    KXBool equalsNoCase(const wchar_t* text, LCID locale) const;
    KXBool startsWith(const wchar_t* text, KXBool caseSensitive) const;
    KXBool endsWith(const wchar_t* text, KXBool caseSensitive) const;

    /// All compare in `locale`: -1, 0 or 1, and -2 when the system cannot compare.
    int Compare(const wchar_t* text, LCID locale) const;
    int CompareNoCase(const wchar_t* text, LCID locale) const;
    int Collate(const wchar_t* text, LCID locale) const { return Compare(text, locale); }
    int collate(const wchar_t* text, LCID locale) const { return Compare(text, locale); }
    int CollateNoCase(const wchar_t* text, LCID locale) const { return CompareNoCase(text, locale); }
    int collateNoCase(const wchar_t* text, LCID locale) const { return CompareNoCase(text, locale); }

    void makeUpper();
    void makeLower();
    /// These trim blanks and tabs, not line breaks.
    void trimLeft();
    void trimRight();
    void trim();

    /// Right-aligned in at least `width` characters, padded with spaces or zeros; width 0 pads nothing. FALSE for a
    /// width beyond the operation's text of 7 characters (16-bit forms) or 12 (32-bit forms), or when memory runs out;
    /// on FALSE the string is unchanged.
    KXBool formatInt16u(unsigned short value, KXBool zeroPad = FALSE, unsigned short width = 0);
    KXBool formatInt16s(short value, KXBool zeroPad = FALSE, unsigned short width = 0);
    KXBool formatInt32u(unsigned long value, KXBool zeroPad = FALSE, unsigned short width = 0);
    KXBool formatInt32s(long value, KXBool zeroPad = FALSE, unsigned short width = 0);

    /// Write the value without its sign, which goes to `negative`, to at most 15 significant digits, with `decimals`
    /// places after the point (formatNumber: a value that rounds to nothing is "0") or after the first digit and
    /// before "e+004" or "e-003" (formatScientificNumber). Unless `unscaled`, the value is divided by 100 first.
    /// Infinity and NaN are written "1#INF" and "1#QNAN". FALSE, with the string unchanged, when memory runs out.
    KXBool formatNumber(double value, KXBool& negative, unsigned short decimals, KXBool unscaled);
    KXBool formatScientificNumber(double value, KXBool& negative, unsigned short decimals, KXBool unscaled);
    /// Rounds a text of digits to 15 significant ones; a carry out of the first digit moves `point` up.
    static KXBool RoundSignificantFigures(KXString& digits, int& point);

    /// Strings come through the current module's resource chain, which begins with its language DLL. For the
    /// placeholders of messages see <kxlib/kxalert.h>. A text that cannot be loaded empties the string.
    KXBool loadString(UINT id);
    KXBool loadMessage(UINT id, ...);
    KXBool loadLocalizedMessage(UINT id, UINT language, ...);

    /// `*target` must be null; it receives a new BSTR, which the caller frees, or stays null on failure.
    KXBool copyToBSTR(BSTR* target) const;
    /// A null BSTR gives the empty string; when memory runs out the string is emptied and the result is FALSE.
    KXBool setFromBSTR(const wchar_t* bstr);

protected:
    BSTR allocSysString() const { return AllocSysString(); }
};

} // namespace KXLib300
