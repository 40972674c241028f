#include <kxframe/exception.h>
#include <kxlib/kxsurrogate.h>
#include <kxlib/kxwildcard.h>

#include <string>
#include <vector>

namespace KXLib300 {
namespace {

/// The pattern and the text, each terminated, walked by index.
class Matcher
{
public:
    Matcher(std::wstring text, std::wstring pattern)
        : m_text(std::move(text)), m_pattern(std::move(pattern)), m_failedFrom(m_pattern.size(), kNever)
    {}

    /// Between two stars the walk has no choice to make, so each star is tried once from each place in the text;
    /// a star that has failed from some place fails from every later one, which it remembers.
    bool matches()
    {
        struct Attempt
        {
            size_t star;  ///< the star's place in the pattern
            size_t start; ///< where in the text its run began
            size_t end;   ///< where its run ends now
        };
        std::vector<Attempt> attempts;
        Outcome outcome = walkSegment(0, 0);
        for (;;) {
            if (outcome.kind == Outcome::Match)
                return true;
            if (outcome.kind == Outcome::Star) {
                if (m_pattern[outcome.pattern + 1] == L'\0')
                    return true; // a final star takes whatever is left
                if (outcome.text < m_failedFrom[outcome.pattern]) {
                    attempts.push_back({outcome.pattern, outcome.text, outcome.text});
                    outcome = walkSegment(outcome.pattern + 1, outcome.text);
                    continue;
                }
            }
            // This way failed: run the latest star one code point further.
            for (;;) {
                if (attempts.empty())
                    return false;
                Attempt& attempt = attempts.back();
                const size_t next = nextText(attempt.end);
                if (m_text[attempt.end] != L'\0' && next < m_failedFrom[attempt.star]) {
                    attempt.end = next;
                    outcome = walkSegment(attempt.star + 1, next);
                    break;
                }
                m_failedFrom[attempt.star] = attempt.start;
                attempts.pop_back();
            }
        }
    }

private:
    static constexpr size_t kNever = static_cast<size_t>(-1);

    struct Outcome
    {
        enum Kind
        {
            Match,
            Mismatch,
            Star
        } kind;
        size_t pattern = 0;
        size_t text = 0;
    };

    size_t nextText(size_t i) const { return static_cast<size_t>(KXCodePointNext(&m_text[i]) - m_text.c_str()); }
    size_t nextPattern(size_t i) const
    {
        return static_cast<size_t>(KXCodePointNext(&m_pattern[i]) - m_pattern.c_str());
    }

    /// Walks from pattern place `p` and text place `t` up to the pattern's end or its next unescaped star.
    Outcome walkSegment(size_t p, size_t t) const
    {
        bool escaped = false;
        for (;;) {
            const wchar_t ch = m_pattern[p];
            if (ch == L'\0')
                return {m_text[t] == L'\0' ? Outcome::Match : Outcome::Mismatch};
            if (ch == L'\\' && !escaped) {
                escaped = true;
                if (m_text[t] == L'\\' && consumesTextBackslash(m_pattern[p + 1], m_text[t + 1]))
                    ++t;
                ++p;
                continue;
            }
            if (ch == L'*' && !escaped)
                return {Outcome::Star, p, t};
            if (m_text[t] == L'\0')
                return {Outcome::Mismatch};
            if (ch != L'?' || escaped) {
                if (ch != m_text[t] || (KXIsHighSurrogateChar(ch) && m_pattern[p + 1] != m_text[t + 1]))
                    return {Outcome::Mismatch};
            }
            p = nextPattern(p);
            t = nextText(t);
            escaped = false;
        }
    }

    /// An escaping backslash in the pattern takes a backslash of the text with it, unless what it escapes must
    /// match that backslash itself.
    static bool consumesTextBackslash(wchar_t escapedChar, wchar_t afterTextBackslash)
    {
        if (escapedChar == L'*' || escapedChar == L'?')
            return false;
        return escapedChar != L'\\' || afterTextBackslash == L'\\';
    }

    std::wstring m_text;
    std::wstring m_pattern;
    std::vector<size_t> m_failedFrom; ///< for each star, the text place from which it is known to fail
};

std::wstring prepared(const wchar_t* text, KXBool caseSensitive)
{
    std::wstring result(text ? text : L"");
    if (!caseSensitive && !result.empty())
        CharUpperBuffW(result.data(), static_cast<DWORD>(result.size()));
    return result;
}

} // namespace

KXBool MatchStringPattern(const wchar_t* text, const wchar_t* pattern, KXBool caseSensitive)
{
    try {
        return Matcher(prepared(text, caseSensitive), prepared(pattern, caseSensitive)).matches();
    } catch (CException* thrown) {
        thrown->Delete(); // memory ran out
        return FALSE;
    }
}

} // namespace KXLib300
