// Percent-encoding in the three code pages, judged against Python's urllib.parse.
#include "support/assertions.h"
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxurl.h>

#include <sstream>

using namespace KXLib300;

namespace {

// Checks URLEncode and URLDecode for each safe set and code page, first on literal examples and
// then against a Python script. Two small helpers wrap the calls: the encoding one insists on
// success, while the decoding one hands back the error beside the text, so that failures can be
// examined too. The last test writes its samples to a file, lets Python encode them, compares the
// answers in the order they were written and decodes each result back to its text.
KXString encoded(const wchar_t* text, int safeSet, int codePage = KXURLUTF8, const wchar_t* keep = L"",
                 const wchar_t* force = L"")
{
    // The starting value is no success code, so a call that leaves the error unwritten fails the
    // check below.
    EncodingErrorType error = static_cast<EncodingErrorType>(-1);
    const KXString result = URLEncode(text, safeSet, codePage, keep, force, &error);
    EXPECT_EQ(error, KXURLEncodeOK) << text;
    return result;
}

struct Decoded
{
    KXString text;
    DecodingErrorType error;
};

// A formIndex of 1 reads a plus sign as a space, and 0 leaves it alone. The error starts at -1 so
// that an unwritten one does not look like success.
Decoded decoded(const KXString& text, int formIndex, int codePage = KXURLUTF8)
{
    DecodingErrorType error = static_cast<DecodingErrorType>(-1);
    KXString result = URLDecode(text, formIndex, codePage, &error);
    return {result, error};
}

TEST(URLCoding, EscapesByTheChosenSafeSet)
{
    EXPECT_EQ(encoded(L"a b&c", KXURLSafeReserved), KXString(L"a%20b&c"));
    EXPECT_EQ(encoded(L"a b&c", KXURLSafeForm), KXString(L"a+b%26c"));
    EXPECT_EQ(encoded(L"a b&c", KXURLSafeNone), KXString(L"a%20b%26c"));
    EXPECT_EQ(encoded(L"x-y_z.w*~", KXURLSafeNone), KXString(L"x%2Dy%5Fz%2Ew%2A%7E"));
    EXPECT_EQ(encoded(L"/a?b", KXURLSafeReserved, KXURLUTF8, L"", L"/"), KXString(L"%2Fa?b"));
    EXPECT_EQ(encoded(L"a&b", KXURLSafeNone, KXURLUTF8, L"&"), KXString(L"a&b"));
    EXPECT_EQ(encoded(L"a&b", KXURLSafeNone, KXURLUTF8, L"&", L"&"), KXString(L"a%26b")); // forcing wins
    EXPECT_EQ(encoded(L"", KXURLSafeNone), KXString());
    // Called directly because the helper passes an error pointer, and here it has to be null.
    EXPECT_EQ(URLEncode(L"a b", 0, 0, L"", L"", nullptr), KXString(L"a%20b"));
}

TEST(URLCoding, EncodesInTheChosenCodePage)
{
    EXPECT_EQ(encoded(L"\u00e9", KXURLSafeReserved, KXURLUTF8), KXString(L"%C3%A9"));
    EXPECT_EQ(encoded(L"\u00e9", KXURLSafeReserved, KXURLWindows1252), KXString(L"%E9"));
    EXPECT_EQ(encoded(L"\u20ac", KXURLSafeReserved, KXURLWindows1252), KXString(L"%80"));
    EXPECT_EQ(encoded(L"\u30a2", KXURLSafeReserved, KXURLShiftJIS), KXString(L"%83A")); // the trail byte is 'A'
    // The two surrogates are joined into one code point before encoding, which gives one four-byte
    // UTF-8 sequence and not two of three bytes.
    EXPECT_EQ(encoded(L"\xD83D\xDE00", KXURLSafeReserved, KXURLUTF8), KXString(L"%F0%9F%98%80"));
    // Listing a character outside ASCII as one to keep has no effect: it is still escaped.
    EXPECT_EQ(encoded(L"\u00e9", KXURLSafeReserved, KXURLUTF8, L"\u00e9"), KXString(L"%C3%A9"));

    // The log is there to count the one assertion that the unknown code page raises. The encoding
    // itself still succeeds.
    kxtest::AssertionLog log;
    EXPECT_EQ(encoded(L"\u00e9", KXURLSafeReserved, 7), KXString(L"%C3%A9")); // an unknown choice is UTF-8
    EXPECT_EQ(log.failures().size(), 1u);
}

// A full-width solidus that the code page can only spell as "/" would otherwise cut the path in two.
TEST(URLCoding, NeverTurnsAnApproximatedCharacterIntoADelimiter)
{
    for (const int codePage : {KXURLWindows1252, KXURLShiftJIS}) {
        for (const wchar_t* text : {L"a\uff0fb", L"a\u2215b", L"a\uff1fb", L"\u0101\u4e00\uff03"}) {
            const KXString result = encoded(text, KXURLSafeReserved, codePage);
            // The exact spelling is left open: what counts is that no bare punctuation comes out.
            // The test for ch < 128 stands first so that iswalnum accepts ASCII letters and digits
            // alone, such as a Shift-JIS trail byte that happens to be a letter.
            const bool escapedOrAlnum = std::all_of(result.View().begin(), result.View().end(), [](wchar_t ch) {
                return ch == L'%' || (ch < 128 && iswalnum(ch));
            });
            EXPECT_TRUE(escapedOrAlnum) << result.GetString() << " in " << codePage;
        }
    }
    EXPECT_EQ(encoded(L"a\uff0fb", KXURLSafeReserved, KXURLUTF8), KXString(L"a%EF%BC%8Fb"));
}

TEST(URLCoding, DecodesEscapesAndPlusSigns)
{
    EXPECT_EQ(decoded(L"a+b", 1).text, KXString(L"a b"));
    EXPECT_EQ(decoded(L"a+b", 0).text, KXString(L"a+b"));
    EXPECT_EQ(decoded(L"%C3%A9", 0).text, KXString(L"\u00e9"));
    EXPECT_EQ(decoded(L"%c3%a9", 0).text, KXString(L"\u00e9"));
    EXPECT_EQ(decoded(L"%E9", 0, KXURLWindows1252).text, KXString(L"\u00e9"));
    // The escaped byte 83 and the plain letter A (41) are put together before the code page is
    // applied, since the two bytes form one character.
    EXPECT_EQ(decoded(L"%83A", 0, KXURLShiftJIS).text, KXString(L"\u30a2"));
    const Decoded zero = decoded(L"a%00b", 0);
    // The explicit length keeps the zero inside the expected text. An escaped zero is a character
    // like the others and does not end the result.
    EXPECT_EQ(zero.text, KXString(L"a\0b", 3));
    EXPECT_EQ(decoded(L"", 0).error, KXURLDecodeOK);

    struct Failure
    {
        KXString text;
        int codePage;
        DecodingErrorType error;
    };
    // The last two rows guard against cutting a character to its low byte: 0x012F would become
    // 0x2F, a slash, and 0x0141 would become 0x41, the letter A.
    const Failure failures[] = {
        {L"%4", KXURLUTF8, KXURLDecodeCutEscape},
        {L"abc%", KXURLUTF8, KXURLDecodeCutEscape},
        {L"%G1", KXURLUTF8, KXURLDecodeBadHexDigit},
        {L"%1G", KXURLUTF8, KXURLDecodeBadHexDigit},
        {L"%C3", KXURLUTF8, KXURLDecodeConversionFailed},    // a cut UTF-8 sequence
        {L"%C3%28", KXURLUTF8, KXURLDecodeConversionFailed}, // a broken one
        {L"\u012f", KXURLUTF8, KXURLDecodeConversionFailed}, // no byte: it must not pass as "/"
        {L"a\u0141b", KXURLWindows1252, KXURLDecodeConversionFailed},
    };
    for (const Failure& f : failures) {
        const Decoded got = decoded(f.text, 0, f.codePage);
        EXPECT_EQ(got.error, f.error) << f.text.GetString();
        // A failure returns no partial text, not even the good start of "abc%".
        EXPECT_TRUE(got.text.IsEmpty()) << f.text.GetString();
    }
    EXPECT_TRUE(URLDecode(L"%4", 0, 0, nullptr).IsEmpty());
}

// Each text in each code page it can be written in, with each safe set. Python's quoting always keeps "~", and keeps
// "-", "_" and "." in every set, so those are adjusted to the library's sets.
TEST(URLCoding, AgreesWithPythonsUrllibInTheThreeCodePages)
{
    struct Sample
    {
        const wchar_t* text;
        // A page that cannot hold the text must stay off this list, because Python's quote raises
        // an error on such a character and the whole script would stop. The numbers are also the
        // keys of the script's encodings table.
        std::vector<int> codePages;
    };
    const Sample samples[] = {
        {L"a b&c", {0, 1, 2}},
        {L"100% /path?x=1&y=[2]#frag~", {0, 1, 2}},
        {L"it's (all) $5!*+,;:@=", {0, 1, 2}},
        {L"caf\u00e9 \u00fcber stra\u00dfe \u20ac\u2030", {0, 1}},
        {L"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 \u8868\u793a \uff71\uff72\uff73", {0, 2}},
        {L"\u0101\u0416\u05d0\xD83D\xDE00", {0}},
        {L"tab\tnew\nline\\back", {0, 1, 2}},
    };
    std::ostringstream lines; // each text travels to the judge in UTF-8, fully escaped
    std::vector<std::tuple<std::wstring, int, int, KXString>> ours;
    for (const Sample& sample : samples) {
        // Escaping with the empty safe set also hides spaces, tabs and line breaks, so each sample
        // stays on one line and the script can split it at its first two spaces.
        const std::string travelling = afx::narrow(encoded(sample.text, KXURLSafeNone).View());
        for (const int codePage : sample.codePages) {
            for (int safeSet = 0; safeSet < 3; ++safeSet) {
                lines << codePage << ' ' << safeSet << ' ' << travelling << '\n';
                // Each entry is added together with its line in the file, so the answers can later
                // be paired by position alone.
                ours.emplace_back(sample.text, codePage, safeSet, encoded(sample.text, safeSet, codePage));
            }
        }
    }
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"texts.txt", lines.str());
    // The quotes around EOF keep the shell from expanding the dollar sign in the script's first
    // safe set.
    const kxtest::CommandResult judged = kxtest::runShell(folder, R"(python3 - <<'EOF' > expected.txt
from urllib.parse import quote, quote_plus, unquote
encodings = {0: "utf-8", 1: "cp1252", 2: "cp932"}
sets = {0: "[]$-_.+!*'(),;/?:@&=#", 1: "*", 2: ""}
for line in open("texts.txt", encoding="ascii"):
    page, safe, text = line.rstrip("\n").split(" ", 2)
    text, page, safe = unquote(text), int(page), int(safe)
    encoding = encodings[page]
    if safe == 1:
        result = quote_plus(text, safe=sets[1], encoding=encoding)
    else:
        result = quote(text, safe=sets[safe], encoding=encoding)
    result = result.replace("~", "%7E")
    if safe == 2:
        result = result.replace("-", "%2D").replace("_", "%5F").replace(".", "%2E")
    print(result)
EOF)");
    ASSERT_EQ(judged.exitCode, 0) << judged.output;

    std::istringstream expected(kxtest::readText(folder / L"expected.txt"));
    for (const auto& [text, codePage, safeSet, result] : ours) {
        std::string line;
        // Stops at a missing answer, since the later ones could not be paired with their entries.
        ASSERT_TRUE(std::getline(expected, line));
        EXPECT_EQ(afx::narrow(result.View()), line) << "code page " << codePage << ", set " << safeSet;
        // Only the form set writes a space as a plus sign. The reserved set leaves a real plus
        // unescaped, so decoding its "$5!*+" as a form would turn that plus into a space.
        const Decoded back = decoded(result, safeSet == KXURLSafeForm ? 1 : 0, codePage);
        EXPECT_EQ(back.error, KXURLDecodeOK);
        EXPECT_EQ(back.text, KXString(text.c_str())) << "code page " << codePage << ", set " << safeSet;
    }
}

} // namespace
