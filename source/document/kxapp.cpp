// The application object: start-up, GDI+ around the message loop, the command line and help.
#include <kxlib/kxapp.h>
#include <kxlib/kximage.h>

#include "core/kxassert.h"

namespace KXLib300 {

namespace {

constexpr wchar_t kMouseWheelRollMessageName[] = L"MSWHEEL_ROLLMSG";

/// Written once, by the application's start-up on the main thread, and only read afterwards.
UINT mouseWheelRollMessage = 0;

} // namespace

UINT GetMouseWheelRollMessage()
{
    return mouseWheelRollMessage;
}

IMPLEMENT_DYNAMIC(KXApp, KXModule)

// clang-format off
BEGIN_MESSAGE_MAP(KXApp, KXModule)
    ON_COMMAND(ID_FILE_NEW, &KXApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &KXApp::OnFileOpen)
END_MESSAGE_MAP()
// clang-format on

KXApp::KXApp(const wchar_t* helpKey) : KXModule(helpKey) {}

KXApp::~KXApp()
{
    if (m_oleStarted)
        OleTerm();
}

KXApp* KXApp::GetApp()
{
    KXModule* module = GetModule();
    KX_ASSERT(module != nullptr);
    return dynamic_cast<KXApp*>(module);
}

BOOL KXApp::InitInstance()
{
    if (!KXModule::InitInstance())
        return FALSE;
    if (!m_oleStarted) {
        if (FAILED(OleInit()))
            return FALSE;
        m_oleStarted = true;
    }
    CWnd* mainWindow = createMainWindow();
    if (!mainWindow)
        return FALSE;
    m_pMainWnd = mainWindow;
    mainWindow->DragAcceptFiles(TRUE);
    EnableShellOpen();
    if (needRegisterShellFileTypes())
        registerShellFileTypes();
    configureHelp();
    // A single-document frame made in createMainWindow may have shown itself with the start-up command already.
    mainWindow->ShowWindow(m_nCmdShow == -1 ? SW_SHOW : m_nCmdShow);
    mainWindow->UpdateWindow();
    mouseWheelRollMessage = RegisterWindowMessageW(kMouseWheelRollMessageName);
    return TRUE;
}

void KXApp::configureHelp()
{
    KXHelpFormat format = noHelpFormat;
    KXString directory;
    KXString baseName;
    if (!getHelpInfo(format, directory, baseName))
        return;
    helpManager.setFormat(format);
    helpManager.setDirectory(directory);
    helpManager.setBaseName(baseName);
}

int KXApp::Run()
{
    LoadGdiplus();
    int exitCode = 0;
    try {
        exitCode = KXModule::Run();
    } catch (...) {
        UnloadGdiplus();
        throw;
    }
    UnloadGdiplus();
    return exitCode;
}

void KXApp::parseCommandLine(KXCommandLineInfo& info)
{
    ParseCommandLine(info);
    // Started without a file, the application opens no empty document.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        info.m_nShellCommand = CCommandLineInfo::FileNothing;
    info.m_bShowSplash = info.m_nShellCommand == CCommandLineInfo::FileNothing;
}

KXReturn KXApp::showHelp(CWnd* window, unsigned long command, unsigned long data)
{
    return helpManager.showHelp(window, command, data);
}

void KXApp::onSettingChange(unsigned long, const KXString&) {}

KXBool KXApp::processCmdLine()
{
    return TRUE;
}

BOOL KXApp::needRegisterShellFileTypes() const
{
    return TRUE;
}

KXBool KXApp::canPrintFromShell() const
{
    return FALSE;
}

void KXApp::registerShellFileTypes()
{
    RegisterShellFileTypes(TRUE);
}

} // namespace KXLib300
