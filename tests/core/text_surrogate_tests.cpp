// Code points of UTF-16 text, with surrogate pairs whole and broken.
#include "support/assertions.h"
#include "support/host.h"

#include <kxlib/kxstrutil.h>
#include <kxlib/kxsurrogate.h>

#include <chrono>

using namespace KXLib300;

namespace {

// a, U+1F600 and b: four units, three code points.
const wchar_t kSmile[] = L"a\xD83D\xDE00"
                         L"b";
// One code point in two units, the high half first.
const KXString kPair(L"\xD83D\xDE00");

TEST(TextSurrogate, ConvertsBetweenCodePointAndUnitIndices)
{
    EXPECT_EQ(KXGetCodePointCount(kSmile), 3);
    // The pair takes units 1 and 2, so code point 2, the b, is at unit 3.
    EXPECT_EQ(KXCodePointIndexToNCHARIndex(kSmile, 2), 3);
    // An index beyond the end is held at the text's length of 4 units.
    EXPECT_EQ(KXCodePointIndexToNCHARIndex(kSmile, 9), 4);
    EXPECT_EQ(KXNCHARIndexToCodePointIndex(kSmile, 2), 1); // the low half belongs to code point 1
    EXPECT_EQ(KXNCHARIndexToCodePointIndex(kSmile, 3), 2);
    EXPECT_EQ(KXGetCodePointCount(L""), 0);
    // Null gives -1, which keeps it apart from an empty text with its count of 0.
    EXPECT_EQ(KXGetCodePointCount(nullptr), -1);
    EXPECT_EQ(KXCodePointIndexToNCHARIndex(nullptr, 1), -1);
    EXPECT_EQ(KXNCHARIndexToCodePointIndex(nullptr, 1), -1);
}

TEST(TextSurrogate, ReadsCodePoints)
{
    EXPECT_EQ(KXGetNthCodePoint(kSmile, 0), KXCodePoint{'a'});
    EXPECT_EQ(KXGetNthCodePoint(kSmile, 1), 0x1F600u);
    EXPECT_EQ(KXGetNthCodePoint(kSmile, 2), KXCodePoint{'b'});
    // Valid indices run from 0 to 2; an index equal to the count already yields KXNoCodePoint.
    EXPECT_EQ(KXGetNthCodePoint(kSmile, 3), KXNoCodePoint);
    EXPECT_EQ(KXGetNthCodePoint(nullptr, 0), KXNoCodePoint);
    EXPECT_EQ(KXGetNthCodePoint(L"\xDC00x", 0), 0xDC00u); // a lone low surrogate stands for itself
    // A lone high surrogate is replaced, unlike a lone low one.
    EXPECT_EQ(KXGetNthCodePoint(L"\xD800x", 0), KXReplacementCodePoint);
}

// A high surrogate just before the terminator must not take the terminator as its other half.
TEST(TextSurrogate, NeverStepsPastTheTerminator)
{
    // A step that took two units after any high surrogate would land on the z behind the first
    // terminator.
    const wchar_t cut[] = {L'a', 0xD83D, L'\0', L'z', L'\0'};
    EXPECT_EQ(KXCodePointNext(cut + 1), cut + 2);
    // At the terminator the pointer no longer moves, so a loop must test for the terminator and
    // not wait for a change.
    EXPECT_EQ(KXCodePointNext(cut + 2), cut + 2);
    EXPECT_EQ(KXCodePointNext(kSmile + 1), kSmile + 3);
    EXPECT_EQ(KXCodePointNext(static_cast<const wchar_t*>(nullptr)), nullptr);
    EXPECT_EQ(KXCodePointIndexToNCHARIndex(cut, 5), 2);
    EXPECT_EQ(KXGetCodePointCount(cut), 2);
}

TEST(TextSurrogate, TakesSubstringsWithoutSplittingPairs)
{
    const KXString smile(kSmile);
    struct Case
    {
        KXString got;
        KXString expected;
    };
    // KXCodePointMid, Left and Right count code points, while KXUTF16SafeLeft counts units. A
    // limit of 2 units would split the pair, so just L"a" is returned; with 3 the pair fits.
    const Case cases[] = {
        {KXCodePointMid(smile, 1, 1), kPair},
        {KXCodePointMid(smile, 1), kPair + L"b"},
        {KXCodePointMid(KXString(L"abc"), 4), KXString()},
        {KXCodePointLeft(smile, 2), L"a" + kPair},
        {KXCodePointRight(smile, 2), kPair + L"b"},
        {KXCodePointRight(KXString(L"abc"), 5), KXString(L"abc")},
        {KXUTF16SafeLeft(smile, 2), KXString(L"a")},
        {KXUTF16SafeLeft(smile, 3), L"a" + kPair},
        {KXUTF16SafeLeft(smile, 0), KXString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TextSurrogate, EditsAndReversesByCodePoint)
{
    KXString text(L"abc");
    // One unit is replaced by two, so the text grows from three units to four; the deletion after
    // it must take out both.
    KXSetNthCodePoint(text, 1, 0x1F600);
    EXPECT_EQ(text, L"a" + kPair + L"c");
    KXDeleteNthCodePoint(text, 1);
    EXPECT_EQ(text, KXString(L"ac"));

    KXString smile(kSmile);
    // A pair moves as a whole. Reversing unit by unit would put the low half first and break it.
    KXCodePointMakeReverse(smile);
    EXPECT_EQ(smile, L"b" + kPair + L"a");
    KXString empty;
    KXCodePointMakeReverse(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(TextSurrogate, ReversesALongTextInOnePass)
{
    std::wstring forwards;
    // Each third code point is a pair: 400000 code points, 133334 of them pairs, make 533334
    // units. The last index, 399999, is a multiple of 3, so the reversed text begins with a pair
    // and two x.
    for (int i = 0; i < 400000; ++i)
        forwards += i % 3 ? L"x" : L"\xD83D\xDE00";
    KXString text(forwards.c_str());
    const auto start = std::chrono::steady_clock::now();
    KXCodePointMakeReverse(text);
    // The limit is generous for one pass, but work that grows with the square of the length would
    // be likely to exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(text.GetLength(), static_cast<int>(forwards.size()));
    EXPECT_EQ(text.left(4), kPair + L"xx");
    KXCodePointMakeReverse(text);
    EXPECT_TRUE(text.View() == forwards);
}

TEST(TextSurrogate, ConvertsCodePointsAndPackedPairs)
{
    // The high half is packed into the upper 16 bits. 0x1F600 less 0x10000 is 0xF600; its upper
    // ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(KXConvertCodePointToUTF16(0x1F600), 0xD83DDE00u);
    EXPECT_EQ(KXConvertUTF16ToCodePoint(0xD83DDE00), 0x1F600u);
    EXPECT_EQ(KXConvertCodePointToUTF16(0x10FFFF), 0xDBFFDFFFu);
    EXPECT_EQ(KXConvertCodePointToUTF16(0x10000), 0xD800DC00u);
    // The last code point is 0x10FFFF; anything above has no pair and becomes the replacement.
    EXPECT_EQ(KXConvertCodePointToUTF16(0x110000), KXReplacementCodePoint);
    EXPECT_EQ(KXConvertCodePointToUTF16(L'x'), KXCodePoint{L'x'});
    // A value that needs no pair passes through unchanged in both directions.
    EXPECT_EQ(KXConvertUTF16ToCodePoint(L'x'), KXCodePoint{L'x'});
    EXPECT_EQ(KXConvertCodePointToKXString(0x1F600), kPair);
    EXPECT_EQ(KXConvertCodePointToKXString(L'q'), KXString(L"q"));

    kxtest::AssertionLog log;
    EXPECT_EQ(KXConvertUTF16ToCodePoint(0xDE00D83D), KXReplacementCodePoint); // the halves the wrong way round
    EXPECT_EQ(log.failures().size(), 1u);
}

TEST(TextSurrogate, ClassifiesCodePoints)
{
    // A code point above 0xFFFF, even an emoji, counts as alphabetic and belongs to none of the
    // other classes tested here.
    EXPECT_TRUE(KXIsAlpha(0x1F600));
    EXPECT_FALSE(KXIsDigit(0x1F600));
    EXPECT_FALSE(KXIsSpace(0x1F600));
    EXPECT_FALSE(KXIsUpper(0x1F600));
    // The cast selects the code point form; a bare wide character would go to the 16-bit one.
    EXPECT_TRUE(KXIsAlpha(KXCodePoint{L'\u00e9'}));
    EXPECT_FALSE(KXIsAlpha(KXCodePoint{L'7'}));
    EXPECT_TRUE(KXIsDigit(KXCodePoint{L'7'}));
    // KXIsDigit accepts just '0' to '9', while KXIsNumeric takes digits of other scripts too.
    EXPECT_FALSE(KXIsDigit(KXCodePoint{0x0663}));
    EXPECT_TRUE(KXIsNumeric(KXCodePoint{0x0663}));
    EXPECT_TRUE(KXIsAlphaNumeric(KXCodePoint{0x0663}));
    EXPECT_TRUE(KXIsSpace(KXCodePoint{L'\n'})); // space, unlike blank, takes in line breaks
    EXPECT_TRUE(KXIsUpper(KXCodePoint{L'\u00c9'}));
    EXPECT_TRUE(KXIsLower(KXCodePoint{L'\u00e9'}));
    EXPECT_FALSE(KXIsLower(KXCodePoint{L'\u00c9'}));
    EXPECT_TRUE(KXIsAlpha(L'a')); // the 16-bit form
}

} // namespace
