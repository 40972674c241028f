// Opening a link's target: the question for local targets, the shell's "open", and the command-line fallback.
#include <kxlib/ids/shell.h>
#include <kxlib/ids/status.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxhyperlinkapproval.h>
#include <kxlib/kxshellexec.h>

#include "core/alerts.h"
#include "core/kxassert.h"

#include <kxframe/app.h>

#include <array>

namespace KXLib300 {

// Decides whether a link's target needs the user's consent, then hands it to the shell and, for
// local targets only, falls back to running it as a command line. The constructor cleans the text
// once; the classification, the question, both launches and the error message all work from that
// string. The shell's last result stays in the object, so showErrorMessage has something to
// explain only after execute has reached the shell.
IMPLEMENT_DYNAMIC(KXShellExecute, KXObject)

namespace {

constexpr std::wstring_view kMailTo = L"mailto:";
constexpr std::wstring_view kFileUrl = L"file:///";
constexpr std::wstring_view kWww = L"www.";
constexpr std::array<std::wstring_view, 4> kSafePrefixes{L"http:", kMailTo, L"ftp:", kWww};
/// Below this the text cannot be "mailto:" twice and an address.
constexpr int kShortestDoubledMailTo = 15;

bool startsWith(const KXString& text, std::wstring_view prefix)
{
    return text.View().starts_with(prefix);
}

/// The message that explains a shell error.
UINT reasonOf(INT_PTR result)
{
    static constexpr std::pair<INT_PTR, UINT> kReasons[] = {
        {0, IDS_URL_NOMEMRES},
        {ERROR_FILE_NOT_FOUND, IDS_URL_FNF},
        {ERROR_PATH_NOT_FOUND, IDS_URL_PNF},
        {SE_ERR_ACCESSDENIED, IDS_URL_ACCESSDENIED},
        {SE_ERR_OOM, IDS_URL_OOM},
        {ERROR_BAD_FORMAT, IDS_URL_BAD_FORMAT},
        {SE_ERR_SHARE, IDS_URL_SHARE},
        {SE_ERR_ASSOCINCOMPLETE, IDS_URL_ASSOCINCOMPLETE},
        {SE_ERR_DDETIMEOUT, IDS_URL_DDETIMEOUT},
        {SE_ERR_DDEFAIL, IDS_URL_DDEFAIL},
        {SE_ERR_DDEBUSY, IDS_URL_DDEBUSY},
        {SE_ERR_NOASSOC, IDS_URL_NOASSOC},
        {SE_ERR_DLLNOTFOUND, IDS_URL_DLLNOTFOUND},
    };
    for (const auto& [code, id] : kReasons)
        if (code == result)
            return id;
    // A code outside the table gets the one message that also shows the number itself.
    return IDS_URL_UNKNOWN;
}

} // namespace

KXShellExecute::KXShellExecute(KXString target) : m_executeString(std::move(target))
{
    m_executeString.trim();
    // One of two leading prefixes goes: "mailto:mailto:a" has 7 + 7 + 1 = 15 units and becomes
    // "mailto:a".
    if (m_executeString.GetLength() >= kShortestDoubledMailTo && startsWith(m_executeString, kMailTo) &&
        m_executeString.View().substr(kMailTo.size()).starts_with(kMailTo))
        m_executeString = m_executeString.mid(static_cast<DWORD>(kMailTo.size()));
    if (startsWith(m_executeString, kFileUrl))
        m_executeString = m_executeString.mid(static_cast<DWORD>(kFileUrl.size()));
}

KXShellExecute::~KXShellExecute() = default;

KXBool KXShellExecute::isLocalFile() const
{
    // A backslash makes a path of any prefix: "www.x\..\program.exe" is no address.
    if (m_executeString.IsEmpty() || m_executeString.Find(L'\\') >= 0)
        return TRUE;
    for (const std::wstring_view prefix : kSafePrefixes)
        if (startsWith(m_executeString, prefix))
            return FALSE;
    return TRUE;
}

KXBool KXShellExecute::isSafeToExecute() const
{
    return !isLocalFile();
}

// `confirmed` goes in and out: the IDABORT answer sets it, so a caller that passes the same
// variable again is not asked again, while IDYES covers this call alone. A refusal returns
// KXRNoError as a successful launch does, so the caller cannot tell the two apart by the result.
KXReturn KXShellExecute::execute(short& confirmed, const wchar_t* parameters, int showCommand)
{
    const bool safe = isSafeToExecute();
    if (IsRunningSilent()) {
        KX_VERIFY_TEXT(false, "FALSE");
    } else if (!confirmed && !safe) {
        KXHyperlinkApprovalDialog question(m_executeString, nullptr);
        switch (question.DoModal()) {
        case IDYES:
            break;
        case IDABORT:
            confirmed = TRUE;
            break;
        default:
            return KXRNoError;
        }
    }
    if (doShellExecute(parameters, showCommand))
        return KXRNoError;
    // An address that the shell refuses is never run as a command line.
    if (!safe && doCreateProcess())
        return KXRNoError;
    return KXRProgrammingError;
}

KXBool KXShellExecute::doShellExecute(const wchar_t* parameters, int showCommand)
{
    // The shell takes "www." for a file name of the current folder; it is meant as a web address.
    const KXString target =
        startsWith(m_executeString, kWww) ? KXString(L"http://") + m_executeString : m_executeString;
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", target, parameters, nullptr, showCommand);
    m_lastShellExecuteResult = reinterpret_cast<INT_PTR>(result);
    m_shellAsked = true;
    // ShellExecuteW returns a number in the guise of a handle: above 32 it means success, and 2,
    // for instance, is ERROR_FILE_NOT_FOUND.
    return m_lastShellExecuteResult > 32;
}

KXBool KXShellExecute::doCreateProcess()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets a copy and m_executeString stays
    // intact for the error message.
    CString commandLine = m_executeString;
    if (!CreateProcessW(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return FALSE;
    // Closing the handles does not end the new process; TRUE means that it started, not how it
    // finished.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}

void KXShellExecute::showErrorMessage()
{
    // The flag is needed because a result of 0 is itself an error in the table and cannot stand
    // for "not asked yet".
    if (!m_shellAsked)
        return;
    const UINT reason = reasonOf(m_lastShellExecuteResult);
    KXString explanation;
    if (reason == IDS_URL_UNKNOWN)
        explanation.loadMessage(reason, static_cast<long>(m_lastShellExecuteResult));
    else
        explanation.loadString(reason);
    KXString text;
    text.loadString(IDS_URL_NOHYPER);
    text += L"\n";
    text += m_executeString;
    text += L"\n\n";
    text += explanation;
    AfxMessageBox(text, MB_ICONEXCLAMATION | MB_OK);
}

} // namespace KXLib300
