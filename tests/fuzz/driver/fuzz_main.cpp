// The mutation loop: changes valid inputs of one reader, seeded, and reads each until the time is up. A watchdog
// ends the process when one input takes too long or the process takes too much memory; a crash ends it by itself.
// Before each input is read it is left in a mapped state file, so that whoever started the loop can keep the input
// that ended it (scripts/fuzz does).
//
//     fuzz_readers --reader=xml --seed=7 --seconds=60 --state=C:\work\xml.state [--runs=N] [--limit-ms=2000]
//                  [--limit-mb=768]
#include "fuzz/driver/mutator.h"
#include "fuzz/readers.h"

#include "support/checks.h"
#include "support/host.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace kxfuzz {
namespace {

// The exit codes that the watchdog gives; a crash gives the exception's code.
constexpr int kFinished = 0;
constexpr int kUsage = 2;
constexpr int kTooSlow = 3;
constexpr int kTooMuchMemory = 4;

/// The state file: a header, then the input being read.
struct StateHeader
{
    uint32_t inputLength;
    uint32_t reserved;
    uint64_t inputsRun;
};

struct Options
{
    std::string reader;
    uint64_t seed = 1;
    double seconds = 10;
    uint64_t runs = 0; // 0: until the time is up
    std::wstring state;
    unsigned limitMs = 2000;
    unsigned limitMb = 768;
};

bool option(const wchar_t* argument, const wchar_t* name, std::wstring& value)
{
    const size_t length = std::wcslen(name);
    if (std::wcsncmp(argument, name, length) != 0 || argument[length] != L'=')
        return false;
    value = argument + length + 1;
    return true;
}

bool parse(int argc, wchar_t** argv, Options& options)
{
    for (int index = 1; index < argc; ++index) {
        std::wstring value;
        if (option(argv[index], L"--reader", value))
            options.reader.assign(value.begin(), value.end());
        else if (option(argv[index], L"--seed", value))
            options.seed = std::stoull(value);
        else if (option(argv[index], L"--seconds", value))
            options.seconds = std::stod(value);
        else if (option(argv[index], L"--runs", value))
            options.runs = std::stoull(value);
        else if (option(argv[index], L"--state", value))
            options.state = value;
        else if (option(argv[index], L"--limit-ms", value))
            options.limitMs = static_cast<unsigned>(std::stoul(value));
        else if (option(argv[index], L"--limit-mb", value))
            options.limitMb = static_cast<unsigned>(std::stoul(value));
        else
            return false;
    }
    return !options.reader.empty() && !options.state.empty();
}

/// The state file, mapped: writes to it outlive the process however it ends.
class State
{
public:
    explicit State(const std::wstring& path)
    {
        m_file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_file == INVALID_HANDLE_VALUE)
            return;
        m_mapping = CreateFileMappingW(m_file, nullptr, PAGE_READWRITE, 0, kSize, nullptr);
        if (m_mapping)
            m_view = static_cast<unsigned char*>(MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, kSize));
    }
    State(const State&) = delete;
    ~State()
    {
        if (m_view)
            UnmapViewOfFile(m_view);
        if (m_mapping)
            CloseHandle(m_mapping);
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }

    bool ready() const { return m_view != nullptr; }

    void hold(const Bytes& input, uint64_t inputsRun)
    {
        auto* header = reinterpret_cast<StateHeader*>(m_view);
        header->inputLength = static_cast<uint32_t>(input.size());
        header->inputsRun = inputsRun;
        std::copy(input.begin(), input.end(), m_view + sizeof(StateHeader));
    }

    void finish(uint64_t inputsRun)
    {
        auto* header = reinterpret_cast<StateHeader*>(m_view);
        header->inputLength = 0;
        header->inputsRun = inputsRun;
    }

    static constexpr DWORD kSize = sizeof(StateHeader) + kMaxInputSize;

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_mapping = nullptr;
    unsigned char* m_view = nullptr;
};

/// Writes where `thread` stands, one frame a line as a module and the offset in it, for llvm-symbolizer.
void writeStack(HANDLE thread)
{
    constexpr int kFrames = 40;
    if (SuspendThread(thread) == static_cast<DWORD>(-1))
        return;
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    if (GetThreadContext(thread, &context)) {
        for (int frame = 0; frame < kFrames && context.Rip; ++frame) {
            std::fprintf(stderr, "  at %ls\n", kxtest::placeOf(reinterpret_cast<const void*>(context.Rip)).c_str());
            DWORD64 base = 0;
            RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
            if (!function)
                break;
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData, &establisher,
                             nullptr);
        }
    }
    std::fflush(stderr);
}

/// Ends the process when the input in hand runs too long or memory grows too large.
class Watchdog
{
public:
    Watchdog(unsigned limitMs, unsigned limitMb)
        : m_limitMs(limitMs),
          m_limitBytes(static_cast<SIZE_T>(limitMb) << 20),
          m_reader(currentThread()),
          m_thread([this] { watch(); })
    {}
    Watchdog(const Watchdog&) = delete;
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }

    void started() { m_startedAt = GetTickCount64(); }
    void ended() { m_startedAt = 0; }

private:
    void watch()
    {
        constexpr DWORD kPollMs = 25;
        while (!m_stop) {
            Sleep(kPollMs);
            const ULONGLONG startedAt = m_startedAt;
            if (startedAt && GetTickCount64() - startedAt > m_limitMs) {
                writeStack(m_reader);
                end(kTooSlow, "an input took longer than the limit");
            }
            PROCESS_MEMORY_COUNTERS_EX memory{};
            memory.cb = sizeof memory;
            if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                     sizeof memory) &&
                std::max(memory.PrivateUsage, memory.WorkingSetSize) > m_limitBytes) {
                writeStack(m_reader);
                end(kTooMuchMemory, "the process took more memory than the limit");
            }
        }
    }

    [[noreturn]] static void end(int code, const char* why)
    {
        std::fprintf(stderr, "fuzz: %s\n", why);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
        ExitProcess(static_cast<UINT>(code));
    }

    static HANDLE currentThread()
    {
        HANDLE thread = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        return thread;
    }

    const unsigned m_limitMs;
    const SIZE_T m_limitBytes;
    const HANDLE m_reader;
    std::atomic<ULONGLONG> m_startedAt = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

int run(const Options& options)
{
    const Reader* reader = findReader(options.reader);
    if (!reader) {
        std::fprintf(stderr, "fuzz: no reader is called %s\n", options.reader.c_str());
        return kUsage;
    }
    State state(options.state);
    if (!state.ready()) {
        std::fprintf(stderr, "fuzz: the state file cannot be made\n");
        return kUsage;
    }
    kxtest::host();
    const std::vector<Bytes> seeds = reader->seeds();
    Mutator mutator(options.seed, seeds);
    Watchdog watchdog(options.limitMs, options.limitMb);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(options.seconds * 1000);
    uint64_t inputsRun = 0;
    // The seeds themselves first: a reader that fails on valid input is found at once.
    for (; options.runs == 0 || inputsRun < options.runs; ++inputsRun) {
        if (GetTickCount64() >= deadline)
            break;
        const Bytes input = inputsRun < seeds.size() ? seeds[inputsRun] : mutator.next();
        state.hold(input, inputsRun);
        watchdog.started();
        reader->read(input);
        watchdog.ended();
    }
    state.finish(inputsRun);
    // What the process holds at the end shows memory that piles up across inputs, short of the limit.
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    const SIZE_T held = std::max({memory.PrivateUsage, memory.PagefileUsage, memory.WorkingSetSize});
    std::printf("%s: %llu inputs, %llu MB held at the end\n", reader->name, static_cast<unsigned long long>(inputsRun),
                static_cast<unsigned long long>(held >> 20));
    return kFinished;
}

} // namespace
} // namespace kxfuzz

int wmain(int argc, wchar_t** argv)
{
    kxfuzz::Options options;
    if (!kxfuzz::parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: fuzz_readers --reader=NAME --state=PATH [--seed=N] [--seconds=S] [--runs=N] "
                             "[--limit-ms=M] [--limit-mb=MB]\n");
        return kxfuzz::kUsage;
    }
    // A crash must end the process at once, not ask anybody.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    kxtest::reportCrashes();
    const int result = kxfuzz::run(options);
    kxtest::host().ExitInstance();
    return result;
}
