// Named logs: their file names, their registry options and their writes.
#include <kxlib/kxlog.h>
#include <kxlib/kxstrutil.h>

#include "core/mode_lock.h"

#include <scrivo/scrivo.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXLog, KXObject)

namespace {

constexpr wchar_t kUnknownName[] = L"unknown.";
constexpr wchar_t kLogExtension[] = L".log";
constexpr wchar_t kFailedSuffix[] = L".FAILED";
constexpr wchar_t kDestinationsValue[] = L"Destinations";
constexpr wchar_t kPositionValue[] = L"Position";
constexpr wchar_t kErrorsOnlyValue[] = L"LogErrorsOnly";
constexpr wchar_t kFailureFormat[] =
    L"Unexpected failure in file operation [%s], errno is [%d], log entry string is [%s]";
/// Each file operation is tried at once, again at once, and then ten times more after a pause.
constexpr int kFileAttempts = 12;
constexpr DWORD kFilePauseMs = 10;
/// The longest folder or device name, in bytes, that the tracing library is given.
constexpr size_t kLongestTracingText = MAX_PATH;

CString temporaryFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    return length && length < MAX_PATH ? CString(folder) : CString();
}

/// The running executable's name without folder or extension; empty when it cannot be read.
CString executableBaseName()
{
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (!length || length >= MAX_PATH)
        return {};
    const wchar_t* name = path;
    for (const wchar_t* at = path; *at; ++at)
        if (*at == L'\\' || *at == L'/' || *at == L':')
            name = at + 1;
    CString base(name);
    if (const int dot = base.ReverseFind(L'.'); dot >= 0)
        base = base.Left(dot);
    return base;
}

bool endsInSeparator(const CString& folder)
{
    return !folder.IsEmpty() && (folder.Right(1) == L"\\" || folder.Right(1) == L"/");
}

/// The folder of `path`, with its closing separator.
CString folderOf(const CString& path)
{
    int end = -1;
    for (int at = 0; at < path.GetLength(); ++at)
        if (path[at] == L'\\' || path[at] == L'/' || path[at] == L':')
            end = at;
    return path.Left(end + 1);
}

/// UTF-8 within the tracing library's limit; nothing when the text cannot be converted or is longer. A folder is
/// never cut short: its first 260 bytes name another folder.
std::optional<std::string> tracingText(const wchar_t* text, size_t limit)
{
    const std::unique_ptr<char[]> converted(MakeMBCS(text));
    if (!converted || strlen(converted.get()) > limit)
        return std::nullopt;
    return std::string(converted.get());
}

template <class Operation>
bool withRetries(Operation&& operation)
{
    for (int attempt = 0; attempt < kFileAttempts; ++attempt) {
        if (attempt > 1)
            Sleep(kFilePauseMs);
        if (operation())
            return true;
    }
    return false;
}

/// Holds a byte far beyond the file's end while it lives. The runtime's append moves to the end and writes in two
/// steps, so that another process could write between them; the tracing library's devices take the same byte.
class AppendLock
{
public:
    explicit AppendLock(int file) : m_file(reinterpret_cast<HANDLE>(_get_osfhandle(file)))
    {
        OVERLAPPED region = lockRegion();
        m_held = m_file != INVALID_HANDLE_VALUE && LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region);
    }
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;
    ~AppendLock()
    {
        OVERLAPPED region = lockRegion();
        if (m_held)
            UnlockFileEx(m_file, 0, 1, 0, &region);
    }

private:
    static OVERLAPPED lockRegion()
    {
        OVERLAPPED region{};
        region.OffsetHigh = 0x7FFFFFFF;
        return region;
    }

    HANDLE m_file;
    bool m_held = false;
};

struct AppendFailure
{
    const wchar_t* operation;
    int error;
};

/// Appends `text` to `path` as UTF-8, opening and closing the file for this one text, so that several writers, in
/// several processes, may share it.
std::optional<AppendFailure> appendToFile(const wchar_t* path, const wchar_t* text)
{
    if (!path || !*path || !text)
        return AppendFailure{L"Incorrect parameters", 0};
    int file = -1;
    if (!withRetries([&] {
            file = _wopen(path, _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
            return file != -1;
        }))
        return AppendFailure{L"open", errno};
    const std::unique_ptr<char[]> bytes(MakeMBCS(text));
    if (!bytes) {
        _close(file);
        return AppendFailure{L"MakeMBCS", 0};
    }
    const unsigned length = static_cast<unsigned>(strlen(bytes.get()));
    bool written = false;
    {
        const AppendLock lock(file);
        written = withRetries([&] { return _write(file, bytes.get(), length) == static_cast<int>(length); });
    }
    if (!written) {
        const int error = errno;
        _close(file);
        return AppendFailure{L"write", error};
    }
    if (!withRetries([&] { return _close(file) == 0; }))
        return AppendFailure{L"close", errno};
    return std::nullopt;
}

std::optional<DWORD> registryNumber(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

} // namespace

KXLog::KXLog(const CString& name, const KXString& subName, LoggingPosition position)
    : m_name(name), m_subName(subName), m_position(position), m_logFileName(constructLogFileName(temporaryFolder()))
{}

KXLog::~KXLog()
{
    delete m_device;
}

KXBool KXLog::isLoggingEnabled(short callerSays) const
{
    if (m_callerDecides)
        return callerSays;
    return m_destinations != 0;
}

KXBool KXLog::isLoggingEnabled(LoggingDestination destination) const
{
    return (m_destinations & destination) == destination;
}

void KXLog::setLoggingEnabled(LoggingDestination destinations, short callerDecides)
{
    m_destinations |= destinations;
    m_callerDecides = callerDecides;
}

void KXLog::setLoggingDir(const CString& path, int isFolder)
{
    m_headingsWritten = FALSE;
    if (isFolder) {
        m_logFileName = constructLogFileName(path);
        return;
    }
    CString file = path;
    const bool hasExtension = file.GetLength() >= 5 && file.Right(4) == kLogExtension;
    if (!m_subName.IsEmpty()) {
        if (hasExtension)
            file = file.Left(file.GetLength() - 4);
        file += L"_" + m_subName + kLogExtension;
    } else if (file.GetLength() >= 5 && !hasExtension) {
        file += kLogExtension;
    }
    m_logFileName = file;
}

void KXLog::writeLogEntry([[maybe_unused]] void* unused, ...)
{
    va_list arguments;
    va_start(arguments, unused);
    va_list again;
    va_copy(again, arguments);
    writeFormatted(LogToDebugger, getDebugWndFormatString(), arguments);
    writeFormatted(LogToFile, getFileFormatString(), again);
    va_end(again);
    va_end(arguments);
}

void KXLog::writeFormatted(LoggingDestination destination, const wchar_t* format, va_list arguments)
{
    if (!isLoggingEnabled(destination) || !format || !*format)
        return;
    // A log never fails its caller: an entry that cannot be formatted, for want of memory, is lost.
    try {
        KXString text;
        text.FormatV(format, arguments);
        if (destination == LogToDebugger)
            OutputDebugStringW(text);
        else
            logToScrivo(text);
    } catch (CException* thrown) {
        thrown->Delete();
    }
}

const wchar_t* KXLog::getFileHeadings() const
{
    return L"";
}

const wchar_t* KXLog::getFileFormatString() const
{
    return L"";
}

const wchar_t* KXLog::getDebugWndFormatString() const
{
    return L"";
}

CString KXLog::constructLogFileName(const wchar_t* folder) const
{
    CString name(folder ? folder : L"");
    if (!name.IsEmpty() && !endsInSeparator(name))
        name += L"/";
    if (const CString base = executableBaseName(); !base.IsEmpty())
        name += base + L".";
    name += m_name.IsEmpty() ? CString(kUnknownName) : m_name + L".";
    if (!m_subName.IsEmpty())
        name += m_subName + L".";
    return name + L"log";
}

void KXLog::loadLoggingOptions(const wchar_t* root)
{
    const CString path = CString::Formatted(L"%s\\%s.%s", root ? root : L"", m_name.GetString(), m_subName.GetString());
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    if (const auto destinations = registryNumber(key, kDestinationsValue))
        m_destinations = *destinations;
    if (const auto position = registryNumber(key, kPositionValue); position && *position)
        m_position = *position;
    if (const auto errorsOnly = registryNumber(key, kErrorsOnlyValue))
        m_errorsOnly = *errorsOnly != 0;
    RegCloseKey(key);
}

bool KXLog::configureDevice()
{
    const std::optional<std::string> name = tracingText(m_subName, kLongestTracingText);
    const std::optional<std::string> folder = tracingText(folderOf(m_logFileName), kLongestTracingText);
    if (!name || !folder) {
        // Nothing goes through the tracing library until the folder changes, rather than into the wrong one.
        delete std::exchange(m_device, nullptr);
        return false;
    }
    Scrivo400::Admin::DeviceState state = Scrivo400::Admin::main_device_admin().device_state();
    state.name = *name;
    state.logdir = *folder;
    if (m_device)
        m_device->device_admin().configure(state);
    else
        m_device = new Scrivo400::Admin::Device(state);
    return true;
}

void KXLog::logToScrivo(const KXString& text)
{
    if (!isLoggingEnabled(LogToFile))
        return;
    const KXThreadSafeModeLock hold(m_lock);
    try {
        writeToDevice(text);
    } catch (CException* thrown) {
        thrown->Delete();
    }
}

void KXLog::writeToDevice(const KXString& text)
{
    if (!m_headingsWritten) {
        if (!configureDevice())
            return;
        if (const wchar_t* headings = getFileHeadings(); headings && *headings) {
            const std::unique_ptr<char[]> bytes(MakeMBCS(headings));
            if (bytes)
                Scrivo400::M.to(*m_device).logger() << bytes.get();
        }
        m_headingsWritten = TRUE;
    }
    const std::unique_ptr<char[]> bytes(MakeMBCS(text));
    if (bytes && m_device)
        Scrivo400::M.to(*m_device).logger() << bytes.get();
}

void KXLog::logToFile(const KXString& text)
{
    if (!isLoggingEnabled(LogToFile))
        return;
    const KXThreadSafeModeLock hold(m_lock);
    if (!m_headingsWritten) {
        if (const wchar_t* headings = getFileHeadings(); headings && *headings)
            m_headingsWritten = !appendToFile(m_logFileName, headings);
    }
    const std::optional<AppendFailure> failure = appendToFile(m_logFileName, text);
    if (!failure)
        return;
    const CString line = CString::Formatted(kFailureFormat, failure->operation, failure->error, text.GetString());
    appendToFile(m_logFileName + kFailedSuffix, line);
}

void KXLog::logToDebugWindow(const KXString& text)
{
    if (isLoggingEnabled(LogToDebugger))
        OutputDebugStringW(text);
}

} // namespace KXLib300
