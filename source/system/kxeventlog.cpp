// The event logger: the NT event log, or a text file that rolls over into numbered copies.
#include <kxlib/kxeventlog.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

#include <ctime>
#include <memory>

namespace KXLib300 {

const wchar_t CEventLogger::defaultFileName[] = L"event.log";

namespace {

constexpr wchar_t kRegistrationKey[] = L"System\\CurrentControlSet\\Services\\EventLog\\Application\\";
constexpr wchar_t kMessageFileValue[] = L"EventMessageFile";
constexpr wchar_t kTemporaryFolderVariable[] = L"TEMP";
constexpr UINT kInvalidDateTimeText = 0xD800;
constexpr wchar_t kInvalidDateTime[] = L"Invalid DateTime";
constexpr WORD kInformationEvent = EVENTLOG_INFORMATION_TYPE;
/// The copies of a full file end in 00 to 99.
constexpr unsigned kCopyNames = 100;
constexpr int kLongestDateTime = 128;

CString defaultDiskFile()
{
    const DWORD length = GetEnvironmentVariableW(kTemporaryFolderVariable, nullptr, 0);
    if (!length)
        return CEventLogger::defaultFileName;
    CString folder;
    std::wstring buffer(length, L'\0');
    if (GetEnvironmentVariableW(kTemporaryFolderVariable, buffer.data(), length) != length - 1)
        return CEventLogger::defaultFileName;
    buffer.resize(length - 1);
    return CString(buffer.c_str()) + L"\\" + CEventLogger::defaultFileName;
}

/// The date and time as the runtime's current locale writes them.
CString dateAndTime()
{
    const time_t now = time(nullptr);
    const tm* local = localtime(&now);
    wchar_t text[kLongestDateTime] = L"";
    if (!local || !wcsftime(text, kLongestDateTime, L"%x, %X, ", local)) {
        CString invalid;
        return invalid.LoadString(kInvalidDateTimeText) ? invalid : CString(kInvalidDateTime);
    }
    return text;
}

/// Narrows for the ANSI functions; a null text stays null.
std::unique_ptr<char[]> ansi(const wchar_t* text)
{
    return std::unique_ptr<char[]>(MakeMBCSFromANSI(text));
}

/// The event's text with its line breaks made spaces: a file holds one line per event, and a text that ran over
/// several would forge the lines of events never reported. A null text stays null, as the runtime prints it.
CString oneLine(const wchar_t* text)
{
    if (!text)
        return CString::Formatted(L"%s", text);
    CString line(text);
    line.Replace(L'\r', L' ');
    line.Replace(L'\n', L' ');
    return line;
}

} // namespace

CEventLogger::CEventLogger(const wchar_t* fileName, DWORD maxFileSize) : m_maxFileSize(maxFileSize)
{
    if (fileName)
        m_diskFileName = fileName;
    else if (!IsWindowsNT())
        m_diskFileName = defaultDiskFile();
}

CEventLogger::~CEventLogger()
{
    closeSource();
}

BOOL CEventLogger::useDiskFile() const
{
    return !m_diskFileName.IsEmpty();
}

BOOL CEventLogger::openSource(const wchar_t* serverName, const wchar_t* sourceName)
{
    if (useDiskFile()) {
        if (!diskLogFile.Open(m_diskFileName, CFile::modeWrite | CFile::shareDenyWrite) &&
            !diskLogFile.Open(m_diskFileName, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
            return FALSE;
        try {
            diskLogFile.SeekToEnd();
        } catch (CException* thrown) {
            thrown->Delete();
            diskLogFile.Abort();
            return FALSE;
        }
        return TRUE;
    }
    if (m_eventSource)
        return TRUE;
    m_eventSource = RegisterEventSourceA(ansi(serverName).get(), ansi(sourceName).get());
    return m_eventSource != nullptr;
}

BOOL CEventLogger::closeSource()
{
    if (useDiskFile()) {
        try {
            diskLogFile.Close();
        } catch (CException* thrown) {
            thrown->Delete();
            diskLogFile.Abort();
        }
        return TRUE;
    }
    if (!m_eventSource)
        return FALSE;
    return DeregisterEventSource(std::exchange(m_eventSource, nullptr));
}

BOOL CEventLogger::reportEvent(WORD type, WORD category, WORD numStrings, const char** strings, DWORD eventId,
                               void* userSid, DWORD dataSize, void* rawData)
{
    if (!useDiskFile())
        return m_eventSource &&
               ReportEventA(m_eventSource, type, category, eventId, userSid, numStrings, dataSize, strings, rawData);
    if (diskLogFile.m_hFile == CFile::hFileNull)
        return FALSE;
    try {
        for (WORD at = 0; at < numStrings; ++at) {
            const std::unique_ptr<wchar_t[]> text(MakeUnicode(strings ? strings[at] : nullptr));
            diskLogFile.WriteString(formatString(type, category, text.get()));
        }
        trimLog();
    } catch (CException* thrown) {
        thrown->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CEventLogger::writeStrToLog(const wchar_t* text)
{
    KX_ASSERT(useDiskFile());
    const std::unique_ptr<char[]> narrow = ansi(text);
    const char* strings[] = {narrow.get()};
    return reportEvent(kInformationEvent, 0, 1, strings, 0, nullptr, 0, nullptr);
}

void CEventLogger::trimLog()
{
    KX_ASSERT(diskLogFile.m_hFile != CFile::hFileNull);
    if (diskLogFile.GetLength() <= m_maxFileSize)
        return;
    diskLogFile.Close();
    KX_ASSERT(m_diskFileName.GetLength() > 3);
    const CString stem = m_diskFileName.Left(m_diskFileName.GetLength() - 2);
    for (unsigned number = 0; number < kCopyNames; ++number) {
        try {
            CFile::Rename(m_diskFileName, stem + CString::Formatted(L"%0.2u", number));
        } catch (CException* thrown) {
            // The name is taken: the next one.
            thrown->Delete();
            continue;
        }
        diskLogFile.Open(m_diskFileName, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
        return;
    }
}

KXString CEventLogger::formatString(WORD type, WORD category, const wchar_t* text) const
{
    return dateAndTime() + CString::Formatted(L"%d, %d, %s\n", type, category, oneLine(text).GetString());
}

void CEventLogger::SetEventSourceName(const wchar_t* sourceName, const wchar_t* messageFile)
{
    if (!IsWindowsNT() || !sourceName || !messageFile)
        return;
    HKEY key = nullptr;
    const CString path = CString(kRegistrationKey) + sourceName;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD bytes = static_cast<DWORD>((wcslen(messageFile) + 1) * sizeof(wchar_t));
    RegSetValueExW(key, kMessageFileValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(messageFile), bytes);
    RegCloseKey(key);
}

} // namespace KXLib300
