// The family's tracing library: named devices that append events to a file in a log folder.
//
// A device state names the device and its folder; every text in it is UTF-8. A device writes each event as one
// append to "<folder><name>.log", under a lock of the file that every device takes, so that the devices of several
// modules, and of several processes, may share one file without their events interleaving. An event of the kind M is
// written as its text stands.
//
// Nothing here throws to its caller, and a failure to write is not reported: tracing must never break the program
// that traces.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#ifdef SCRIVO_BUILD
#define SCRIVO_API __declspec(dllexport)
#else
#define SCRIVO_API __declspec(dllimport)
#endif

namespace Scrivo400 {

/// Where a device's file lies: a folder, with or without its closing separator. Empty stands for the current folder.
struct LogFileConfig
{
    std::string logdir;
};

namespace Admin {

/// What a device is called; its file is named after it.
struct DeviceInfo
{
    std::string name;
};

/// Everything that configures a device.
struct DeviceState : DeviceInfo, LogFileConfig
{};

/// Hands out and takes back device states. Its functions may be called from any thread.
class SCRIVO_API DeviceAdmin
{
public:
    DeviceAdmin();
    explicit DeviceAdmin(const DeviceState& state);
    DeviceAdmin(const DeviceAdmin&) = delete;
    DeviceAdmin& operator=(const DeviceAdmin&) = delete;
    ~DeviceAdmin();

    /// A copy of the state it holds, for the caller to change and hand back.
    DeviceState device_state() const;
    /// Takes `state` for every event written from now on.
    void configure(const DeviceState& state);
    /// The file that events go to now; UTF-8.
    std::string file_name() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// The administrator of the process's default state: the device "main" in the temporary folder.
SCRIVO_API DeviceAdmin& main_device_admin();

/// A device, configured from a state that it copies.
class SCRIVO_API Device
{
public:
    explicit Device(const DeviceState& state);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    /// Reconfigures this device when handed a state.
    DeviceAdmin& device_admin() { return m_admin; }

    /// Appends one event's bytes to the device's file, with retries while another writer holds it.
    void write(const std::string& event);

private:
    DeviceAdmin m_admin;
};

} // namespace Admin

class EventInfo;

/// Collects what is streamed into it and writes it as one event when it goes. It belongs to one thread.
class SCRIVO_API Logger
{
public:
    Logger(Logger&& other) noexcept;
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    ~Logger();

    /// A null text adds nothing.
    Logger& operator<<(const char* text);
    Logger& operator<<(const std::string& text);
    Logger& operator<<(long long number);

private:
    friend class EventInfo;
    explicit Logger(Admin::Device* device);

    Admin::Device* m_device;
    std::string m_text;
};

/// The description of a kind of event, aimed at a device or at none.
class SCRIVO_API EventInfo
{
public:
    constexpr explicit EventInfo(const char* kind, Admin::Device* device = nullptr) : m_kind(kind), m_device(device) {}

    const char* kind() const { return m_kind; }
    /// The same kind of event, aimed at `device`.
    EventInfo to(Admin::Device& device) const { return EventInfo(m_kind, &device); }
    /// Writes to the device, or nowhere when the description is aimed at none.
    Logger logger() const { return Logger(m_device); }

private:
    const char* m_kind;
    Admin::Device* m_device;
};

/// A plain message: its text, as it stands.
extern SCRIVO_API const EventInfo M;

/// Counts the source files of the loaded modules that include this header (see `users`). Every event is written
/// whole when its logger goes, so there is nothing to flush when the last one goes.
class SCRIVO_API ScrivoInitExit
{
public:
    ScrivoInitExit();
    ScrivoInitExit(const ScrivoInitExit&) = delete;
    ScrivoInitExit& operator=(const ScrivoInitExit&) = delete;
    ~ScrivoInitExit();
};

/// Starts the clock of the library's timings the first time one is built.
class SCRIVO_API TimingInitExit
{
public:
    TimingInitExit();
    TimingInitExit(const TimingInitExit&) = delete;
    TimingInitExit& operator=(const TimingInitExit&) = delete;
    ~TimingInitExit() = default;

    /// Milliseconds since the first one was built.
    static unsigned long long elapsed_ms();
};

/// The number of ScrivoInitExit objects alive in the process.
SCRIVO_API long users();

namespace {
// One pair for every source file that includes this header, built when its module loads.
[[maybe_unused]] const TimingInitExit timingInitExit;
[[maybe_unused]] const ScrivoInitExit scrivoInitExit;
} // namespace

} // namespace Scrivo400
