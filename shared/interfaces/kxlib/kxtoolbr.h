// The library's toolbar: flat, with drop-down arrows, two sizes of button images, and controls on its separators.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/toolbar.h>

namespace KXLib300 {

/// A toolbar that a host fills through the framework (SetButtons), then gives its images with loadBitmaps and
/// setLargeButtons. Child controls that sit on separators carrying their ids move with those separators, and the bar
/// paints the buttons under them away. Every button is measured by its own rectangle, so a row is only as high as its
/// own buttons. Used on the thread that owns its window.
class KXLIB_API KXToolBar : public CToolBar
{
    DECLARE_DYNAMIC(KXToolBar)

public:
    KXToolBar();
    ~KXToolBar() override;

    using CWnd::Create;
    /// Creates the flat bar at the top of `parent`, with a grip, tooltips and dynamic size.
    BOOL Create(CWnd* parent, UINT id);

    /// Finds the module that holds the bitmap `small` and remembers both resources there (`large` may be null). 1 when
    /// the last look-up made succeeded.
    KXBool loadBitmaps(LPCWSTR small, LPCWSTR large);
    KXBool loadBitmaps(UINT smallId, UINT largeId);
    /// Loads the large (32 × 32 in 39 × 38 buttons) or small (16 × 15 in 23 × 22) images. A missing resource keeps the
    /// images and sizes that the bar had. Always 1.
    KXBool setLargeButtons(short large);
    /// Gives the button of that command a drop-down arrow; nothing when the command is not on the bar.
    void enableDropDownArrows(UINT commandId);
    void deleteButton(long index);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;

    /// The common-controls version: major in the high word, minor in the low; -1 until the first Create.
    static DWORD comCtlVersion();

protected:
    void enableToolbarDropDownArrows(short on);
    /// The size of the buttons laid out with their current wrap state.
    CSize CalcSize(TBBUTTON* buttons, int count);
    /// Wraps the buttons to `length` (a height when `vertical`).
    void SizeToolBar(TBBUTTON* buttons, int count, int length, BOOL vertical);
    CSize CalcLayout(DWORD mode, int length);
    /// The button at `index`; its TBSTATE_ENABLED bit means disabled.
    void _GetButton(int index, TBBUTTON* button);
    /// Writes the button back, when it changed, with its TBSTATE_ENABLED bit meaning disabled.
    void _SetButton(int index, TBBUTTON* button);

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSettingChange(UINT flags, const wchar_t* section);
    DECLARE_MESSAGE_MAP()

    /// Fills the parts of items that lie under child controls with the background brush.
    virtual void HideSeparators(CDC* dc);
    /// The window class's background brush, temporary; null when there is none.
    virtual CBrush* GetBackgroundBrush();

    HINSTANCE m_instance = nullptr;
    HRSRC m_smallBitmap = nullptr;
    HRSRC m_largeBitmap = nullptr;

private:
    /// The wrap step: sets TBSTATE_WRAP for a row width and returns the number of rows.
    int wrapButtons(TBBUTTON* buttons, int count, int width);
    CSize wrapAndMeasure(TBBUTTON* buttons, int count, int width);
    int wrapLength(DWORD mode, int length, const CRect& margins) const;
    bool commitLayout(TBBUTTON* buttons, int count, CSize size);
};

} // namespace KXLib300
