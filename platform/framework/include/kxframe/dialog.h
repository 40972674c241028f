// Dialog boxes, modal and modeless, and the exchange of values between a dialog's members and its controls.
//
//     class Greeting : public CDialog
//     {
//     public:
//         Greeting() : CDialog(IDD_GREETING) {}
//         CString m_name;
//     protected:
//         void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_NAME, m_name); }
//     };
//
//     Greeting greeting;
//     if (greeting.DoModal() == IDOK)
//         use(greeting.m_name);
#pragma once

#include <kxframe/window.h>

/// The resource type of dialog-initialisation data: the texts that a dialog's list and combo boxes start with.
#define RT_DLGINIT MAKEINTRESOURCEW(240)

/// The messages that dialog-initialisation data uses for adding a text to a list box and to a combo box.
inline constexpr WORD kDialogInitListText = 0x0401;
inline constexpr WORD kDialogInitComboText = 0x0403;

/// A dialog box made from a template, either a resource (found along the resource chain) or one in memory.
///
/// Modal: DoModal creates the window, disables the owner, runs a message loop until EndDialog and destroys the window
/// again; the object outlives it. The dialog is shown only once the messages posted before the loop are handled.
/// Modeless: Create makes the window and returns; the host destroys it with DestroyWindow. A failed Create has run
/// PostNcDestroy, which may have deleted the object.
///
/// Either way the window takes the styles that PreCreateWindow makes of the template's (style and extended style; the
/// rest of the structure is for reading), and a FALSE there fails the creation.
///
/// WM_INITDIALOG arrives at OnInitDialog, whose default fills the list and combo boxes from the template's
/// initialisation data and then moves the members into the controls (UpdateData(FALSE)).
class KXFRAME_API CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

    /// For a dialog that is made from a template in memory.
    CDialog() = default;
    CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless creation. A null parent gives the application's main window as the owner.
    virtual BOOL Create(const wchar_t* templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    /// The template (and the initialisation data, which may be null) must stay readable while the window lives.
    virtual BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr, void* dialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL dialogTemplate, CWnd* parent = nullptr, void* dialogInit = nullptr);

    // Modal use.
    /// Makes DoModal use a template in memory, which the caller keeps readable until DoModal returns.
    BOOL InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr, void* dialogInit = nullptr);
    /// The value given to EndDialog; -1 when the dialog could not be created or the loop ended otherwise (the quit
    /// message, which stays queued, or the window's destruction).
    virtual INT_PTR DoModal();
    /// Ends the modal loop with `result`; a modeless dialog is hidden.
    void EndDialog(int result);

    /// The default fills the controls and returns TRUE, which gives the focus to the first control.
    virtual BOOL OnInitDialog();
    /// Called with the template's font, before OnInitDialog.
    virtual void OnSetFont(CFont* font);

    /// Moves the focus to `control`; the dialog manager updates the default button.
    void GotoDlgCtrl(CWnd* control);

    /// Fills list and combo boxes from the initialisation data of this name (a resource of type RT_DLGINIT in the
    /// module that holds the dialog template). TRUE when there is none; FALSE when it names a control that is missing.
    BOOL ExecuteDlgInit(const wchar_t* templateName);
    /// The same for data in memory: records of control id (16 bits), message (16 bits), length (32 bits) and that
    /// many ANSI bytes, ended by a control id of 0.
    BOOL ExecuteDlgInit(void* dialogInit);

    /// Keyboard input goes through IsDialogMessage, so that Tab, the arrows, Enter and Escape work.
    BOOL PreTranslateMessage(MSG* message) override;

    /// MAKEINTRESOURCE of an id, a name, or null for a template in memory.
    const wchar_t* m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    const DLGTEMPLATE* m_lpDialogTemplate = nullptr;
    HGLOBAL m_hDialogTemplate = nullptr;
    void* m_lpDialogInit = nullptr;
    CWnd* m_pParentWnd = nullptr;
    /// The top-level window that DoModal disabled, enabled again when it ends.
    HWND m_hWndTop = nullptr;

protected:
    /// The default exchanges the values (UpdateData(TRUE)) and ends with IDOK; a failed exchange keeps it open.
    virtual void OnOK();
    /// Ends with IDCANCEL.
    virtual void OnCancel();
    /// Runs before the template's initialisation data and OnInitDialog.
    virtual void PreInitDialog();

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT HandleSetFont(WPARAM font, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    /// The window from a template; on failure PostNcDestroy has run.
    BOOL createFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent, HINSTANCE instance);
    BOOL createFromResource(const wchar_t* templateName, CWnd* parent);
    INT_PTR runModal(const DLGTEMPLATE* dialogTemplate, HINSTANCE instance);

    CString m_templateNameText; ///< Keeps a named template's name.

protected:
    /// A dialog is made from its template, never as a plain child window.
    using CWnd::Create;
};

/// One exchange between a dialog's members and its controls, in one direction.
class KXFRAME_API CDataExchange
{
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    /// The control of that id, as the control that a failure concerns. A missing control fails the exchange.
    HWND PrepareCtrl(int id);
    /// The same for an edit control, whose text a failure then selects.
    HWND PrepareEditCtrl(int id);
    /// Gives the focus back to the last prepared control and ends the exchange by throwing CUserException.
    [[noreturn]] void Fail();

    /// TRUE from the controls to the members, with validation; FALSE the other way.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Exchange routines, called from DoDataExchange. A text that is no number of the kind shows a message and fails.
KXFRAME_API void DDX_Text(CDataExchange* exchange, int id, CString& value);
KXFRAME_API void DDX_Text(CDataExchange* exchange, int id, int& value);
/// A check box's state: 0, 1 or 2 (indeterminate).
KXFRAME_API void DDX_Check(CDataExchange* exchange, int id, int& value);
/// Subclasses the control with `control` the first time; later exchanges leave it alone.
KXFRAME_API void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
