// The export table of the library, held against its headers by exports.py on the build machine.
#include "support/files.h"

namespace kxtest {
namespace {

std::string quoted(const CString& path)
{
    return "'" + unixPath(path) + "'";
}

/// The check run on the library against public headers in `headers`, a folder as the build machine spells it.
CommandResult checkExports(const TempFolder& work, const std::string& headers)
{
    return runShell(work, "python3 " + quoted(sourcePath(L"library/exports.py")) + " " +
                              quoted(binaryPath(L"kxlibu-3-0.dll")) + " " + headers + " " +
                              quoted(treePath(L"source")) + " " + quoted(treePath(L"wrapper")));
}

TEST(Exports, AreExactlyWhatThePublicHeadersDeclare)
{
    const TempFolder work;
    const CommandResult result = checkExports(work, quoted(treePath(L"shared/interfaces")));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.rfind("0 fault(s)", 0), 0u) << result.output;
}

TEST(Exports, AnInternalHelperMarkedForExportInAPublicHeaderIsAFault)
{
    struct Case
    {
        const char* header;
        const char* name;
    };
    for (const Case& marked :
         {Case{"kxprinter.h", "UnPrinter"}, Case{"kxprinter.h", "SpecificPrinter"},
          Case{"thrdsafe/thdsrwnd.h", "KXDLLServerThreadWnd"}, Case{"kxfontmanager.h", "TypeFace"}}) {
        const TempFolder work;
        const CommandResult copied =
            runShell(work, "cp -r " + quoted(treePath(L"shared/interfaces")) + " headers && sed -E -i 's/^class (" +
                               marked.name + ")( :|$)/class KXLIB_API \\1\\2/' headers/kxlib/" + marked.header);
        ASSERT_EQ(copied.exitCode, 0) << copied.output;
        const CommandResult result = checkExports(work, "headers");
        EXPECT_NE(result.exitCode, 0) << marked.name;
        EXPECT_NE(result.output.find(std::string(marked.name) + " is internal to the library"), std::string::npos)
            << marked.name << ":\n"
            << result.output;
    }
}

} // namespace
} // namespace kxtest
