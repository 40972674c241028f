// CString against std::wstring, its formatter, its conversions and its copies shared between threads.
#include <kxframe/exception.h>
#include <kxframe/module_state.h>
#include <kxframe/resource_ids.h>
#include <kxframe/string.h>

#include "support/faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace {

// Checks CString by doing the same work on a std::wstring and comparing, then pins down single
// cases with fixed texts. RandomEdits applies one random edit to both sides, and `model` turns a
// CString into a std::wstring for the comparison. Many tests keep a copy made before an edit,
// since a copy may share its text with the original and must not change with it. The allocation
// tests run an edit repeatedly through forEachFailingAllocation and check the string after each
// run.
std::wstring model(const CString& text)
{
    return std::wstring(text.View());
}

int clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

/// One random edit, done to both the string and its model.
class RandomEdits
{
public:
    explicit RandomEdits(unsigned seed) : m_random(seed) {}

    void step(CString& text, std::wstring& expected)
    {
        const int length = static_cast<int>(expected.size());
        // Reaches two places past either end, so that the edits also meet indices they must clamp.
        // Index, count and piece are drawn on every step, even where the chosen edit ignores them.
        const int index = number(-2, length + 2);
        const int count = number(-2, 6);
        const std::wstring piece = randomText();
        switch (number(0, 11)) {
        case 0:
            text.Append(piece.c_str(), static_cast<int>(piece.size()));
            expected += piece;
            break;
        case 1:
            text.Insert(index, piece.c_str());
            expected.insert(clamp(index, 0, length), piece);
            break;
        case 2:
            text.Delete(index, count);
            // The count runs from the clamped index, not from the one given: Delete(-2, 3) takes
            // the first three characters. A negative count deletes nothing, and one past the end
            // stops there.
            expected.erase(clamp(index, 0, length), std::max(count, 0));
            break;
        case 3: {
            const std::wstring from = piece.substr(0, 2);
            const int found = text.Replace(from.c_str(), L"#");
            int expectedFound = 0;
            // An empty search text replaces nothing and counts zero; find would match it at every
            // position. Stepping on by one passes the "#" just written: "abab" with "ab" becomes
            // "#ab", then "##", which counts two.
            if (!from.empty())
                for (size_t at = 0; (at = expected.find(from, at)) != std::wstring::npos; at += 1, ++expectedFound)
                    expected.replace(at, from.size(), L"#");
            EXPECT_EQ(found, expectedFound);
            break;
        }
        case 4:
            text.Remove(L'a');
            std::erase(expected, L'a');
            break;
        case 5: {
            // As with Delete, the count starts at the clamped index, and it is then cut to what is
            // left of the text.
            const int first = clamp(index, 0, length);
            text = text.Mid(index, count);
            expected = expected.substr(first, clamp(count, 0, length - first));
            break;
        }
        case 6:
            text.Truncate(index);
            // An index at or past the end changes nothing, where resize would pad the model. A
            // negative index empties the text.
            if (index < length)
                expected.resize(std::max(index, 0));
            break;
        case 7:
            text.TrimLeft(L"ab");
            // If the text holds nothing but a and b, the search gives npos, and erasing npos
            // characters empties the model.
            expected.erase(0, expected.find_first_not_of(L"ab"));
            break;
        case 8:
            text.TrimRight(L"ab");
            // Here npos + 1 wraps round to 0, so a text of only a and b is erased from its start.
            expected.erase(expected.find_last_not_of(L"ab") + 1);
            break;
        case 9:
            // SetAt throws on an index outside the text, so an empty text is left alone.
            if (length > 0) {
                const int at = number(0, length - 1);
                text.SetAt(at, L'Z');
                expected[at] = L'Z';
            }
            break;
        case 10:
            text += piece.c_str();
            expected += piece;
            break;
        default:
            text.MakeUpper();
            // Covers just the characters randomText can produce: the ASCII letters and \x00E9 have
            // capitals, \x4E2D has none.
            std::transform(expected.begin(), expected.end(), expected.begin(), [](wchar_t ch) {
                if (ch == L'\x00E9')
                    return L'\x00C9';
                return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
            });
            break;
        }
    }

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::wstring randomText()
    {
        std::wstring text(number(0, 5), L' ');
        for (wchar_t& ch : text)
            ch = L"abAB \x00E9\x4E2D"[number(0, 6)];
        return text;
    }

private:
    std::mt19937 m_random;
};

TEST(String, EditsMatchAStandardStringAndLeaveEarlierCopiesAlone)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RandomEdits edits(seed);
        CString text;
        std::wstring expected;
        std::vector<std::pair<CString, std::wstring>> copies;
        for (int step = 0; step < 300; ++step) {
            edits.step(text, expected);
            ASSERT_EQ(model(text), expected) << "step " << step;
            ASSERT_EQ(text.GetString()[text.GetLength()], L'\0');
            // Keeps a copy from steps 0, 7, 14 and so on. They are compared only after all 300
            // edits, so an edit that wrote into shared text would show.
            if (step % 7 == 0)
                copies.emplace_back(text, expected);
        }
        for (const auto& [copy, itsModel] : copies)
            EXPECT_EQ(model(copy), itsModel);
    }
}

TEST(String, SearchesMatchAStandardString)
{
    // Serves only as a source of random text and numbers here; no edit is made.
    RandomEdits edits(7);
    for (int round = 0; round < 500; ++round) {
        const std::wstring text = edits.randomText() + edits.randomText();
        const CString string(text.c_str());
        const int start = edits.number(-1, static_cast<int>(text.size()) + 1);
        const auto expectedAt = [](size_t at) { return at == std::wstring::npos ? -1 : static_cast<int>(at); };
        // A start equal to the length is still inside and simply finds nothing. One before the
        // text or beyond its end must give -1.
        const bool inside = start >= 0 && start <= static_cast<int>(text.size());
        EXPECT_EQ(string.Find(L'a', start), inside ? expectedAt(text.find(L'a', start)) : -1);
        EXPECT_EQ(string.Find(L"aB", start), inside ? expectedAt(text.find(L"aB", start)) : -1);
        EXPECT_EQ(string.FindOneOf(L"B\x4E2D"), expectedAt(text.find_first_of(L"B\x4E2D")));
        EXPECT_EQ(string.ReverseFind(L' '), expectedAt(text.rfind(L' ')));
        // std::wstring promises only the sign of its result, so it is reduced to -1, 0 or 1, which
        // Compare must return exactly.
        const int order = text.compare(L"ab");
        EXPECT_EQ(string.Compare(L"ab"), (order > 0) - (order < 0));
    }
}

TEST(String, IndicesOutsideTheTextThrowOrAreClamped)
{
    CString text(L"abc");
    // The index equal to the length reads the terminator. SetAt refuses that same index below, as
    // writing there would lose the end of the string.
    EXPECT_EQ(text.GetAt(3), L'\0');
    for (const int bad : {-1, 4}) {
        try {
            text.GetAt(bad);
            ADD_FAILURE() << bad;
        } catch (CException* thrown) {
            const afx::CaughtException exception(thrown);
            EXPECT_TRUE(exception->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
        }
    }
    EXPECT_FALSE(afx::succeeds([&] { text.SetAt(3, L'x'); }));
    EXPECT_EQ(text.Left(10), L"abc");
    EXPECT_EQ(text.Right(-1), L"");
    EXPECT_EQ(text.Mid(-5, 2), L"ab");
    EXPECT_EQ(text.Mid(2), L"c");
}

TEST(String, FormatReadsPercentSAsWideAndPercentHsAsNarrow)
{
    EXPECT_EQ(CString::Formatted(L"%s|%hs|%ls|%d|%5.2f|%x", L"wide", "narrow", L"long", -12, 3.14159, 255),
              L"wide|narrow|long|-12| 3.14|ff");
    EXPECT_EQ(CString::Formatted(L"%s", L""), L"");
    CString text(L"self");
    // Both arguments point into the text being replaced, so the result must be complete before the
    // old characters go.
    text.Format(L"%s and %s", text.GetString(), text.GetString());
    EXPECT_EQ(text, L"self and self");
    const std::wstring longText(5000, L'x');
    EXPECT_EQ(CString::Formatted(L"<%s>", longText.c_str()).GetLength(), 5002);
}

TEST(String, ConvertsBetweenCodePages)
{
    EXPECT_EQ(afx::widen("gr\xC3\xBC\xC3\x9F \xE4\xB8\xAD", CP_UTF8), L"gr\x00FC\x00DF \x4E2D");
    EXPECT_EQ(afx::narrow(L"gr\x00FC\x00DF \x4E2D", CP_UTF8), "gr\xC3\xBC\xC3\x9F \xE4\xB8\xAD");
    EXPECT_EQ(afx::widen("caf\xE9", 1252), L"caf\x00E9");
    // This character does not exist in code page 1252, so the conversion puts the default
    // character in its place.
    EXPECT_EQ(afx::narrow(L"\x4E2D", 1252), "?");
    EXPECT_EQ(CString("plain ascii"), L"plain ascii");
    EXPECT_EQ(CString("abcdef", 3), L"abc");
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), L"");
}

TEST(String, TrimsWhiteSpaceAndLineBreaksByDefault)
{
    CString text(L" \t\r\n middle \n\r\t ");
    EXPECT_EQ(text.Trim(), L"middle");
    CString onlySpace(L" \n ");
    EXPECT_TRUE(onlySpace.Trim().IsEmpty());
}

TEST(String, BufferIsLentForWritingAndGivenBack)
{
    CString text(L"abc");
    const CString shared = text;
    // Room for ten characters excludes the terminator, so wcscpy may write eleven. The buffer must
    // be the string's own by then, or `shared` would change too.
    wchar_t* buffer = text.GetBuffer(10);
    wcscpy(buffer, L"0123456789");
    // Without an argument the new length is found from the terminator, so the buffer must hold
    // one.
    text.ReleaseBuffer();
    EXPECT_EQ(text, L"0123456789");
    EXPECT_EQ(shared, L"abc");
    // Cuts the text to "0123"; the release with a length of 2 then leaves "01".
    text.GetBufferSetLength(4);
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, L"01");
}

TEST(String, GrowingBeyondMemoryThrowsAndLeavesTheStringAsItWas)
{
    CString text(L"kept");
    const CString copy = text;
    // In the third case either building the argument or inserting it may throw; the text must be
    // unchanged both ways.
    for (const auto& grow : std::vector<std::function<void()>>{
             [&] { text.GetBuffer(INT_MAX); },
             [&] { text.GetBufferSetLength(INT_MAX - 2); },
             [&] { text.Insert(1, CString(L'x', INT_MAX / 2).GetString()); },
         }) {
        try {
            grow();
            ADD_FAILURE() << "no exception";
        } catch (CException* thrown) {
            const afx::CaughtException exception(thrown);
            EXPECT_TRUE(exception->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        }
        EXPECT_EQ(text, L"kept");
    }
    EXPECT_EQ(copy, L"kept");
}

// Every allocation of every edit fails in turn; a failed edit must leave both the string and its copy as they were.
TEST(String, AFailedAllocationLeavesTheStringAsItWas)
{
    const std::wstring start = L"shared text with some length";
    const std::vector<std::pair<std::function<void(CString&)>, std::wstring>> edits{
        {[](CString& text) { text += CString(L'x', 100); }, start + std::wstring(100, L'x')},
        {[](CString& text) { text.Insert(3, L"inserted"); }, L"shainsertedred text with some length"},
        {[](CString& text) { text.Replace(L"e", L"EE"); }, L"sharEEd tEExt with somEE lEEngth"},
        {[](CString& text) { text.MakeUpper(); }, L"SHARED TEXT WITH SOME LENGTH"},
        {[](CString& text) { text.Format(L"%s/%hs", text.GetString(), "narrow"); }, start + L"/narrow"},
        {[](CString& text) {
             text.GetBuffer(500);
             text.ReleaseBuffer(6);
         },
         L"shared"},
        {[](CString& text) { text = afx::widen("converted", CP_UTF8) + text; }, L"converted" + start},
    };
    for (const auto& [edit, expected] : edits) {
        CString text(start.c_str());
        const CString copy = text;
        int failures = 0;
        kxtest::forEachFailingAllocation([&] { edit(text); },
                                         [&](bool failed) {
                                             failures += failed;
                                             EXPECT_EQ(model(copy), start);
                                             EXPECT_EQ(model(text), failed ? start : expected);
                                             // Makes the text share with `copy` again, so that
                                             // every run starts from the same shared state, after
                                             // a success as well.
                                             text = copy;
                                         });
        // Shows that the edit did allocate; otherwise the checks above would have met no failure
        // at all.
        EXPECT_GT(failures, 0) << model(CString(expected.c_str()));
    }
}

// An unshared text takes appends into its room, even from itself, and grows its block where it stands; a growth that
// fails leaves it as it was.
TEST(String, AppendsToAnUnsharedTextAndKeepsItWhenGrowingFails)
{
    CString text(L"abc");
    // Reserves room for 64 characters and keeps three, so the two appends below fit without a new
    // block.
    text.GetBuffer(64);
    text.ReleaseBuffer(3);
    // The source lies in the block being written: "abc" doubles to "abcabc", then the two
    // characters from index 1, "bc", give "abcabcbc".
    text += text;
    text.Append(text.GetString() + 1, 2);
    EXPECT_EQ(model(text), L"abcabcbc");

    const std::wstring more(5000, L'y');
    std::wstring expected = model(text);
    kxtest::forEachFailingAllocation([&] { text += more.c_str(); },
                                     [&](bool failed) {
                                         EXPECT_EQ(model(text), failed ? expected : expected + more);
                                         // Unlike in the test before, the text is not put back, so
                                         // the model must grow with it for the loop below.
                                         if (!failed)
                                             expected += more;
                                     });
    for (int i = 0; i < 3000; ++i) {
        text += L"word ";
        text += L'x';
        expected += L"word x";
    }
    EXPECT_EQ(model(text), expected);
}

TEST(String, CopiesSharedBetweenThreadsStayIntact)
{
    const CString original(std::wstring(64, L'o').c_str());
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([original, thread] {
            for (int round = 0; round < 2000; ++round) {
                CString copy = original;
                CString another = copy;
                copy.SetAt(round % 64, static_cast<wchar_t>(L'a' + thread));
                another += L'!';
                // Thread 0 writes L'a', so finding one in `original` means a write reached shared
                // text. The other threads' letters would show in the comparison after the joins.
                // `another` has 64 characters and the added one.
                if (original.Find(L'a') >= 0 || another.GetLength() != 65 || copy.Find(L'o') < 0)
                    std::abort();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(original, CString(std::wstring(64, L'o').c_str()));
}

TEST(String, LoadsFromTheResourceChainAndFromOneModule)
{
    CString text(L"before");
    EXPECT_TRUE(text.LoadString(AFX_IDS_MEMORY_EXCEPTION));
    EXPECT_EQ(text, L"Out of memory.");
    // A failed load returns false and keeps the text that was there.
    EXPECT_FALSE(text.LoadString(0x7FF0));
    EXPECT_EQ(text, L"Out of memory.");
    const HMODULE framework = GetModuleHandleW(L"kxframe-1-0.dll");
    EXPECT_TRUE(text.LoadString(framework, AFX_IDS_UNNAMED_FILE));
    EXPECT_EQ(text, L"an unnamed file");
    // Naming a module limits the search to it: the program lacks this string, and the framework's
    // copy must not be found instead.
    EXPECT_FALSE(text.LoadString(GetModuleHandleW(nullptr), AFX_IDS_UNNAMED_FILE));
}

TEST(String, ComparesAndHashesByContent)
{
    EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
    // Only the last letters decide, c before d. With case counted, L'a' (97) would sort after L'A'
    // (65) and the result would be positive.
    EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
    EXPECT_GT(CString(L"b").Compare(L"a"), 0);
    EXPECT_EQ(std::hash<CString>()(CString(L"same")), std::hash<CString>()(CString(L"same")));
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_EQ(L"x" + CString(L"y") + L'z', L"xyz");
    // The caller owns the BSTR and must free it with SysFreeString.
    const BSTR bstr = CString(L"bstr").AllocSysString();
    EXPECT_EQ(SysStringLen(bstr), 4u);
    SysFreeString(bstr);
}

} // namespace
