// An owner-drawn button with one transparent picture that shows its frame only while the mouse is over it.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>

#include <uxtheme.h>

namespace KXLib300 {

/// The picture's transparent colour is that of its bottom-left pixel. Flat (the default), the button shows its face
/// and picture until hovered, and then a raised frame (sunken when pressed) or the themed push-button background.
class KXLIB_API KXFlatButton : public CButton
{
public:
    KXFlatButton();
    ~KXFlatButton() override;

    /// A disabled picture of 0 or null is none; the disabled look is then the normal picture embossed.
    void setImage(int bitmapId, int disabledBitmapId = 0);
    void setImage(const wchar_t* bitmapName, const wchar_t* disabledBitmapName = nullptr);
    /// Copies `bitmap`, which stays the caller's. Needs the window.
    void setImage(HBITMAP bitmap);
    void clearButton();
    void setFlatButton(int flat) { m_flat = flat; }
    void setStretch(int stretch) { m_stretch = stretch; }
    void setDrawFocusRect(int draw) { m_drawFocusRect = draw; }
    /// The face keeps this colour through system colour changes.
    void setButtonFaceColor(COLORREF colour);
    /// The transparent colour of pictures whose corner pixel cannot be read, for pictures loaded afterwards.
    void setBmpMaskColor(COLORREF colour) { m_maskColour = colour; }
    /// The parent's background shows through a transparent button.
    void setTransparent(int transparent);

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void transparentBitmap(CBitmap& source, CBitmap& picture, CBitmap& mask);
    void destroyBitmaps();
    void closeTheme();

    afx_msg void OnMouseMove(UINT keys, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnThemeChanged(WPARAM, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    int m_stretch = 0;
    int m_drawFocusRect = 0;
    int m_flat = 1;
    int m_hot = 0;
    int m_customFace = 0;
    int m_downWhileMoving = 0;
    int m_transparent = 0;
    int m_hasDisabled = 0;
    COLORREF m_dark;
    COLORREF m_face;
    COLORREF m_light;
    COLORREF m_maskColour = RGB(0, 255, 0);
    CBitmap m_picture;
    CBitmap m_mask;
    CBitmap m_disabled;
    HTHEME m_hTheme = nullptr;

private:
    void loadImages(const wchar_t* name, const wchar_t* disabledName);
    void drawPicture(CDC& dc, const CRect& place, bool disabled);
};

} // namespace KXLib300
