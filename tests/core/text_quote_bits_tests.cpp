// Quoted texts and parameter lists, and runs of bits.
#include "support/faults.h"
#include "support/host.h"

#include <kxlib/bits.h>
#include <kxlib/quotesut.h>

#include <array>
#include <memory>

using namespace KXLib300;

namespace {

using Text = std::unique_ptr<wchar_t[]>;

// Fixes the quote to an apostrophe and declares three base methods public, so that the tests can
// call these steps on their own.
class ApostropheQuotes : public KXQuoteStringConverter
{
public:
    ApostropheQuotes() : KXQuoteStringConverter(L'\'') {}
    using KXQuoteStringConverter::countQuotes;
    using KXQuoteStringConverter::extractKey;
    using KXQuoteStringConverter::parseToQuotedStringEnd;
};

TEST(TextQuote, AddsAndRemovesQuotes)
{
    const ApostropheQuotes quotes;
    // Each pair is checked in both directions. Inner quotes are doubled and the whole is then
    // enclosed: two quotes become four, plus two around them, which makes six.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"it's", L"'it''s'"}, {L"", L"''"}, {L"''", L"''''''"}, {L"plain", L"'plain'"}};
    for (const auto& [text, quoted] : cases) {
        wchar_t* added = nullptr;
        ASSERT_TRUE(quotes.addQuotes(text, added));
        // The result is an array owned by the caller. It gets an owner at once, so it is released
        // however the checks turn out.
        const Text addedOwner(added);
        EXPECT_STREQ(added, quoted);
        wchar_t* removed = nullptr;
        ASSERT_TRUE(quotes.removeQuotes(quoted, removed));
        const Text removedOwner(removed);
        EXPECT_STREQ(removed, text);
    }

    wchar_t* untouched = nullptr;
    EXPECT_FALSE(quotes.removeQuotes(L"'abc", untouched));
    EXPECT_FALSE(quotes.removeQuotes(L"abc'", untouched));
    EXPECT_FALSE(quotes.removeQuotes(L"'", untouched)); // one character cannot both open and close
    EXPECT_EQ(untouched, nullptr);

    wchar_t* single = nullptr;
    // Removal takes off the outer quotes and halves doubled ones, but does not refuse a quote that
    // stands alone.
    ASSERT_TRUE(quotes.removeQuotes(L"'a'b'", single)); // a lone quote inside stays single
    const Text singleOwner(single);
    EXPECT_STREQ(single, L"a'b");
    // The count takes each quote by itself, without pairing doubled ones.
    EXPECT_EQ(quotes.countQuotes(L"'a''b"), 3u);
}

TEST(TextQuote, FindsTheEndOfAQuotedForm)
{
    const ApostropheQuotes quotes;
    const wchar_t* text = L"'x''y'z";
    const wchar_t* end = nullptr;
    // The scan starts on the opening quote, passes the doubled pair at indices 2 and 3 as content
    // and stops behind the closing quote at index 5, hence index 6.
    ASSERT_TRUE(quotes.parseToQuotedStringEnd(text, end));
    EXPECT_EQ(end, text + 6);
    EXPECT_FALSE(quotes.parseToQuotedStringEnd(L"x'y'", end));
    // The last two quotes read as one doubled quote, so the form is never closed.
    EXPECT_FALSE(quotes.parseToQuotedStringEnd(L"'x''", end));

    wchar_t* quoted = nullptr;
    const wchar_t* next = nullptr;
    ASSERT_TRUE(quotes.extractQuotedString(text, quoted, next));
    const Text owner(quoted);
    // The extracted text keeps its outer and doubled quotes; removeQuotes is a separate step.
    EXPECT_STREQ(quoted, L"'x''y'");
    EXPECT_EQ(next, text + 6);
    // Failure sets both outputs to null. The earlier array is not lost, since owner already holds
    // it.
    EXPECT_FALSE(quotes.extractQuotedString(L"'open", quoted, next));
    EXPECT_EQ(quoted, nullptr);
    EXPECT_EQ(next, nullptr);
}

TEST(TextQuote, ReadsParameterListsEntryByEntry)
{
    const ApostropheQuotes quotes;
    const wchar_t* list = L"a='1';b='x''y'";
    wchar_t* key = nullptr;
    wchar_t* value = nullptr;
    const wchar_t* next = nullptr;
    // The value keeps its quotes, and next skips the semicolon: the first entry fills units 0 to
    // 5, so next is at 6.
    ASSERT_TRUE(quotes.parseParameters(list, key, value, next));
    Text keyOwner(key), valueOwner(value);
    EXPECT_STREQ(key, L"a");
    EXPECT_STREQ(value, L"'1'");
    EXPECT_EQ(next, list + 6);

    // The same pointer serves as input and output, so a list can be walked entry by entry until
    // next reaches the terminator.
    ASSERT_TRUE(quotes.parseParameters(next, key, value, next));
    keyOwner.reset(key);
    valueOwner.reset(value);
    EXPECT_STREQ(key, L"b");
    EXPECT_STREQ(value, L"'x''y'");
    EXPECT_EQ(*next, L'\0');

    // A value without quotes, a missing equals sign and an unclosed quote are each refused, with
    // all three outputs set to null.
    for (const wchar_t* bad : {L"a=1", L"no key", L"a='open"}) {
        EXPECT_FALSE(quotes.parseParameters(bad, key, value, next)) << bad;
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(next, nullptr);
    }
    // Blanks around the key belong to it, and next stands just behind the equals sign.
    ASSERT_TRUE(quotes.extractKey(L" spaced key =x", key, next));
    keyOwner.reset(key);
    EXPECT_STREQ(key, L" spaced key ");
    EXPECT_STREQ(next, L"x");
}

TEST(TextQuote, UsesTheQuoteItIsGiven)
{
    KXQuoteStringConverter quotes(L'"');
    wchar_t* added = nullptr;
    // Just the configured quote is doubled; apostrophes pass through unchanged.
    ASSERT_TRUE(quotes.addQuotes(L"say \"hi\" 'x'", added));
    const Text owner(added);
    EXPECT_STREQ(added, L"\"say \"\"hi\"\" 'x'\"");
    quotes.setQuote(L'|');
    EXPECT_EQ(quotes.getQuote(), L'|');
    const KXQuoteStringConverter copy = quotes;
    EXPECT_EQ(copy.getQuote(), L'|');
}

// A lack of memory is told by the result, never by an exception, and leaves no half-made output.
TEST(TextQuote, ReportsALackOfMemoryByItsResult)
{
    const ApostropheQuotes quotes;
    struct Outcome
    {
        KXBool result = FALSE;
        bool threw = false;
        wchar_t* text = nullptr;
        wchar_t* key = nullptr;
    };
    using Call = Outcome (*)(const ApostropheQuotes&);
    // The lambdas capture nothing, so they convert to the plain function pointer type Call.
    const std::pair<Call, const wchar_t*> calls[] = {
        {[](const ApostropheQuotes& q) {
             Outcome o;
             o.result = q.addQuotes(L"it's longer than a short string", o.text);
             return o;
         },
         L"'it''s longer than a short string'"},
        {[](const ApostropheQuotes& q) {
             Outcome o;
             o.result = q.removeQuotes(L"'it''s longer than a short string'", o.text);
             return o;
         },
         L"it's longer than a short string"},
        {[](const ApostropheQuotes& q) {
             Outcome o;
             const wchar_t* next = nullptr;
             o.result = q.parseParameters(L"key='v''w';", o.key, o.text, next);
             return o;
         },
         L"'v''w'"},
    };
    for (const auto& [call, expected] : calls) {
        Outcome outcome;
        kxtest::forEachFailingAllocation(
            [&] {
                try {
                    outcome = call(quotes);
                } catch (CException* thrown) {
                    thrown->Delete();
                    outcome.threw = true;
                }
            },
            [&](bool) {
                // Both outputs get an owner before the checks, so each run frees its own arrays,
                // even when an expectation fails.
                const Text text(outcome.text), key(outcome.key);
                EXPECT_FALSE(outcome.threw) << expected;
                if (outcome.result)
                    EXPECT_STREQ(outcome.text, expected);
                else
                    EXPECT_TRUE(outcome.text == nullptr && outcome.key == nullptr) << expected;
                // Clears the raw pointers so that the next run cannot see arrays that are released
                // when this lambda ends.
                outcome = {};
            });
    }
}

TEST(TextBits, SetsRunsAndClearsBits)
{
    struct Case
    {
        unsigned long start, end;
        std::array<unsigned char, 4> bytes;
    };
    // Start and end are both included, and bit 0 is the lowest bit of the first byte. For 3 to 17,
    // bits 3 to 7 give 0xF8, the second byte is full, and bits 16 and 17 give 0x03.
    const Case cases[] = {
        {3, 17, {0xF8, 0xFF, 0x03, 0x00}}, {2, 4, {0x1C, 0x00, 0x00, 0x00}}, {0, 31, {0xFF, 0xFF, 0xFF, 0xFF}},
        {8, 15, {0x00, 0xFF, 0x00, 0x00}}, {7, 8, {0x80, 0x01, 0x00, 0x00}}, {5, 5, {0x20, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::array<unsigned char, 4> vector{};
        SetBitsInVector(vector.data(), c.start, c.end);
        EXPECT_EQ(vector, c.bytes) << c.start << " to " << c.end;
    }
    std::array<unsigned char, 3> vector = {0xFF, 0xFF, 0xFF};
    // Bit 9 is bit 1 of the second byte, so 0xFF becomes 0xFD and the neighbours stay.
    ClearBit(vector.data(), 9);
    EXPECT_EQ(vector, (std::array<unsigned char, 3>{0xFF, 0xFD, 0xFF}));
}

} // namespace
