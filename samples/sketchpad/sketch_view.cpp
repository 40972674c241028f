// The sketch's view.
#include "sketch_view.h"

#include "file_prompt.h"
#include "resource.h"
#include "settings_sheet.h"

#include <kxlib/kxcolourdialog.h>
#include <kxlib/kxdocprops.h>
#include <kxlib/kxfntdlg.h>
#include <kxlib/kxport.h>

#include <kxframe/dc.h>

#include <winspool.h>

#include <algorithm>

using namespace KXLib300;

namespace {

constexpr COLORREF kPaperColour = RGB(252, 250, 242);
constexpr COLORREF kRuling = RGB(214, 226, 240);
constexpr COLORREF kDesk = RGB(128, 132, 140);
constexpr COLORREF kBoxFill = RGB(255, 255, 255);
constexpr COLORREF kBoxFrame = RGB(60, 64, 72);
/// A box leaves a quarter of 14 points around its text.
constexpr long kBoxMargin = 70;
constexpr long kMinBoxWidth = 1440;
/// Where the next new box goes, and how far each one after it steps down.
constexpr long kFirstBoxX = 1440;
constexpr long kFirstBoxY = 1440;
constexpr long kBoxStep = 720;
/// Where an inserted picture goes, and its size.
constexpr long kPictureX = 5040;
constexpr long kPictureWidth = 2880;
constexpr long kPictureHeight = 2160;
/// The arrow keys move the selected box by this much.
constexpr long kNudge = 90;

/// Makes `font` a box's font at a character height of `pixelHeight`.
void makeTextFont(CFont& font, const BoxFont& style, int pixelHeight)
{
    // A negative lfHeight asks for the height of the characters alone; a positive one would ask
    // for the cell, which includes the internal leading, and the text would come out smaller.
    LOGFONTW description{};
    description.lfHeight = -pixelHeight;
    description.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = style.italic;
    description.lfUnderline = style.underline;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = CLEARTYPE_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // Copies at most LF_FACESIZE - 1 characters and ends with a null, so a longer face name is cut
    // instead of running over the array.
    lstrcpynW(description.lfFaceName, style.face.c_str(), LF_FACESIZE);
    font.CreateFontIndirect(&description);
}

/// The text's width in twips, measured in the box's font at 1440 pixels to the inch.
long textWidth(const TextBox& box)
{
    const std::wstring& text = box.text;
    CClientDC screen(nullptr);
    CDC measuring;
    measuring.CreateCompatibleDC(&screen);
    CFont font;
    // The font's twips go in as pixels, so one pixel of this context stands for one twip: a
    // 12-point font is 240 twips and is made 240 pixels high. The width therefore needs no
    // conversion and doesn't change with the zoom.
    makeTextFont(font, box.font, box.font.twips);
    CFont* previous = measuring.SelectObject(&font);
    SIZE size{};
    GetTextExtentPoint32W(measuring, text.c_str(), static_cast<int>(text.size()), &size);
    // The font has to leave the context before it is destroyed, and it is destroyed first because
    // it is declared last.
    measuring.SelectObject(previous);
    return size.cx;
}

} // namespace

void openFontDevice(CDC& device)
{
    wchar_t printer[MAX_PATH];
    DWORD size = MAX_PATH;
    // With no default printer the first call fails and CreateDC isn't tried; a printer whose
    // context can't be made ends at the screen as well.
    if (GetDefaultPrinterW(printer, &size) && device.CreateDC(L"WINSPOOL", printer, nullptr, nullptr))
        return;
    device.CreateIC(L"DISPLAY", nullptr, nullptr, nullptr);
}

// The document template in sketchpad.cpp makes its views from the runtime class, so the view must
// stay constructible without arguments.
IMPLEMENT_DYNCREATE(SketchView, KXScrollView)

BEGIN_MESSAGE_MAP(SketchView, KXScrollView)
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_EDIT_UNDO, &SketchView::OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, &SketchView::OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &SketchView::OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &SketchView::OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_ADD_BOX, &SketchView::OnAddBox)
    ON_COMMAND(ID_EDIT_INSERT_PICTURE, &SketchView::OnInsertPicture)
    ON_COMMAND(ID_VIEW_ZOOM_IN, &SketchView::OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, &SketchView::OnZoomOut)
    ON_COMMAND(ID_VIEW_ZOOM_FIT, &SketchView::OnZoomFit)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_IN, &SketchView::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_OUT, &SketchView::OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, &SketchView::OnUpdateZoomPane)
    ON_COMMAND(ID_FILE_PROPERTIES, &SketchView::OnProperties)
    ON_COMMAND(ID_VIEW_SETTINGS, &SketchView::OnSettings)
    ON_COMMAND(ID_FORMAT_COLOUR, &SketchView::OnColour)
    ON_COMMAND(ID_FORMAT_FONT, &SketchView::OnFont)
    ON_COMMAND_EX(ID_FORMAT_BOLD, &SketchView::OnFontStyle)
    ON_COMMAND_EX(ID_FORMAT_ITALIC, &SketchView::OnFontStyle)
    ON_COMMAND_EX(ID_FORMAT_UNDERLINE, &SketchView::OnFontStyle)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_BOLD, &SketchView::OnUpdateFontStyle)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_ITALIC, &SketchView::OnUpdateFontStyle)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_UNDERLINE, &SketchView::OnUpdateFontStyle)
END_MESSAGE_MAP()

void SketchView::setPaper(const Paper& paper)
{
    m_paper = paper;
    // The tracker is placed after the scroll sizes are brought up to date, because boxPixels
    // depends on the zoom and the scroll position that go with them.
    updateScrollSizes();
    placeTracker();
    Invalidate();
}

void SketchView::select(std::optional<size_t> box)
{
    // An index past the end clears the selection: with three boxes, 3 selects nothing. The other
    // methods index the boxes with m_selection unchecked and rely on this.
    if (box && *box >= sketch()->boxes().size())
        box.reset();
    m_selection = box;
    placeTracker();
    Invalidate();
}

// Worked out anew on each call, as only the corner is kept with the box. With a 240-twip font,
// text 1000 twips wide would need 1140 and gets the minimum of 1440, text 2000 wide gets 2140, and
// both boxes are 380 high.
TwipRect SketchView::boxRect(const TextBox& box) const
{
    const long width = std::max(kMinBoxWidth, textWidth(box) + 2 * kBoxMargin);
    return {box.x, box.y, box.x + width, box.y + box.font.twips + 2 * kBoxMargin};
}

// The index must be valid; it isn't checked here. The result holds only for the present zoom and
// scroll position, so it has to be asked for again when either changes.
CRect SketchView::boxPixels(size_t box)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    unsigned short numerator = 1, denominator = 1;
    getMagnification(numerator, denominator);
    KXPort port(dc, numerator, denominator);
    CRect pixels;
    port.docRectToViewRect(boxRect(sketch()->boxes()[box]), pixels, TRUE);
    port.detach();
    return pixels;
}

unsigned short SketchView::zoomPercent() const
{
    if (getMagnificationStyle() != explicitRatio)
        return 0;
    unsigned short numerator = 1, denominator = 1;
    getMagnification(numerator, denominator);
    // MulDiv rounds to the nearest whole number, so a ratio of 2 to 3 gives 67 and not 66.
    return static_cast<unsigned short>(MulDiv(numerator, 100, denominator));
}

KXBool SketchView::getScrollSizes(TwipSize& total, TwipSize& page, TwipSize& line)
{
    total = {m_paper.width, m_paper.height};
    // A page step is a quarter of the paper, 2976 by 4209 twips on A4, and a line step is one
    // square, even when the ruling is turned off.
    page = {m_paper.width / 4, m_paper.height / 4};
    line = {m_paper.square, m_paper.square};
    return TRUE;
}

KXBool SketchView::getPageBitmap(CBitmap& bitmap)
{
    // The panning mark is shown over a picture of the page, so that nothing of it stays behind on the page.
    const CSize total = GetTotalSize();
    CClientDC screen(this);
    CDC memory;
    // The bitmap is made to match the screen and not the memory context, which starts out with a
    // monochrome bitmap and would give one without colours.
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, total.cx, total.cy))
        return FALSE;
    CBitmap* previous = memory.SelectObject(&bitmap);
    OnDraw(&memory);
    // A bitmap can be selected into only one context at a time, so it is released here before the
    // caller gets to use it.
    memory.SelectObject(previous);
    return TRUE;
}

void SketchView::OnDraw(CDC* dc)
{
    // A printed page is drawn at its true size; the screen follows the zoom.
    unsigned short numerator = 1, denominator = 1;
    if (!dc->IsPrinting())
        getMagnification(numerator, denominator);
    KXPort port(*dc, numerator, denominator);
    port.setForPrinter(dc->IsPrinting());
    // The order of drawing is the stacking order: boxes cover pictures, and pictures cover the
    // paper. The tracker comes last and is left out in print.
    drawPaper(port, *dc);
    drawPictures(port, *dc);
    drawBoxes(port, *dc);
    port.detach();
    if (!dc->IsPrinting() && m_selection) {
        // The tracker's rectangle is in client pixels, the context's origin in content pixels.
        const CPoint origin = dc->SetViewportOrg(0, 0);
        m_tracker.Draw(dc);
        dc->SetViewportOrg(origin.x, origin.y);
    }
}

void SketchView::drawPaper(KXPort& port, CDC& dc)
{
    if (!dc.IsPrinting()) {
        // The desk around the page, where the window is larger than it.
        CRect client;
        GetClientRect(&client);
        const CPoint scrolled = GetScrollPosition();
        // The context's origin is shifted by the scrolling, so the client area has to be shifted
        // too: scrolled down by 300, a window 800 high fills 300 to 1100.
        client.OffsetRect(scrolled);
        dc.FillSolidRect(&client, kDesk);
    }
    const TwipRect page{0, 0, m_paper.width, m_paper.height};
    CRect pixels;
    port.docRectToViewRect(page, pixels, FALSE);
    dc.FillSolidRect(&pixels, kPaperColour);
    // The test for a positive square also keeps the loops below finite, since a step of 0 would
    // never reach the paper's edge.
    if (!m_paper.ruled || m_paper.square <= 0)
        return;
    CPen ruling(PS_SOLID, 1, kRuling);
    CPen* previous = port.selectPen(&ruling);
    // Starts one square in, so that no line falls on the paper's edge. A4 with squares of 567 gets
    // 20 upright lines, the last at 11340; the next would be at 11907, just beyond the width of
    // 11906.
    for (long x = m_paper.square; x < m_paper.width; x += m_paper.square) {
        port.moveTo(x, 0);
        port.lineTo(x, m_paper.height);
    }
    for (long y = m_paper.square; y < m_paper.height; y += m_paper.square) {
        port.moveTo(0, y);
        port.lineTo(m_paper.width, y);
    }
    port.selectPen(previous);
}

void SketchView::drawPictures(KXPort& port, CDC& dc)
{
    for (const PagePicture& picture : sketch()->pictures()) {
        CRect place;
        port.docRectToViewRect({picture.x, picture.y, picture.x + picture.width, picture.y + picture.height}, place,
                               FALSE);
        picture.item->draw(&dc, &place, DVASPECT_CONTENT);
    }
}

void SketchView::drawBoxes(KXPort& port, CDC& dc)
{
    CBrush fill(kBoxFill);
    CPen frame(PS_SOLID, 1, kBoxFrame);
    CPen* previousPen = port.selectPen(&frame);
    CBrush* previousBrush = port.selectBrush(&fill);
    dc.SetBkMode(TRANSPARENT);
    // One ink serves all boxes of this view; it is not part of a box's font.
    dc.SetTextColor(m_ink);
    for (const TextBox& box : sketch()->boxes()) {
        const TwipRect place = boxRect(box);
        port.rectangle(place);
        CRect text;
        port.docRectToViewRect(place, text, FALSE);
        CFont font;
        // The font's height goes through the port so that the text grows with its box: 240 twips
        // are 16 pixels at 96 dots to the inch and full size, and 32 at double zoom.
        makeTextFont(font, box.font, port.docSizeToViewSize(TwipSize{0, box.font.twips}).cy);
        CFont* previousFont = port.selectFontObject(&font);
        // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as
        // it is instead of underlining the next letter.
        dc.DrawText(box.text.c_str(), static_cast<int>(box.text.size()), &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // Each box has a font of its own that ends with this pass of the loop, so the context must
        // be given back the earlier one first.
        port.selectFontObject(previousFont);
    }
    port.selectBrush(previousBrush);
    port.selectPen(previousPen);
}

void SketchView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    // The selection is an index, and a change to the sketch, such as undoing an added box, can
    // leave it past the end. It is cleared before placeTracker uses it to look up the box.
    if (m_selection && *m_selection >= sketch()->boxes().size())
        m_selection.reset();
    placeTracker();
    KXScrollView::OnUpdate(sender, hint, hintObject);
}

void SketchView::placeTracker()
{
    // Without a window there is no client context to measure with. Without a selection the old
    // tracker simply stays, which is why its users test m_selection first.
    if (!m_hWnd || !m_selection)
        return;
    m_tracker = KXTracker(boxPixels(*m_selection), CRectTracker::solidLine | KXTracker::extHatchedBorder, 0xFFFFFFFF,
                          0xFFFFFFFF);
}

std::optional<size_t> SketchView::boxAt(CPoint point)
{
    // Runs backwards because later boxes are drawn over earlier ones. The index is tested before
    // it is lowered, so three boxes give 2, 1, 0, and an empty sketch ends at once without the
    // unsigned index wrapping round.
    for (size_t box = sketch()->boxes().size(); box-- > 0;)
        if (boxPixels(box).PtInRect(point))
            return box;
    return std::nullopt;
}

void SketchView::OnLButtonDown(UINT flags, CPoint point)
{
    // The tracker is asked before the boxes, so the selected box can be dragged even where another
    // one covers it. A click that hits neither clears the selection.
    if (m_selection && m_tracker.HitTest(point) != CRectTracker::hitNothing) {
        // Track changes m_rect itself, so the starting rectangle is kept to work out the shift.
        const CRect before = m_tracker.m_rect;
        if (m_tracker.Track(this, point, FALSE, this))
            moveSelection(before, m_tracker.m_rect);
        return;
    }
    select(boxAt(point));
    KXScrollView::OnLButtonDown(flags, point);
}

BOOL SketchView::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (window == this && m_selection && m_tracker.SetCursor(this, hitTest, TRUE))
        return TRUE;
    return KXScrollView::OnSetCursor(window, hitTest, message);
}

// Arrow keys move the box only while one is selected; otherwise they go to the scroll view. Each
// key message runs a command of its own, whatever its repeat count.
void SketchView::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    if (!m_selection)
        return KXScrollView::OnKeyDown(key, repeats, flags);
    const TextBox& box = sketch()->boxes()[*m_selection];
    long x = box.x, y = box.y;
    switch (key) {
    case VK_LEFT:
        x -= kNudge;
        break;
    case VK_RIGHT:
        x += kNudge;
        break;
    case VK_UP:
        y -= kNudge;
        break;
    case VK_DOWN:
        y += kNudge;
        break;
    case VK_ESCAPE:
        select(std::nullopt);
        return;
    default:
        return KXScrollView::OnKeyDown(key, repeats, flags);
    }
    // Stops at the paper's left and top edges: from x = 40, a step to the left gives -50, which
    // becomes 0.
    sketch()->performCommand(new MoveTextBox(sketch(), *m_selection, std::max(0L, x), std::max(0L, y)));
}

void SketchView::moveSelection(const CRect& from, const CRect& to)
{
    // The tracker runs a message loop of its own, in which the selection can go.
    if (!m_selection)
        return;
    CClientDC dc(this);
    unsigned short numerator = 1, denominator = 1;
    getMagnification(numerator, denominator);
    KXPort port(dc, numerator, denominator);
    // Only the shift of the top left corner counts. At 96 dots to the inch and full size a pixel
    // is 15 twips, so dragging by 20 pixels moves the box by 300 twips, and at double zoom by 150.
    const TwipSize step = port.viewSizeToDocSize(CSize(to.left - from.left, to.top - from.top));
    port.detach();
    const TextBox& box = sketch()->boxes()[*m_selection];
    // The limits hold for the box's corner, not for its whole area, so a box may reach over the
    // right or bottom edge.
    const long x = std::clamp(box.x + step.cx, 0L, m_paper.width);
    const long y = std::clamp(box.y + step.cy, 0L, m_paper.height);
    sketch()->performCommand(new MoveTextBox(sketch(), *m_selection, x, y));
}

void SketchView::OnEditUndo()
{
    sketch()->performUndo();
}

void SketchView::OnEditRedo()
{
    sketch()->performRedo();
}

void SketchView::OnUpdateEditUndo(CCmdUI* item)
{
    KXString description;
    item->Enable(sketch()->canUndo(description));
}

void SketchView::OnUpdateEditRedo(CCmdUI* item)
{
    KXString description;
    item->Enable(sketch()->canRedo(description));
}

void SketchView::OnAddBox()
{
    CString text;
    text.LoadString(IDS_SKETCHPAD_NEW_BOX_TEXT);
    CString numbered;
    numbered.Format(text, static_cast<int>(sketch()->boxes().size() + 1));
    const long step = kBoxStep * static_cast<long>(sketch()->boxes().size());
    // Each new box goes 720 twips lower and starts again near the top when the paper is used up.
    // On A4 the range is 13958: with 19 boxes present y is 15120, with 20 it is 1440 + 14400 %
    // 13958 = 1882. The larger of the two values keeps the divisor above zero on short paper.
    const long y = kFirstBoxY + step % std::max(kBoxStep, m_paper.height - 2 * kFirstBoxY);
    sketch()->performCommand(
        new AddTextBox(sketch(), {kFirstBoxX, y, static_cast<const wchar_t*>(numbered), m_newBoxFont}));
    // Counts again after the command and expects the new box at the end of the list.
    select(sketch()->boxes().size() - 1);
}

void SketchView::OnInsertPicture()
{
    CString path;
    if (!promptForPictureFile(path))
        return;
    // A new picture goes beside the first column of boxes, two inches wide and one and a half high.
    if (sketch()->addPicture(path, {nullptr, kPictureX, kFirstBoxY, kPictureWidth, kPictureHeight}) != KXRNoError)
        MessageBeep(MB_ICONEXCLAMATION);
}

void SketchView::OnZoomIn()
{
    // A view that fits the page has no percentage and steps from 100, so zooming in leads to 150.
    const unsigned short current = zoomPercent() ? zoomPercent() : 100;
    // Finds the first step above the current zoom, which needn't be a step itself: both 100 and
    // 110 go to 150. At 400 there is none and the zoom stays.
    const auto* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), current);
    if (next != std::end(kZoomSteps))
        setZoomFactor(*next);
    placeTracker();
}

void SketchView::OnZoomOut()
{
    const unsigned short current = zoomPercent() ? zoomPercent() : 100;
    // Finds the first step not below the current zoom and takes the one before it: 110 goes to
    // 100, and 100 to 75. At 25 there is none before it.
    const auto* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), current);
    if (next != std::begin(kZoomSteps))
        setZoomFactor(*(next - 1));
    placeTracker();
}

void SketchView::OnZoomFit()
{
    setZoomFactor(fitSmaller);
    placeTracker();
}

void SketchView::OnUpdateZoomIn(CCmdUI* item)
{
    item->Enable(zoomPercent() < kMaxZoom);
}

void SketchView::OnUpdateZoomOut(CCmdUI* item)
{
    // Zero means fitting, not a small zoom, and needs its own test; in OnUpdateZoomIn it passes
    // the comparison by itself.
    item->Enable(zoomPercent() == 0 || zoomPercent() > kMinZoom);
}

void SketchView::OnUpdateZoomPane(CCmdUI* item)
{
    CString text;
    if (const unsigned short percent = zoomPercent())
        text.Format(L"%u%%", percent);
    else
        text.LoadString(IDS_SKETCHPAD_ZOOM_FIT);
    item->Enable(TRUE);
    item->SetText(text);
}

void SketchView::OnProperties()
{
    KXDocPropertiesDialog dialog(sketch(), this, TRUE);
    if (dialog.DoModal() == IDOK)
        sketch()->SetModifiedFlag(TRUE, 0, TRUE);
}

void SketchView::OnSettings()
{
    SettingsSheet sheet(m_paper, this);
    if (sheet.DoModal() == IDOK)
        setPaper(sheet.paper());
}

void SketchView::OnColour()
{
    KXColourDialog dialog(m_ink, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_ink = dialog.GetColor();
    Invalidate();
}

// Returns a copy, so callers can alter it freely; the sketch changes only through setSelectedFont.
BoxFont SketchView::selectedFont() const
{
    return m_selection ? sketch()->boxes()[*m_selection].font : m_newBoxFont;
}

void SketchView::setSelectedFont(const BoxFont& font)
{
    m_newBoxFont = font;
    // An unchanged font runs no command, which would otherwise leave an undo step without effect.
    if (m_selection && sketch()->boxes()[*m_selection].font != font)
        sketch()->performCommand(new SetBoxFont(sketch(), *m_selection, font));
}

void SketchView::OnFont()
{
    BoxFont font = selectedFont();
    LOGFONTW description{};
    // The dialog works on the size in twips, with a positive height, unlike the negative pixel
    // height in makeTextFont.
    description.lfHeight = font.twips;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic;
    description.lfUnderline = font.underline;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(description.lfFaceName, font.face.c_str(), LF_FACESIZE);
    CDC device;
    openFontDevice(device);
    KXFontDialog dialog(this, &description, &device);
    if (dialog.DoModal() != IDOK)
        return;
    if (description.lfFaceName[0])
        font.face = description.lfFaceName;
    // An empty size keeps the one the box had.
    if (description.lfHeight > 0)
        font.twips = description.lfHeight;
    // A box knows only bold or not: a weight of 600 or more counts as bold and is drawn at 700,
    // while 500 becomes normal.
    font.bold = description.lfWeight >= FW_SEMIBOLD;
    font.italic = description.lfItalic != 0;
    font.underline = description.lfUnderline != 0;
    setSelectedFont(font);
}

BOOL SketchView::OnFontStyle(UINT command)
{
    BoxFont font = selectedFont();
    // The reference points into the local copy, so flipping it doesn't touch the sketch yet. Any
    // command other than bold and italic counts as underline.
    bool& style = command == ID_FORMAT_BOLD ? font.bold : command == ID_FORMAT_ITALIC ? font.italic : font.underline;
    style = !style;
    setSelectedFont(font);
    // TRUE ends the routing of the command; FALSE would pass it on to further handlers.
    return TRUE;
}

void SketchView::OnUpdateFontStyle(CCmdUI* item)
{
    const BoxFont font = selectedFont();
    item->SetCheck(item->m_nID == ID_FORMAT_BOLD     ? font.bold
                   : item->m_nID == ID_FORMAT_ITALIC ? font.italic
                                                     : font.underline);
}
