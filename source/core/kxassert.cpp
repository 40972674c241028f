// The bridge to the runtime logger, an outside DLL of the product family that is loaded on request.
#include <kxframe/scoped.h>
#include <kxframe/string.h>
#include <kxframe/sync.h>
#include <kxlib/diaglog.h>

#include "core/init_order.h"
#include "core/kxassert.h"

#include <kxsettings.h>

#include <cstdio>

namespace KXLib300 {

constinit std::atomic<bool> assertionsEnabled = false;

namespace {

// The logger's entry points, as the family's logger exports them.
using InitializeLoggerFn = void (*)(unsigned char* answer, int level, const char* name);
using AssertToLogfileFn = void (*)(const char* file, int line, const char* expression);
using RuntimeInfoFn = void (*)(const char* file, int line, const wchar_t* text, int level);
using RuntimeInfoAFn = void (*)(const char* file, int line, const char* text, int level);
using RuntimeInfoBinaryFn = void (*)(const char* file, int line, const void* data, unsigned long size, int level);
using RuntimeInfoArglistFn = void (*)(const char* file, int line, const wchar_t* format, int level, va_list list);
using GetLoggingLevelFn = int (*)();
using SetLoggingLevelFn = void (*)(int level);

constexpr wchar_t kLoggerFileName[] = L"zplogger.dll";
/// Any level above this counts as this.
constexpr long kHighestLevel = 20;

/// Checks and log calls read these without the lock; hosts start and stop the logger while no other thread runs.
struct Logger
{
    std::atomic<HMODULE> module = nullptr;
    std::atomic<InitializeLoggerFn> initialize = nullptr;
    std::atomic<AssertToLogfileFn> assertion = nullptr;
    std::atomic<RuntimeInfoFn> info = nullptr;
    std::atomic<RuntimeInfoAFn> infoA = nullptr;
    std::atomic<RuntimeInfoBinaryFn> binary = nullptr;
    std::atomic<RuntimeInfoArglistFn> arglist = nullptr;
    std::atomic<GetLoggingLevelFn> getLevel = nullptr;
    std::atomic<SetLoggingLevelFn> setLevel = nullptr;
    std::atomic<bool> loaded = false;
    /// Never cleared: a logger that once failed to start writes no lines for the life of the process.
    std::atomic<bool> failed = false;
};

constinit Logger logger;

constinit std::atomic<long> unheardAssertions = 0;

/// Taken whatever the thread-safe switch says.
KX_INIT_STAGE(KX_INIT_RUNTIME_LOGGER) CCriticalSection loggerLock;

/// The logger's path, from the product's "CommonFiles"; empty when the setting is missing or the path too long.
CString loggerPath()
{
    wchar_t folder[MAX_PATH];
    DWORD size = sizeof folder;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, settings::kProductKey, settings::kCommonFilesValue, RRF_RT_REG_SZ, nullptr,
                     folder, &size) != ERROR_SUCCESS)
        return {};
    // The setting names the folder with its closing backslash, as every reader of it expects.
    const CString path = CString::Formatted(L"%s%s", folder, kLoggerFileName);
    return path.GetLength() < MAX_PATH ? path : CString();
}

template <class Function>
void resolve(HMODULE module, std::atomic<Function>& slot, const char* name)
{
    slot.store(module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr);
}

void resolveAll(HMODULE module)
{
    resolve(module, logger.initialize, "InitializeLogger");
    resolve(module, logger.assertion, "AssertToLogfile");
    resolve(module, logger.info, "RuntimeInfoToLogfile");
    resolve(module, logger.infoA, "RuntimeInfoToLogfileA");
    resolve(module, logger.binary, "RuntimeInfoToLogfileBinary");
    resolve(module, logger.arglist, "RuntimeInfoToLogfileArglist");
    resolve(module, logger.getLevel, "GetLoggingLevel");
    resolve(module, logger.setLevel, "SetLoggingLevel");
}

bool leftAlone(long level)
{
    return (logger.loaded || logger.failed) && level < 0;
}

} // namespace

void InitRuntimeLogger(long level, const char* name)
{
    if (leftAlone(level))
        return;
    CSingleLock lock(&loggerLock, TRUE);
    if (leftAlone(level))
        return;

    const CString path = loggerPath();
    if (path.IsEmpty()) {
        logger.failed = true;
        return;
    }
    // Its own folder first, so that what the logger needs comes from beside it.
    const HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    resolveAll(module);
    if (module) {
        // A logger started again holds one reference, not one per start, so that stopping it unloads it. The old
        // entry points are gone already; a reference to the same file leaves it where it is.
        if (const HMODULE previous = logger.module.exchange(module))
            FreeLibrary(previous);
    }
    const InitializeLoggerFn initialize = logger.initialize;
    if (!module || !initialize) {
        logger.failed = true;
        return;
    }
    unsigned char answer = 0;
    initialize(&answer, static_cast<int>(level), name);
    assertionsEnabled = answer != 0;
    logger.loaded = true;
}

void ExitRuntimeLogger()
{
    if (!logger.loaded || logger.failed)
        return;
    CSingleLock lock(&loggerLock, TRUE);
    if (!logger.loaded || logger.failed)
        return;
    assertionsEnabled = false;
    logger.loaded = false;
    resolveAll(nullptr);
    if (const HMODULE module = logger.module.exchange(nullptr))
        FreeLibrary(module);
}

void EnableAssertAndRuntimeLoggingForKXLIB(int level, const char* name)
{
    InitRuntimeLogger(level, name);
}

void DisableAssertAndRuntimeLoggingForKXLIB()
{
    ExitRuntimeLogger();
}

void ReportAssertion(const char* file, int line, const char* expression)
{
    if (const AssertToLogfileFn assertion = logger.assertion) {
        assertion(file, line, expression);
        return;
    }
    ++unheardAssertions;
#ifdef KX_CHECKED
    std::fprintf(stderr, "check failed: %s:%d: %s\n", file, line, expression);
    std::fflush(stderr);
#endif
}

long GetUnheardAssertionCount()
{
    return unheardAssertions;
}

long GetRuntimeLoggingLevel()
{
    const GetLoggingLevelFn getLevel = logger.getLevel;
    return getLevel ? std::min<long>(getLevel(), kHighestLevel) : 0;
}

bool IsRuntimeLoggingActive()
{
    return logger.loaded && !logger.failed;
}

bool IsRuntimeLoggingLevelEnabled(long level)
{
    return IsRuntimeLoggingActive() && level <= GetRuntimeLoggingLevel();
}

void LogRuntimeInfo(const char* file, int line, const wchar_t* text, long level)
{
    if (!IsRuntimeLoggingLevelEnabled(level))
        return;
    if (const RuntimeInfoFn info = logger.info)
        info(file, line, text, static_cast<int>(level));
}

void LogRuntimeInfoA(const char* file, int line, const char* text, long level)
{
    if (!IsRuntimeLoggingLevelEnabled(level))
        return;
    if (const RuntimeInfoAFn infoA = logger.infoA)
        infoA(file, line, text, static_cast<int>(level));
}

void LogRuntimeInfoBinary(const char* file, int line, const void* data, unsigned long size, long level)
{
    if (!IsRuntimeLoggingLevelEnabled(level))
        return;
    if (const RuntimeInfoBinaryFn binary = logger.binary)
        binary(file, line, data, size, static_cast<int>(level));
}

void LogRuntimeInfoArglist(const char* file, int line, const wchar_t* format, long level, va_list arguments)
{
    if (!IsRuntimeLoggingLevelEnabled(level))
        return;
    if (const RuntimeInfoArglistFn arglist = logger.arglist)
        arglist(file, line, format, static_cast<int>(level), arguments);
}

void LogRuntimeInfoFormat(const char* file, int line, const wchar_t* format, long level, ...)
{
    va_list arguments;
    va_start(arguments, level);
    LogRuntimeInfoArglist(file, line, format, level, arguments);
    va_end(arguments);
}

} // namespace KXLib300
