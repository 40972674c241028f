// The export table of the library, held against its headers by exports.py on the build machine.
#include "support/files.h"

namespace kxtest {
namespace {

std::string quoted(const CString& path)
{
    return "'" + unixPath(path) + "'";
}

TEST(Exports, AreExactlyWhatThePublicHeadersDeclare)
{
    const TempFolder work;
    const CommandResult result =
        runShell(work, "python3 " + quoted(sourcePath(L"library/exports.py")) + " " +
                           quoted(binaryPath(L"kxlibu-3-0.dll")) + " " + quoted(treePath(L"shared/interfaces")) + " " +
                           quoted(treePath(L"source")) + " " + quoted(treePath(L"wrapper")));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.rfind("0 fault(s)", 0), 0u) << result.output;
}

} // namespace
} // namespace kxtest
