// The application object: its names, its start, idle work, the wait cursor and message boxes.
#include "window/thread_data.h"

#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/recent_files.h>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

// clang-format off
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()
// clang-format on

CWinApp::CWinApp(const wchar_t* appName) : m_appName(appName)
{
    if (appName)
        m_pszAppName = m_appName;
    // Only the state learns of it: the thread that constructs it may be one that loads a DLL with a state of its own,
    // and stays the thread of the application of whatever state is current (see AfxGetThread).
    AfxGetModuleState()->m_pCurrentWinApp = this;
    m_nThreadID = GetCurrentThreadId();
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &m_hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp()
{
    delete std::exchange(m_pDocManager, nullptr);
    delete std::exchange(m_pRecentFileList, nullptr);
    if (m_atomApp)
        ::GlobalDeleteAtom(std::exchange(m_atomApp, ATOM{}));
    if (m_atomSystemTopic)
        ::GlobalDeleteAtom(std::exchange(m_atomSystemTopic, ATOM{}));
    if (AFX_MODULE_STATE* state = m_pModuleState; state && state->m_pCurrentWinApp == this)
        state->m_pCurrentWinApp = nullptr;
    if (AfxGetModuleState()->m_pCurrentWinApp == this)
        AfxGetModuleState()->m_pCurrentWinApp = nullptr;
}

void CWinApp::initNames()
{
    const CString path = afx::modulePath(m_hInstance);
    const int slash = path.ReverseFind(L'\\');
    CString name = path.Mid(slash + 1);
    if (const int dot = name.ReverseFind(L'.'); dot > 0)
        name.Truncate(dot);
    if (!m_pszExeName) {
        m_exeName = name;
        m_pszExeName = m_exeName;
    }
    if (!m_pszAppName) {
        if (!m_appName.LoadString(AFX_IDS_APP_TITLE))
            m_appName = m_pszExeName;
        m_pszAppName = m_appName;
    }
    if (!m_pszProfileName) {
        m_profileName = CString(m_pszExeName) + L".INI";
        m_pszProfileName = m_profileName;
    }
}

BOOL AfxWinInit(HINSTANCE instance, const wchar_t* commandLine, int show)
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_hCurrentInstanceHandle = instance;
    state->m_hCurrentResourceHandle = instance;
    if (CWinApp* app = state->m_pCurrentWinApp) {
        app->m_hInstance = instance;
        app->m_lpCmdLine = commandLine ? commandLine : L"";
        app->m_nCmdShow = show;
        app->initNames();
    }
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

BOOL CWinApp::OnIdle(LONG step)
{
    return CWinThread::OnIdle(step);
}

LRESULT CWinApp::ProcessWndProcException(CException* exception, const MSG* message)
{
    return CWinThread::ProcessWndProcException(exception, message);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        ::PostQuitMessage(0);
}

// Nothing to do yet: the framework has no embedded objects, so no modeless window of one exists to disable. The
// hook stays so that the OLE layer can override it and message boxes already call it around themselves.
void CWinApp::EnableModeless(BOOL) {}

namespace {

/// The icon that suits a box's buttons: a question for yes and no, else an exclamation.
UINT withIcon(UINT style)
{
    if (style & MB_ICONMASK)
        return style;
    const UINT buttons = style & MB_TYPEMASK;
    return style | (buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION : MB_ICONEXCLAMATION);
}

/// A box owned by the main window's last active popup, else by the active window, whose top-level window is disabled
/// meanwhile.
int showMessageBox(const wchar_t* prompt, const wchar_t* caption, UINT style)
{
    HWND disabledTop = nullptr;
    HWND owner = CWnd::GetSafeOwnerHandle(nullptr, &disabledTop);
    if (!owner)
        owner = ::GetActiveWindow();
    const int answer = ::MessageBoxW(owner, prompt, caption, withIcon(style));
    if (disabledTop)
        ::EnableWindow(disabledTop, TRUE);
    return answer;
}

} // namespace

// The help id is not used yet: there is no help system for F1 in the box to open. It is kept in the signature, as
// callers pass it already, for the help layer to take up.
int CWinApp::DoMessageBox(const wchar_t* prompt, UINT style, UINT)
{
    EnableModeless(FALSE);
    const int answer = showMessageBox(prompt, m_pszAppName ? m_pszAppName : L"", style);
    EnableModeless(TRUE);
    return answer;
}

void CWinApp::DoWaitCursor(int change)
{
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    if (change > 0) {
        if (m_waitCursorDepth++ == 0)
            m_cursorBeforeWait = ::SetCursor(wait);
        else
            ::SetCursor(wait);
        return;
    }
    if (change < 0 && m_waitCursorDepth > 0)
        --m_waitCursorDepth;
    if (m_waitCursorDepth > 0)
        ::SetCursor(wait);
    else if (change < 0)
        ::SetCursor(m_cursorBeforeWait ? m_cursorBeforeWait : ::LoadCursorW(nullptr, IDC_ARROW));
}

const wchar_t* AfxGetAppName()
{
    const CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : L"";
}

int AfxMessageBox(const wchar_t* prompt, UINT style, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(prompt, style, helpId);
    return showMessageBox(prompt, L"", style);
}

int AfxMessageBox(UINT promptId, UINT style, UINT helpId)
{
    CString prompt;
    prompt.LoadString(promptId);
    return AfxMessageBox(prompt, style, helpId ? helpId : promptId);
}
