// The application object of a document application: its start-up, GDI+ around the message loop, the shell's file
// types, help, and the application's side of the power-suspend protocol.
#pragma once

#include <kxlib/kxhelp.h>
#include <kxlib/kxmodule.h>

class CDocument;

namespace KXLib300 {

/// The command line as the application reads it (see KXApp::parseCommandLine).
class KXLIB_API KXCommandLineInfo : public CCommandLineInfo
{};

/// The base of every host application's object. The host derives from it, makes its one instance the process's
/// application object and supplies createMainWindow. Everything runs on the main thread.
class KXLIB_API KXApp : public KXModule
{
    DECLARE_DYNAMIC(KXApp)

public:
    /// `helpKey` is the module's help key (see KXModule). The help manager starts empty; InitInstance configures it.
    explicit KXApp(const wchar_t* helpKey);
    ~KXApp() override;

    /// The current module object as an application; a missing one fails an assertion and gives null.
    static KXApp* GetApp();

    /// The module's start-up, OLE, the main window (createMainWindow), dropped files, shell DDE, the shell's file
    /// types (needRegisterShellFileTypes), help, then shows the main window. FALSE, showing nothing, when the
    /// module's start-up, OLE or the main window fails.
    BOOL InitInstance() override;
    /// GDI+ runs exactly while the message loop does. Returns the loop's exit code.
    int Run() override;

    /// The framework's parse, except that a command line without a file asks for nothing (FileNothing) rather than
    /// an empty document; the splash flag is set exactly then.
    void parseCommandLine(KXCommandLineInfo& info);

    /// Registers each template that has a shell file type under HKEY_CLASSES_ROOT: its name, its open command (and,
    /// with `compat` and canPrintFromShell, its print commands), their DDE strings for multiple-document templates,
    /// its icon (with `compat`) and its extension when that is free. A failed write skips the rest of the template.
    void RegisterShellFileTypes(int compat);

    /// Passes the request to the help manager and returns its status.
    KXReturn showHelp(CWnd* window, unsigned long command, unsigned long data);

    /// The answer to the system's question whether it may suspend: 1, or BROADCAST_QUERY_DENY when a document
    /// refuses or its preparation fails.
    LONG_PTR handlePowerQuerySuspend(short askUser);
    /// Tells every document that the system woke up.
    void resumeFromSuspend();
    /// FALSE as soon as a document other than `except` is not available offline.
    KXBool areAllDocumentsAvailableOffline(CDocument* except);

    // Added operations, in this order.

    /// The main frame calls it when Windows settings change. The base does nothing.
    virtual void onSettingChange(unsigned long flag, const KXString& section);
    /// Creates and returns the main window; null on failure.
    virtual CWnd* createMainWindow() = 0;
    /// A hook for the application's own command-line processing. The base returns TRUE.
    virtual KXBool processCmdLine();
    /// Whether InitInstance registers the shell's file types. The base says yes.
    virtual BOOL needRegisterShellFileTypes() const;
    /// Whether the shell's print verbs are registered. The base says no.
    virtual KXBool canPrintFromShell() const;

protected:
    /// RegisterShellFileTypes(TRUE).
    void registerShellFileTypes();

    /// Asks every document, in template and document order, whether the system may suspend; FALSE as soon as one
    /// refuses. `saveFirst` comes back set when any document asked to be saved first.
    KXBool canGoToSleep(short askUser, short& saveFirst);
    /// Prepares every document for the suspend, each saved first when it asked to be (or, for a document that
    /// gave no answer, when `save` is set). The first failure, else 0.
    KXReturn preparePowerSuspend(short save);

    DECLARE_MESSAGE_MAP()

    KXHelpManager helpManager;

private:
    /// Gives the help manager the module's help settings, when it has them.
    void configureHelp();

    /// Whether InitInstance initialised OLE, which the destructor then ends.
    bool m_oleStarted = false;
    /// The documents' answers to the last canGoToSleep.
    std::vector<std::pair<CDocument*, short>> m_saveAnswers;
};

/// The id of the registered window message "MSWHEEL_ROLLMSG"; 0 until an application's InitInstance registered it.
KXLIB_API UINT GetMouseWheelRollMessage();

} // namespace KXLib300
