// The application object of a module.
#pragma once

#include <kxframe/resource_ids.h>
#include <kxframe/thread.h>

class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;

/// What a command line asks of the application. Flags start with "/" or "-": /p (print), /pt (print to a printer,
/// its driver and its port), /dde (wait for shell DDE), /Embedding and /Automation (started by OLE). The first other
/// argument is the file to open.
class KXFRAME_API CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    /// One argument: `flag` when it started with "/" or "-" (which are left out), `last` for the last one.
    virtual void ParseParam(const wchar_t* param, BOOL flag, BOOL last);

    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        FileNothing = -1
    };

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    void parseFlag(const wchar_t* flag);
    void parseValue(const wchar_t* value);
    void afterLast();
};

/// Each module state has at most one. Constructing it makes it the current state's; the start-up code in kxframe_exe
/// or kxframe_dll then calls AfxWinInit, InitInstance and ExitInstance.
class KXFRAME_API CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)

    /// Without a name, AfxWinInit takes the string AFX_IDS_APP_TITLE, else the module's base name.
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG step) override;
    LRESULT ProcessWndProcException(CException* exception, const MSG* message) override;

    /// Shows the box of AfxMessageBox. The help id is ignored for now: there is no help system yet.
    virtual int DoMessageBox(const wchar_t* prompt, UINT style, UINT helpId);
    /// 1 begins, -1 ends and 0 restores the wait cursor. Calls nest.
    virtual void DoWaitCursor(int change);
    /// Disables or enables the modeless windows of embedded objects around a modal window. The framework has no
    /// embedded objects yet, so the default does nothing.
    virtual void EnableModeless(BOOL enable);

    /// Moves the profile from an INI file to HKEY_CURRENT_USER\Software\<company>\<application name>.
    void SetRegistryKey(const wchar_t* company);
    /// Open, and create when missing, the profile's key or a section's. The caller closes the key; null on failure.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(const wchar_t* section);

    virtual UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int fallback);
    virtual BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value);
    virtual CString GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback = nullptr);
    /// A null value deletes the entry, and a null entry the section.
    virtual BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);

    // Documents.

    /// The application owns the template from now on.
    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    int GetOpenDocumentCount() const;
    /// Opens `path` with the best template, or activates it when it is open; null when that fails (shown).
    virtual CDocument* OpenDocumentFile(const wchar_t* path);
    /// SaveModified of every document; FALSE as soon as one refuses.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    /// The file dialog of the templates' filters. FALSE when the user cancels.
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate);

    // The command line.

    /// Parses m_lpCmdLine's arguments, after the program's name, into `info`.
    void ParseCommandLine(CCommandLineInfo& info);
    /// Carries out what the command line asked: a new document, opening a file, printing one, or nothing. FALSE when
    /// that failed and the application should end, and always after printing: the file is opened, its first view
    /// prints it (FilePrint on the default printer, FilePrintTo on the one named), and it is closed again.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    /// Opens info's file, has its first view print it as FilePrint or FilePrintTo asks, and closes it again unless it
    /// was open before. FALSE when the file cannot be opened or has no view.
    BOOL printFromCommandLine(CCommandLineInfo& info);
    /// While a command line prints: what it asked for; the views' print preparation reads the printer from it.
    CCommandLineInfo* m_pCmdInfo = nullptr;

    // The shell.

    /// Lets the shell open documents by DDE: the main frame answers conversations on the program's name
    /// (m_pszExeName; nothing without one) and the "system" topic.
    void EnableShellOpen();
    /// Carries out the shell's DDE commands: [open("path")], [print("path")] and [printto("path","printer","driver",
    /// "port")]; FALSE when one of them is of any other form or fails, which the frame then refuses.
    virtual BOOL OnDDECommand(wchar_t* command);
    ATOM m_atomApp = 0;
    ATOM m_atomSystemTopic = 0;

    // The recent-file list.

    /// Reads the recent-file list of `count` files (0 for none, at most 16) from the profile section "Recent File
    /// List".
    void LoadStdProfileSettings(UINT count = 4);
    /// Writes it back; ExitInstance does so too.
    void SaveStdProfileSettings();
    /// Puts `path` at the top of the recent-file list, when there is one.
    virtual void AddToRecentFileList(const wchar_t* path);

    HCURSOR LoadStandardCursor(const wchar_t* name) const { return ::LoadCursorW(nullptr, name); }

    HINSTANCE m_hInstance = nullptr;
    const wchar_t* m_lpCmdLine = L"";
    int m_nCmdShow = SW_SHOWNORMAL;

    // The object does not own text that a host points these at.
    const wchar_t* m_pszAppName = nullptr;
    const wchar_t* m_pszExeName = nullptr;     ///< The module's file name without folder and extension.
    const wchar_t* m_pszRegistryKey = nullptr; ///< Null while the profile is an INI file.
    const wchar_t* m_pszProfileName = nullptr; ///< The INI file, or the key below the company's.

    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;

protected:
    afx_msg void OnAppExit();
    /// A new document of the first template.
    afx_msg void OnFileNew();
    /// Asks for a file and opens it.
    afx_msg void OnFileOpen();
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* update);
    /// Opens the file of that recent-file command; a file that cannot be opened leaves the list.
    afx_msg BOOL OnOpenRecentFile(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    friend KXFRAME_API BOOL AfxWinInit(HINSTANCE instance, const wchar_t* commandLine, int show);

    void initNames();

    CString m_appName;
    CString m_exeName;
    CString m_registryKey;
    CString m_profileName;
    int m_waitCursorDepth = 0;
    HCURSOR m_cursorBeforeWait = nullptr;
};

/// Tells the current module state, and its application object if it has one, how the module was started.
KXFRAME_API BOOL AfxWinInit(HINSTANCE instance, const wchar_t* commandLine, int show);

/// The current application object's name; empty when there is none.
KXFRAME_API const wchar_t* AfxGetAppName();

/// A message box with the application's name as caption, owned by the active window. A style without an icon gets
/// the exclamation or the question icon, as suits its buttons.
KXFRAME_API int AfxMessageBox(const wchar_t* prompt, UINT style = MB_OK, UINT helpId = 0);
KXFRAME_API int AfxMessageBox(UINT promptId, UINT style = MB_OK, UINT helpId = 0);
