// UTF-16 to UTF-8 and back, in both modes, with Windows' own converter as the judge of well-formed text.
#include "support/files.h"
#include "support/host.h"

#include "persistence/kxutf8.h"

#include <random>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

// What one call of Utf16ToUtf8 left behind. The counts come from how far it moved its two
// pointers, so a test can check where it stopped as well as what it wrote.
struct ToUtf8
{
    Utf8Result result;
    Bytes written;
    size_t unitsTaken;
};

// The converter takes source and out by reference and advances both; subtracting the start of each
// buffer gives units read and bytes written. room is the target's size in bytes, so a small value
// forces Utf8TargetFull.
ToUtf8 toUtf8(std::wstring_view text, Utf8Mode mode, size_t room = 64)
{
    // The filler is cut off again below at the converter's final output position. It shows up in
    // written only if out moves past a byte that was not stored.
    Bytes target(room, 0xEE);
    const wchar_t* source = text.data();
    BYTE* out = target.data();
    const Utf8Result result = Utf16ToUtf8(source, text.data() + text.size(), out, target.data() + room, mode);
    target.resize(static_cast<size_t>(out - target.data()));
    return {result, target, static_cast<size_t>(source - text.data())};
}

struct ToUtf16
{
    Utf8Result result;
    std::wstring written;
    size_t bytesTaken;
};

// The mirror of toUtf8. Here room counts UTF-16 units, so a code point above U+FFFF needs two of
// them.
ToUtf16 toUtf16(const Bytes& bytes, Utf8Mode mode, size_t room = 64)
{
    std::wstring target(room, L'\xEEEE');
    const BYTE* source = bytes.data();
    wchar_t* out = target.data();
    const Utf8Result result = Utf8ToUtf16(source, bytes.data() + bytes.size(), out, target.data() + room, mode);
    target.resize(static_cast<size_t>(out - target.data()));
    return {result, target, static_cast<size_t>(source - bytes.data())};
}

constexpr Utf8Mode kModes[] = {Utf8Strict, Utf8Lenient};

TEST(UtfConversion, ConvertsEachLengthBothWays)
{
    // One row for each encoded length, then the last code points of three and of four bytes side
    // by side. U+1F600 shows both forms: the pair D83D DE00 becomes F0 9F 98 80. The empty row
    // must give Utf8Done with nothing read.
    const struct
    {
        std::wstring_view text;
        const char* utf8;
    } cases[] = {
        {L"A", "41"},
        {L"\u00E9", "C3 A9"},
        {L"\u20AC", "E2 82 AC"},
        {L"\xD83D\xDE00", "F0 9F 98 80"},
        {L"\uFFFF\U0010FFFF", "EF BF BF F4 8F BF BF"},
        {L"", ""},
    };
    for (const Utf8Mode mode : kModes) {
        for (const auto& c : cases) {
            const ToUtf8 there = toUtf8(c.text, mode);
            EXPECT_EQ(there.result, Utf8Done);
            EXPECT_EQ(there.written, hex(c.utf8));
            EXPECT_EQ(there.unitsTaken, c.text.size());
            const ToUtf16 back = toUtf16(hex(c.utf8), mode);
            EXPECT_EQ(back.result, Utf8Done);
            EXPECT_EQ(back.written, c.text);
        }
    }
}

TEST(UtfConversion, RefusesLoneSurrogatesOnlyWhenStrict)
{
    // In the second row DBFF is followed by another high surrogate, so it stands alone and becomes
    // ED AF BF, while D800 DC00 after it still joins into U+10000, F0 90 80 80. DC00 is refused
    // even as the last unit, because a low surrogate cannot begin a pair.
    const struct
    {
        std::wstring_view text;
        size_t strictStop; ///< units converted before the refused one
        const char* lenient;
    } cases[] = {
        {L"a\xD800z", 1, "61 ED A0 80 7A"},
        {L"a\xDBFF\xD800\xDC00", 1, "61 ED AF BF F0 90 80 80"},
        {L"\xDC00", 0, "ED B0 80"},
        {L"ab\xDFFFz", 2, "61 62 ED BF BF 7A"},
    };
    for (const auto& c : cases) {
        const ToUtf8 strict = toUtf8(c.text, Utf8Strict);
        EXPECT_EQ(strict.result, Utf8SourceIllegal);
        EXPECT_EQ(strict.unitsTaken, c.strictStop);
        // Bytes can be compared with a count of units because everything before the refused unit
        // is ASCII, one byte each.
        EXPECT_EQ(strict.written.size(), c.strictStop);
        const ToUtf8 lenient = toUtf8(c.text, Utf8Lenient);
        EXPECT_EQ(lenient.result, Utf8Done);
        EXPECT_EQ(lenient.written, hex(c.lenient));
    }
    // A high surrogate as the last unit may be the first half of a pair still to come.
    for (const Utf8Mode mode : kModes) {
        const ToUtf8 last = toUtf8(L"a\xD83D", mode);
        EXPECT_EQ(last.result, Utf8Done);
        EXPECT_EQ(last.written, hex("61 ED A0 BD"));
    }
    // Encoded surrogates are legal UTF-8; only strict mode refuses them.
    EXPECT_EQ(toUtf16(hex("61 ED A0 80"), Utf8Strict).result, Utf8SourceIllegal);
    // The source pointer stays in front of the refused sequence, with only the "a" consumed.
    EXPECT_EQ(toUtf16(hex("61 ED A0 80"), Utf8Strict).bytesTaken, 1u);
    EXPECT_EQ(toUtf16(hex("61 ED A0 80"), Utf8Lenient).written, std::wstring(L"a\xD800"));
}

TEST(UtfConversion, RefusesMalformedUtf8InBothModes)
{
    // Overlong means that a shorter form exists: C0 80 would decode to 0, which fits in one byte.
    // F4 90 80 80 would be 0x110000, one past the last code point. The last two rows have all
    // their bytes, so they are illegal rather than truncated.
    const char* cases[] = {
        "C0 80",          // overlong
        "E0 80 80",       // overlong
        "F0 80 80 80",    // overlong
        "F4 90 80 80",    // above U+10FFFF
        "F4 7F 80 80",    // a lead F4 needs a trailing byte after it
        "F5 80 80 80",    // no lead byte of a code point
        "F8 88 80 80 80", // five bytes
        "FC 84 80 80 80 80",
        "80",       // a stray trailing byte
        "C3 41",    // a lead without its trailing byte
        "E2 82 41", // cut by a byte that is no trailing one
    };
    for (const Utf8Mode mode : kModes) {
        for (const char* c : cases) {
            // A good "z" goes first, so the checks can tell a stop exactly before the bad sequence
            // from a refusal of the whole input.
            Bytes input = hex("7A");
            const Bytes bad = hex(c);
            input.insert(input.end(), bad.begin(), bad.end());
            const ToUtf16 got = toUtf16(input, mode);
            EXPECT_EQ(got.result, Utf8SourceIllegal) << c;
            EXPECT_EQ(got.written, std::wstring(L"z")) << c;
            EXPECT_EQ(got.bytesTaken, 1u) << c;
        }
    }
}

TEST(UtfConversion, StopsAtCutSequencesAndFullTargets)
{
    // E2 announces three bytes and two are there. That is Utf8SourceTruncated, not illegal, and
    // both bytes stay unread.
    const ToUtf16 cut = toUtf16(hex("61 E2 82"), Utf8Lenient);
    EXPECT_EQ(cut.result, Utf8SourceTruncated);
    EXPECT_EQ(cut.written, std::wstring(L"a"));
    EXPECT_EQ(cut.bytesTaken, 1u);

    // The four bytes need two units. With room for one, no half of the pair may be written and no
    // byte consumed.
    const ToUtf16 pairWithoutRoom = toUtf16(hex("F0 9F 98 80"), Utf8Strict, 1);
    EXPECT_EQ(pairWithoutRoom.result, Utf8TargetFull);
    EXPECT_TRUE(pairWithoutRoom.written.empty());
    EXPECT_EQ(pairWithoutRoom.bytesTaken, 0u);
    EXPECT_EQ(toUtf16(hex("41 42"), Utf8Strict, 1).result, Utf8TargetFull);

    // The "a" leaves two of three bytes free and the euro sign needs three, so the call stops
    // between the characters.
    const ToUtf8 euroWithoutRoom = toUtf8(L"a\u20AC", Utf8Strict, 3);
    EXPECT_EQ(euroWithoutRoom.result, Utf8TargetFull);
    EXPECT_EQ(euroWithoutRoom.written, hex("61"));
    EXPECT_EQ(euroWithoutRoom.unitsTaken, 1u);
    // The pair needs four bytes. Neither surrogate may count as read, or a second call would start
    // in the middle of the pair.
    const ToUtf8 pairWithoutRoomToo = toUtf8(L"\xD83D\xDE00", Utf8Lenient, 3);
    EXPECT_EQ(pairWithoutRoomToo.result, Utf8TargetFull);
    EXPECT_EQ(pairWithoutRoomToo.unitsTaken, 0u);
}

/// Windows' decoder, which refuses encoded surrogates as well.
bool windowsDecodes(const Bytes& sequence)
{
    // One legal sequence gives at most two units, so four are enough. MB_ERR_INVALID_CHARS makes
    // the call return 0 for bad input instead of putting in a replacement character.
    wchar_t out[4];
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(sequence.data()),
                               static_cast<int>(sequence.size()), out, 4) > 0;
}

// Every lead and second byte, with trailing bytes 0x80 after them as far as the lead reaches.
TEST(UtfConversion, JudgesSequencesAsWindowsDoes)
{
    for (int lead = 0; lead < 256; ++lead) {
        for (int second = 0; second < 256; ++second) {
            // The length follows from the lead alone. Stray trailing bytes 80 to BF count as one
            // byte, and F8 and above get five, which no legal sequence has.
            const int length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 5;
            Bytes sequence(static_cast<size_t>(length), 0x80);
            sequence[0] = static_cast<BYTE>(lead);
            // The second byte decides cases such as E0 9F 80, overlong, against E0 A0 80, which is
            // U+0800. A one-byte sequence has no second byte, so it is judged once and the inner
            // loop ends.
            if (length > 1)
                sequence[1] = static_cast<BYTE>(second);
            else if (second > 0)
                break;
            // The one difference allowed: IsLegalUtf8 accepts encoded surrogates, since refusing
            // them is left to strict mode.
            const bool encodedSurrogate = lead == 0xED && second >= 0xA0 && second <= 0xBF;
            ASSERT_EQ(IsLegalUtf8(sequence.data(), length), windowsDecodes(sequence) || encodedSurrogate)
                << std::hex << lead << ' ' << second;
        }
    }
}

// Random well-formed text of every plane, converted in both directions by us and by Windows.
TEST(UtfConversion, AgreesWithWindowsOnWellFormedText)
{
    std::mt19937 random(20261229);
    std::uniform_int_distribution<unsigned long> anyCodePoint(0, 0x10FFFF);
    for (int round = 0; round < 200; ++round) {
        std::wstring text;
        for (int i = 0; i < 40; ++i) {
            // Without the shift about sixteen in seventeen code points would lie above U+FFFF.
            // Moving right by 0 to 16 bits brings in the shorter lengths too.
            unsigned long c = anyCodePoint(random) >> (random() % 17);
            // Surrogates are not code points, and a lone one would make the strict conversion
            // fail.
            if (c >= 0xD800 && c <= 0xDFFF)
                c = 0x41;
            if (c >= 0x10000) {
                // For 0x1F600 this leaves 0xF600; its upper ten bits, 0x3D, give D83D and its
                // lower ten, 0x200, give DE00.
                c -= 0x10000;
                text += static_cast<wchar_t>(0xD800 + (c >> 10));
                text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            } else {
                text += static_cast<wchar_t>(c);
            }
        }
        // Ample room, as one unit never needs more than three bytes and a pair needs four.
        const ToUtf8 ours = toUtf8(text, Utf8Strict, 4 * text.size());
        ASSERT_EQ(ours.result, Utf8Done);
        Bytes windows(4 * text.size());
        windows.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                               reinterpret_cast<char*>(windows.data()),
                                                               static_cast<int>(windows.size()), nullptr, nullptr)));
        ASSERT_EQ(ours.written, windows);
        // The target has exactly as many units as the text, so filling it to the last one must
        // still succeed.
        ASSERT_EQ(toUtf16(windows, Utf8Strict, text.size()).written, text);
    }
}

} // namespace
