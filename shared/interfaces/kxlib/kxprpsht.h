// The library's property sheets and pages: the dialog font on sheet and pages, pages kept in the page area, the
// library's button captions, buttons aligned under the page, and help that goes to the active page.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/property_sheet.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// A page that takes its sheet's page font on its first activation.
class KXLIB_API KXPropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(KXPropertyPage)

    KXPropertyPage(UINT templateId, UINT captionId = 0);

    UINT getID() const { return m_templateId; }
    /// A template in memory, which the caller keeps readable while the page may be made.
    void setTemplate(const DLGTEMPLATE* dialogTemplate);
    /// The sheet's font (not owned); the page applies it when it has a handle.
    void setPageFont(CFont* font) { m_pageFont = font; }
    CFont* getPageFont() const { return m_pageFont; }
    /// The font is applied again on the next activation.
    void resetPageFontChangedState() { m_fontApplied = 0; }
    BOOL isPageFontApplied() const { return m_fontApplied != 0; }
    void changePageFont();
    BOOL OnSetActive() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
    short m_fontApplied = 0;
    CFont* m_pageFont = nullptr;
};

/// Where a sheet puts its OK, Cancel, Apply and Help buttons.
enum KXSheetButtonAlignment
{
    KXSheetButtonsAsMade = 0,
    KXSheetButtonsAtPageLeft = 1,
    KXSheetButtonsCentred = 2,
};

/// A sheet whose pages stay the caller's: they must outlive it. It owns the page font that it makes. User-interface
/// thread only.
class KXLIB_API KXPropertySheet : public CPropertySheet
{
    DECLARE_DYNAMIC(KXPropertySheet)

    KXPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    KXPropertySheet(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~KXPropertySheet() override;

    /// The page gets the sheet's page font (made once the sheet shows, while a dialog font is set).
    void AddPage(CPropertyPage* page);
    /// The sheet opens on the page with this template id; 0 keeps the constructor's choice.
    void setInitialPageID(UINT id) { m_initialPageId = id; }
    BOOL setActivePage(int index) { return SetActivePage(index); }
    CTabCtrl* getTabControl() const { return GetTabControl(); }

    void EnableApplyNow(BOOL enable);
    BOOL IsApplyNowEnabled() const { return m_applyNow; }
    void SetButtonAlignStatus(int status) { m_buttonAlign = status; }
    int GetButtonAlignStatus() const { return m_buttonAlign; }

    /// Moves a page into the page area.
    void updatePageWindow(CPropertyPage* page);
    const CRect& getPageRect() const { return m_pageRect; }

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    virtual void OnOK();
    void AdjustButtons();
    void hideHelpBotton();
    void createPageFont(const wchar_t* face, int size);
    void calcPageRect();

    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void chooseInitialPage();

    BOOL m_applyNow = FALSE;
    int m_buttonAlign = KXSheetButtonsAsMade;
    CRect m_pageRect;
    CFont m_pageFont;
    UINT m_initialPageId = 0;
};

} // namespace KXLib300
