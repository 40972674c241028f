/*
 * Splits paths into drive, directory, name and extension, joins such parts again, and tells
 * whether two spellings give the same absolute path. Both FNSplit() forms share one parser, and
 * both FNMerge() forms share merged(). Splitting leaves the colon with the drive, the last slash
 * with the directory and the dot with the extension; merged() supplies those that are missing, so
 * it takes parts with or without them.
 */
#include <kxframe/exception.h>
#include <kxlib/kxstrutil.h>

#include <cwchar>
#include <string>
#include <string_view>

namespace KXLib300 {
namespace {

/// No part of a split path is longer.
constexpr size_t kPartLimit = 255;

void putPart(wchar_t* buffer, unsigned long size, std::wstring_view part)
{
    // A null buffer or a size of 0 skips a part the caller does not want; a part that is too long
    // is cut.
    if (!buffer || size == 0)
        return;
    const size_t count = std::min({part.size(), kPartLimit, size_t{size} - 1});
    std::wmemcpy(buffer, part.data(), count); // NOLINT(bugprone-suspicious-stringview-data-usage): count units
    buffer[count] = L'\0';
}

bool isSeparator(wchar_t ch)
{
    return ch == L'/' || ch == L'\\';
}

// Only the first unit of `drive` is used, so "C" and "C:" both give "C:". No root slash is added:
// "C:", "dir", "a" and "txt" give "C:dir\a.txt".
std::wstring merged(const wchar_t* drive, const wchar_t* directory, const wchar_t* name, const wchar_t* extension)
{
    std::wstring path;
    if (drive && *drive) {
        path += drive[0];
        path += L':';
    }
    if (directory && *directory) {
        path += directory;
        if (!isSeparator(path.back()))
            path += L'\\';
    }
    if (name)
        path += name;
    if (extension && *extension) {
        if (*extension != L'.')
            path += L'.';
        path += extension;
    }
    return path;
}

} // namespace

unsigned short FNSplit(const wchar_t* path, wchar_t* drive, unsigned long driveSize, wchar_t* directory,
                       unsigned long directorySize, wchar_t* name, unsigned long nameSize, wchar_t* extension,
                       unsigned long extensionSize)
{
    // Clearing all four first leaves no old text in parts the path lacks. It also means that no
    // buffer may overlap `path`, which is read afterwards.
    putPart(drive, driveSize, {});
    putPart(directory, directorySize, {});
    putPart(name, nameSize, {});
    putPart(extension, extensionSize, {});
    if (!path)
        return 0;
    // The view shrinks from the front, so the order matters: the directory must not take in the
    // drive, and wildcards and dots count only after the last slash. "C:\v1.2\a.tar.gz" gives
    // "C:", "\v1.2\", "a.tar" and ".gz".
    std::wstring_view rest(path);
    unsigned short flags = 0;
    if (rest.size() >= 2 && rest[1] == L':') {
        putPart(drive, driveSize, rest.substr(0, 2));
        rest.remove_prefix(2);
        flags |= KXFNDrive;
    }
    if (const size_t slash = rest.find_last_of(L"/\\"); slash != std::wstring_view::npos) {
        putPart(directory, directorySize, rest.substr(0, slash + 1));
        rest.remove_prefix(slash + 1);
        flags |= KXFNDirectory;
    }
    if (rest.find_first_of(L"*?") != std::wstring_view::npos)
        flags |= KXFNWildcards;
    // The last dot starts the extension, and both flags are set even if the name is empty, as for
    // ".txt".
    if (const size_t dot = rest.rfind(L'.'); dot != std::wstring_view::npos) {
        putPart(name, nameSize, rest.substr(0, dot));
        putPart(extension, extensionSize, rest.substr(dot));
        flags |= KXFNFileName | KXFNExtension;
    } else if (!rest.empty()) {
        putPart(name, nameSize, rest);
        flags |= KXFNFileName;
    }
    return flags;
}

unsigned short FNSplit(const wchar_t* path, KXString& drive, KXString& directory, KXString& name, KXString& extension)
{
    wchar_t driveText[3], directoryText[256], nameText[256], extensionText[256];
    const unsigned short flags = FNSplit(path, driveText, 3, directoryText, 256, nameText, 256, extensionText, 256);
    drive = driveText;
    directory = directoryText;
    name = nameText;
    extension = extensionText;
    return flags;
}

KXBool FNMerge(wchar_t* buffer, unsigned long size, const wchar_t* drive, const wchar_t* directory, const wchar_t* name,
               const wchar_t* extension)
{
    if (!buffer || size == 0)
        return FALSE;
    const std::wstring path = merged(drive, directory, name, extension);
    // `size` counts the terminator, so a path of equal length does not fit. The buffer is then
    // emptied, not left with a cut path that could name another file.
    if (path.size() >= size) {
        buffer[0] = L'\0';
        return FALSE;
    }
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    return TRUE;
}

void FNMerge(KXString& path, const wchar_t* drive, const wchar_t* directory, const wchar_t* name,
             const wchar_t* extension)
{
    const std::wstring text = merged(drive, directory, name, extension);
    path = KXString(text.c_str(), static_cast<int>(text.size()));
}

namespace {

/// Absolute, lower-cased and spelt with backslashes; empty when it cannot be made absolute.
std::wstring normalisedPath(const wchar_t* path)
{
    wchar_t full[MAX_PATH];
    if (!path || !_wfullpath(full, path, MAX_PATH))
        return {};
    CharLowerW(full);
    std::wstring result(full);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

} // namespace

KXBool EquivalentFilePaths(const wchar_t* path1, const wchar_t* path2)
{
    try {
        const std::wstring first = normalisedPath(path1);
        const std::wstring second = normalisedPath(path2);
        if (first.empty() || second.empty())
            return FALSE;
        // Compares spellings without opening the files, so two links to one file count as
        // different. "C:/a/../B.txt" and "c:\b.txt" both arrive here as "c:\b.txt".
        return CompareStringOrdinal(first.c_str(), -1, second.c_str(), -1, TRUE) == CSTR_EQUAL;
    } catch (CMemoryException* thrown) {
        thrown->Delete(); // no answer without memory: not known to be the same file
        return FALSE;
    }
}

} // namespace KXLib300
