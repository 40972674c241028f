// Operational events, in the Windows NT event log or in a text file on disk that rolls over when it grows too large.
#pragma once

#include <kxframe/file.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// Writes events under an event source of the NT event log, or, given a file name (or where there is no event log),
/// into a text file of at most a maximum size. A full file is renamed to the first free name that ends in two digits
/// (event.l00, event.l01, ... for event.log) and a new one is started; when all 100 names are taken the file stays
/// closed, and writes fail until the logger is opened again. Failures are reported as FALSE only. It takes no lock:
/// one thread uses it at a time.
class KXLIB_API CEventLogger
{
public:
    /// Not 1 MiB: the limit that the family's installations have always used.
    static const DWORD DEFAULT_MAXFILE_SIZE = 1024000;
    static const wchar_t defaultFileName[];

    /// A null `fileName` stands for the NT event log.
    explicit CEventLogger(const wchar_t* fileName = nullptr, DWORD maxFileSize = DEFAULT_MAXFILE_SIZE);
    CEventLogger(const CEventLogger&) = delete;
    CEventLogger& operator=(const CEventLogger&) = delete;
    /// closeSource.
    ~CEventLogger();

    /// Opens the file, appending to what it holds (the names are not read then), or registers the event source
    /// `sourceName` on `serverName` (null: this computer).
    BOOL openSource(const wchar_t* serverName, const wchar_t* sourceName);
    /// Closes the file, or deregisters the event source; a second call does nothing more.
    BOOL closeSource();
    /// Reports to the event log with the arguments as they are. On disk each string becomes a line of its own with
    /// the date, the time, the type and the category, its own line breaks made spaces; the event id, the user and
    /// the data are not written.
    BOOL reportEvent(WORD type, WORD category, WORD numStrings, const char** strings, DWORD eventId, void* userSid,
                     DWORD dataSize, void* rawData);
    /// One information entry on disk.
    BOOL writeStrToLog(const wchar_t* text);

    /// Registers `sourceName` in the registry with its message file, on NT; failures are ignored.
    static void SetEventSourceName(const wchar_t* sourceName, const wchar_t* messageFile);

private:
    BOOL useDiskFile() const;
    void trimLog();
    KXString formatString(WORD type, WORD category, const wchar_t* text) const;

    HANDLE m_eventSource = nullptr;
    CStdioFile diskLogFile;
    CString m_diskFileName;
    DWORD m_maxFileSize;
};

} // namespace KXLib300
