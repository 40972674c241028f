// The string class: clamped substrings, comparison in a locale, trimming, integers, conversions and resources.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include <kxlib/kxstring.h>

using KXLib300::KXBool;
using KXLib300::KXString;

namespace {

// A fixed locale, so the expected orders and conversions do not depend on the settings of the
// machine.
constexpr LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

TEST(String, SubstringsAreClampedToTheText)
{
    const KXString abc(L"abc");
    struct Case
    {
        KXString got;
        const wchar_t* expected;
    };
    // A start at or past the end gives an empty text, and a count past the end gives what is left.
    // In the overflow case 1 + 0xFFFFFFFF wraps to 0 in 32 bits, so an end computed by plain
    // addition would lie before the start; the count has to be cut to the 2 characters that
    // remain.
    const Case cases[] = {
        {abc.right(5), L"abc"}, {abc.right(2), L"bc"},
        {abc.left(10), L"abc"}, {abc.left(0), L""},
        {abc.mid(4), L""},      {abc.mid(3), L""},
        {abc.mid(1), L"bc"},    {abc.mid(1, 10), L"bc"},
        {abc.mid(5, 2), L""},   {abc.mid(1, 0xFFFFFFFF), L"bc"}, // first + count overflows 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, KXString(c.expected));
}

TEST(String, CountsStopAtAnEmbeddedZeroWhereCharactersAreCounted)
{
    // The length is passed explicitly, because a text measured by its terminator would end after
    // "ab".
    const KXString text(L"ab\0cd", 5);
    EXPECT_EQ(text.getNCHARCount(), 5u);
    EXPECT_EQ(text.getCharCount(), 2u);
    // An index past the characters maps to the full stored length, 5, and not to the 2 characters
    // in front of the zero.
    EXPECT_EQ(text.charIndexToNCHARIndex(9), 5u);
    EXPECT_EQ(text.mid(1), KXString(L"b"));
    EXPECT_EQ(text.right(3), text); // not shorter than the character count
    // One is less than the character count of 2, so the text is cut, and the cut is taken from the
    // stored end: "d", not "b".
    EXPECT_EQ(text.right(1), KXString(L"d"));
    EXPECT_FALSE(text.equals(L"ab"));
}

TEST(String, SetNthCharReplacesOrAppendsAndReportsAnIndexBeyond)
{
    kxtest::AssertionLog log;
    KXString text(L"abc");
    text.setNthChar(1, L'x');
    EXPECT_EQ(text, KXString(L"axc"));
    // Index 3 equals the length, so the character is appended. Index 9 below lies beyond the end,
    // which is reported and changes nothing.
    text.setNthChar(3, L'd');
    EXPECT_EQ(text, KXString(L"axcd"));
    EXPECT_TRUE(log.failures().empty());
    text.setNthChar(9, L'e');
    EXPECT_EQ(text, KXString(L"axcd"));
    EXPECT_EQ(log.failures().size(), 1u);
    EXPECT_EQ(text.getNthChar(0), L'a');
}

TEST(String, EditsByIndex)
{
    KXString text(L"abcdef");
    text.deleteNCHARsAt(1, 2);
    EXPECT_EQ(text, KXString(L"adef"));
    text.deleteNthChar(99); // clamped to the end: nothing to delete
    EXPECT_EQ(text, KXString(L"adef"));
    text.deleteNthChar(0);
    EXPECT_EQ(text, KXString(L"def"));
    // A count of 0 leaves the old text in place; it does not empty the string.
    text.assignFrom(L"xyz", 0);
    EXPECT_EQ(text, KXString(L"def"));
    text.assignFrom(L"xyz", 2);
    EXPECT_EQ(text, KXString(L"xy"));
    // The result is the number of replacements. The inserted "yy" is not searched again, or the
    // replacing would not end.
    EXPECT_EQ(text.replace(L"y", L"yy"), 1);
    EXPECT_EQ(text, KXString(L"xyy"));
}

TEST(String, SearchesGiveMinusOneForNothingAndForEmptyTargets)
{
    const KXString text(L"Hello, World");
    EXPECT_EQ(text.find(L'o'), 4);
    // The search begins at the given index but the result still counts from the start of the text:
    // 8, not 3.
    EXPECT_EQ(text.find(L'o', 5), 8);
    EXPECT_EQ(text.find(L"World"), 7);
    EXPECT_EQ(text.find(L"world"), -1);
    // Gives the first position that holds one of the characters: the comma at 5 comes before the W
    // at 7.
    EXPECT_EQ(text.findOneOf(L",W"), 5);
    EXPECT_EQ(text.findIgnoringCase(L"WORLD", kEnglish), 7);
    EXPECT_EQ(text.find(L""), -1);
    EXPECT_EQ(text.find(static_cast<const wchar_t*>(nullptr)), -1);
}

TEST(String, ComparesInALocaleWithExactResults)
{
    const KXString abc(L"abc");
    // The results are exactly -1, 0 and 1, not merely negative or positive, so callers may compare
    // against those values.
    EXPECT_EQ(abc.Compare(L"abd", kEnglish), -1);
    EXPECT_EQ(abc.Compare(L"abc", kEnglish), 0);
    EXPECT_EQ(abc.Compare(L"abb", kEnglish), 1);
    EXPECT_EQ(abc.Compare(L"ABC", kEnglish), -1); // lower case sorts first in this locale
    EXPECT_EQ(abc.CompareNoCase(L"ABC", kEnglish), 0);
    EXPECT_EQ(KXString(L"ABC").collateNoCase(L"abd", kEnglish), -1);
    EXPECT_TRUE(KXString(L"ABC").equalsNoCase(L"abc", kEnglish));
    EXPECT_FALSE(abc.equalsNoCase(L"abcd", kEnglish));
    EXPECT_TRUE(abc.equals(L"abc"));
    EXPECT_FALSE(abc.equals(L"ABC"));
    // A locale that cannot compare falls back to the system's.
    EXPECT_EQ(abc.Compare(L"abd", 0x7FFF0000), -1);
}

TEST(String, TestsPrefixesAndSuffixes)
{
    const KXString name(L"Report.TXT");
    EXPECT_TRUE(name.startsWith(L"report", FALSE));
    EXPECT_FALSE(name.startsWith(L"report", TRUE));
    EXPECT_TRUE(name.endsWith(L".txt", FALSE));
    EXPECT_TRUE(name.endsWith(L".TXT", TRUE));
    // The suffix is longer than the text, so the answer must come from the lengths, without
    // reaching in front of the first character.
    EXPECT_FALSE(name.endsWith(L"a longer text than the name", FALSE));
}

TEST(String, TrimsBlanksButNotLineBreaks)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* left;
        const wchar_t* right;
        const wchar_t* both;
    };
    // Blanks here are spaces and tabs. In the third case a line break stands at both ends, so the
    // spaces next to the x are out of reach and the text stays whole.
    const Case cases[] = {
        {L" a b ", L"a b ", L" a b", L"a b"},
        {L" \t \t", L"", L"", L""},
        {L"\r\n x \n", L"\r\n x \n", L"\r\n x \n", L"\r\n x \n"},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        // Trimming works in place, so each variant starts from its own copy.
        KXString left(c.text), right(c.text), both(c.text);
        left.trimLeft();
        right.trimRight();
        both.trim();
        EXPECT_EQ(left, KXString(c.left)) << c.text;
        EXPECT_EQ(right, KXString(c.right)) << c.text;
        EXPECT_EQ(both, KXString(c.both)) << c.text;
    }
}

TEST(String, ChangesCaseWithTheSystemsMapping)
{
    // The sharp s stays as it is in both directions: the mapping goes character by character and
    // does not widen it to two letters.
    KXString text(L"Stra\u00dfe \u00e9t\u00c9");
    text.makeUpper();
    EXPECT_EQ(text, KXString(L"STRA\u00dfE \u00c9T\u00c9"));
    text.makeLower();
    EXPECT_EQ(text, KXString(L"stra\u00dfe \u00e9t\u00e9"));
}

TEST(String, FormatsIntegersInAFieldWidth)
{
    using Format = KXBool (*)(KXString&);
    // The arguments are the value, whether to fill with zeros, and the least width. The sign
    // counts towards the width and stands before the zeros, so -5 in 4 places is "-005". A width
    // of 0 means no filling, and a longer number is not cut. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    const std::pair<Format, const wchar_t*> cases[] = {
        {[](KXString& s) { return s.formatInt16u(7, TRUE, 3); }, L"007"},
        {[](KXString& s) { return s.formatInt16u(7, FALSE, 3); }, L"  7"},
        {[](KXString& s) { return s.formatInt16u(65535, FALSE, 0); }, L"65535"},
        {[](KXString& s) { return s.formatInt16u(65535, TRUE, 7); }, L"0065535"},
        {[](KXString& s) { return s.formatInt16s(-5, TRUE, 4); }, L"-005"},
        {[](KXString& s) { return s.formatInt16s(-32768, FALSE, 0); }, L"-32768"},
        {[](KXString& s) { return s.formatInt32s(-42, FALSE, 0); }, L"-42"},
        {[](KXString& s) { return s.formatInt32u(4294967295u, FALSE, 12); }, L"  4294967295"},
        {[](KXString& s) { return s.formatInt32s(-2147483647 - 1, TRUE, 0); }, L"-2147483648"},
        {[](KXString& s) { return s.formatInt32u(12, TRUE, 0); }, L"12"},
    };
    for (const auto& [format, expected] : cases) {
        KXString text(L"old");
        EXPECT_TRUE(format(text)) << expected;
        EXPECT_EQ(text, KXString(expected));
    }

    KXString text(L"kept");
    // 7 is accepted for 16-bit values and 12 for 32-bit values in the cases above; one more is
    // refused, and the old text survives.
    EXPECT_FALSE(text.formatInt16u(1, FALSE, 8)); // wider than a 16-bit text may be
    EXPECT_FALSE(text.formatInt32u(1, TRUE, 13));
    EXPECT_EQ(text, KXString(L"kept"));
}

TEST(String, ConvertsAnsiTextInTheCodePageOfALocale)
{
    // The code page follows from the locale given. This one uses two bytes for each of these
    // characters, so four bytes become two.
    const char shiftJis[] = "\x93\xfa\x96\x7b"; // "Japan" in Shift-JIS
    EXPECT_EQ(KXString(shiftJis, MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT)),
              KXString(L"\u65e5\u672c"));
    const char greek[] = "\xe1\xe2"; // alpha and beta in Windows-1253
    EXPECT_EQ(KXString(greek, MAKELCID(MAKELANGID(LANG_GREEK, SUBLANG_DEFAULT), SORT_DEFAULT)),
              KXString(L"\u03b1\u03b2"));
    EXPECT_EQ(KXString("\xe9", kEnglish), KXString(L"\u00e9"));
    EXPECT_EQ(KXString(static_cast<const char*>(nullptr), kEnglish), KXString());
    // The thread keeps its own locale.
    const LCID before = GetThreadLocale();
    // The temporary is built just for its conversion, to show that converting in another locale
    // does not leave the thread switched to it.
    KXString(shiftJis, MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT));
    EXPECT_EQ(GetThreadLocale(), before);
}

TEST(String, CopiesToAndFromBSTRs)
{
    const KXString text(L"a\u00e9b");
    // The target must be null on entry, as the refused call below shows, and the caller owns the
    // string it receives.
    BSTR copy = nullptr;
    ASSERT_TRUE(text.copyToBSTR(&copy));
    EXPECT_EQ(SysStringLen(copy), 3u);
    EXPECT_STREQ(copy, L"a\u00e9b");

    kxtest::AssertionLog log;
    BSTR taken = copy;
    EXPECT_FALSE(text.copyToBSTR(&taken)); // would lose the caller's string
    EXPECT_EQ(taken, copy);
    EXPECT_EQ(log.failures().size(), 1u);

    KXString back(L"old");
    // The text is copied and the BSTR stays with the caller, who frees it at the end of the test.
    EXPECT_TRUE(back.setFromBSTR(copy));
    EXPECT_EQ(back, text);
    // A null BSTR counts as an empty string, so this succeeds and clears the old text.
    EXPECT_TRUE(back.setFromBSTR(nullptr));
    EXPECT_TRUE(back.IsEmpty());
    SysFreeString(copy);
}

TEST(String, LoadsStringsAndMessagesFromTheLanguageDll)
{
    kxtest::host();
    CString expected;
    ASSERT_TRUE(expected.LoadString(IDS_ERROR_DETAIL));
    // Makes sure the resource really has the placeholder; otherwise the Replace below would do
    // nothing and the message test would prove little.
    ASSERT_NE(expected.Find(L"%1s"), -1);
    KXString text(L"old");
    ASSERT_TRUE(text.loadString(IDS_ERROR_DETAIL));
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(text.loadMessage(IDS_ERROR_DETAIL, L"the detail"));
    expected.Replace(L"%1s", L"the detail");
    EXPECT_EQ(text, expected);

    constexpr UINT kNoSuchString = 1;
    // A failed load empties the string instead of keeping the old text, so callers have to look at
    // the result.
    EXPECT_FALSE(text.loadString(kNoSuchString));
    EXPECT_TRUE(text.IsEmpty());
    // Filled again, so that the emptiness checked below comes from loadMessage and not from the
    // failed load before it.
    text = L"old";
    EXPECT_FALSE(text.loadMessage(kNoSuchString, L"x"));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(String, OperationsThatNeedMemoryFailAndLeaveTheStringAlone)
{
    // Each round moves the failure to a later allocation, so the three operations are hit in turn
    // at different points.
    for (int nth = 1; nth <= 8; ++nth) {
        KXString buffered(L"abc");
        const KXString shared(L" x "); // trimming a shared text must copy it first
        KXString trimmed = shared;
        KXString number(L"kept");
        wchar_t* buffer = nullptr;
        KXBool negative = FALSE, formatted = FALSE;
        {
            // The scope ends before the checks, which build strings themselves and need working
            // allocations.
            const kxtest::FailingAllocation failure(nth);
            buffer = buffered.getBuffer(100);
            trimmed.trim();
            formatted = number.formatNumber(1234.5678, negative, 2, TRUE);
        }
        // A failed getBuffer gives null and leaves nothing to release. After a success the release
        // sets the length back to the 3 characters of "abc".
        if (buffer)
            buffered.releaseBuffer(3);
        EXPECT_EQ(buffered, KXString(L"abc")) << nth;
        // Either result will do, but nothing in between: a trim that fails must not leave one side
        // done.
        EXPECT_TRUE(trimmed == KXString(L"x") || trimmed == shared) << nth;
        EXPECT_EQ(number, KXString(formatted ? L"1234.57" : L"kept")) << nth;
    }
}

} // namespace
