// Message templates: checking the placeholders, reading the arguments and writing the result into a fixed buffer.
#include "core/message_template.h"

#include "core/kxassert.h"

#include <array>
#include <optional>
#include <string_view>

namespace KXLib300 {

namespace {

constexpr int kMaxArguments = 10;

/// What a template asks of each argument: its type letter, by argument number less one.
using ArgumentTypes = std::array<wchar_t, kMaxArguments>;

bool isTypeLetter(wchar_t letter)
{
    return letter == L'c' || letter == L'd' || letter == L'l' || letter == L's';
}

/// The argument types, or nothing when the template is refused: its placeholders must number the arguments 1 to n,
/// each once.
std::optional<std::pair<ArgumentTypes, int>> checkTemplate(const wchar_t* pattern)
{
    ArgumentTypes types{};
    int placeholders = 0;
    for (const wchar_t* at = pattern; *at; ++at) {
        if (*at != L'%')
            continue;
        if (*++at == L'%')
            continue;
        int number = 0;
        const wchar_t* digits = at;
        while (*at >= L'0' && *at <= L'9' && number <= kMaxArguments)
            number = number * 10 + (*at++ - L'0');
        if (at == digits || number < 1 || number > kMaxArguments || !isTypeLetter(*at) || types[number - 1])
            return std::nullopt;
        types[number - 1] = *at;
        ++placeholders;
    }
    for (int index = 0; index < placeholders; ++index) {
        if (!types[index])
            return std::nullopt;
    }
    return std::pair(types, placeholders);
}

/// One argument's text: a character, a number in decimal, or a string.
struct Argument
{
    wchar_t type;
    wchar_t ch;
    std::array<wchar_t, 12> digits;
    std::wstring_view text;
};

/// Reads the arguments in their order. Each takes one place of the list, whatever its type.
std::array<Argument, kMaxArguments> readArguments(const ArgumentTypes& types, int count, va_list arguments)
{
    std::array<Argument, kMaxArguments> read{};
    for (int index = 0; index < count; ++index) {
        Argument& argument = read[index];
        argument.type = types[index];
        long number = 0;
        switch (argument.type) {
        case L'c':
            argument.ch = static_cast<wchar_t>(va_arg(arguments, int));
            continue;
        case L's':
            if (const wchar_t* text = va_arg(arguments, const wchar_t*))
                argument.text = text;
            continue;
        case L'd':
            number = static_cast<short>(va_arg(arguments, int));
            break;
        default:
            number = va_arg(arguments, long);
            break;
        }
        const int length = _snwprintf(argument.digits.data(), argument.digits.size(), L"%ld", number);
        argument.text = {argument.digits.data(), static_cast<size_t>(length)};
    }
    return read;
}

/// Writes into a fixed buffer, keeping one place for the terminator.
class Writer
{
public:
    explicit Writer(std::span<wchar_t> output) : m_output(output) {}
    ~Writer() { m_output[m_length] = L'\0'; }

    bool stopped() const { return m_stopped; }

    void plain(wchar_t ch)
    {
        if (freePlaces() > 1)
            m_output[m_length++] = ch;
    }

    /// An argument that does not fit is cut, and ends the output.
    void argument(std::wstring_view text)
    {
        if (text.size() < freePlaces()) {
            text.copy(&m_output[m_length], text.size());
            m_length += text.size();
            return;
        }
        m_stopped = true;
        if (freePlaces() < 5)
            return;
        const size_t kept = freePlaces() - 4;
        text.copy(&m_output[m_length], kept);
        m_length += kept;
        std::wstring_view(L"...").copy(&m_output[m_length], 3);
        m_length += 3;
    }

private:
    size_t freePlaces() const { return m_output.size() - m_length; }

    std::span<wchar_t> m_output;
    size_t m_length = 0;
    bool m_stopped = false;
};

void writeFilled(const wchar_t* pattern, const std::array<Argument, kMaxArguments>& arguments, Writer& writer)
{
    for (const wchar_t* at = pattern; *at && !writer.stopped(); ++at) {
        if (*at != L'%') {
            writer.plain(*at);
            continue;
        }
        if (*++at == L'%') {
            writer.plain(L'%');
            continue;
        }
        int number = 0;
        while (*at >= L'0' && *at <= L'9')
            number = number * 10 + (*at++ - L'0');
        const Argument& argument = arguments[number - 1];
        if (argument.type == L'c')
            writer.plain(argument.ch);
        else
            writer.argument(argument.text);
    }
}

} // namespace

bool fillMessageTemplate(const wchar_t* pattern, std::span<wchar_t> output, va_list arguments)
{
    if (output.empty())
        return false;
    const auto checked = checkTemplate(pattern);
    if (!checked) {
        output[0] = L'\0';
        KX_ASSERT(!"the message's placeholders number its arguments 1 to n");
        return false;
    }
    const auto [types, count] = *checked;
    Writer writer(output);
    writeFilled(pattern, readArguments(types, count, arguments), writer);
    return true;
}

} // namespace KXLib300
