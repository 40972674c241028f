// Searching a list of directories for a file.
#include <kxlib/kxfile.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <kxframe/scoped.h>

#include <cwchar>

namespace KXLib300 {

namespace {

// Joins directories from several sources into one list separated by semicolons and walks it for
// files that match a name. open builds the list; each call of next drives a small state machine
// that cuts off a directory, starts a system search in it and continues that search until it runs
// dry, then takes the next directory. The system's search handle belongs to a single object, so a
// copy made in the middle of a search starts its own and finds its place again on its next call.
constexpr wchar_t kSeparator = L';';
/// The family's folder below the Windows folder.
constexpr wchar_t kFamilyFolder[] = L"velmora";

// Empty entries are skipped, so joining a, nothing and b gives a;b without a stray separator.
void append(KXString& list, const KXString& entry)
{
    if (entry.IsEmpty())
        return;
    if (!list.IsEmpty())
        list += kSeparator;
    list += entry;
}

KXString environmentValue(const wchar_t* name)
{
    if (!name)
        return {};
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    KXString value;
    const DWORD length = GetEnvironmentVariableW(name, value.GetBuffer(static_cast<int>(size)), size);
    // The first call counts the closing zero and the second does not: a value of 4 characters
    // gives size 5 and length 4. If the variable grew between the calls, length is no longer below
    // size and the result is empty, not cut off.
    value.ReleaseBuffer(length < size ? static_cast<int>(length) : 0);
    return value;
}

KXString registryValue(const wchar_t* keyName, const wchar_t* valueName)
{
    if (!keyName || !valueName)
        return {};
    afx::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return {};
    if (!KX_VERIFY(type == REG_SZ || type == REG_EXPAND_SZ))
        return {};
    KXString value;
    const DWORD units = bytes / sizeof(wchar_t);
    // One unit more than stored leaves room for a zero: 10 bytes make 5 units and a buffer of 6.
    // An odd 7 bytes make 3 units and room for 8 bytes, and the zero written at index 3 covers the
    // half unit.
    wchar_t* buffer = value.GetBuffer(static_cast<int>(units + 1));
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) !=
        ERROR_SUCCESS) {
        value.ReleaseBuffer(0);
        return {};
    }
    // A stored value need not end in a zero.
    buffer[std::min<DWORD>(bytes / sizeof(wchar_t), units)] = L'\0';
    // Without a length the string ends at the first zero, so a terminator stored with the value is
    // not counted.
    value.ReleaseBuffer();
    return value;
}

KXString standardPlaces()
{
    KXString places;
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more is the size needed, with no path in the buffer, so that folder
    // is left out.
    if (length > 0 && length < MAX_PATH) {
        KXString windows = folder;
        if (windows.Right(1) != L"\\" && windows.Right(1) != L"/")
            windows += L'\\';
        append(places, windows + kFamilyFolder);
    }
    length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        append(places, KXString(folder));
    return places;
}

} // namespace

KXFileSearch::KXFileSearch() : m_state(State::start), m_search(INVALID_HANDLE_VALUE), m_found{} {}

// The handle is not copied, since both objects would close it. The last match is, because resume
// looks for its name.
KXFileSearch::KXFileSearch(const KXFileSearch& other)
    : m_state(other.m_state),
      m_name(other.m_name),
      m_directories(other.m_directories),
      m_directory(other.m_directory),
      m_search(INVALID_HANDLE_VALUE),
      m_found(other.m_found)
{
    if (m_state == State::iterating)
        m_state = State::resuming;
}

KXFileSearch& KXFileSearch::operator=(const KXFileSearch& other)
{
    if (this != &other) {
        // This object's own search is closed before the state changes, or its handle would be left
        // open under a state that no longer refers to it.
        closeSearch();
        m_state = other.m_state == State::iterating ? State::resuming : other.m_state;
        m_name = other.m_name;
        m_directories = other.m_directories;
        m_directory = other.m_directory;
        m_found = other.m_found;
    }
    return *this;
}

KXFileSearch::~KXFileSearch()
{
    closeSearch();
}

void KXFileSearch::closeSearch()
{
    if (m_search != INVALID_HANDLE_VALUE)
        FindClose(m_search);
    // Marks the handle as gone, so that closing again, as findFirst and the destructor do, has no
    // effect.
    m_search = INVALID_HANDLE_VALUE;
}

KXReturn KXFileSearch::open(const wchar_t* name, const wchar_t* directories, KXBool windowsDirectories,
                            KXBool pathVariable, const wchar_t* registryKey, const wchar_t* registryValueName,
                            const wchar_t* environmentVariable, KXBool standardPlacesFirst)
{
    return statusOf([&] {
        openList(name, directories, windowsDirectories, pathVariable, registryKey, registryValueName,
                 environmentVariable, standardPlacesFirst);
    });
}

void KXFileSearch::openList(const wchar_t* name, const wchar_t* directories, KXBool windowsDirectories,
                            KXBool pathVariable, const wchar_t* registryKey, const wchar_t* registryValueName,
                            const wchar_t* environmentVariable, KXBool standardPlacesFirst)
{
    m_name = name;
    const KXString given = directories;
    const KXString environment = environmentValue(environmentVariable);
    const KXString registry = registryValue(registryKey, registryValueName);
    const KXString places = windowsDirectories ? standardPlaces() : KXString();
    // The order decides which of several files of the same name is found first. With A given, B
    // from the environment and C from the registry the list is A;B;C and then the standard places;
    // with those first it is B, the standard places, A;C. PATH comes last either way.
    KXString list;
    if (standardPlacesFirst) {
        for (const KXString* each : {&environment, &places, &given, &registry})
            append(list, *each);
    } else {
        for (const KXString* each : {&given, &environment, &registry, &places})
            append(list, *each);
    }
    if (pathVariable)
        append(list, environmentValue(L"PATH"));
    m_directories = list;
}

bool KXFileSearch::takeNextDirectory()
{
    // Empty parts are passed over: a;;b yields a, then b. A directory taken is removed from the
    // list, so the list holds just what is still to be searched.
    while (!m_directories.IsEmpty()) {
        const int separator = m_directories.Find(kSeparator);
        m_directory = separator < 0 ? m_directories : m_directories.Left(separator);
        m_directories = separator < 0 ? KXString() : m_directories.Mid(separator + 1);
        if (!m_directory.IsEmpty()) {
            m_state = State::searchingFirst;
            return true;
        }
    }
    m_state = State::done;
    return false;
}

bool KXFileSearch::findFirst()
{
    closeSearch();
    KXString pattern = m_directory;
    const wchar_t last = pattern.IsEmpty() ? L'\0' : pattern.GetAt(pattern.GetLength() - 1);
    if (!pattern.IsEmpty() && last != L'\\' && last != L'/')
        pattern += L'\\';
    pattern += m_name;
    m_search = FindFirstFileW(pattern, &m_found);
    // A directory that does not exist or cannot be read ends up like one without a match: the
    // search moves on and reports nothing.
    m_state = m_search != INVALID_HANDLE_VALUE ? State::iterating : State::directoryFinished;
    return m_state == State::iterating;
}

// Finds the last match again with a search of this object's own and stands after it; when it is gone, the
// directory counts as finished.
bool KXFileSearch::resume()
{
    // Kept aside because findFirst overwrites m_found.
    const std::wstring last = m_found.cFileName;
    if (!findFirst())
        return false;
    while (last != m_found.cFileName)
        if (!FindNextFileW(m_search, &m_found)) {
            closeSearch();
            m_state = State::directoryFinished;
            return false;
        }
    // m_found now holds the match that was already delivered, so the next step asks for the one
    // after it and nothing is returned twice.
    m_state = State::iterating;
    return true;
}

KXReturn KXFileSearch::next(KXString& found, KXBool withDirectory)
{
    return statusOf([&] { return nextMatch(found, withDirectory); });
}

// Turns until there is a match or the list is used up. With a;b and one match in b: a is taken,
// its first search fails, b is taken and its match returned. The next call finds no further file
// in b and no directory left, reaches done and returns FENoMoreFiles, as do the calls after it.
KXReturn KXFileSearch::nextMatch(KXString& found, KXBool withDirectory)
{
    for (;;) {
        bool matched = false;
        switch (m_state) {
        case State::start:
        case State::directoryFinished:
            takeNextDirectory();
            continue;
        case State::searchingFirst:
            matched = findFirst();
            break;
        case State::resuming:
            resume();
            // Not a match in itself: the state is now iterating or directoryFinished, and the next
            // turn acts on it.
            continue;
        case State::iterating:
            matched = FindNextFileW(m_search, &m_found) != FALSE;
            if (!matched)
                m_state = State::directoryFinished;
            break;
        case State::done:
            return recordFailure(FENoMoreFiles);
        }
        if (!matched)
            continue;
        // Built apart and assigned at the end, so the caller's string keeps its value if putting
        // the path together runs out of memory.
        KXString result;
        if (withDirectory) {
            result = m_directory;
            const wchar_t last = result.IsEmpty() ? L'\0' : result.GetAt(result.GetLength() - 1);
            if (!result.IsEmpty() && last != L'\\' && last != L'/')
                result += L'\\';
        }
        // Attributes are not looked at, so a subfolder whose name fits the pattern is a match as
        // much as a file.
        result += m_found.cFileName;
        found = result;
        return KXRNoError;
    }
}

// The bare name of the last match, without its directory; empty before the first match, because
// the constructor clears m_found.
KXString KXFileSearch::makeFileName() const
{
    return m_found.cFileName;
}

} // namespace KXLib300
