// Programs of the tests that run as a child process: a test starts its own program with `childCommandLine`, and the
// child runs the body registered under that name instead of the tests, so that the test can kill or judge it.
#pragma once

#include <kxframe/string.h>

namespace kxtest {

using ChildBody = int (*)();

/// Registers `body` under `name` (static, at start-up); the child's exit code is what the body returns.
struct ChildRegistration
{
    ChildRegistration(const wchar_t* name, ChildBody body);
};

/// The command line that runs this program as the child `name`, its program name quoted.
CString childCommandLine(const wchar_t* name);

/// With "--child=NAME" among the arguments, runs that child's body and gives its exit code in `exitCode`; false when
/// the program was not started as a child. An unknown name gives exit code 2.
bool runChildIfAsked(int argc, wchar_t** argv, int& exitCode);

} // namespace kxtest
