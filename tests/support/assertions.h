// Hears the library's failed consistency checks and runtime log lines.
#pragma once

#include <kxframe/string.h>

#include <string>
#include <vector>

namespace kxtest {

/// The recording stand-in for the runtime logger (tests/doubles/zplogger), held loaded by the test as well, so that
/// its record outlives the library's hold on it. Each call is one line: its entry point's name, then its arguments,
/// separated by tabs, texts in UTF-8.
class LoggerDouble
{
public:
    LoggerDouble();
    LoggerDouble(const LoggerDouble&) = delete;
    ~LoggerDouble();

    /// Where it lies, ending in a backslash: what the product's "CommonFiles" names.
    static CString folder();

    /// What it answers when it is started, which turns the library's checks on or off. It answers yes at first.
    void setAnswer(bool assertions);
    std::vector<std::string> calls() const;
    /// The calls of one entry point, without its name.
    std::vector<std::string> callsOf(std::string_view entryPoint) const;

private:
    HMODULE m_module;
};

/// Turns assertions on, with the recording double as the runtime logger, until it goes. Construct it before isolating
/// the registry.
class AssertionLog
{
public:
    explicit AssertionLog(long level = 0);
    AssertionLog(const AssertionLog&) = delete;
    ~AssertionLog();

    /// The conditions that failed, as written in the source.
    std::vector<std::string> failures() const;
    /// The information lines, in UTF-8.
    std::vector<std::string> lines() const;

private:
    LoggerDouble m_logger;
};

} // namespace kxtest
