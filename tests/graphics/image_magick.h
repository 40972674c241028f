// Image files made, and read back, by ImageMagick on the machine that runs Wine: the judge of the decoding tests.
#pragma once

#include "support/files.h"

#include <string>

namespace kxtest {

/// Runs `convert` with `arguments` in `folder`; the test fails with its output when it does.
void convert(const TempFolder& folder, const std::string& arguments);
/// The pixels of `file` in `folder` as ImageMagick decodes them: red, green, blue bytes, top row first.
Bytes magickRgb(const TempFolder& folder, const std::string& file);
/// ImageMagick's description of `file`, in its -format language.
std::string identify(const TempFolder& folder, const std::string& file, const std::string& format);

} // namespace kxtest
