// The tree paints itself, then the items that have their own colour or underline are drawn over it.
#include <kxlib/kxtrectl.h>

#include <kxframe/dc.h>
#include <kxframe/gdi.h>

namespace KXLib300 {

namespace {

// Paints the tree into an off-screen bitmap, redraws there the visible items that have an entry in
// m_colors, and copies the clipped area to the window in one step. OnPaint owns the device
// contexts and calls paintItems only after the control's own painting, which would otherwise cover
// the coloured items. When m_colors is empty, all painting is left to the default handler.
constexpr LONG kBoldWeight = 700;
constexpr int kTextIndent = 2;
constexpr int kTextDrop = 1;
constexpr int kDottedLineRise = 3;

struct ItemColors
{
    COLORREF background;
    COLORREF text;
    COLORREF highlight;
    COLORREF highlightText;
    COLORREF inactive;
};

} // namespace

void KXTreeCtrl::OnPaint()
{
    // Default has to run before a CPaintDC exists, because BeginPaint validates the update region
    // and would leave the control nothing to paint.
    if (m_colors.IsEmpty()) {
        Default();
        return;
    }
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CRect clip;
    paint.GetClipBox(&clip);
    CDC memory;
    CBitmap canvas;
    if (!memory.CreateCompatibleDC(&paint) || !canvas.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) {
        // Without an off-screen canvas the tree still paints itself, uncoloured.
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(paint.m_hDC), 0);
        return;
    }
    CBitmap* oldCanvas = memory.SelectObject(&canvas);
    CRgn region;
    region.CreateRectRgnIndirect(&clip);
    memory.SelectClipRgn(&region);
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.m_hDC), 0);
    paintItems(memory);
    paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
    // canvas is destroyed before memory, so it must be deselected first: GDI does not delete a
    // bitmap that is still selected.
    memory.SelectObject(oldCanvas);
}

void KXTreeCtrl::paintItems(CDC& dc)
{
    // The tree answers -1 when no colour of its own is set and it uses the system window colour.
    const auto ownBackground = static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR));
    const ItemColors colors{ownBackground == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : ownBackground,
                            GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
                            GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_INACTIVEBORDER)};
    const bool focused = ::GetFocus() == m_hWnd;
    const bool enabled = IsWindowEnabled() != FALSE;
    LOGFONTW base{};
    if (CFont* font = GetFont())
        font->GetLogFont(&base);
    else
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof base, &base);

    HTREEITEM item = GetFirstVisibleItem();
    // The visible count covers fully visible rows, so one more is allowed for a row cut off at the
    // bottom: with 10 full rows, at most 11 items are visited.
    for (UINT left = GetVisibleCount() + 1; item && left > 0; --left, item = GetNextVisibleItem(item)) {
        CTreeColorFont entry;
        if (!m_colors.Lookup(item, entry))
            continue;
        CRect text;
        if (!GetItemRect(item, &text, TRUE))
            continue;
        const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED | TVIS_BOLD);
        const bool marked = (state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
        LOGFONTW look = base;
        if (state & TVIS_BOLD)
            look.lfWeight = kBoldWeight;
        // Set both ways, so an entry without underline also clears one that the tree's font has.
        look.lfUnderline = entry.underline ? TRUE : FALSE;
        CFont font;
        font.CreateFontIndirect(&look);
        CFont* oldFont = dc.SelectObject(&font);
        if (enabled) {
            // A marked item gets the highlight colours only while the tree has the focus;
            // otherwise it gets the inactive background and keeps its own text colour.
            const COLORREF background = !marked ? colors.background : focused ? colors.highlight : colors.inactive;
            dc.FillSolidRect(&text, background);
        }
        const COLORREF ownText = entry.color == CTreeColorFont::kDefaultColor ? colors.text : entry.color;
        dc.SetTextColor(marked && focused ? colors.highlightText : ownText);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(text.left + kTextIndent, text.top + kTextDrop, GetItemText(item));
        if (entry.dottedUnderline) {
            CPen dots;
            dots.CreatePen(PS_DOT, 1, colors.text);
            CPen* oldPen = dc.SelectObject(&dots);
            const int y = text.bottom - kDottedLineRise;
            dc.MoveTo(text.left + kTextIndent, y);
            dc.LineTo(text.right, y);
            dc.SelectObject(oldPen);
        }
        dc.SelectObject(oldFont);
    }
}

} // namespace KXLib300
