// Consistency checks, and the bridge to the runtime logger (zplogger.dll) that hears of the failed ones.
// A failed check is only reported: the code after it must still be sound.
#pragma once

#include <kxlib/kxdefs.h>

#include <cstdarg>

namespace KXLib300 {

/// Set from the logger's answer when it starts.
extern bool assertionsEnabled;

/// A negative level leaves a logger that is loaded, or has failed, alone. Failures are silent and never forgotten.
void InitRuntimeLogger(long level, const char* name);
void ExitRuntimeLogger();

void ReportAssertion(const char* file, int line, const char* expression);

long GetRuntimeLoggingLevel();
bool IsRuntimeLoggingActive();
bool IsRuntimeLoggingLevelEnabled(long level);

void LogRuntimeInfo(const char* file, int line, const wchar_t* text, long level);
void LogRuntimeInfoA(const char* file, int line, const char* text, long level);
void LogRuntimeInfoBinary(const char* file, int line, const void* data, unsigned long size, long level);
void LogRuntimeInfoArglist(const char* file, int line, const wchar_t* format, long level, va_list arguments);
void LogRuntimeInfoFormat(const char* file, int line, const wchar_t* format, long level, ...);

inline bool verify(bool holds, const char* file, int line, const char* expression)
{
    if (!holds && assertionsEnabled)
        ReportAssertion(file, line, expression);
    return holds;
}

} // namespace KXLib300

/// The condition is evaluated only while assertions are on.
#define KX_ASSERT(...) \
    static_cast<void>(::KXLib300::assertionsEnabled && \
                      ::KXLib300::verify(static_cast<bool>(__VA_ARGS__), __FILE_NAME__, __LINE__, #__VA_ARGS__))

/// The condition is always evaluated, and is the macro's value: `if (!KX_VERIFY(view != nullptr)) return FALSE;`
#define KX_VERIFY(...) ::KXLib300::verify(static_cast<bool>(__VA_ARGS__), __FILE_NAME__, __LINE__, #__VA_ARGS__)

#define KX_ASSERT_KINDOF(Class, object) KX_ASSERT((object) != nullptr && (object)->IsKindOf(RUNTIME_CLASS(Class)))
