// Consistency checks, and the bridge to the runtime logger (zplogger.dll) that hears of the failed ones.
// A failed check is only reported: the code after it must still be sound.
#pragma once

#include "core/test_export.h"

#include <atomic>
#include <cstdarg>

// What the test rig watches, and the bridge that the tests drive, is exported for them alone.

namespace KXLib300 {

/// Set from the logger's answer when it starts, cleared when it goes. Read without a lock by every check.
extern KX_TEST_EXPORT std::atomic<bool> assertionsEnabled;

/// Loads the logger from the folder of the product's "CommonFiles" and starts it. A negative level leaves a logger
/// that is loaded, or has failed, alone. Failures are silent, and a failure keeps the log lines off for good.
void InitRuntimeLogger(long level, const char* name);
void ExitRuntimeLogger();

/// Hands a failed check to the logger when it has one; always returns. One that no logger hears is counted, and the
/// checked build also writes it to the standard error.
KX_TEST_EXPORT void ReportAssertion(const char* file, int line, const char* expression);

/// The failed checks that no logger heard, since the process started. The checked build's tests turn the checks on
/// without a logger and fail a test during which this rises.
KX_TEST_EXPORT long GetUnheardAssertionCount();

/// The logger's level, at most 20; 0 when it does not say.
KX_TEST_EXPORT long GetRuntimeLoggingLevel();
/// Loaded, and no attempt has failed.
KX_TEST_EXPORT bool IsRuntimeLoggingActive();
KX_TEST_EXPORT bool IsRuntimeLoggingLevelEnabled(long level);

/// Each writes only when IsRuntimeLoggingLevelEnabled(level).
KX_TEST_EXPORT void LogRuntimeInfo(const char* file, int line, const wchar_t* text, long level);
KX_TEST_EXPORT void LogRuntimeInfoA(const char* file, int line, const char* text, long level);
KX_TEST_EXPORT void LogRuntimeInfoBinary(const char* file, int line, const void* data, unsigned long size, long level);
KX_TEST_EXPORT void LogRuntimeInfoArglist(const char* file, int line, const wchar_t* format, long level,
                                          va_list arguments);
KX_TEST_EXPORT void LogRuntimeInfoFormat(const char* file, int line, const wchar_t* format, long level, ...);

inline bool verify(bool holds, const char* file, int line, const char* expression)
{
    if (!holds && assertionsEnabled.load(std::memory_order_relaxed))
        ReportAssertion(file, line, expression);
    return holds;
}

} // namespace KXLib300

/// The condition is evaluated only while assertions are on.
#define KX_ASSERT(...) \
    static_cast<void>(::KXLib300::assertionsEnabled.load(std::memory_order_relaxed) && \
                      ::KXLib300::verify(static_cast<bool>(__VA_ARGS__), __FILE_NAME__, __LINE__, #__VA_ARGS__))

/// The condition is always evaluated, and is the macro's value: `if (!KX_VERIFY(view != nullptr)) return FALSE;`
#define KX_VERIFY(...) ::KXLib300::verify(static_cast<bool>(__VA_ARGS__), __FILE_NAME__, __LINE__, #__VA_ARGS__)

/// KX_VERIFY that reports `text` in place of the condition's own spelling.
#define KX_VERIFY_TEXT(condition, text) ::KXLib300::verify(static_cast<bool>(condition), __FILE_NAME__, __LINE__, text)

#define KX_ASSERT_KINDOF(Class, object) KX_ASSERT((object) != nullptr && (object)->IsKindOf(RUNTIME_CLASS(Class)))
