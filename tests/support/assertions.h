// Hears the library's failed consistency checks and runtime log lines.
#pragma once

#include <string>
#include <vector>

namespace kxtest {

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
};

} // namespace kxtest
