/*
 * Runs ImageMagick's commands through the shell in a test's temporary folder, fails the calling
 * test when one exits non-zero, and hands back pixels or text.
 */
#include "image_magick.h"

#include <gtest/gtest.h>

namespace kxtest {

void convert(const TempFolder& folder, const std::string& arguments)
{
    const CommandResult result = runShell(folder, "convert " + arguments);
    ASSERT_EQ(result.exitCode, 0) << "convert " << arguments << "\n" << result.output;
}

Bytes magickRgb(const TempFolder& folder, const std::string& file)
{
    convert(folder, "'" + file + "' -depth 8 rgb:'" + file + ".rgb'");
    // The raw file has no header, just 3 bytes a pixel.
    return readFile(folder / CString((file + ".rgb").c_str()));
}

std::string identify(const TempFolder& folder, const std::string& file, const std::string& format)
{
    const CommandResult result = runShell(folder, "identify -format '" + format + "' '" + file + "'");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

} // namespace kxtest
