// Named logs, which write formatted entries to the debugger and through the tracing library to a log folder.
#pragma once

#include <kxframe/string.h>
#include <kxframe/sync.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

#include <cstdarg>

namespace Scrivo400::Admin {
class Device;
}

namespace KXLib300 {

/// Where a log writes; bits.
enum LoggingDestination : DWORD
{
    LogToFile = 1,     ///< through the tracing library, into the log's folder
    LogToDebugger = 2, ///< OutputDebugString
    LogToAll = 0xFFFFFFFF,
};

/// When a subclass logs an event; bits.
enum LoggingPosition : DWORD
{
    LogAtStart = 1,
    LogAtEnd = 2,
};

/// A named log. It has no entry formats of its own: a subclass returns its headings and the two formats of an entry,
/// and until it does, entries are dropped. A new log writes nowhere until `loadLoggingOptions` or `setLoggingEnabled`
/// gives it destinations. Any thread may write; the writes to the file take the log's lock (in thread-safe mode, or
/// without a module object), the configuration does not, so configure a log before it is shared.
class KXLIB_API KXLog : public KXObject
{
    DECLARE_DYNAMIC(KXLog)

    /// The log file lies in the system's temporary folder until `setLoggingDir` says otherwise.
    KXLog(const CString& name, const KXString& subName, LoggingPosition position);
    KXLog(const KXLog&) = delete;
    KXLog& operator=(const KXLog&) = delete;
    /// Deletes the tracing device.
    ~KXLog() override;

    /// While the caller decides (the second argument of `setLoggingEnabled`), `callerSays`; else any destination.
    KXBool isLoggingEnabled(short callerSays) const;
    /// Whether every bit of `destination` is on.
    KXBool isLoggingEnabled(LoggingDestination destination) const;
    KXBool logAtStart() const { return (m_position & LogAtStart) != 0; }
    KXBool logAtEnd() const { return (m_position & LogAtEnd) != 0; }
    KXBool logErrorsOnly() const { return m_errorsOnly; }
    /// Whether the caller decides about logging, which silences the diagnostic loggers.
    KXBool callerDecides() const { return m_callerDecides; }
    const CString& getName() const { return m_name; }
    const KXString& getSubName() const { return m_subName; }
    const CString& getLogFileName() const { return m_logFileName; }

    /// Adds the bits to the destinations (it never removes one) and sets whether the caller decides.
    virtual void setLoggingEnabled(LoggingDestination destinations, short callerDecides);
    /// Takes a folder (`isFolder` non-zero) or a file name for the log file. The next write to the file destination
    /// starts with the headings again.
    virtual void setLoggingDir(const CString& path, int isFolder);

    /// Formats one entry from the arguments after the first, which is not read, with each enabled destination's
    /// format, and writes it there. Both formats read the same arguments; pass wide texts as `const wchar_t*`.
    void writeLogEntry(void* unused, ...);

protected:
    /// What the file destination starts with; "" for none.
    virtual const wchar_t* getFileHeadings() const;
    /// The formats of an entry for the file and the debugger; "" drops the entry there.
    virtual const wchar_t* getFileFormatString() const;
    virtual const wchar_t* getDebugWndFormatString() const;

    /// `folder`, then the executable's base name, the log's name (or "unknown"), the sub-name and "log", joined by
    /// dots.
    CString constructLogFileName(const wchar_t* folder) const;
    /// Reads "Destinations", "Position" and "LogErrorsOnly" (each a REG_DWORD) from the key `root`\name.sub-name
    /// under HKEY_LOCAL_MACHINE; what is missing, or of another type, stays as it was.
    void loadLoggingOptions(const wchar_t* root);

    /// Write to the file destination through the tracing library, or by appending to the log file; both do nothing
    /// unless it is on. Failures are not reported: `logToFile` records them in the log file's name plus ".FAILED".
    void logToScrivo(const KXString& text);
    void logToFile(const KXString& text);
    /// OutputDebugString when the debugger destination is on.
    void logToDebugWindow(const KXString& text);

    /// Formats `arguments` with `format` for one destination and writes them there; an empty format writes nothing.
    void writeFormatted(LoggingDestination destination, const wchar_t* format, va_list arguments);

private:
    /// Points the device at the sub-name and the log file's folder, creating it on first use. Answers false, and
    /// leaves the log without a device, when either does not fit the tracing library as UTF-8 of 260 bytes.
    bool configureDevice();
    void writeToDevice(const KXString& text);

    CString m_name;
    KXString m_subName;
    KXBool m_headingsWritten = FALSE;
    DWORD m_destinations = 0;
    DWORD m_position;
    KXBool m_errorsOnly = FALSE;
    KXBool m_callerDecides = FALSE;
    CCriticalSection m_lock;
    CString m_logFileName;
    Scrivo400::Admin::Device* m_device = nullptr;
};

} // namespace KXLib300
