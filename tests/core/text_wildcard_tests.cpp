// Wildcard patterns: stars, question marks, backslash escapes and surrogate pairs.
#include "support/host.h"

#include <kxlib/kxwildcard.h>

#include <chrono>
#include <random>
#include <string>

using namespace KXLib300;

namespace {

// Checks MatchStringPattern in two ways: against tables of texts, patterns and expected results,
// and against a small recursive model on random input. The model restates the rules in a few lines
// and lets the random test compare the two answers pair by pair. A last test bounds the running
// time on patterns with many stars, for which the exponential model would be no use. The third
// argument decides whether case counts, and TRUE is passed wherever case is not the subject.
TEST(TextWildcard, MatchesStarsQuestionMarksAndLiterals)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* pattern;
        bool matches;
    };
    // A surrogate pair counts as one character, so a pair matches one question mark and fails
    // against two. The literals with a pair before "b" are split because b is a hex digit and
    // would otherwise be read as part of the escape.
    const Case cases[] = {
        {L"a.txt", L"*.txt", true},
        {L".txt", L"*.txt", true},
        {L"a.txt.bak", L"*.txt", false},
        {L"abc", L"a?c", true},
        {L"ac", L"a?c", false},
        {L"axxbyyc", L"a*b*c", true},
        {L"axxbyy", L"a*b*c", false},
        {L"", L"", true},
        {L"a", L"", false},
        {L"", L"*", true},
        {L"", L"?", false},
        {L"anything", L"*", true},
        {L"abc", L"a**c", true},
        {L"ab", L"ab*", true},
        {L"mississippi", L"*sip*", true},
        {L"mississippi", L"m*iss*ppi", true},
        {L"mississippi", L"m*issx*ppi", false},
        {L"\xD83D\xDE00", L"?", true},
        {L"\xD83D\xDE00x", L"??", true},
        {L"\xD83D\xDE00", L"??", false},
        {L"a\xD83D\xDE00"
         L"b",
         L"a\xD83D\xDE00"
         L"b",
         true},
        {L"a\xD83D\xDE01"
         L"b",
         L"a\xD83D\xDE00"
         L"b",
         false}, // the low halves differ
        {L"\xD83D\xDE00\xD83D\xDE00", L"*\xD83D\xDE00", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchStringPattern(c.text, c.pattern, TRUE), c.matches) << c.text << " against " << c.pattern;
    // Null behaves as an empty string on either side: a star accepts a null text, and a null
    // pattern accepts an empty text.
    EXPECT_TRUE(MatchStringPattern(nullptr, L"*", TRUE));
    EXPECT_TRUE(MatchStringPattern(L"", nullptr, TRUE));
}

TEST(TextWildcard, FollowsTheBackslashRules)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* pattern;
        bool matches;
    };
    const Case cases[] =
        {
            {L"a*b", L"a\\*b", true},     {L"axb", L"a\\*b", false},
            {L"a\\*b", L"a\\*b", false}, // before a star the backslash matches only the star
            {L"a?b", L"a\\?b", true},     {L"axb", L"a\\?b", false},
            {L"ab", L"a\\b", true}, // before an ordinary character: with or without a backslash
            {L"a\\b", L"a\\b", true},     {L"a\\\\b", L"a\\b", false},
            {L"a\\b", L"a\\\\b", true}, // two backslashes match one or two
            {L"a\\\\b", L"a\\\\b", true}, {L"ab", L"a\\\\b", false},
            {L"a", L"a\\", true},         {L"a\\", L"a\\", true},
            {L"x\\y", L"*\\y", true},     {L"x\\y", L"*y", true},
        };
    for (const Case& c : cases)
        EXPECT_EQ(MatchStringPattern(c.text, c.pattern, TRUE), c.matches) << c.text << " against " << c.pattern;
}

TEST(TextWildcard, IgnoresCaseUnlessAsked)
{
    EXPECT_TRUE(MatchStringPattern(L"ABC", L"abc", FALSE));
    EXPECT_FALSE(MatchStringPattern(L"ABC", L"abc", TRUE));
    EXPECT_TRUE(MatchStringPattern(L"Report \u00c9T\u00c9.DOC", L"report \u00e9t\u00e9.*", FALSE));
}

/// The rules as written, by plain recursion: exponential, so for short texts only.
bool model(const wchar_t* t, const wchar_t* p, bool escaped = false)
{
    if (*p == L'\0')
        return *t == L'\0';
    if (*p == L'\\' && !escaped) {
        // The text's backslash stays unread in two cases. Before a star or question mark the
        // pattern's backslash is a pure escape. Before a second backslash, a lone one in the text
        // is left for that second one to match: with pattern a\\b, the text a\b keeps its
        // backslash, while a\\b gives up the first and matches the second.
        const bool keepText = p[1] == L'*' || p[1] == L'?' || (p[1] == L'\\' && t[0] == L'\\' && t[1] != L'\\');
        return model(*t == L'\\' && !keepText ? t + 1 : t, p + 1, true);
    }
    if (*p == L'*' && !escaped) {
        if (p[1] == L'\0')
            return true;
        // The rest of the pattern is tried before the end of the text is tested, so the empty
        // remainder gets its turn too.
        for (;; ++t) {
            if (model(t, p + 1))
                return true;
            if (*t == L'\0')
                return false;
        }
    }
    // An escaped question mark is an ordinary character here, and an unescaped one still needs a
    // character to consume.
    if (*t == L'\0' || ((*p != L'?' || escaped) && *p != *t))
        return false;
    return model(t + 1, p + 1);
}

TEST(TextWildcard, AgreesWithTheRulesOnRandomPatterns)
{
    // The fixed seed gives the same sequence on each run, so a failing pair can be reproduced.
    std::mt19937 random(1229);
    const wchar_t textUnits[] = L"ab\\*?";
    // Five units are drawn from, which leaves out the literal's terminating zero. With so small an
    // alphabet matches and near misses are frequent, and without surrogates the model may step one
    // unit at a time.
    const wchar_t patternUnits[] = L"ab\\*?";
    auto draw = [&](const wchar_t* units, size_t count, int length) {
        std::wstring result;
        for (int i = 0; i < length; ++i)
            result += units[random() % count];
        return result;
    };
    for (int i = 0; i < 20000; ++i) {
        // Texts of at most 7 units and patterns of at most 6 keep the exponential model quick.
        const std::wstring text = draw(textUnits, 5, static_cast<int>(random() % 8));
        const std::wstring pattern = draw(patternUnits, 5, static_cast<int>(random() % 7));
        ASSERT_EQ(MatchStringPattern(text.c_str(), pattern.c_str(), TRUE) != FALSE,
                  model(text.c_str(), pattern.c_str()))
            << "\"" << text << "\" against \"" << pattern << "\"";
    }
}

TEST(TextWildcard, TakesPolynomialTimeOnManyStars)
{
    const std::wstring text(5000, L'a');
    std::wstring pattern;
    for (int i = 0; i < 40; ++i)
        pattern += L"*a";
    const auto start = std::chrono::steady_clock::now();
    // No b exists in the text, so a matcher that retried each placement of the 40 stars would not
    // finish in reasonable time.
    EXPECT_FALSE(MatchStringPattern(text.c_str(), (pattern + L"*b").c_str(), TRUE));
    EXPECT_TRUE(MatchStringPattern(text.c_str(), (pattern + L"*").c_str(), TRUE));
    // The pattern must end on an a, but the text ends on c, so the failure shows only at the last
    // character.
    EXPECT_FALSE(MatchStringPattern((text + L"c").c_str(), (pattern + L"?a").c_str(), TRUE));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
