// Files and folders for tests, and the programs of the machine under Wine that judge them.
#pragma once

#include <kxframe/string.h>

#include <span>
#include <vector>

namespace kxtest {

using Bytes = std::vector<BYTE>;

/// "FF FE 03" as bytes; blanks are optional.
Bytes hex(std::string_view digits);

/// Both throw std::runtime_error, which fails the test, when they cannot.
Bytes readFile(const wchar_t* path);
void writeFile(const wchar_t* path, std::span<const BYTE> content);
void writeFile(const wchar_t* path, std::string_view content);
std::string readText(const wchar_t* path);
bool exists(const wchar_t* path);
/// The names in a folder (given without a closing backslash), sorted.
std::vector<CString> namesIn(const CString& folder);

/// A file below tests/ in the source tree, such as L"graphics/fixtures/red.png".
CString sourcePath(const wchar_t* relative);
/// A file anywhere in the source tree, from its top, such as L"source/core".
CString treePath(const wchar_t* relative);
/// A file beside the test program. Doubles lie in L"doubles\\", out of the loader's way.
CString binaryPath(const wchar_t* relative);

/// A new, empty folder that is removed with all it holds.
class TempFolder
{
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    /// Ends in a backslash.
    const CString& path() const { return m_path; }
    CString operator/(const wchar_t* name) const { return m_path + name; }
    /// The names in the folder, sorted.
    std::vector<CString> names() const;

private:
    CString m_path;
};

struct CommandResult
{
    int exitCode;
    std::string output; ///< Standard output and standard error.
};

/// Runs a shell script on the machine under Wine, in `folder`, and waits for it. There "python3" has olefile.
CommandResult runShell(const TempFolder& folder, std::string_view script);
/// A path as that machine spells it.
std::string unixPath(const wchar_t* path);

} // namespace kxtest
