// Files and folders for tests, and the programs of the machine under Wine.
#include "support/files.h"

#include <kxframe/module_state.h>
#include <kxframe/scoped.h>
#include <kxtest_paths.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kxtest {
namespace {

// Call this straight after the failing Win32 call, since it reports the thread's last error. A
// null path prints as an empty name.
[[noreturn]] void failWith(const char* what, const wchar_t* path)
{
    // Read before the message is built: the conversion and the string allocations may call Windows
    // themselves and overwrite the error.
    const DWORD error = GetLastError();
    throw std::runtime_error(std::string(what) + " " + afx::narrow(path ? path : L"", CP_UTF8) + " (error " +
                             std::to_string(error) + ")");
}

// Both cases are accepted: 'c' gives 99 - 97 + 10 = 12. Blanks throw like any other character, so
// hex() has to skip them first.
int digitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    throw std::invalid_argument(std::string("not a hexadecimal digit: ") + digit);
}

CString folderOf(const CString& path)
{
    // The closing backslash stays, so a file name can be appended directly: "C:\a\b.exe" gives
    // "C:\a\". Without a backslash ReverseFind gives -1, and the result is empty.
    return path.Left(path.ReverseFind(L'\\') + 1);
}

/// Wine's own export, which Windows lacks: the Unix name of a path, allocated on the process heap.
using UnixNameFunction = char* CDECL(const wchar_t*);

// `folder` must end in a backslash, because names and the wildcard are appended to it as they are.
// Contents go before the folder itself, since RemoveDirectoryW takes only an empty one. Failures
// are not reported: a file that cannot be deleted stays, and so do the folders above it.
void removeTree(const CString& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(folder + L"*", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const CString name(found.cFileName);
            // Following these two entries would recurse into the same folder without end, or climb
            // into its parent.
            if (name == L"." || name == L"..")
                continue;
            const CString path = folder + name;
            // DeleteFileW refuses a read-only file, so the attribute is cleared first. The
            // directory test below uses the attributes that the search recorded before this
            // change.
            SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path + L"\\");
            else
                DeleteFileW(path);
        } while (FindNextFileW(search, &found));
        // The open search holds a handle on the folder, which would keep it from going away, so it
        // closes before RemoveDirectoryW.
        FindClose(search);
    }
    RemoveDirectoryW(folder);
}

/// A shell word that stands for `text` as it is.
std::string shellWord(std::string_view text)
{
    std::string result = "'";
    // Between single quotes the shell treats only the quote itself specially. Each one closes the
    // word, adds an escaped quote and opens the word again: it's becomes 'it'\''s'.
    for (const char ch : text)
        result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return result + "'";
}

/// Runs script.sh of `report` in `folder` and leaves there its output and, last, its exit status.
std::string reportingWrapper(const std::string& folder, const std::string& report)
{
    // `report` must end in a slash, since the file names are appended directly. Setting the path
    // and locale here keeps a script's result independent of what the test process inherited.
    std::string wrapper = "export PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8\n";
    // If the folder cannot be entered, the wrapper ends without writing a status, and runShell
    // gives up at its deadline.
    wrapper += "cd " + shellWord(folder) + " || exit\n";
    wrapper += "/bin/sh " + shellWord(report + "script.sh") + " >" + shellWord(report + "output") + " 2>&1\n";
    // This must directly follow the script's line, because $? holds the status of the last command
    // only.
    wrapper += "echo $? >" + shellWord(report + "status.part") + "\n";
    // The rename makes the status appear complete in one step. Written straight to its final name,
    // the file could be seen by the polling test while still empty.
    wrapper += "mv " + shellWord(report + "status.part") + " " + shellWord(report + "status") + "\n";
    return wrapper;
}

} // namespace

Bytes hex(std::string_view digits)
{
    Bytes bytes;
    // -1 means that no first digit is waiting. Blanks leave it alone, so "F F" gives the same
    // single byte as "FF": 15 << 4 | 15 = 255.
    int high = -1;
    for (const char digit : digits) {
        if (digit == ' ' || digit == '\n' || digit == '\t')
            continue;
        const int value = digitValue(digit);
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<BYTE>(high << 4 | value));
            high = -1;
        }
    }
    // A digit still waiting here has no partner. Empty input passes and gives no bytes.
    if (high >= 0)
        throw std::invalid_argument("an odd number of hexadecimal digits");
    return bytes;
}

Bytes readFile(const wchar_t* path)
{
    // Sharing for writing as well lets a test read a file that other code still holds open for
    // writing.
    const afx::UniqueHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        failWith("cannot open", path);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size))
        failWith("cannot measure", path);
    Bytes content(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file needs no read, and a read that returns fewer bytes than were measured counts
    // as a failure.
    if (!content.empty() &&
        (!ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr) ||
         read != content.size()))
        failWith("cannot read", path);
    return content;
}

void writeFile(const wchar_t* path, std::span<const BYTE> content)
{
    // CREATE_ALWAYS discards what an existing file held, so empty content leaves an empty file.
    // Nobody else can open the file until the handle closes.
    const afx::UniqueHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file)
        failWith("cannot create", path);
    DWORD written = 0;
    if (!content.empty() &&
        (!WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
         written != content.size()))
        failWith("cannot write", path);
}

void writeFile(const wchar_t* path, std::string_view content)
{
    // The characters go out as they are, with no terminator, byte order mark or line-end
    // conversion.
    writeFile(path, std::span(reinterpret_cast<const BYTE*>(content.data()), content.size()));
}

std::string readText(const wchar_t* path)
{
    const Bytes content = readFile(path);
    return std::string(content.begin(), content.end());
}

bool exists(const wchar_t* path)
{
    // Folders count too. Any failure to get the attributes reads as absence, not only a missing
    // file.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

CString sourcePath(const wchar_t* relative)
{
    CString path(afx::widen(KX_TESTS_SOURCE_DIR, CP_UTF8));
    // The build passes the tree's Unix name; Wine shows the Unix root as drive Z.
    if (path.Left(1) == L"/")
        path = L"Z:" + path;
    // With a tests folder of /src/tests, "a/b.png" becomes "Z:\src\tests\a\b.png".
    path.Replace(L'/', L'\\');
    CString tail(relative);
    tail.Replace(L'/', L'\\');
    return path + L"\\" + tail;
}

// The step up stays in the result, as in "Z:\src\tests\..\source\core", so compare such paths with
// care.
CString treePath(const wchar_t* relative)
{
    // tests/ lies at the top of the tree.
    return sourcePath(static_cast<const wchar_t*>(CString(L"../") + relative));
}

CString binaryPath(const wchar_t* relative)
{
    return folderOf(afx::modulePath(nullptr)) + relative;
}

TempFolder::TempFolder()
{
    // Shared by all objects in the process, so two folders made at once on different threads get
    // different numbers. The process id in the name keeps test programs that run side by side
    // apart.
    static std::atomic<int> made;
    wchar_t system[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, system);
    // When the buffer is too small, GetTempPathW returns the size it needs, so a large value is a
    // failure too.
    if (length == 0 || length > MAX_PATH)
        failWith("no temporary folder", nullptr);
    for (int attempt = 0; attempt < 100; ++attempt) {
        CString path = CString::Formatted(L"%skxtest-%lu-%d\\", system, GetCurrentProcessId(), ++made);
        // Creation fails for a folder that already exists, so success proves that this one is new
        // and empty. A leftover from an earlier process with the same id only costs an attempt, as
        // the counter moves on each time.
        if (CreateDirectoryW(path, nullptr)) {
            m_path = path;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            failWith("cannot create", path);
    }
    failWith("no free name for a folder in", system);
}

TempFolder::~TempFolder()
{
    removeTree(m_path);
}

std::vector<CString> namesIn(const CString& folder)
{
    std::vector<CString> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(folder + L"\\*", &found);
    // A missing folder gives an empty list, not an exception.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const CString name(found.cFileName);
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The order in which a search yields names depends on the file system; sorting lets tests
    // compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<CString> TempFolder::names() const
{
    // namesIn adds its own backslash, so the closing one is cut off.
    return namesIn(m_path.Left(m_path.GetLength() - 1));
}

std::string unixPath(const wchar_t* path)
{
    const auto unixName =
        afx::findExport<UnixNameFunction>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (!unixName)
        throw std::runtime_error("Unix paths exist only under Wine");
    char* name = unixName(path);
    if (!name)
        failWith("no Unix name for", path);
    std::string result(name);
    // The name lies on the process heap, so HeapFree must release it, after the copy is made.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

CommandResult runShell(const TempFolder& folder, std::string_view script)
{
    // Wine starts a Unix program through CreateProcess, but its handle neither waits for it nor gets its exit code.
    // So the program reports through files, and the test waits for the last of them to appear.
    const TempFolder work;
    // The script and its reports lie in a folder of their own, so they never show up among the
    // files of `folder`.
    writeFile(work / L"script.sh", script);
    const std::string report = unixPath(work.path());
    writeFile(work / L"run.sh", reportingWrapper(unixPath(folder.path()), report));

    // Wine splits the command line by the rules of Windows, where double quotes group.
    CString command = L"/bin/sh \"" + afx::widen(report + "run.sh", CP_UTF8) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, hence the modifiable buffer.
    if (!CreateProcessW(L"Z:\\bin\\sh", command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        failWith("cannot start", L"/bin/sh");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!exists(work / L"status")) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the shell script did not end within 90 seconds:\n" + std::string(script));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The status appears last, so the output is complete by now. std::stoi ignores the newline
    // after the number. A script that fails is no exception here: the caller gets its exit code.
    return {std::stoi(readText(work / L"status")), readText(work / L"output")};
}

} // namespace kxtest
