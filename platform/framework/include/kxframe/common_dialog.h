// The system's common dialogs as framework objects.
//
//     CColorDialog colours(RGB(0, 128, 255), CC_FULLOPEN);
//     if (colours.DoModal() == IDOK)
//         use(colours.GetColor());
#pragma once

#include <kxframe/dialog.h>

#include <string>
#include <vector>

/// The system's colour dialog. The custom colours are shared by every colour dialog of the process and kept while it
/// runs. User-interface thread only.
class KXFRAME_API CColorDialog : public CDialog
{
    DECLARE_DYNAMIC(CColorDialog)

    /// `flags` are the system's CC_ flags; a colour other than 0 also sets CC_RGBINIT, so that the dialog opens on it.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    /// Runs the system's dialog, owned by the parent (or the application's main window, disabled meanwhile): IDOK
    /// when a colour was chosen, IDCANCEL otherwise, also when the dialog could not be shown.
    INT_PTR DoModal() override;

    /// The chosen colour after IDOK; the initial colour before and after a cancel.
    COLORREF GetColor() const { return m_cc.rgbResult; }
    /// The sixteen custom colours of the process.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLORW m_cc{};
};

/// The system's Explorer-style open or save dialog. The object is the hook panel: a child dialog inside the system's
/// window, made from the template that m_ofn names when OFN_ENABLETEMPLATE is set (else an empty one). Its message map
/// and DoDataExchange serve that panel; the exchange into its controls runs before OnInitDone. User-interface thread
/// only.
class KXFRAME_API CFileDialog : public CDialog
{
    DECLARE_DYNAMIC(CFileDialog)

    /// `filter` pairs a description with patterns, each part ending in '|' ("Reports|*.rpt|All files|*.*||").
    /// `structSize` 0 gives the 136-byte record, with which the system's window has the edit box and the toolbar that
    /// hosts of the panel look for.
    explicit CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                         const wchar_t* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const wchar_t* filter = nullptr, CWnd* parent = nullptr, DWORD structSize = 0);

    /// IDOK when the user chose a file, IDCANCEL on a cancel or when the dialog could not be shown.
    INT_PTR DoModal() override;

    // The chosen file: while the dialog runs, the one the system's window names now; afterwards the one chosen.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFolderPath() const;

    /// The system's window around the panel; null while the dialog is not running.
    CWnd* GetCommonDialog() const;

    OPENFILENAMEW m_ofn{};

protected:
    /// The system's window is laid out and shown.
    virtual void OnInitDone();
    /// The user went into another folder.
    virtual void OnFolderChange();
    /// The user pressed Open or Save; TRUE keeps the dialog open.
    virtual BOOL OnFileNameOK();
    /// The selection in the file list changed.
    virtual void OnFileNameChange();
    /// The user chose another file type; m_ofn.nFilterIndex names it.
    virtual void OnTypeChange();

    BOOL m_bOpenFileDialog;

private:
    static UINT_PTR CALLBACK hookProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
    UINT_PTR onNotify(const OFNOTIFYW& notice);

    static constexpr size_t kFileBufferSize = 4096;
    std::wstring m_filter;
    std::wstring m_defaultExtension;
    std::vector<wchar_t> m_file;
};
