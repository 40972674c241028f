// The toolbar as a control bar: buttons, the image well, the layout and the idle update of the buttons.
#include <kxframe/dc.h>
#include <kxframe/frame.h>
#include <kxframe/module_state.h>
#include <kxframe/toolbar.h>

#include <memory>
#include <vector>

// Runs the common toolbar control as a control bar: it fills the buttons, keeps the picture and
// the image list cut from it, measures the bar and updates button states when idle. Sizes may be
// set before the window exists; OnCreate then sends them. Changes to sizes or buttons only mark
// the layout as pending, and painting or asking for a button's rectangle settles it. The bar owns
// both the bitmap and its image list, and reloads the picture when system colours change.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

namespace {

// For a separator the control reads iBitmap as a width, which is where SetButtons puts this.
constexpr int kSeparatorWidth = 8;

/// The user interface of one button, as an update handler sees it.
class ButtonCmdUI : public CCmdUI
{
public:
    // Acts on the button at m_nIndex, so the loop in OnUpdateCmdUI must set that index before an
    // update runs.
    explicit ButtonCmdUI(CToolBar& bar) : m_bar(bar) {}

    void Enable(BOOL enabled) override
    {
        // Records that a handler decided the enabled state; OnUpdateCmdUI clears the flag before
        // each button.
        m_bEnableChanged = TRUE;
        setState(TBSTATE_ENABLED, enabled ? TBSTATE_ENABLED : 0);
    }
    void SetCheck(int check) override
    {
        // Both bits are masked so that checked and indeterminate never stay set together; a value
        // other than 1 or 2 clears them.
        setState(TBSTATE_CHECKED | TBSTATE_INDETERMINATE, check == 1   ? TBSTATE_CHECKED
                                                          : check == 2 ? TBSTATE_INDETERMINATE
                                                                       : 0);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(const wchar_t*) override {}

private:
    void setState(BYTE mask, BYTE bits)
    {
        const UINT id = m_bar.GetItemID(static_cast<int>(m_nIndex));
        const auto state = static_cast<BYTE>(m_bar.SendMessage(TB_GETSTATE, id));
        // Bits outside the mask are kept. Unchecking an enabled, checked button turns 0x05 into
        // 0x04, leaving it enabled.
        const auto wanted = static_cast<BYTE>((state & ~mask) | bits);
        // Updates recur during idle time, so an unchanged state is not sent again, which spares
        // needless repainting.
        if (wanted != state)
            m_bar.SendMessage(TB_SETSTATE, id, MAKELONG(wanted, 0));
    }

    CToolBar& m_bar;
};

/// Maps the four greys of a button picture to the system's button colours.
COLORREF systemColourFor(COLORREF colour)
{
    switch (colour) {
    case RGB(0, 0, 0):
        return ::GetSysColor(COLOR_BTNTEXT);
    case RGB(128, 128, 128):
        return ::GetSysColor(COLOR_BTNSHADOW);
    case RGB(192, 192, 192):
        return ::GetSysColor(COLOR_BTNFACE);
    case RGB(255, 255, 255):
        return ::GetSysColor(COLOR_BTNHIGHLIGHT);
    default:
        // Colours outside the four matches pass through, which keeps the coloured parts of a
        // picture.
        return colour;
    }
}

} // namespace

// Builds the bitmap from a resource already found, recolouring a copy of its colour table. Returns
// null when the resource is absent or its sizes do not add up; otherwise the caller owns the
// bitmap.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE instance, HRSRC resource)
{
    if (!resource)
        return nullptr;
    const HGLOBAL loaded = ::LoadResource(instance, resource);
    const auto* header = loaded ? static_cast<const BITMAPINFOHEADER*>(::LockResource(loaded)) : nullptr;
    const DWORD size = ::SizeofResource(instance, resource);
    // The header must be present, whole and inside the resource before its other fields are used.
    if (!header || size < sizeof(BITMAPINFOHEADER) || header->biSize < sizeof(BITMAPINFOHEADER) ||
        header->biSize > size)
        return nullptr;
    // Only a picture with a colour table can be recoloured; others are loaded as they are.
    DWORD colours = header->biClrUsed;
    // A zero count means the full table for the depth: 16 entries at 4 bits, 256 at 8 bits.
    if (header->biBitCount <= 8 && colours == 0)
        colours = 1u << header->biBitCount;
    if (header->biBitCount > 8)
        colours = 0;
    // With a 40-byte header and 16 entries of 4 bytes, the pixels start at byte 104.
    const size_t tableEnd = header->biSize + size_t{colours} * sizeof(RGBQUAD);
    if (tableEnd > size)
        return nullptr;
    // Resource memory is not for writing, so the header and table are copied; the pixels are read
    // in place.
    std::vector<BYTE> info(reinterpret_cast<const BYTE*>(header), reinterpret_cast<const BYTE*>(header) + tableEnd);
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + header->biSize);
    for (DWORD i = 0; i < colours; ++i) {
        const COLORREF mapped = systemColourFor(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        // RGBQUAD wants blue, green, red, the reverse of COLORREF's byte order.
        table[i] = {GetBValue(mapped), GetGValue(mapped), GetRValue(mapped), 0};
    }
    const auto* bits = reinterpret_cast<const BYTE*>(header) + tableEnd;
    // A negative height marks a picture stored from the top down; only its size matters for the
    // check.
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Rows are padded to 4 bytes: 15 pixels at 4 bits are 60 bits, which round up to two 32-bit
    // units, or 8 bytes.
    const size_t stride = ((size_t(header->biWidth) * header->biBitCount + 31) / 32) * 4;
    // Only uncompressed pictures have a size that follows from width and height; with 16 rows of 8
    // bytes after byte 104, the resource needs at least 232 bytes.
    if (header->biCompression == BI_RGB && tableEnd + stride * height > size)
        return nullptr;
    const HDC screen = ::GetDC(nullptr);
    // The recoloured copy supplies the format and colours while the resource supplies the pixels.
    // The screen DC makes the result match the display's colour format.
    const HBITMAP bitmap = ::CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(info.data()), CBM_INIT,
                                            bits, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

CToolBar::CToolBar()
{
    m_cxLeftBorder = m_cxRightBorder = 2;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar()
{
    // The window goes first, since the control still refers to the image list until it is
    // destroyed.
    DestroyWindow();
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    if (m_imageList)
        ImageList_Destroy(m_imageList);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // Passes the current borders through, so CreateEx stores back the same values.
    return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id)
{
    afx::initCommonControls();
    // Borders and bar style must be stored before the window is created, because creation already
    // asks for the client area, which is calculated from them.
    m_cxLeftBorder = borders.left;
    m_cyTopBorder = borders.top;
    m_cxRightBorder = borders.right;
    m_cyBottomBorder = borders.bottom;
    SetBarStyle(style);
    // The frame places the bar; the control must neither move nor size itself.
    DWORD windowStyle =
        (style & ~CBRS_ALL) | controlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NORESIZE | CCS_NODIVIDER;
    // The tooltip request is a bar style, which the mask above removed, so it is translated into
    // the control's own style.
    if (style & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    return CWnd::Create(TOOLBARCLASSNAMEW, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id);
}

int CToolBar::OnCreate(CREATESTRUCTW* creation)
{
    // Returning -1 makes the window creation fail.
    if (CControlBar::OnCreate(creation) == -1)
        return -1;
    // The control has to know the size of TBBUTTON before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetSizes(m_sizeButton, m_sizeImage);
    return 0;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_sizeButton = button;
    m_sizeImage = image;
    // Without a window the sizes are only remembered; OnCreate calls again with them.
    if (!m_hWnd)
        return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
    // The control may have moved its buttons, so the layout is left to the next paint or rectangle
    // query.
    m_bDelayedButtonLayout = TRUE;
    Invalidate();
}

// Takes ownership of the bitmap, even when the result is FALSE: the previous one is deleted at
// once and the new one kept until it is replaced or the bar ends. Null removes the picture and its
// image list.
BOOL CToolBar::SetBitmap(HBITMAP bitmap)
{
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = bitmap;
    // The bar keeps an image list of its own, cut at the current image size: the control's built-in list cannot
    // change its image size once it holds images, and the bar switches sizes.
    HIMAGELIST images = nullptr;
    BITMAP picture{};
    if (bitmap && ::GetObjectW(bitmap, sizeof(picture), &picture) && m_sizeImage.cx > 0 && m_sizeImage.cy > 0) {
        // A strip 160 wide with images 16 wide holds 10; a strip narrower than one image still
        // asks for room for 1.
        const int count = std::max(1L, picture.bmWidth / m_sizeImage.cx);
        // The face around each picture is its mask, so that a disabled button embosses the picture alone. Adding
        // a masked bitmap blackens its face, so the list is cut from a copy and the image well stays as it is.
        images = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, count, 0);
        const auto copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        // A missing copy or a failed add leaves an unusable list, which is destroyed so that the
        // control gets none.
        if (images && (!copy || ImageList_AddMasked(images, copy, ::GetSysColor(COLOR_BTNFACE)) < 0)) {
            ImageList_Destroy(images);
            images = nullptr;
        }
        if (copy)
            ::DeleteObject(copy);
    }
    // The new list is set before the old one is destroyed, so the control never holds a destroyed
    // handle.
    const auto old = reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
    // Only the list this bar made is destroyed; a different one returned by the control is left
    // alone.
    if (old && old == m_imageList)
        ImageList_Destroy(old);
    m_imageList = images;
    Invalidate();
    return images != nullptr;
}

void CToolBar::OnSysColorChange()
{
    CControlBar::OnSysColorChange();
    // The picture was recoloured when loaded, so it is built afresh from its resource. If that
    // fails, the present picture stays.
    if (m_hRsrcImageWell)
        if (const HBITMAP bitmap = AfxLoadSysColorBitmap(m_hInstImageWell, m_hRsrcImageWell))
            SetBitmap(bitmap);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // Button 0 is deleted until the control reports failure, meaning none is left.
    while (SendMessage(TB_DELETEBUTTON, 0))
        ;
    int image = 0;
    // Null ids add nothing, so such a call just empties the bar.
    for (int i = 0; i < count && ids; ++i) {
        TBBUTTON button{};
        button.idCommand = static_cast<int>(ids[i]);
        if (ids[i] == ID_SEPARATOR) {
            button.fsStyle = TBSTYLE_SEP;
            button.iBitmap = kSeparatorWidth;
        } else {
            button.fsState = TBSTATE_ENABLED;
            // Separators use up no picture: for a button, a separator and a button, the images are
            // 0 and 1.
            button.iBitmap = image++;
        }
        if (!SendMessage(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)))
            return FALSE;
    }
    m_nCount = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    m_bDelayedButtonLayout = TRUE;
    return TRUE;
}

int CToolBar::CommandToIndex(UINT id) const
{
    // The control answers -1 when no button has this command.
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON button{};
    return getButton(index, button) ? static_cast<UINT>(button.idCommand) : 0;
}

void CToolBar::GetItemRect(int index, RECT* rect) const
{
    // Settling a pending layout changes the bar, so this const query has to cast constness away;
    // otherwise the rectangle could be out of date.
    if (m_bDelayedButtonLayout)
        const_cast<CToolBar*>(this)->Layout();
    // An index the control rejects gives an empty rectangle instead of leftover contents.
    if (!SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)))
        ::SetRectEmpty(rect);
}

UINT CToolBar::GetButtonStyle(int index) const
{
    TBBUTTON button{};
    // Style goes in the low word and state in the high word: a check button (0x02) that is enabled
    // (0x04) gives 0x00040002. SetButtonStyle unpacks the same form.
    return getButton(index, button) ? MAKELONG(button.fsStyle, button.fsState) : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTON button{};
    if (!getButton(index, button))
        return;
    // The rest of the button was read first, so its command and image survive the replacement.
    button.fsStyle = LOBYTE(LOWORD(style));
    button.fsState = LOBYTE(HIWORD(style));
    replaceButton(index, button);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON button{};
    const bool found = getButton(index, button);
    id = found ? static_cast<UINT>(button.idCommand) : 0;
    style = found ? MAKELONG(button.fsStyle, button.fsState) : 0;
    image = found ? button.iBitmap : 0;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    TBBUTTON button{};
    // An invalid index changes nothing, as the replacement needs a button to start from.
    if (!getButton(index, button))
        return;
    button.idCommand = static_cast<int>(id);
    button.fsStyle = LOBYTE(LOWORD(style));
    button.fsState = LOBYTE(HIWORD(style));
    button.iBitmap = image;
    replaceButton(index, button);
}

BOOL CToolBar::getButton(int index, TBBUTTON& button) const
{
    // FALSE for an index out of range; the getters turn that into zeros and the setters give up.
    return SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) != 0;
}

void CToolBar::replaceButton(int index, const TBBUTTON& button)
{
    // The control keeps a button's text only by index into its string pool, which survives the deletion.
    SendMessage(TB_DELETEBUTTON, index);
    // Inserting at the index just freed keeps the other buttons in their places.
    SendMessage(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&button));
    m_bDelayedButtonLayout = TRUE;
    Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size;
    const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        CRect item;
        if (SendMessage(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) {
            // The furthest right and bottom edges give the extent; buttons for which the control
            // supplies no rectangle are passed over.
            size.cx = std::max(size.cx, item.right);
            size.cy = std::max(size.cy, item.bottom);
        }
    }
    CRect margins;
    CalcInsideRect(margins, horizontal);
    // The margins come out negative, so subtracting them adds room: buttons reaching 100 with
    // borders of 2 on each side give 104.
    size.cx -= margins.Width();
    size.cy -= margins.Height();
    const CSize least = CControlBar::CalcFixedLayout(stretch, horizontal);
    // The base size sets the minimum, and when stretched its large extent along the bar wins over
    // the buttons.
    return CSize(std::max(size.cx, least.cx), std::max(size.cy, least.cy));
}

CSize CToolBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CToolBar::Layout()
{
    // Cleared first, so a rectangle query made during the layout does not start another one.
    m_bDelayedButtonLayout = FALSE;
    const bool horizontal = (m_dwStyle & CBRS_ORIENT_HORZ) || !(m_dwStyle & CBRS_ALIGN_ANY);
    if (IsFloating())
        CalcDynamicLayout(-1, LM_MRUWIDTH | LM_HORZ | LM_COMMIT);
    else
        CalcDynamicLayout(-1, horizontal ? LM_HORZ | LM_HORZDOCK | LM_COMMIT : LM_VERTDOCK | LM_COMMIT);
}

void CToolBar::OnPaint()
{
    // The layout has to be settled before the control paints the buttons itself through Default.
    if (m_bDelayedButtonLayout)
        Layout();
    Default();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    ButtonCmdUI state(*this);
    state.m_pOther = this;
    // The count is read once, so the loop covers the buttons present at its start; one that can no
    // longer be read is skipped.
    state.m_nIndexMax = static_cast<UINT>(SendMessage(TB_BUTTONCOUNT));
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        TBBUTTON button{};
        // Separators have no command to update.
        if (!getButton(static_cast<int>(index), button) || (button.fsStyle & TBSTYLE_SEP))
            continue;
        state.m_nIndex = index;
        state.m_nID = static_cast<UINT>(button.idCommand);
        // One object serves every button, so the flags are reset to keep one handler's answer from
        // carrying over to the next button.
        state.m_bEnableChanged = FALSE;
        state.m_bContinueRouting = FALSE;
        state.DoUpdate(target, disableIfNoHandler);
    }
}
