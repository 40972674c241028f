// The tracing library's devices, administrators and event loggers.
#include <scrivo/scrivo.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace Scrivo400 {

namespace {

constexpr char kDefaultDeviceName[] = "main";
constexpr char kFileExtension[] = ".log";
/// A writer that finds the file held by another without sharing waits this often, this long.
constexpr int kOpenAttempts = 12;
constexpr DWORD kOpenPauseMs = 10;

std::atomic<long> userCount = 0;
std::atomic<unsigned long long> clockStart = 0;

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), length);
    return result;
}

std::string utf8(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(static_cast<size_t>(length - 1));
    return result;
}

std::string temporaryFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return length && length <= MAX_PATH ? utf8(folder) : std::string();
}

bool endsInSeparator(const std::string& folder)
{
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

HANDLE openForAppending(const std::wstring& path)
{
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt > 1)
            Sleep(kOpenPauseMs);
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_LOCK_VIOLATION)
            break;
    }
    return INVALID_HANDLE_VALUE;
}

/// A byte far beyond any log's end, which every writer of the file locks around its append. Opening for appending
/// alone is not enough: Wine moves to the end and writes in two steps, so that another process can write between
/// them. A lock is right on Windows too, and on a share.
OVERLAPPED appendLockRegion()
{
    OVERLAPPED region{};
    region.OffsetHigh = 0x7FFFFFFF;
    return region;
}

/// Writes `bytes` at the end of the file while no other writer that follows this rule does.
void appendLocked(HANDLE file, const std::string& bytes)
{
    OVERLAPPED region = appendLockRegion();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region))
        return;
    DWORD written = 0;
    if (SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END))
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    region = appendLockRegion();
    UnlockFileEx(file, 0, 1, 0, &region);
}

} // namespace

namespace Admin {

struct DeviceAdmin::Impl
{
    mutable std::mutex lock;
    DeviceState state;
};

DeviceAdmin::DeviceAdmin() : m_impl(std::make_unique<Impl>())
{
    m_impl->state.name = kDefaultDeviceName;
    m_impl->state.logdir = temporaryFolder();
}

DeviceAdmin::DeviceAdmin(const DeviceState& state) : m_impl(std::make_unique<Impl>())
{
    m_impl->state = state;
}

DeviceAdmin::~DeviceAdmin() = default;

DeviceState DeviceAdmin::device_state() const
{
    const std::lock_guard hold(m_impl->lock);
    return m_impl->state;
}

void DeviceAdmin::configure(const DeviceState& state)
{
    const std::lock_guard hold(m_impl->lock);
    m_impl->state = state;
}

std::string DeviceAdmin::file_name() const
{
    const std::lock_guard hold(m_impl->lock);
    const DeviceState& state = m_impl->state;
    const std::string name = state.name.empty() ? kDefaultDeviceName : state.name;
    std::string path = state.logdir;
    if (!path.empty() && !endsInSeparator(path))
        path += '\\';
    return path + name + kFileExtension;
}

DeviceAdmin& main_device_admin()
{
    static DeviceAdmin admin;
    return admin;
}

Device::Device(const DeviceState& state) : m_admin(state) {}

Device::~Device() = default;

void Device::write(const std::string& event)
{
    if (event.empty())
        return;
    const std::wstring path = wide(m_admin.file_name());
    if (path.empty())
        return;
    const HANDLE file = openForAppending(path);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // One write for the whole event, so that no other writer's event lands inside it.
    appendLocked(file, event);
    CloseHandle(file);
}

} // namespace Admin

Logger::Logger(Admin::Device* device) : m_device(device) {}

Logger::Logger(Logger&& other) noexcept
    : m_device(std::exchange(other.m_device, nullptr)), m_text(std::move(other.m_text))
{}

Logger::~Logger()
{
    if (!m_device)
        return;
    try {
        m_device->write(m_text);
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw, and tracing never fails its caller
        // An event that cannot be written is lost.
    }
}

Logger& Logger::operator<<(const char* text)
{
    if (text && m_device) {
        try {
            m_text += text;
        } catch (...) {
            m_device = nullptr;
        }
    }
    return *this;
}

Logger& Logger::operator<<(const std::string& text)
{
    return *this << text.c_str();
}

Logger& Logger::operator<<(long long number)
{
    return *this << std::to_string(number);
}

const EventInfo M("M");

ScrivoInitExit::ScrivoInitExit()
{
    ++userCount;
}

ScrivoInitExit::~ScrivoInitExit()
{
    --userCount;
}

long users()
{
    return userCount;
}

TimingInitExit::TimingInitExit()
{
    unsigned long long unset = 0;
    clockStart.compare_exchange_strong(unset, GetTickCount64());
}

unsigned long long TimingInitExit::elapsed_ms()
{
    return GetTickCount64() - clockStart;
}

} // namespace Scrivo400
