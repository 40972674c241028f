// Property sheets: a window of tabbed (or, for a wizard, stepped) pages with OK, Cancel, Apply and Help buttons.
//
//     CPropertySheet sheet(L"Options");
//     GeneralPage general;   // a CPropertyPage made from a dialog template
//     sheet.AddPage(&general);
//     if (sheet.DoModal() == IDOK)
//         use(general.m_value);
//
// The sheet and the pages are the host's objects; the sheet only points to its pages and never deletes them. The
// pages' windows are made by the system when a page is first shown and are destroyed with the sheet's window.
#pragma once

#include <kxframe/controls.h>
#include <kxframe/dialog.h>

#include <commctrl.h>

#include <vector>

/// The result of a wizard that ended with its Finish button.
inline constexpr int ID_WIZFINISH = 0x3025;

class CPropertySheet;

/// One page of a property sheet, made from a dialog template. Its data exchange runs when the page is left (as a
/// check) and when the sheet's OK or Apply is pressed.
class KXFRAME_API CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)

    /// For a page whose template the caller gives later, through Construct or m_psp.
    CPropertyPage();
    /// `captionId` names the tab's text (0: the template's caption); the header texts show in a wizard's header.
    /// `pageSize` is the size of the page structure handed to the system.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0,
                           DWORD pageSize = sizeof(PROPSHEETPAGEW));
    explicit CPropertyPage(const wchar_t* templateName, UINT captionId = 0, UINT headerTitleId = 0,
                           UINT headerSubTitleId = 0, DWORD pageSize = sizeof(PROPSHEETPAGEW));
    ~CPropertyPage() override;

    void Construct(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);
    void Construct(const wchar_t* templateName, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);

    // Steps of the sheet's protocol; the defaults suit a page that only exchanges data.
    /// The page is about to be shown; FALSE keeps it from being shown.
    virtual BOOL OnSetActive();
    /// The page is about to be left; the default exchanges the data and FALSE keeps the page.
    virtual BOOL OnKillActive();
    /// OK or Apply was pressed; the default calls OnOK. FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    /// Cancel was pressed; the default calls OnCancel.
    virtual void OnReset();
    /// Cancel is about to end the sheet; FALSE keeps it open.
    virtual BOOL OnQueryCancel();
    /// A wizard's Back and Next: 0 goes to the neighbouring page, -1 stays, a template id goes there.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    /// A wizard's Finish; FALSE keeps it open.
    virtual BOOL OnWizardFinish();

    /// The structure handed to the system when the sheet makes the page; its dwSize bytes are used.
    PROPSHEETPAGEW m_psp{};
    CString m_strCaption;
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;

    /// Fills in what the system needs to make this page: its template's module, the procedure and the texts.
    /// `wizard` adds the header texts.
    void PreparePageStructure(BOOL wizard);

    /// The sheet that shows this page, or null.
    CPropertySheet* GetParentSheet() const;

protected:
    /// A page does not end a dialog: OK and Cancel belong to the sheet.
    void OnOK() override;
    void OnCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void construct(const wchar_t* templateName, UINT captionId, UINT headerTitleId, UINT headerSubTitleId);
    CString m_templateName; ///< Keeps a named template's name.
};

/// A property sheet of CPropertyPage objects. Modal with DoModal, modeless with Create.
class KXFRAME_API CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)

    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    /// A sheet with a wizard's watermark and header pictures (not owned).
    CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette, HBITMAP header);
    CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette,
                   HBITMAP header);
    ~CPropertySheet() override;

    void Construct(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    void Construct(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);

    /// Adds a page at the end; with the window shown the page appears at once.
    void AddPage(CPropertyPage* page);
    /// Removes a page (its window, if made, is destroyed); the object stays the caller's.
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    /// Null for an index out of range.
    CPropertyPage* GetPage(int index) const;
    /// -1 for a page that is not in this sheet.
    int GetPageIndex(const CPropertyPage* page) const;
    /// The page shown, or before the window exists the page it will open on; null when there is none.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    /// Shows the page; before the window exists, makes it the page to open on.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    CTabCtrl* GetTabControl() const;

    void SetWizardMode();
    BOOL IsWizard() const;

    /// Runs the sheet: IDOK, IDCANCEL, ID_WIZFINISH, or -1 when it could not be made.
    virtual INT_PTR DoModal();
    /// Makes the sheet modeless; a style of -1 gives the usual one. The host destroys it with DestroyWindow.
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    /// Ends a modal sheet with `result`, or destroys a modeless one.
    void EndDialog(int result);

    /// The default runs the system's initialisation, which makes the tab control and the first page.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* message) override;

    /// The header handed to the system; its page array is rebuilt from the pages for every run.
    PROPSHEETHEADERW m_psh{};
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModeless = FALSE;

protected:
    /// The page structures, back to back, that m_psh points to while the window is made.
    std::vector<BYTE> m_pageStructures;
    std::vector<CPropertyPage*> m_pages;

    /// Fills m_pageStructures from the pages and points the header to it.
    void BuildPropPageArray();

    BOOL ContinueModal() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    using CWnd::Create;

private:
    void construct(CWnd* parent, UINT selectPage);
    BOOL createWindow(HWND owner);
    /// The result that the system's own ending of the sheet means, from the button that ended it.
    int m_endingCommand = IDCANCEL;
    WPARAM m_initWParam = 0;
    LPARAM m_initLParam = 0;
};
