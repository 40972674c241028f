// An image list and the owner-drawn button that shows one of four bitmaps.
#pragma once

#include <kxframe/controls.h>

/// Owns its image list, which it destroys when it dies unless the list was detached.
class KXFRAME_API CImageList : public CObject
{
    DECLARE_DYNAMIC(CImageList)

public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList() override;

    /// `flags` as ImageList_Create takes them (ILC_COLOR32, ILC_MASK, ...).
    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    /// From a bitmap resource of the resource chain, each image `width` wide; `mask` is the transparent colour.
    BOOL Create(UINT bitmapId, int width, int grow, COLORREF mask);
    BOOL Attach(HIMAGELIST images);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    /// The index of the first image added, or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    BOOL Draw(CDC* dc, int index, POINT point, UINT style);
    HICON ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

    HIMAGELIST m_hImageList = nullptr;
};

/// An owner-drawn button that shows one bitmap for each of its states: up, down (pressed), focused and disabled.
/// Only the up bitmap is required; a missing one falls back to the up bitmap.
class KXFRAME_API CBitmapButton : public CButton
{
    DECLARE_DYNAMIC(CBitmapButton)

public:
    /// Makes the window exactly as large as the up bitmap.
    void SizeToContent();

    void DrawItem(DRAWITEMSTRUCT* item) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

/// Loads a bitmap resource with the classic button colours of its picture (black, dark grey, light grey and white)
/// replaced by the system's button text, shadow, face and highlight colours. The caller owns the result; null when
/// the resource does not load.
KXFRAME_API HBITMAP AfxLoadSysColorBitmap(HINSTANCE module, const wchar_t* name);
