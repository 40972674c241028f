/*
 * Turns text into URL-escaped form and back through the bytes of a chosen code page. Encoding
 * first converts the text to bytes, each with a mark saying whether the code page only
 * approximated its character, and then decides byte by byte whether to keep it, write a plus or
 * escape it. Decoding gathers all bytes before converting them, since one character may be spread
 * over several escapes. Both directions return an empty string on failure, so only the optional
 * error value tells that apart from an empty result.
 */
#include <kxframe/exception.h>
#include <kxlib/kxsurrogate.h>
#include <kxlib/kxurl.h>

#include "core/kxassert.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace KXLib300 {
namespace {

// The sets are constants of the program, so no thread ever sees them half built.
constexpr std::string_view kAlwaysKept = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// `URLEncode` uses `safeSet` itself as the index, so the order here must follow the values from
// `KXURLSafeReserved` to `KXURLSafeNone`.
constexpr std::array<std::string_view, 3> kSafeSets = {"[]$-_.+!*'(),;/?:@&=#", ".-*_", ""};
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

UINT windowsCodePage(int choice)
{
    switch (choice) {
    case KXURLWindows1252:
        return 1252;
    case KXURLShiftJIS:
        return 932;
    default:
        // An unknown choice is reported while assertions are on and otherwise treated as UTF-8.
        KX_ASSERT(choice == KXURLUTF8);
        return CP_UTF8;
    }
}

/// One byte of the converted text. `approximated` marks a byte that the code page gave for a character it cannot
/// hold, such as "/" for a full-width solidus: kept as it is, it would change what the URL says.
struct EncodedByte
{
    unsigned char value;
    bool approximated;
};

bool convertWhole(std::wstring_view text, std::vector<EncodedByte>& bytes)
{
    const int length = static_cast<int>(text.size());
    // The length goes with the text, which need not end in a terminator.
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // Empty text ends here too, because the call refuses a length of zero; `URLEncode` tests for
    // that case before it reports an error.
    if (size <= 0)
        return false;
    std::string converted(static_cast<size_t>(size), '\0');
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
    if (WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr, nullptr) != size)
        return false;
    for (const char byte : converted)
        bytes.push_back({static_cast<unsigned char>(byte), false});
    return true;
}

/// Code point by code point, to see which characters the code page only approximates.
bool convertEach(std::wstring_view text, UINT codePage, std::vector<EncodedByte>& bytes)
{
    for (size_t i = 0; i < text.size();) {
        // Both halves of a surrogate pair must go into one call, since neither converts alone. A
        // high surrogate at the very end is passed by itself, which keeps the read inside the
        // text.
        size_t units = KXIsHighSurrogateChar(text[i]) && i + 1 < text.size() ? 2 : 1;
        if (text[i] < 0x80) {
            bytes.push_back({static_cast<unsigned char>(text[i]), false});
        } else {
            char converted[8];
            const int size = WideCharToMultiByte(codePage, 0, text.data() + i, static_cast<int>(units), converted,
                                                 sizeof converted, nullptr, nullptr);
            if (size <= 0)
                return false;
            // The character is not ASCII here, so a single ASCII byte can only be a substitute.
            // The size test spares real two-byte characters: in Shift-JIS U+30A2 is 83 41, whose
            // second byte is rightly an "A", giving "%83A".
            const bool approximated = size == 1 && static_cast<unsigned char>(converted[0]) < 0x80;
            for (int b = 0; b < size; ++b)
                bytes.push_back({static_cast<unsigned char>(converted[b]), approximated});
        }
        i += units;
    }
    return true;
}

bool inSet(const KXString& set, unsigned char byte)
{
    // Only meaningful for ASCII bytes, so callers test `ascii` first; a higher byte would be
    // compared as the character with that number.
    return set.View().find(static_cast<wchar_t>(byte)) != std::wstring_view::npos;
}

void escape(std::wstring& out, unsigned char byte)
{
    out += L'%';
    // The high half comes first: 0x2F becomes "%2F".
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

int hexValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    return -1;
}

// Callers may pass a null `error` when they do not need the reason.
template <class Error>
KXString failed(Error* error, Error code)
{
    if (error)
        *error = code;
    return KXString();
}

} // namespace

KXString URLEncode(const KXString& text, int safeSet, int codePage, const KXString& keep, const KXString& force,
                   EncodingErrorType* error)
{
    if (error)
        *error = KXURLEncodeOK;
    if (!KX_VERIFY(safeSet >= KXURLSafeReserved && safeSet <= KXURLSafeNone))
        safeSet = KXURLSafeNone; // escaping more never changes what the URL says
    const UINT windows = windowsCodePage(codePage);
    try {
        std::vector<EncodedByte> bytes;
        const bool converted =
            windows == CP_UTF8 ? convertWhole(text.View(), bytes) : convertEach(text.View(), windows, bytes);
        if (!converted && !text.IsEmpty())
            return failed(error, KXURLEncodeConversionFailed);
        const std::string_view safe = kSafeSets[static_cast<size_t>(safeSet)];
        std::wstring out;
        // A byte becomes at most three characters, so the output does not have to grow in the
        // loop.
        out.reserve(bytes.size() * 3);
        for (const auto [byte, approximated] : bytes) {
            const bool ascii = byte < 0x80;
            // `force` and the approximation mark win over every reason to keep a byte, and a
            // forced space becomes "%20" even in the form set.
            const bool forced = approximated || (ascii && inSet(force, byte));
            const bool kept =
                ascii && (inSet(keep, byte) || kAlwaysKept.find(static_cast<char>(byte)) != std::string_view::npos ||
                          safe.find(static_cast<char>(byte)) != std::string_view::npos);
            if (!forced && kept)
                out += static_cast<wchar_t>(byte);
            else if (!forced && byte == ' ' && safeSet == KXURLSafeForm)
                out += L'+';
            else
                escape(out, byte);
        }
        return KXString(out.c_str(), static_cast<int>(out.size()));
    } catch (CException* thrown) {
        thrown->Delete(); // memory ran out
        return failed(error, KXURLEncodeConversionFailed);
    }
}

KXString URLDecode(const KXString& text, int formIndex, int codePage, DecodingErrorType* error)
{
    if (error)
        *error = KXURLDecodeOK;
    const UINT windows = windowsCodePage(codePage);
    try {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(text.GetLength()));
        int pendingDigits = 0, escaped = 0;
        for (const wchar_t unit : text.View()) {
            // Each character must stand for one byte.
            if (unit > 0xFF)
                return failed(error, KXURLDecodeConversionFailed); // no byte: its high bits would be lost
            KX_ASSERT(unit < 0x80);
            // While digits are pending the character belongs to an escape, whatever it is. For
            // "%2F" the value goes from 0 to 2 to 2 * 16 + 15 = 47, and the byte is added once the
            // second digit is in.
            if (pendingDigits > 0) {
                const int digit = hexValue(unit);
                if (digit < 0)
                    return failed(error, KXURLDecodeBadHexDigit);
                escaped = escaped * 16 + digit;
                if (--pendingDigits == 0)
                    bytes += static_cast<char>(escaped);
            } else if (unit == L'%') {
                pendingDigits = 2;
                escaped = 0;
            } else {
                // Only a literal plus can become a space; "%2B" goes through the digit branch and
                // stays a plus.
                bytes += unit == L'+' && formIndex == 1 ? ' ' : static_cast<char>(unit);
            }
        }
        // The text ended inside an escape, as in "%4".
        if (pendingDigits > 0)
            return failed(error, KXURLDecodeCutEscape);
        // The conversion call refuses a length of zero, so empty input would otherwise be reported
        // as a failure.
        if (bytes.empty())
            return KXString();
        const int length = static_cast<int>(bytes.size());
        // Without MB_ERR_INVALID_CHARS broken UTF-8 would pass as U+FFFD.
        const int size = MultiByteToWideChar(windows, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
        if (size <= 0)
            return failed(error, KXURLDecodeConversionFailed);
        std::wstring wide(static_cast<size_t>(size), L'\0');
        if (MultiByteToWideChar(windows, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), size) != size)
            return failed(error, KXURLDecodeConversionFailed);
        return KXString(wide.c_str(), size);
    } catch (CException* thrown) {
        thrown->Delete(); // memory ran out
        return failed(error, KXURLDecodeConversionFailed);
    }
}

} // namespace KXLib300
