// The image button: its configuration from the window text, its bitmap and its layout.
#include <kxlib/kximgbtn.h>

#include "core/kxassert.h"

#include <kxlib/cdc16.h>
#include <kxlib/kxuxtheme.h>

#include <kxframe/imagelist.h>
#include <kxframe/module_state.h>

#include <cwctype>

namespace KXLib300 {

namespace {

/// The option letters that set or clear a style bit, in the order they are applied.
struct Letter
{
    wchar_t letter;
    UINT bit;
    bool clears;
};
// The letters are independent and may come in any order in the options. Z is the one that clears
// its bit.
constexpr Letter kStyleLetters[] = {
    {L'L', CIB_StyleImageLeft, false},   {L'R', CIB_StyleImageRight, false},  {L'T', CIB_StyleImageTop, false},
    {L'B', CIB_StyleImageBottom, false}, {L'D', CIB_StyleKeepBlanks, false},  {L'U', CIB_StyleImageFrame, false},
    {L'X', CIB_StyleNoFeedback, false},  {L'A', CIB_StyleRadioButton, false}, {L'C', CIB_StyleSoftCorners, false},
    {L'W', CIB_StyleWideFrame, false},   {L'S', CIB_StyleStored, false},      {L'N', CIB_StyleNoEdge, false},
    {L'Z', CIB_StyleFixedSize, true},    {L'F', CIB_StyleNoFill, false},      {L'O', CIB_StyleOutline, false},
};

// `letter` has to be upper case; its lower-case form is looked for as well.
bool hasLetter(const KXString& options, wchar_t letter)
{
    return options.Find(letter) >= 0 || options.Find(static_cast<wchar_t>(std::towlower(letter))) >= 0;
}

/// Reads the numbers after the first P: digits make up a number, a comma starts the next (five at most), anything
/// else ends the list. Returns how many numbers were read.
int readTiling(const KXString& options, short values[5])
{
    // Without a P the function returns before it writes `values`, so the caller has to check the
    // count before using them.
    int start = options.FindOneOf(L"Pp");
    if (start < 0)
        return 0;
    // The fifth number is optional and stays -1 when it is not given. "P1,16,15,2" gives 1, 16,
    // 15, 2, -1 and a count of 4.
    short read[5] = {0, 0, 0, 0, -1};
    int slot = 0, count = 0;
    for (int at = start + 1; at < options.GetLength(); ++at) {
        const wchar_t ch = options[at];
        if (ch >= L'0' && ch <= L'9') {
            // The first digit in a slot raises the count to cover that slot and any skipped before
            // it: "P1,,3" counts three numbers, with 0 for the middle one.
            if (count <= slot) {
                read[slot] = 0;
                count = slot + 1;
            }
            read[slot] = static_cast<short>(read[slot] * 10 + (ch - L'0'));
        } else if (ch == L',' && slot < 4) {
            ++slot;
        } else {
            break;
        }
    }
    std::copy(std::begin(read), std::end(read), values);
    return count;
}

/// Splits `text` at its first ";": the part before it, and the rest (empty when there is none).
std::pair<KXString, KXString> splitAtSemicolon(const KXString& text)
{
    const int at = text.Find(L';');
    if (at < 0)
        return {text, KXString()};
    return {KXString(text.Left(at)), KXString(text.Mid(at + 1))};
}

} // namespace

KXImageButton::KXImageButton(UINT style, DWORD* colours)
{
    SetStyle(style, colours);
}

// The button owns its bitmap and theme handle.
KXImageButton::~KXImageButton()
{
    if (m_hImage)
        ::DeleteObject(m_hImage);
    closeTheme();
}

void KXImageButton::SetStyle(UINT style, DWORD* colours)
{
    m_Style = style;
    if (colours) {
        std::copy(colours, colours + 16, m_colours);
        return;
    }
    const COLORREF defaults[8] = {::GetSysColor(COLOR_BTNFACE),      ::GetSysColor(COLOR_BTNFACE),
                                  ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNFACE),
                                  ::GetSysColor(COLOR_BTNSHADOW),    RGB(0, 0, 0),
                                  ::GetSysColor(COLOR_BTNTEXT),      RGB(0, 0, 0)};
    std::copy(std::begin(defaults), std::end(defaults), m_colours);
}

void KXImageButton::SetTiling(short mode, short tileWidth, short tileHeight, short index, short column)
{
    const short values[5] = {mode, tileWidth, tileHeight, index, column};
    std::copy(std::begin(values), std::end(values), m_tiling);
    m_themeState = -1;
}

void KXImageButton::getTiling(short values[5]) const
{
    std::copy(std::begin(m_tiling), std::end(m_tiling), values);
}

// Changes the copy alone: m_tiling keeps what was configured. With a bitmap 64 wide, a tile width
// of 16 is kept, while 80 sets the mode to 0.
void KXImageButton::effectiveTiling(short values[5]) const
{
    getTiling(values);
    if (values[0] == 0)
        return;
    // A tile 0 wide would be divided by when the index is turned into a row and a column; one wider than the bitmap
    // holds no tile. Either way the whole bitmap is shown.
    BITMAP info{};
    const bool measured = m_hImage && ::GetObjectW(m_hImage, sizeof(info), &info) != 0;
    if (values[1] <= 0 || values[2] <= 0 || !measured || values[1] > info.bmWidth)
        values[0] = 0;
}

void KXImageButton::setRadioPushed(short pushed)
{
    // Meant for buttons in radio mode. Without a window the state is just stored; with one,
    // BM_SETSTATE also changes how the button is shown.
    KX_ASSERT(m_bRadioMode);
    m_bRadioPushed = pushed;
    if (m_hWnd)
        SendMessage(BM_SETSTATE, pushed);
}

void KXImageButton::closeTheme()
{
    if (!m_hTheme)
        return;
    if (KXUxTheme* styles = KXUxTheme::Instance())
        styles->CloseThemeData(m_hTheme);
    // Forgotten even when there is no theme library to close it with, so a second call does
    // nothing.
    m_hTheme = nullptr;
}

void KXImageButton::applyOptions(const KXString& options)
{
    // M is tested after I, so it wins when both are given.
    if (hasLetter(options, L'I'))
        m_imageMode = imageTransparent;
    if (hasLetter(options, L'M'))
        m_imageMode = imageOpaque;
    // Works on top of the bits already in m_Style, so the caller's style and the default edge have
    // to be in place first.
    for (const Letter& letter : kStyleLetters) {
        if (!hasLetter(options, letter.letter))
            continue;
        if (letter.clears)
            m_Style &= ~letter.bit;
        else
            m_Style |= letter.bit;
    }
    short values[5];
    // Fewer than four numbers leave the tiling as it was.
    if (readTiling(options, values) >= 4)
        SetTiling(values[0], values[1], values[2], values[3], values[4]);
}

int KXImageButton::AutoLoadEx(UINT id, CWnd* parent, UINT style, DWORD* colours)
{
    // Has to come before AutoLoad, which builds on m_Style and fills in a default edge if none was
    // given.
    SetStyle(style, colours);
    return AutoLoad(id, parent);
}

// The window text carries the configuration as "options;bitmap name;caption". "LZ;OPEN;Open file"
// puts the bitmap OPEN to the left of the caption and lets the button take the size of its
// content. With no parent, the object must already be attached to its window. Returns nonzero when
// a bitmap was loaded.
int KXImageButton::AutoLoad(UINT id, CWnd* parent)
{
    if (parent && !SubclassDlgItem(id, parent))
        return 0;
    m_windowStyle = GetStyle();
    m_windowExStyle = GetExStyle();
    if (m_windowStyle & BS_ICON)
        m_imageMode = imageTransparent;
    if (m_windowStyle & BS_BITMAP)
        m_imageMode = imageOpaque;
    // A default edge is chosen when the caller gave none, and the raised one also fixes the size.
    // This comes before applyOptions so that the Z option can lift the fixed size again.
    if ((m_Style & CIB_StyleEdgeMask) == 0)
        m_Style = (m_windowStyle & BS_FLAT) ? CIB_StyleEdgeBump : (CIB_StyleFixedSize | CIB_StyleEdgeRaised);

    CString text;
    GetWindowText(text);
    KX_ASSERT(!text.IsEmpty());
    m_windowText = text;
    // Text without a semicolon is taken as options alone; the name is then empty and LoadBitmaps
    // fails.
    auto [options, rest] = splitAtSemicolon(m_windowText);
    auto [name, caption] = splitAtSemicolon(rest);
    options.trim();
    name.trim();
    applyOptions(options);
    // The D option keeps blanks around the caption, so this test has to follow applyOptions.
    if (!(m_Style & CIB_StyleKeepBlanks))
        caption.trim();
    m_caption = caption;
    // With no caption the window keeps its configuration text.
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption);
    // Comes last because LoadBitmaps also lays out the button, which needs the caption and the
    // final style.
    LoadBitmaps(name);
    return m_hImage != nullptr;
}

int KXImageButton::LoadBitmaps(const wchar_t* name)
{
    // The previous bitmap is released first, so after a failed load the button has no image.
    if (m_hImage) {
        ::DeleteObject(m_hImage);
        m_hImage = nullptr;
    }
    if (!name || !*name) {
        KX_ASSERT(0);
        return 0;
    }
    const HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    if (!::FindResourceW(module, name, RT_BITMAP)) {
        KX_ASSERT(0);
        return 0;
    }
    // AfxLoadSysColorBitmap maps the bitmap's standard greys to the current system button colours.
    m_hImage = AfxLoadSysColorBitmap(module, name);
    m_windowText = name;
    if (!m_hImage) {
        KX_ASSERT(m_hImage);
        ::MessageBoxW(nullptr, name, L"Could not load bitmap", MB_OK);
        return 0;
    }
    short tiling[5];
    // Compares the tile width with the loaded bitmap, so it has to follow the load.
    effectiveTiling(tiling);
    CDC16 measure;
    measure.SetTiling(tiling[0], tiling[1], tiling[2], tiling[3], tiling[4]);
    CRect size;
    measure.GetBitmapSize(m_hImage, &size, CDC16::bitmapTileSize);
    // Starts at the origin because SizeToContent moves this rectangle by offsets instead of
    // placing it afresh.
    m_rImage = CRect(0, 0, size.Width(), size.Height());
    SizeToContent();
    return 1;
}

// Places image and caption first across and then down, adds the frame, and moves everything so
// that the frame starts at 0,0. With a fixed size they are fitted into the client area; otherwise
// the content rectangle follows them and the window is resized to match.
void KXImageButton::SizeToContent()
{
    CRect& content = m_rContent;
    CRect& image = m_rImage;
    CRect& caption = m_rCaption;
    GetClientRect(&content);
    caption.SetRectEmpty();
    if (!m_caption.IsEmpty()) {
        CClientDC dc(this);
        // The caption is measured in the button's own font, since a fresh DC has the system font
        // selected.
        HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        const CSize extent = dc.GetTextExtent(m_caption);
        dc.SelectObject(old);
        caption = CRect(0, 0, extent.cx, extent.cy);
    }
    const bool fixed = (m_Style & CIB_StyleFixedSize) != 0;
    // If both opposite bits are set, no branch for that axis runs, and image and caption keep
    // their starting positions on it.
    const bool left = m_Style & CIB_StyleImageLeft, right = m_Style & CIB_StyleImageRight;
    const bool top = m_Style & CIB_StyleImageTop, bottom = m_Style & CIB_StyleImageBottom;
    // Without a side for the image there is no place for the caption: the image stands alone and
    // the caption takes no room.
    if (!left && !right && !top && !bottom)
        caption.SetRectEmpty();

    // An image 16 wide and a caption 40 wide give image 6 to 22, caption 24 to 64 and, without a
    // fixed size, a right edge at 70. With a fixed size the caption moves on towards the middle of
    // the space beside the image.
    if (left && !right) {
        image.OffsetRect(6, 0);
        caption.OffsetRect(image.right + 2, 0);
        if (fixed)
            caption.OffsetRect((content.right - image.right - content.left) / 2 - caption.Width() / 2, 0);
        else
            content.right = caption.right + 6;
    } else if (right && !left) {
        // In a fixed width of 100, an image 16 wide lies at 78 to 94 and a caption 40 wide starts
        // at (100 - 16) / 2 - 20 = 22.
        if (fixed) {
            image.OffsetRect(content.Width() - image.Width() - 6, 0);
            caption.OffsetRect((content.Width() - image.Width()) / 2 - caption.Width() / 2, 0);
        } else {
            caption.OffsetRect(6, 0);
            image.OffsetRect(caption.right + 2, 0);
            content.right = image.right + 6;
        }
    } else if (!left && !right) {
        // Image and caption share one centre line. Without a fixed size the wider of the two sets
        // the width and the narrower is centred on it.
        if (fixed) {
            image.OffsetRect(content.Width() / 2 - image.Width() / 2, 0);
            caption.OffsetRect(content.Width() / 2 - caption.Width() / 2, 0);
        } else if (caption.Width() >= image.Width()) {
            image.OffsetRect(caption.Width() / 2 - image.Width() / 2, 0);
            content.right = content.left + caption.Width();
        } else {
            caption.OffsetRect(image.Width() / 2 - caption.Width() / 2, 0);
            content.right = content.left + image.Width();
        }
    }

    // The image goes above the caption: heights of 16 and 13 give a content height of 29, unless
    // the size is fixed.
    if (top && !bottom) {
        caption.OffsetRect(0, image.Height());
        if (!fixed)
            content.bottom = content.top + caption.Height() + image.Height();
    } else if (bottom && !top) {
        image.OffsetRect(0, caption.Height());
        if (!fixed)
            content.bottom = content.top + caption.Height() + image.Height();
    } else if (!top && !bottom) {
        if (fixed) {
            image.OffsetRect(0, content.Height() / 2 - image.Height() / 2);
            caption.OffsetRect(0, content.Height() / 2 - caption.Height() / 2);
        } else if (caption.Height() < image.Height()) {
            caption.OffsetRect(0, (image.Height() - caption.Height()) / 2);
            content.bottom = content.top + image.Height();
        } else {
            image.OffsetRect(0, (caption.Height() - image.Height()) / 2);
            content.bottom = content.top + caption.Height();
        }
        // When the image is neither above nor below, the caption sits one pixel lower than the
        // exact centre.
        caption.OffsetRect(0, 1);
    }

    // Adds the border widths on every side. Without a fixed size, outline and wide frame together
    // add 2 + 1 + 2 = 5, making the rectangle 10 wider and 10 higher.
    auto growFrame = [&](CRect& rect) {
        if (!fixed)
            rect.InflateRect(2, 2);
        if (m_Style & CIB_StyleOutline)
            rect.InflateRect(1, 1);
        if (m_Style & CIB_StyleWideFrame)
            rect.InflateRect(2, 2);
    };
    growFrame(content);
    m_rFocus = content;
    m_rFrame = content;
    // With an image frame the focus rectangle surrounds the image instead of the whole button.
    if (m_Style & CIB_StyleImageFrame) {
        CRect around = image;
        around.InflateRect(5, 5);
        growFrame(around);
        m_rFocus = around;
    }
    m_rFocus.DeflateRect(3, 3);

    // Growing the frame can move its corner to negative coordinates, such as -2,-2. All five
    // rectangles shift by the same amount, which keeps their relative positions. The corner is
    // copied first because the loop moves m_rFrame too.
    const CPoint origin = m_rFrame.TopLeft();
    for (CRect* rect : {&content, &m_rFocus, &image, &caption, &m_rFrame})
        rect->OffsetRect(-origin.x, -origin.y);

    // The extended styles add a border outside the client area: 2 pixels for a client edge, 1 for
    // a static edge, 3 for a dialog frame. Just m_rFrame grows, as it gives the window size; the
    // other rectangles stay in client coordinates.
    if (m_windowExStyle & WS_EX_CLIENTEDGE)
        m_rFrame.InflateRect(2, 2);
    else if (m_windowExStyle & WS_EX_STATICEDGE)
        m_rFrame.InflateRect(1, 1);
    else if (m_windowExStyle & WS_EX_DLGMODALFRAME)
        m_rFrame.InflateRect(3, 3);

    // A fixed-size button keeps the size it has. The -1, -1 position is ignored because of
    // SWP_NOMOVE.
    if (!fixed && m_hWnd) {
        KX_VERIFY(SetWindowPos(nullptr, -1, -1, m_rFrame.Width(), m_rFrame.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE));
    }
}

} // namespace KXLib300
