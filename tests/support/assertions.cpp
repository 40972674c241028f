#include "support/assertions.h"

#include "support/files.h"
#include "support/registry.h"

#include <kxlib/diaglog.h>

#include <stdexcept>

namespace kxtest {

namespace {

template <class Function>
Function* entry(HMODULE module, const char* name)
{
    auto* function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!function)
        throw std::runtime_error(std::string("the logger double lacks ") + name);
    return function;
}

/// The fields after the first tab, of the calls to one entry point; `field` picks one of them, -1 all.
std::vector<std::string> fieldsOf(const std::vector<std::string>& calls, std::string_view entryPoint, int field)
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        const size_t tab = call.find('\t');
        if (call.substr(0, tab) != entryPoint)
            continue;
        std::string rest = tab == std::string::npos ? std::string() : call.substr(tab + 1);
        for (int skipped = 0; skipped < field; ++skipped) {
            const size_t next = rest.find('\t');
            rest = next == std::string::npos ? std::string() : rest.substr(next + 1);
        }
        if (field >= 0)
            rest = rest.substr(0, rest.find('\t'));
        found.push_back(std::move(rest));
    }
    return found;
}

} // namespace

LoggerDouble::LoggerDouble() : m_module(LoadLibraryW(folder() + L"zplogger.dll"))
{
    if (!m_module)
        throw std::runtime_error("the logger double is missing");
}

LoggerDouble::~LoggerDouble()
{
    FreeLibrary(m_module);
}

CString LoggerDouble::folder()
{
    return binaryPath(L"doubles\\");
}

void LoggerDouble::setAnswer(bool assertions)
{
    entry<void(unsigned char)>(m_module, "ZplDoubleSetAnswer")(assertions ? 1 : 0);
}

std::vector<std::string> LoggerDouble::calls() const
{
    const auto count = entry<int()>(m_module, "ZplDoubleCallCount");
    const auto call = entry<int(int, char*, int)>(m_module, "ZplDoubleCall");
    std::vector<std::string> result;
    for (int index = 0; index < count(); ++index) {
        std::string text(call(index, nullptr, 0), '\0');
        call(index, text.data(), static_cast<int>(text.size()) + 1);
        result.push_back(std::move(text));
    }
    return result;
}

std::vector<std::string> LoggerDouble::callsOf(std::string_view entryPoint) const
{
    return fieldsOf(calls(), entryPoint, -1);
}

AssertionLog::AssertionLog(long level)
{
    const IsolatedRegistry registry({HKEY_LOCAL_MACHINE});
    setCommonFiles(LoggerDouble::folder());
    KXLib300::EnableAssertAndRuntimeLoggingForKXLIB(static_cast<int>(level), "kxlib tests");
}

AssertionLog::~AssertionLog()
{
    KXLib300::DisableAssertAndRuntimeLoggingForKXLIB();
}

std::vector<std::string> AssertionLog::failures() const
{
    return fieldsOf(m_logger.calls(), "AssertToLogfile", 1);
}

std::vector<std::string> AssertionLog::lines() const
{
    return fieldsOf(m_logger.calls(), "RuntimeInfoToLogfile", 2);
}

} // namespace kxtest
