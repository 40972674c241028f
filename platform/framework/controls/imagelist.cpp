// Image lists.
#include <kxframe/imagelist.h>

#include <kxframe/dc.h>
#include <kxframe/module_state.h>

// Owns an image list handle and wraps its creation, drawing and release. Both Create forms hand
// their new list to Attach, and every release goes through DeleteImageList.
IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow)
{
    afx::initCommonControls();
    return Attach(ImageList_Create(width, height, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int width, int grow, COLORREF mask)
{
    afx::initCommonControls();
    const wchar_t* name = MAKEINTRESOURCEW(bitmapId);
    // The module that holds the bitmap is looked up first, since it need not be the program
    // itself.
    HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    return Attach(ImageList_LoadImageW(module, name, width, grow, mask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Attach(HIMAGELIST images)
{
    // A failed creation arrives here as null and leaves the present list in place.
    if (!images)
        return FALSE;
    DeleteImageList();
    m_hImageList = images;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    return std::exchange(m_hImageList, nullptr);
}

BOOL CImageList::DeleteImageList()
{
    // Detaching first clears the member, so a second call finds nothing to destroy and returns
    // FALSE.
    HIMAGELIST images = Detach();
    return images && ImageList_Destroy(images);
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    // Pixels of the mask colour become transparent. The result is the index of the first new
    // image, or -1 on failure.
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(afx::handleOf(bitmap)), mask);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    return ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style);
}
