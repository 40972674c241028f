// Switching the library's logs on and off.
#pragma once

#include <kxlib/kxlog.h>
#include <kxlib/kxtimer.h>

namespace KXLib300 {

/// The module's diagnostic log: a table of events with the columns FileName, LineNumber, Event, Data and Value,
/// written through the tracing library under the sub-name "Diagnostics", and a readable line per event for the
/// debugger. It logs at the end of an event unless its registry options say otherwise.
class KXLIB_API DiagnosticLog : public KXLog
{
    DECLARE_DYNAMIC(DiagnosticLog)

    explicit DiagnosticLog(const CString& name);

    /// Writes one entry to each enabled destination. In the file's form a double quote in `value` is doubled, so
    /// that the value stays one field of one row; the debugger gets it as it stands.
    void writeEvent(const wchar_t* file, int line, const wchar_t* event, const wchar_t* label, const wchar_t* value);
    /// Reads the options from the key `root`\name.Diagnostics (see KXLog::loadLoggingOptions).
    void loadOptions(const wchar_t* root);

protected:
    /// The first field holds the file name and the line number joined by ":", so five headings stand over four
    /// fields; readers of the table rely on that.
    const wchar_t* getFileHeadings() const override;
    const wchar_t* getFileFormatString() const override;
    const wchar_t* getDebugWndFormatString() const override;

private:
    void writeEntry(LoggingDestination destination, const wchar_t* format, ...);
};

/// Records one event in the current module's diagnostic log while it lives, on the stack of one thread. Without a
/// module object or a log it writes nothing. It keeps a pointer to the log: end diagnostic logging only while no
/// logger is alive.
class KXLIB_API DiagnosticLogger : public KXObject
{
    DECLARE_DYNAMIC(DiagnosticLogger)

    /// Finds the log and starts the stopwatch.
    DiagnosticLogger();
    DiagnosticLogger(const DiagnosticLogger&) = delete;
    DiagnosticLogger& operator=(const DiagnosticLogger&) = delete;
    /// Writes the elapsed time when the event was started, not stopped, and the log logs at the end.
    ~DiagnosticLogger() override;

    /// The log exists, the caller does not decide and a destination is on (logging errors only or not).
    KXBool isLoggingEnabled() const;

    /// Starts the event: writes the start time when the log logs at the start. An error event is written even by a
    /// log that logs errors only.
    void InitDiagnosticLogger(const wchar_t* file, int line, const wchar_t* event, short isError);
    /// Names the event (not an error) and writes one entry.
    void InitDiagnosticLogger(const wchar_t* file, int line, const wchar_t* event, const wchar_t* label,
                              const wchar_t* text);
    /// The same with "TRUE" for 1 and "FALSE" for any other value.
    void InitDiagnosticLogger(const wchar_t* file, int line, const wchar_t* event, const wchar_t* label, short value);

    void addInformation(const wchar_t* file, int line, const wchar_t* label, const wchar_t* text);
    /// In unsigned decimal.
    void addInformation(const wchar_t* file, int line, const wchar_t* label, unsigned __int64 value);
    void addInformation(const wchar_t* file, int line, const wchar_t* label, unsigned long value);
    void addInformation(const wchar_t* file, int line, const wchar_t* label, unsigned short value);
    /// "TRUE" for 1, "FALSE" for any other value.
    void addInformation(const wchar_t* file, int line, const wchar_t* label, short value);

    /// Ends the event with the entry "STOP"; no elapsed time follows.
    void stop(const wchar_t* file, int line, const wchar_t* text);

private:
    /// Whether an entry would be written now.
    bool mayWrite() const;
    void writeLogEntry(const wchar_t* label, const wchar_t* text);
    void writeLogEntry(const wchar_t* file, int line, const wchar_t* label, const wchar_t* text);

    DiagnosticLog* m_log;
    KXHiResTimer m_stopwatch;
    CString m_event;
    KXBool m_started = FALSE;
    KXBool m_isError = FALSE;
};

/// Gives the current module a diagnostic log called `name`, unless it has one, and reads its options from the
/// product's "Logging" key, in the sub-key `name`.Diagnostics. Call it, and the two below, while no logger is alive.
KXLIB_API void InitDiagnosticLogging(wchar_t* name);
/// Sends the log to a folder or a file (see KXLog::setLoggingDir) and turns every destination on. Does nothing
/// without a log; always TRUE.
KXLIB_API KXBool EnableDiagnosticLogging(const KXString& path, int isFolder);
/// Deletes the current module's diagnostic log.
KXLIB_API void ExitDiagnosticLogging();

/// Starts the runtime logger of the product family (zplogger.dll in the folder of the product's "CommonFiles"), which
/// hears of failed internal checks and of the library's information lines up to `level`; `name` is handed to it.
/// The logger's answer turns the checks on or off. Nothing is reported when the logger cannot be started, and after
/// such a failure only the checks can still reach a logger that starts later. A negative level leaves a logger that
/// is started, or has failed, alone. Call it while no other thread uses the library.
KXLIB_API void EnableAssertAndRuntimeLoggingForKXLIB(int level, const char* name);
/// Turns the checks off and unloads the logger.
KXLIB_API void DisableAssertAndRuntimeLoggingForKXLIB();

} // namespace KXLib300
