// An owner-drawn push button that shows a bitmap of the resources, with an optional caption, configured by its text.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

#include <kxframe/controls.h>

#include <uxtheme.h>

namespace KXLib300 {

// The style bits of an image button.
inline constexpr UINT CIB_StyleEdgeMask = 0x0F;       ///< The edge: one of the two below; 0 takes the window's.
inline constexpr UINT CIB_StyleEdgeRaised = 1;        ///< A raised edge, sunken when pushed.
inline constexpr UINT CIB_StyleEdgeBump = 2;          ///< A bump edge, etched when pushed.
inline constexpr UINT CIB_StyleImageTop = 0x10;       ///< Letter T: the image above the caption.
inline constexpr UINT CIB_StyleImageBottom = 0x20;    ///< Letter B: the image below the caption.
inline constexpr UINT CIB_StyleImageLeft = 0x40;      ///< Letter L: the image left of the caption.
inline constexpr UINT CIB_StyleImageRight = 0x80;     ///< Letter R: the image right of the caption.
inline constexpr UINT CIB_StyleNoPushShift = 0x100;   ///< Image and caption stay put when pushed.
inline constexpr UINT CIB_StyleNoFocusRect = 0x200;   ///< No focus rectangle.
inline constexpr UINT CIB_StyleFixedSize = 0x400;     ///< Cleared by Z: keep the size and centre the content.
inline constexpr UINT CIB_StyleStored = 0x800;        ///< Letter S: kept, and used by nothing here.
inline constexpr UINT CIB_StyleNoEdge = 0x4000;       ///< Letter N: no 3-D edge.
inline constexpr UINT CIB_StyleWideFrame = 0x8000;    ///< Letter W: two more pixels of frame on every side.
inline constexpr UINT CIB_StyleSoftCorners = 0x10000; ///< Letter C: the edge without its corner pixels.
inline constexpr UINT CIB_StyleNoFill = 0x20000;      ///< Letter F: the face is not filled.
inline constexpr UINT CIB_StyleOutline = 0x40000;     ///< Letter O: a frame line around the edge.
inline constexpr UINT CIB_StyleRadioButton = 0x80000; ///< Letter A: radio-button behaviour.
inline constexpr UINT CIB_StyleNoFeedback = 0x100000; ///< Letter X: never pushed or disabled, no focus, no shift.
inline constexpr UINT CIB_StyleImageFrame = 0x200000; ///< Letter U: the focus rectangle around the image only.
inline constexpr UINT CIB_StyleKeepBlanks = 0x400000; ///< Letter D: the caption keeps its outer blanks.

/// The window text that AutoLoad reads is "options;bitmap name;caption". Option letters, in either case: the style
/// letters above, I for transparent drawing, M for opaque, and P followed by up to five comma-separated numbers (the
/// tiling: mode, tile width, tile height, index or row, column). Commands go to the parent as WM_COMMAND.
class KXLIB_API KXImageButton : public CButton
{
public:
    /// The image modes: an opaque bitmap, or a transparent one, whose top-left pixel's colour is left out.
    enum : int
    {
        imageOpaque = 0,
        imageTransparent = 1,
    };

    explicit KXImageButton(UINT style = CIB_StyleFixedSize | CIB_StyleEdgeRaised, DWORD* colours = nullptr);
    ~KXImageButton() override;

    void DrawItem(DRAWITEMSTRUCT* item) override;
    /// 1 when the bitmap resource `name` was loaded; the button is then laid out again.
    virtual int LoadBitmaps(const wchar_t* name);
    /// Subclasses the dialog item (when `parent` is given) and configures the button from its text. Non-zero when a
    /// bitmap was loaded.
    virtual int AutoLoad(UINT id, CWnd* parent);
    virtual int AutoLoadEx(UINT id, CWnd* parent, UINT style, DWORD* colours);
    /// Lays out image and caption and, without CIB_StyleFixedSize, sizes the window to them.
    virtual void SizeToContent();
    /// Without colours, entries 0 to 7 take the system's button colours now.
    virtual void SetStyle(UINT style, DWORD* colours);
    /// Takes effect at the next LoadBitmaps or drawing. A tile 0 wide, or wider than the bitmap, means no tiling.
    virtual void SetTiling(short mode, short tileWidth, short tileHeight, short index, short column);
    virtual void setRadioMode(short radioMode) { m_bRadioMode = radioMode; }
    virtual void setRadioPushed(short pushed);
    virtual short getRadioMode() { return m_bRadioMode; }
    virtual short getRadioPushed() { return m_bRadioPushed; }

    BOOL PreTranslateMessage(MSG* message) override;

    UINT getStyle() const { return m_Style; }
    const KXString& getCaption() const { return m_caption; }
    /// The bitmap's name once loaded, else the whole window text that AutoLoad read.
    const KXString& getWindowText() const { return m_windowText; }
    int getImageMode() const { return m_imageMode; }
    void getTiling(short values[5]) const;
    CRect getImageRect() const { return m_rImage; }
    CRect getCaptionRect() const { return m_rCaption; }

protected:
    void closeTheme();
    /// Sends WM_COMMAND for this button to the parent.
    void sendCommand();

    afx_msg void OnLButtonDown(UINT keys, CPoint point);
    afx_msg void OnLButtonUp(UINT keys, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeats, UINT flags);
    afx_msg void OnMouseMove(UINT keys, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnThemeChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    int m_bHot = 0;
    KXString m_windowText;
    KXString m_caption;
    HBITMAP m_hImage = nullptr;
    int m_imageMode = imageOpaque;
    UINT m_Style = 0;
    COLORREF m_colours[16] = {};
    DWORD m_windowStyle = 0;
    DWORD m_windowExStyle = 0;
    short m_tiling[5] = {};
    CRect m_rFrame;
    CRect m_rContent;
    CRect m_rFocus;
    CRect m_rImage;
    CRect m_rCaption;
    short m_bRadioMode = 0;
    short m_bRadioPushed = 0;
    int m_themeState = -1;
    HTHEME m_hTheme = nullptr;

private:
    /// The tiling that drawing and measuring use: none when the tile is 0 wide or wider than the bitmap.
    void effectiveTiling(short values[5]) const;
    void applyOptions(const KXString& options);
};

} // namespace KXLib300
