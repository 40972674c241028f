// Property sheets and pages that take the application's dialog font, with a painted header band for wizards.
//
// Declared outside the library's namespace, as hosts have always named them.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/property_sheet.h>
#include <kxlib/kxdefs.h>

/// The header band of a wizard sheet: a title, a subtitle under it and an icon, on a plain or pictured background.
/// Setters that only store a value leave the painting to the caller.
class KXLIB_API CDialogHeader : public CWnd
{
public:
    CDialogHeader();
    ~CDialogHeader() override;

    void SetHeaderMargin(int margin) { m_margin = margin; }
    /// DT_LEFT, DT_CENTER or DT_RIGHT.
    void SetTextAlign(int alignment) { m_alignment = alignment; }
    void SetTitleText(const wchar_t* title) { m_title = title ? title : L""; }
    void SetSubtitleText(const wchar_t* subtitle) { m_subtitle = subtitle ? subtitle : L""; }
    void SetIconHandle(HICON icon) { m_icon = icon; }
    void SetIconOnLeft(BOOL onLeft) { m_iconOnLeft = onLeft; }
    void SetBackgroundBitmap(HBITMAP bitmap) { m_backgroundBitmap = bitmap; }
    /// These two repaint the band when its window exists.
    void SetBackgroundColor(COLORREF color);
    void SetHeaderHeight(int height);
    /// Stores the three and repaints.
    void SetHeaderData(HICON icon, const wchar_t* title, const wchar_t* subtitle);
    /// Stores the face and the LOGFONT heights of the two fonts, without repainting.
    void SetFontData(const wchar_t* face, int titleHeight, int subtitleHeight);

    int GetHeaderHeight() const { return m_headerHeight; }
    const CString& GetTitleText() const { return m_title; }
    const CString& GetSubtitleText() const { return m_subtitle; }

    /// Makes the band across the top of `sheet`, as high as the header height, with fonts made from the sheet's.
    BOOL CreateOnSheet(CWnd* sheet);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void makeFonts(CWnd* sheet);
    CRect titleRect(const CRect& client, CDC& dc);

    int m_titleFontHeight = 15;
    int m_subtitleFontHeight = 13;
    int m_headerHeight = 60;
    int m_iconWidth;
    int m_iconHeight;
    int m_bottomEdge;
    int m_rightEdge;
    int m_margin = 5;
    BOOL m_iconOnLeft = 0;
    int m_textOffset = 10;
    int m_subtitleIndent = 10;
    int m_alignment = 0;
    BOOL m_keepIconSpace = 1;
    HICON m_icon = nullptr;
    CFont m_titleFont;
    CFont m_subtitleFont;
    CString m_title;
    CString m_fontFace = L"Tahoma";
    CString m_subtitle;
    COLORREF m_backgroundColor;
    HBITMAP m_backgroundBitmap = nullptr;
};

/// A page that takes the sheet's dialog font on its first activation and keeps to the sheet's page area.
class KXLIB_API KXPropertyPageEx : public CPropertyPage
{
    DECLARE_DYNAMIC(KXPropertyPageEx)

    KXPropertyPageEx();
    KXPropertyPageEx(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);
    KXPropertyPageEx(const wchar_t* templateName, UINT captionId = 0, UINT headerTitleId = 0,
                     UINT headerSubTitleId = 0);

    /// A template in memory, which the caller keeps readable while the page may be made.
    void setTemplate(const DLGTEMPLATE* dialogTemplate);
    /// The sheet's font (not owned), applied on the next activation that finds it unapplied.
    void setPageFont(CFont* font) { m_pageFont = font; }
    CFont* getPageFont() const { return m_pageFont; }
    BOOL isPageFontApplied() const { return m_fontApplied != 0; }
    void changePageFont();

    /// As a modeless dialog: by id with the dialog font while one is set; by name as the template stands.
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL Create(const wchar_t* templateName, CWnd* parent = nullptr) override;
    BOOL OnSetActive() override;

protected:
    void init();
    /// Called once the page font has been applied, for pages that keep the layout of their controls.
    virtual void updateResizeInfo();

private:
    short m_fontApplied = 0;
    CFont* m_pageFont = nullptr;
};

/// A sheet that gives itself and its pages the dialog font; a wizard gets a header band and the library's button
/// captions.
class KXLIB_API KXPropertySheetEx : public CPropertySheet
{
    DECLARE_DYNAMIC(KXPropertySheetEx)

    KXPropertySheetEx();
    KXPropertySheetEx(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr);
    KXPropertySheetEx(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr);
    ~KXPropertySheetEx() override;

    /// Also while the sheet is shown. A page that cannot be made then raises the memory exception.
    void AddPage(CPropertyPage* page);
    /// Shows the page's header texts and moves the page into the page area.
    void updatePageWindow(CPropertyPage* page);
    BOOL OnInitDialog() override;

    /// The area, in client coordinates, that pages occupy; set by calcPageRect.
    const CRect& getPageRect() const { return m_pageRect; }

protected:
    CWnd* getHeaderControl() { return &m_header; }
    /// Hides the Help button in favour of the caption's help button and closes the gap it leaves.
    void hideHelpBotton();
    void createPageFont(const wchar_t* face, int size);
    void calcPageRect();
    void initHeaderControl(const wchar_t* face, int size);

    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void addLivePage(CPropertyPage* page);

    CRect m_pageRect;
    CFont m_pageFont;
    CDialogHeader m_header;
};
