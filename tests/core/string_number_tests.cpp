// Number texts: the string class's decimal and scientific formats, the 15-figure rounding, and the free parsing and
// printing functions, judged against Python's decimal arithmetic.
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using namespace KXLib300;

namespace {

// The text holds the magnitude and the flag the sign, as the formatting functions return them.
struct Formatted
{
    std::wstring text;
    bool negative;
};

Formatted fixedText(double value, unsigned short decimals, KXBool unscaled = TRUE)
{
    KXString text;
    // Starts as neither TRUE nor FALSE. Only an exact TRUE is passed on as negative below.
    KXBool negative = 2;
    EXPECT_TRUE(text.formatNumber(value, negative, decimals, unscaled));
    return {text.GetString(), negative == TRUE};
}

Formatted scientificText(double value, unsigned short decimals)
{
    KXString text;
    KXBool negative = 2;
    EXPECT_TRUE(text.formatScientificNumber(value, negative, decimals, TRUE));
    return {text.GetString(), negative == TRUE};
}

TEST(StringNumber, FormatsFixedPointText)
{
    struct Case
    {
        double value;
        unsigned short decimals;
        KXBool unscaled;
        const wchar_t* text;
        bool negative;
    };
    // Without the unscaled flag the value is divided by 100 first: 1234.5678 becomes 12.345678 and
    // then 12.35. A nonzero value that rounds to nothing gives a bare "0", while a true zero keeps
    // its decimals, "0.00". Figures after the fifteenth turn into zeros, which is why
    // 123456789012345678 ends in 346000.
    const Case cases[] = {
        {1234.5678, 2, TRUE, L"1234.57", false},
        {1234.5678, 2, FALSE, L"12.35", false},
        {-0.05, 2, TRUE, L"0.05", true},
        {0.004, 2, TRUE, L"0", false},
        {0.006, 2, TRUE, L"0.01", false},
        {0.6, 0, TRUE, L"1", false},
        {0.4, 0, TRUE, L"0", false},
        {0.0, 2, TRUE, L"0.00", false},
        {9.996, 2, TRUE, L"10.00", false},
        {2.5, 0, TRUE, L"3", false}, // halves go away from zero
        {0.125, 2, TRUE, L"0.13", false},
        {-7, 0, TRUE, L"7", true},
        {123456789012345678.0, 0, TRUE, L"123456789012346000", false},
        {0.99999999999999989, 16, TRUE, L"1.0000000000000000", false},
        {1e22, 0, TRUE, L"10000000000000000000000", false},
    };
    for (const Case& c : cases) {
        const Formatted got = fixedText(c.value, c.decimals, c.unscaled);
        EXPECT_EQ(got.text, c.text) << c.value << " to " << c.decimals;
        EXPECT_EQ(got.negative, c.negative) << c.value;
    }
}

TEST(StringNumber, FormatsScientificText)
{
    // The exponent has a sign and at least three digits, whatever its size.
    EXPECT_EQ(scientificText(12345.678, 2).text, L"1.23e+004");
    EXPECT_EQ(scientificText(0.00123, 1).text, L"1.2e-003");
    EXPECT_EQ(scientificText(12345, 0).text, L"1e+004");
    // 9.99 to one decimal rounds to 10.0, which has two digits before the point, so the mantissa
    // goes back to 1.0 and the exponent up by one.
    EXPECT_EQ(scientificText(9.99, 1).text, L"1.0e+001");
    EXPECT_EQ(scientificText(1, 2).text, L"1.00e+000");
    EXPECT_EQ(scientificText(1e-300, 0).text, L"1e-300");
    const Formatted negative = scientificText(-2.5, 0);
    // The half goes away from zero and the text has no minus sign; the flag checked next carries
    // it.
    EXPECT_EQ(negative.text, L"3e+000");
    EXPECT_TRUE(negative.negative);
}

// The runtime here spells infinity with a leading digit, so the values are tested directly.
TEST(StringNumber, WritesTheRuntimesTextsForValuesThatAreNoNumbers)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(scientificText(infinity, 2).text, L"1#INF");
    EXPECT_EQ(fixedText(infinity, 2).text, L"1#INF");
    EXPECT_TRUE(fixedText(-infinity, 2).negative);
    EXPECT_EQ(scientificText(std::numeric_limits<double>::quiet_NaN(), 2).text, L"1#QNAN");
}

TEST(StringNumber, RoundsToFifteenSignificantFigures)
{
    // The point is the place of the decimal point counted from the first digit. It changes only
    // when a carry lengthens the text.
    struct Case
    {
        const wchar_t* digits;
        int point;
        const wchar_t* rounded;
        int roundedPoint;
    };
    // Sixteen nines carry all the way through, giving one digit more and a point of 17 instead of
    // 16. In the last case the sixteenth digit, 4, decides alone: rounding 499 up to 500 first
    // would give a wrong result. Dropped digits become zeros, so the length is otherwise kept.
    const Case cases[] = {
        {L"9999999999999999", 16, L"10000000000000000", 17},    {L"1234567890123456", 4, L"1234567890123460", 4},
        {L"1234567890123454", 4, L"1234567890123450", 4},       {L"123456789012345", 2, L"123456789012345", 2},
        {L"100000000000000499", 18, L"100000000000000000", 18},
    };
    for (const Case& c : cases) {
        KXString digits(c.digits);
        // The function changes the point through its reference, so it gets a copy and not the
        // member of the constant case.
        int point = c.point;
        EXPECT_TRUE(KXString::RoundSignificantFigures(digits, point));
        EXPECT_EQ(digits, KXString(c.rounded)) << c.digits;
        EXPECT_EQ(point, c.roundedPoint) << c.digits;
    }
}

TEST(StringNumber, NormalizesToTheNearestDoubleEvenAtTheSmallestValues)
{
    // The sum is 0.30000000000000004 as a double; cut to 15 figures it reads 0.3, and the result
    // must be the very double that the literal gives.
    EXPECT_EQ(NormalizeNumber(0.1 + 0.2), 0.3);
    EXPECT_EQ(NormalizeNumber(-(0.1 + 0.2)), -0.3);
    EXPECT_EQ(NormalizeNumber(0), 0);
    EXPECT_EQ(NormalizeNumber(1.0000000000000002), 1.0);
    EXPECT_EQ(NormalizeNumber(123456789012345678.0), 123456789012346000.0);
    // Down here a power of ten used for scaling can itself leave the range of a double, and the
    // last value is the smallest one above zero. They must come back unchanged, not as 0.
    for (const double tiny : {1e-294, 1e-300, 4.9406564584124654e-324})
        EXPECT_EQ(NormalizeNumber(tiny), tiny) << tiny;
    // The smallest normal double rounds down to a subnormal one, so the result has to be right
    // across that border too.
    EXPECT_EQ(NormalizeNumber(2.2250738585072014e-308), 2.2250738585072e-308);
    EXPECT_EQ(NormalizeNumber(-1.2345678901234567e-310), -1.23456789012346e-310);
}

TEST(StringNumber, ParsesDecimalTextByItsOwnRules)
{
    struct Case
    {
        const wchar_t* text;
        KXBool thousands;
        double value;
        KXBool valid;
    };
    // Parsing stops at the first character that does not fit and returns the value read so far
    // with the flag FALSE: "1.2.3" gives 1.2. Leading blanks and tabs are skipped, but a trailing
    // blank makes the text invalid, and so does a plus sign. A caller that ignores the flag cannot
    // tell "12 " from "12".
    const Case cases[] = {
        {L"  -1,234.5", TRUE, -1234.5, TRUE},
        {L"-1,234.5", FALSE, -1.0, FALSE},
        {L"1.2.3", FALSE, 1.2, FALSE},
        {L"12 ", FALSE, 12, FALSE},
        {L"-", FALSE, 0, FALSE},
        {L",5", TRUE, 5, TRUE}, // the separator is ignored wherever it stands
        {L",5", FALSE, 0, FALSE},
        {L".5", FALSE, 0.5, TRUE},
        {L"5.", FALSE, 5, TRUE},
        {L"--5", FALSE, -0.0, FALSE},
        {L"5-", FALSE, 5, FALSE},
        {L"+5", FALSE, 0, FALSE},
        {L"1e5", FALSE, 1, FALSE},
        {L"\t7", FALSE, 7, TRUE},
        {L"", FALSE, 0, FALSE},
        {nullptr, FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        // Neither TRUE nor FALSE, so a call that forgets to set the flag fails the comparison
        // below.
        KXBool valid = 2;
        EXPECT_EQ(StrToFloat(c.text, &valid, c.thousands), c.value) << (c.text ? c.text : L"(null)");
        EXPECT_EQ(valid, c.valid) << (c.text ? c.text : L"(null)");
    }
    // The flag is optional: null is accepted when the caller does not care.
    EXPECT_EQ(StrToFloat(L"3", nullptr, FALSE), 3);
}

TEST(StringNumber, UsesTheSeparatorsOfALocaleOrOfTheThread)
{
    constexpr LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    KXBool valid = FALSE;
    // In this locale the point groups thousands and the comma starts the decimals, the reverse of
    // the texts above.
    EXPECT_EQ(StrToFloatLocalised(L"1.234,5", &valid, TRUE, kGerman), 1234.5);
    EXPECT_TRUE(valid);
    // The result is an array the caller must delete, here through unique_ptr. Printing puts in no
    // thousands separator, though parsing accepts one.
    std::unique_ptr<wchar_t[]> text(FloatToStrLocalised(1234.5, 2, TRUE, kGerman));
    EXPECT_STREQ(text.get(), L"1234,50");

    EXPECT_EQ(GetLocaleID(), LOCALE_USER_DEFAULT);
    SetLocaleID(kGerman);
    EXPECT_EQ(GetLocaleID(), kGerman);
    // A locale of 0 means the one set just before, so the comma is taken as the decimal sign.
    EXPECT_EQ(StrToFloatLocalised(L"2,5", &valid, FALSE, 0), 2.5);
    text.reset(FloatToStrLocalised(0.26, 1, TRUE, 0));
    EXPECT_STREQ(text.get(), L"0,3");
    SetLocaleID(LOCALE_SYSTEM_DEFAULT);
    // The system default constant comes back as the actual identifier, not as the constant that
    // was passed in.
    EXPECT_EQ(GetLocaleID(), GetSystemDefaultLCID());
}

TEST(StringNumber, PrintsIntegersAndFloats)
{
    struct Case
    {
        wchar_t* got;
        const wchar_t* expected;
    };
    // A negative width fills on the right instead of the left. For floats the last argument
    // decides what the count means: with TRUE 3 gives three decimals, 1.500, and with FALSE it
    // gives three figures in all, 1.23e+006.
    const Case cases[] = {
        {IntToStr(42, 5), L"   42"},
        {IntToStr(42, -5), L"42   "},
        {IntToStr(-32768, 0), L"-32768"},
        {IntToStr(7, 20), L"      7"}, // a width beyond the array's 7 characters counts as 7
        {FloatToStr(1.5, 3, TRUE), L"1.500"},
        {FloatToStr(1234567.0, 3, FALSE), L"1.23e+006"},
        {FloatToStr(1e200, 2, TRUE), L"1.00e+200"}, // too long in fixed notation
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.got, c.expected);
        // The printing functions return new arrays, so each one is released after its check.
        delete[] c.got;
    }
    // Leading blanks are skipped and reading ends at the first character that is no digit, with no
    // sign of an error.
    EXPECT_EQ(StrToInt(L" -12x"), -12);
    EXPECT_EQ(StrToInt(nullptr), 0);
}

// A seeded run of values of every size, some of them exact halves, against the same rules worked in exact decimal
// arithmetic.
TEST(StringNumber, AgreesWithPythonsDecimalArithmetic)
{
    // The seed is fixed, so a failing sample comes up again on the next run.
    std::mt19937_64 random(20261229);
    std::vector<std::pair<double, unsigned short>> samples;
    for (int i = 0; i < 1500; ++i) {
        double value = 0;
        switch (i % 3) {
        case 0:
            // A whole number divided by a power of two up to 2048 is exact in binary, so ties such
            // as 0.5 or 0.125 really occur and test the rounding of halves.
            value = std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 12)); // halves
            break;
        case 1:
            value = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
            break;
        default:
            // The shift clears the sign bit and leaves the other bits random, which spreads the
            // values over all exponents.
            value = std::bit_cast<double>(random() >> 1);
            // Infinities, NaNs, zero and extreme sizes are replaced. The substitute keeps 52
            // random fraction bits under one fixed exponent, so it is finite and nonzero, between
            // 2^-63 and 2^-62.
            if (!std::isfinite(value) || value == 0 || std::fabs(value) > 1e40 || std::fabs(value) < 1e-40)
                value = std::bit_cast<double>((random() >> 12) | 0x3C00000000000000ULL);
        }
        samples.emplace_back(value, static_cast<unsigned short>(random() % 20));
    }

    std::ostringstream input;
    // The value travels as its bits in hexadecimal, so both sides work on the same double and no
    // decimal conversion comes between them.
    for (const auto& [value, decimals] : samples)
        input << std::hex << std::bit_cast<unsigned long long>(value) << std::dec << ' ' << decimals << '\n';
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"samples.txt", input.str());
    // The script turns the bits back into a double and takes its exact decimal value, with enough
    // precision that only the intended steps round. Its order matters: first to the places asked
    // for, then to 15 figures. For zero it prints a dash as the scientific text, so each line
    // still has three fields. The quotes around EOF keep the shell from expanding anything in the
    // script.
    const kxtest::CommandResult judged = kxtest::runShell(folder, R"(python3 - <<'EOF' > expected.txt
import struct
from decimal import Decimal, ROUND_HALF_UP, getcontext
getcontext().prec = 2000

def rounded(a, places):  # to `places` after the point, halves away from zero
    return a.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)

def fifteen(a, places):  # then to 15 significant figures, keeping the places
    if a == 0 or a.adjusted() < 15 - places:
        return a
    return rounded(a.scaleb(-(a.adjusted() - 14)), 0).scaleb(a.adjusted() - 14).quantize(Decimal(1).scaleb(-places))

def fixed(a, d):
    q = rounded(a, d)
    if q == 0 and a != 0:
        return "0"
    return format(fifteen(q, d), "f")

def scientific(a, d):
    e = a.adjusted()
    m = rounded(a.scaleb(-e), d)
    if m >= 10:
        e += 1
        m = rounded(a.scaleb(-e), d)
    m = fifteen(m, d)
    if m >= 10:
        e += 1
        m = m.scaleb(-1).quantize(Decimal(1).scaleb(-(d + 1)))
    return format(m, "f") + ("e-" if e < 0 else "e+") + "%03d" % abs(e)

def normalized(v):
    a = Decimal(v)
    e = abs(a).adjusted()
    return repr(float(rounded(a.scaleb(-e), 14).scaleb(e)))

for line in open("samples.txt"):
    bits, d = line.split()
    v = struct.unpack("<d", struct.pack("<Q", int(bits, 16)))[0]
    a = abs(Decimal(v))
    print(fixed(a, int(d)), scientific(a, int(d)) if v else "-", normalized(v) if v else "0.0")
EOF)");
    ASSERT_EQ(judged.exitCode, 0) << judged.output;

    std::istringstream expected(kxtest::readText(folder / L"expected.txt"));
    int mismatches = 0;
    for (const auto& [value, decimals] : samples) {
        std::string fixed, scientific, normalized;
        ASSERT_TRUE(expected >> fixed >> scientific >> normalized);
        // Widening character by character is enough, because the script prints digits, signs,
        // points and the letter e.
        const std::wstring wideFixed(fixed.begin(), fixed.end()), wideScientific(scientific.begin(), scientific.end());
        mismatches += fixedText(value, decimals).text != wideFixed;
        // Zero has no scientific text to compare with, as its field holds the dash.
        if (value != 0)
            mismatches += scientificText(value, decimals).text != wideScientific;
        // Python's repr gives a text that reads back to the same double, so exact comparison is
        // right here.
        mismatches += NormalizeNumber(value) != std::stod(normalized);
        // Repeats the fixed-point comparison so that a failure shows the texts and the value in
        // hexadecimal. The other two comparisons show up in the count alone.
        EXPECT_EQ(fixedText(value, decimals).text, wideFixed) << std::hexfloat << value << " to " << decimals;
        // Stops the run after eleven mismatches, before a general fault floods the output.
        if (mismatches > 10)
            break;
    }
    EXPECT_EQ(mismatches, 0);
}

// Up to 15 digits every step of the parse is exact but the last division, which rounds correctly.
TEST(StringNumber, ParsesLikePythonUpToFifteenDigits)
{
    std::mt19937 random(7);
    std::vector<std::wstring> texts;
    std::ostringstream input;
    for (int i = 0; i < 500; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 15);
        // May be 0 or equal to the number of digits, and both give a text without a point. With 5
        // digits and a point of 2 the text looks like 12.345.
        const int point = static_cast<int>(random() % (digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        texts.emplace_back(text.begin(), text.end());
        input << text << '\n';
    }
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"texts.txt", input.str());
    const kxtest::CommandResult judged = kxtest::runShell(
        folder, "python3 -c \"import sys; [print(repr(float(l))) for l in open('texts.txt')]\" > values.txt");
    ASSERT_EQ(judged.exitCode, 0) << judged.output;
    std::istringstream values(kxtest::readText(folder / L"values.txt"));
    // Python wrote one value per line in the order of the texts, so the two are read in step.
    for (const std::wstring& text : texts) {
        std::string value;
        ASSERT_TRUE(values >> value);
        KXBool valid = FALSE;
        // Exact equality is fair: 15 digits stay below 10^15 and the divisor is at most 10^14,
        // both exact in a double, so a single rounding remains.
        EXPECT_EQ(StrToFloat(text.c_str(), &valid, FALSE), std::stod(value)) << text;
        EXPECT_TRUE(valid) << text;
    }
}

} // namespace
