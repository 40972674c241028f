// Control bars along a frame's edges, and the toolbar.
#pragma once

#include <kxframe/controls.h>
#include <kxframe/gdi.h>
#include <kxframe/status_bar.h> // ID_SEPARATOR, which stands for a separator here

class CFrameWnd;

// The bar's own style bits (CControlBar::m_dwStyle). Create passes them with the window style; only the bits outside
// CBRS_ALL reach Windows.
inline constexpr DWORD CBRS_FLOATING = 0x0001;     ///< The bar floats in a window of its own.
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0002;   ///< The buttons never wrap.
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004; ///< The buttons wrap to the length the layout asks for.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000; ///< A grip on the leading edge.
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;

// Button styles of GetButtonInfo and SetButtonInfo.
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP; ///< A gap, or the place of a child control, as wide as its image.

// The modes of CalcDynamicLayout.
inline constexpr DWORD LM_STRETCH = 0x01;  ///< Stretch to the frame's width (horizontal) or height.
inline constexpr DWORD LM_HORZ = 0x02;     ///< Lay out horizontally.
inline constexpr DWORD LM_MRUWIDTH = 0x04; ///< Use the most recently used floating width.
inline constexpr DWORD LM_HORZDOCK = 0x08; ///< Docked along a horizontal edge.
inline constexpr DWORD LM_VERTDOCK = 0x10; ///< Docked along a vertical edge.
inline constexpr DWORD LM_LENGTHY = 0x20;  ///< The length is a height, not a width.
inline constexpr DWORD LM_COMMIT = 0x40;   ///< Apply the layout, not only measure it.

/// A bar along an edge of its frame. Once the frame's queue runs empty, the bar updates its items through the frame's
/// command route (OnUpdateCmdUI), while it is visible. Its borders and grip lie outside its client area.
class KXFRAME_API CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)

public:
    /// The size the bar needs: stretched (32767) along its edge, or as large as its contents.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    /// Shrinks `rect` by the borders and the grip. An empty rectangle gives the negative margins.
    virtual void CalcInsideRect(CRect& rect, BOOL horizontal) const;
    /// Updates the items from `target`'s update handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style & CBRS_ALL; }
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    int GetCount() const { return m_nCount; }

    /// Borders inside the bar's window, around its items.
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    /// The CBRS_ bits.
    DWORD m_dwStyle = 0;
    /// The number of items.
    int m_nCount = 0;

protected:
    /// The frame whose commands the items stand for: the first frame among the owner and its ancestors.
    CFrameWnd* commandFrame() const;

    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);
    afx_msg void OnNcCalcSize(BOOL validRects, NCCALCSIZE_PARAMS* sizes);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};

/// A toolbar control as a control bar: buttons that stand for commands, with their images in one bitmap (the image
/// well), which the bar owns and maps to the system colours again when they change.
class KXFRAME_API CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    /// `style` holds the window style and the CBRS_ bits, `controlStyle` the toolbar's own (TBSTYLE_...); `borders`
    /// gives the left, top, right and bottom borders. FALSE when the window cannot be made.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);

    /// Button and image sizes for every button.
    void SetSizes(SIZE button, SIZE image);
    /// Gives the bar the images: the bitmap is a strip of images of the image size; the bar owns it from now on,
    /// also on failure. FALSE when the control refuses it.
    BOOL SetBitmap(HBITMAP bitmap);
    /// Replaces the buttons: ID_SEPARATOR gives a separator, any other id a button with the next image.
    BOOL SetButtons(const UINT* ids, int count);

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    /// The item's rectangle in client coordinates, after any delayed layout.
    virtual void GetItemRect(int index, RECT* rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    /// A separator's image is its width.
    void SetButtonInfo(int index, UINT id, UINT style, int image);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    /// Applies the layout now rather than at the next painting.
    void Layout();

    /// Where the image well came from, to load it again when the system colours change; null for a bitmap given
    /// by handle.
    HINSTANCE m_hInstImageWell = nullptr;
    HRSRC m_hRsrcImageWell = nullptr;
    HBITMAP m_hbmImageWell = nullptr;
    /// Set when the buttons changed and the layout has not run since.
    BOOL m_bDelayedButtonLayout = TRUE;
    /// The most recently used width while floating.
    int m_nMRUWidth = 32767;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};

protected:
    /// The button at `index`, through the control; FALSE when there is none.
    BOOL getButton(int index, TBBUTTON& button) const;
    /// Replaces the button at `index`.
    void replaceButton(int index, const TBBUTTON& button);

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnSysColorChange();
    /// The images cut from the image well, given to the control.
    HIMAGELIST m_imageList = nullptr;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

/// Loads a bitmap resource whose black, greys and white become the system's button colours. Null on failure.
KXFRAME_API HBITMAP AfxLoadSysColorBitmap(HINSTANCE instance, HRSRC resource);
