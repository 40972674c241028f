// A stand-in for the product family's runtime logger. It writes nothing anywhere: it keeps each call as a line of
// text, which the tests read back through the functions at the end. Its level is the one it was started with.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex lock;
std::vector<std::string> calls;
int level = 0;
unsigned char answer = 1;

std::string utf8(const wchar_t* text)
{
    if (!text)
        return "(null)";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

/// Fields are separated by tabs: the call's name first.
void record(std::initializer_list<std::string> fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    const std::lock_guard guard(lock);
    calls.push_back(std::move(line));
}

std::string place(const char* file, int line)
{
    return std::string(file ? file : "(null)") + ":" + std::to_string(line);
}

} // namespace

extern "C" {

__declspec(dllexport) void InitializeLogger(unsigned char* assertions, int newLevel, const char* name)
{
    level = newLevel;
    *assertions = answer;
    record({"InitializeLogger", std::to_string(newLevel), name ? name : "(null)"});
}

__declspec(dllexport) void AssertToLogfile(const char* file, int line, const char* expression)
{
    record({"AssertToLogfile", place(file, line), expression ? expression : "(null)"});
}

__declspec(dllexport) void RuntimeInfoToLogfile(const char* file, int line, const wchar_t* text, int lineLevel)
{
    record({"RuntimeInfoToLogfile", place(file, line), std::to_string(lineLevel), utf8(text)});
}

__declspec(dllexport) void RuntimeInfoToLogfileA(const char* file, int line, const char* text, int lineLevel)
{
    record({"RuntimeInfoToLogfileA", place(file, line), std::to_string(lineLevel), text ? text : "(null)"});
}

__declspec(dllexport) void RuntimeInfoToLogfileBinary(const char* file, int line, const void* data, unsigned long size,
                                                      int lineLevel)
{
    std::string hex;
    for (unsigned long index = 0; index < size; ++index) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<const unsigned char*>(data)[index]);
        hex += digits;
    }
    record({"RuntimeInfoToLogfileBinary", place(file, line), std::to_string(lineLevel), hex});
}

__declspec(dllexport) void RuntimeInfoToLogfileArglist(const char* file, int line, const wchar_t* format, int lineLevel,
                                                       va_list arguments)
{
    wchar_t text[1024];
    _vsnwprintf(text, 1023, format, arguments);
    text[1023] = L'\0';
    record({"RuntimeInfoToLogfileArglist", place(file, line), std::to_string(lineLevel), utf8(text)});
}

__declspec(dllexport) int GetLoggingLevel()
{
    return level;
}

__declspec(dllexport) void SetLoggingLevel(int newLevel)
{
    record({"SetLoggingLevel", std::to_string(newLevel)});
    level = newLevel;
}

// For the tests.

/// What InitializeLogger answers from now on.
__declspec(dllexport) void ZplDoubleSetAnswer(unsigned char newAnswer)
{
    answer = newAnswer;
}

__declspec(dllexport) int ZplDoubleCallCount()
{
    const std::lock_guard guard(lock);
    return static_cast<int>(calls.size());
}

/// Copies the call, terminated and cut to `capacity`; returns its full length, -1 for an index out of range.
__declspec(dllexport) int ZplDoubleCall(int index, char* buffer, int capacity)
{
    const std::lock_guard guard(lock);
    if (index < 0 || index >= static_cast<int>(calls.size()))
        return -1;
    const std::string& call = calls[index];
    if (capacity > 0) {
        const size_t copied = std::min(call.size(), static_cast<size_t>(capacity - 1));
        call.copy(buffer, copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(call.size());
}
}
