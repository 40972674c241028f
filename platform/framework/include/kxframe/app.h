// The application object of a module.
#pragma once

#include <kxframe/resource_ids.h>
#include <kxframe/thread.h>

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

    /// From the resource chain.
    HCURSOR LoadCursor(const wchar_t* name) const;
    HCURSOR LoadCursor(UINT id) const { return LoadCursor(MAKEINTRESOURCEW(id)); }
    HICON LoadIcon(const wchar_t* name) const;
    HICON LoadIcon(UINT id) const { return LoadIcon(MAKEINTRESOURCEW(id)); }
    HCURSOR LoadStandardCursor(const wchar_t* name) const { return ::LoadCursorW(nullptr, name); }

    HINSTANCE m_hInstance = nullptr;
    const wchar_t* m_lpCmdLine = L"";
    int m_nCmdShow = SW_SHOWNORMAL;

    // The object does not own text that a host points these at.
    const wchar_t* m_pszAppName = nullptr;
    const wchar_t* m_pszExeName = nullptr;     ///< The module's file name without folder and extension.
    const wchar_t* m_pszRegistryKey = nullptr; ///< Null while the profile is an INI file.
    const wchar_t* m_pszProfileName = nullptr; ///< The INI file, or the key below the company's.

protected:
    afx_msg void OnAppExit();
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
