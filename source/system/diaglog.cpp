// The module's diagnostic log, the loggers that write events to it, and its switches.
#include <kxlib/diaglog.h>
#include <kxlib/kxmodule.h>

#include "core/error_events.h"

#include <kxsettings.h>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(DiagnosticLog, KXLog)
IMPLEMENT_DYNAMIC(DiagnosticLogger, KXObject)

namespace {

constexpr wchar_t kSubName[] = L"Diagnostics";
constexpr wchar_t kNoFile[] = L"N/A";
constexpr int kNoLine = -1;
constexpr wchar_t kStartTimeLabel[] = L"Start Time";
constexpr wchar_t kElapsedTimeLabel[] = L"Elapsed Time";
constexpr wchar_t kStopLabel[] = L"STOP";
constexpr wchar_t kTrue[] = L"TRUE";
constexpr wchar_t kFalse[] = L"FALSE";
constexpr wchar_t kTimePicture[] = L"HH':'mm':'ss";
constexpr int kLongestTime = 16;
constexpr wchar_t kNewErrorEvent[] = L"Creating new error object";

DiagnosticLog* currentLog()
{
    const KXModule* module = KXModule::GetModule();
    return module ? module->getDiagnosticLog() : nullptr;
}

/// Whether a logger of `log` may write at all: the caller does not decide and a destination is on.
bool isOn(const DiagnosticLog* log)
{
    return log && !log->callerDecides() && log->isLoggingEnabled(short{FALSE});
}

const wchar_t* truth(short value)
{
    return value == 1 ? kTrue : kFalse;
}

CString localTime()
{
    wchar_t time[kLongestTime + 1] = L"";
    if (!GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, kTimePicture, time, kLongestTime))
        return {};
    return time;
}

/// A double quote doubled, as a quoted field of the table spells it.
CString quotedField(const wchar_t* value)
{
    CString field(value ? value : L"");
    field.Replace(L"\"", L"\"\"");
    return field;
}

bool newErrorEventsEnabled()
{
    return isOn(currentLog());
}

// Error records are made when memory runs out too: the event is then lost, and the record still made.
void writeNewErrorEvent(const char* file, int line, KXReturn code, const wchar_t* message)
{
    try {
        const CString source(file ? file : "");
        DiagnosticLogger logger;
        logger.InitDiagnosticLogger(source, line, kNewErrorEvent, TRUE);
        logger.addInformation(source, line, L"Code", static_cast<unsigned long>(code));
        logger.addInformation(source, line, L"Error message", message);
    } catch (CException* thrown) {
        thrown->Delete();
    }
}

constexpr NewErrorEventWriter kNewErrorEventWriter{newErrorEventsEnabled, writeNewErrorEvent};

} // namespace

DiagnosticLog::DiagnosticLog(const CString& name) : KXLog(name, kSubName, LogAtEnd) {}

const wchar_t* DiagnosticLog::getFileHeadings() const
{
    return L"FileName,LineNumber,Event,Data,Value\n";
}

const wchar_t* DiagnosticLog::getFileFormatString() const
{
    return L"%s:%d,%s,%s,\"%s\"\n";
}

const wchar_t* DiagnosticLog::getDebugWndFormatString() const
{
    return L"%s:%d\t Event: %-35s %-30s: %s\n";
}

void DiagnosticLog::loadOptions(const wchar_t* root)
{
    loadLoggingOptions(root);
}

void DiagnosticLog::writeEvent(const wchar_t* file, int line, const wchar_t* event, const wchar_t* label,
                               const wchar_t* value)
{
    writeEntry(LogToDebugger, getDebugWndFormatString(), file, line, event, label, value);
    if (!isLoggingEnabled(LogToFile))
        return;
    try {
        const CString quoted = quotedField(value);
        writeEntry(LogToFile, getFileFormatString(), file, line, event, label, quoted.GetString());
    } catch (CException* thrown) {
        thrown->Delete();
    }
}

void DiagnosticLog::writeEntry(LoggingDestination destination, const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeFormatted(destination, format, arguments);
    va_end(arguments);
}

DiagnosticLogger::DiagnosticLogger() : m_log(currentLog()) {}

DiagnosticLogger::~DiagnosticLogger()
{
    if (!isOn(m_log) || !m_started || !m_log->logAtEnd())
        return;
    try {
        const unsigned long elapsed = m_stopwatch.stop();
        writeLogEntry(kElapsedTimeLabel, CString::Formatted(L"%lu", elapsed));
    } catch (CException* thrown) {
        thrown->Delete();
    }
}

KXBool DiagnosticLogger::isLoggingEnabled() const
{
    return isOn(m_log);
}

bool DiagnosticLogger::mayWrite() const
{
    return isOn(m_log) && (!m_log->logErrorsOnly() || m_isError);
}

void DiagnosticLogger::InitDiagnosticLogger(const wchar_t* file, int line, const wchar_t* event, short isError)
{
    m_event = event;
    m_isError = isError;
    if (!isOn(m_log))
        return;
    if (m_log->logAtStart())
        writeLogEntry(file, line, kStartTimeLabel, localTime());
    m_started = TRUE;
}

void DiagnosticLogger::InitDiagnosticLogger(const wchar_t* file, int line, const wchar_t* event, const wchar_t* label,
                                            const wchar_t* text)
{
    m_event = event;
    m_isError = FALSE;
    writeLogEntry(file, line, label, text);
    m_started = FALSE;
}

void DiagnosticLogger::InitDiagnosticLogger(const wchar_t* file, int line, const wchar_t* event, const wchar_t* label,
                                            short value)
{
    InitDiagnosticLogger(file, line, event, label, truth(value));
}

void DiagnosticLogger::addInformation(const wchar_t* file, int line, const wchar_t* label, const wchar_t* text)
{
    writeLogEntry(file, line, label, text);
}

void DiagnosticLogger::addInformation(const wchar_t* file, int line, const wchar_t* label, unsigned __int64 value)
{
    if (mayWrite())
        writeLogEntry(file, line, label, CString::Formatted(L"%I64u", value));
}

void DiagnosticLogger::addInformation(const wchar_t* file, int line, const wchar_t* label, unsigned long value)
{
    addInformation(file, line, label, static_cast<unsigned __int64>(value));
}

void DiagnosticLogger::addInformation(const wchar_t* file, int line, const wchar_t* label, unsigned short value)
{
    addInformation(file, line, label, static_cast<unsigned __int64>(value));
}

void DiagnosticLogger::addInformation(const wchar_t* file, int line, const wchar_t* label, short value)
{
    writeLogEntry(file, line, label, truth(value));
}

void DiagnosticLogger::stop(const wchar_t* file, int line, const wchar_t* text)
{
    writeLogEntry(file, line, kStopLabel, text);
    m_started = FALSE;
}

void DiagnosticLogger::writeLogEntry(const wchar_t* label, const wchar_t* text)
{
    writeLogEntry(kNoFile, kNoLine, label, text);
}

void DiagnosticLogger::writeLogEntry(const wchar_t* file, int line, const wchar_t* label, const wchar_t* text)
{
    if (mayWrite())
        m_log->writeEvent(file, line, m_event, label, text);
}

void InitDiagnosticLogging(wchar_t* name)
{
    KXModule* module = KXModule::GetModule();
    if (!module)
        return;
    if (!module->getDiagnosticLog())
        module->setDiagnosticLog(new DiagnosticLog(name ? name : L""));
    module->getDiagnosticLog()->loadOptions(settings::kLoggingKey);
    // Left in place for good: it asks the current module's log each time, and other modules may still log.
    setNewErrorEventWriter(&kNewErrorEventWriter);
}

KXBool EnableDiagnosticLogging(const KXString& path, int isFolder)
{
    const KXModule* module = KXModule::GetModule();
    DiagnosticLog* log = module ? module->getDiagnosticLog() : nullptr;
    if (!log)
        return TRUE;
    log->setLoggingDir(path, isFolder);
    log->setLoggingEnabled(LogToAll, FALSE);
    return TRUE;
}

void ExitDiagnosticLogging()
{
    KXModule* module = KXModule::GetModule();
    if (!module)
        return;
    delete module->getDiagnosticLog();
    module->setDiagnosticLog(nullptr);
}

} // namespace KXLib300
