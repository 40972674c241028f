// The register of child-process bodies.
#include "support/child.h"

#include <cwchar>
#include <map>
#include <string>

namespace kxtest {
namespace {

constexpr wchar_t kChildFlag[] = L"--child=";

std::map<std::wstring, ChildBody>& bodies()
{
    static std::map<std::wstring, ChildBody> registered;
    return registered;
}

} // namespace

ChildRegistration::ChildRegistration(const wchar_t* name, ChildBody body)
{
    bodies()[name] = body;
}

CString childCommandLine(const wchar_t* name)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return CString::Formatted(L"\"%s\" %s%s", program, kChildFlag, name);
}

bool runChildIfAsked(int argc, wchar_t** argv, int& exitCode)
{
    const size_t flagLength = std::wcslen(kChildFlag);
    for (int index = 1; index < argc; ++index) {
        if (std::wcsncmp(argv[index], kChildFlag, flagLength) != 0)
            continue;
        const auto found = bodies().find(argv[index] + flagLength);
        exitCode = found == bodies().end() ? 2 : found->second();
        return true;
    }
    return false;
}

} // namespace kxtest
