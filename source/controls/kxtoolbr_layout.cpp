// The toolbar's layout: every button measured by its own rectangle, wrapping to a length, and the controls that sit
// on separators moving with them.
#include <kxlib/kxtoolbr.h>

#include "core/kxassert.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace KXLib300 {

namespace {

// Computes the toolbar's size and row breaks on a copy of its buttons, and writes them back to the
// control when the mode has LM_COMMIT. Both entry points lead to CalcLayout, which reads the
// buttons, has SizeToolBar choose the breaks and CalcSize measure the result. The TBSTATE_WRAP bit
// in the copy is what these steps share: wrapButtons sets it, CalcSize reads it and _SetButton
// passes it on. A query without LM_COMMIT therefore leaves the buttons in the control as they
// were.
constexpr int kUnbounded = 32767;
constexpr DWORD kVersion4_71 = 0x40047;
constexpr BYTE kAutoSize = BTNS_AUTOSIZE;

bool isSeparator(const TBBUTTON& button)
{
    return (button.fsStyle & TBSTYLE_SEP) != 0;
}

bool wraps(const TBBUTTON& button)
{
    return (button.fsState & TBSTATE_WRAP) != 0;
}

/// Field by field: the padding of a TBBUTTON is never written, so a byte comparison would see changes that are none.
bool sameButton(const TBBUTTON& a, const TBBUTTON& b)
{
    return a.iBitmap == b.iBitmap && a.idCommand == b.idCommand && a.fsState == b.fsState && a.fsStyle == b.fsStyle &&
           a.dwData == b.dwData && a.iString == b.iString;
}

} // namespace

CSize KXToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    return CalcLayout((stretch ? LM_STRETCH : 0) | (horizontal ? LM_HORZ : 0), -1);
}

CSize KXToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    // A docked query without a length is reduced to stretch and direction; wrapLength then picks
    // one row or one column from LM_HORZ.
    if (length == -1 && !(mode & (LM_MRUWIDTH | LM_COMMIT)) && (mode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    return CalcLayout(mode, length);
}

// Gives the width at which rows break. kUnbounded means a single row, and 0 puts each visible
// button on a row of its own. The order of the tests matters: a bar without CBRS_SIZE_DYNAMIC
// ignores the remembered width and the given length.
int KXToolBar::wrapLength(DWORD mode, int length, const CRect& margins) const
{
    if (!(m_dwStyle & CBRS_SIZE_DYNAMIC))
        return (mode & LM_HORZ) ? kUnbounded : 0;
    if (mode & LM_MRUWIDTH)
        return m_nMRUWidth;
    if (mode & LM_HORZDOCK)
        return kUnbounded;
    if (mode & LM_VERTDOCK)
        return 0;
    if (length == -1)
        return IsFloating() ? m_nMRUWidth : (mode & LM_HORZ) ? kUnbounded : 0;
    // CalcInsideRect shrinks an empty rectangle, so the margins are negative and adding them takes
    // the borders off. With borders of 4 on both sides the width is -8, and a length of 200 leaves
    // 192 for buttons.
    return length + ((mode & LM_LENGTHY) ? margins.Height() : margins.Width());
}

CSize KXToolBar::CalcLayout(DWORD mode, int length)
{
    CSize size;
    const int count = static_cast<int>(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
    std::unique_ptr<TBBUTTON[]> buttons;
    if (count > 0) {
        buttons.reset(new (std::nothrow) TBBUTTON[count]);
        if (!KX_VERIFY_TEXT(buttons != nullptr, "0"))
            return CSize(0, 0);
        for (int i = 0; i < count; ++i)
            _GetButton(i, &buttons[i]);
    }
    CRect horizontalMargins;
    CalcInsideRect(horizontalMargins, TRUE);
    if (count > 0) {
        if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
            // Only a length that the caller gives can be a height; the docked and remembered widths are widths.
            const bool givenLength =
                (m_dwStyle & CBRS_SIZE_DYNAMIC) && length != -1 && !(mode & (LM_MRUWIDTH | LM_HORZDOCK | LM_VERTDOCK));
            SizeToolBar(buttons.get(), count, wrapLength(mode, length, horizontalMargins),
                        givenLength && (mode & LM_LENGTHY));
        }
        size = CalcSize(buttons.get(), count);
    }
    // Committed before the borders are added, so the width remembered for a floating bar is that
    // of the buttons alone. wrapLength can then return it without correcting for margins.
    if ((mode & LM_COMMIT) && !commitLayout(buttons.get(), count, size))
        return CSize(0, 0);
    CRect margins;
    CalcInsideRect(margins, (mode & LM_HORZ) != 0);
    // The margins are negative, so subtracting them makes the size larger by the borders.
    size.cx -= margins.Width();
    size.cy -= margins.Height();
    // The buttons are laid out above; the bar adds only its least size, not the toolbar's own layout.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    const CSize least = CControlBar::CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
    return CSize(std::max(size.cx, least.cx), std::max(size.cy, least.cy));
}

// Writes the buttons back and moves the child controls whose ids are stored in separators. The old
// rectangles are collected first, because they are lost once the buttons change; if memory runs
// out there, no button has been touched yet.
bool KXToolBar::commitLayout(TBBUTTON* buttons, int count, CSize size)
{
    struct Placed
    {
        int index;
        int id;
        CRect before;
    };
    const BOOL delayed = m_bDelayedButtonLayout;
    // GetItemRect runs a pending layout when this flag is set, which would start a second layout
    // inside this one. Both ways out put the old value back.
    m_bDelayedButtonLayout = FALSE;
    std::vector<Placed> controls;
    try {
        for (int i = 0; i < count; ++i) {
            // A separator with command id 0 holds no control, so there is nothing to move with it.
            if (!isSeparator(buttons[i]) || buttons[i].idCommand == 0)
                continue;
            CRect before;
            GetItemRect(i, &before);
            ClientToScreen(&before);
            controls.push_back({i, buttons[i].idCommand, before});
        }
    } catch (const std::bad_alloc&) {
        KX_VERIFY_TEXT(false, "0");
        m_bDelayedButtonLayout = delayed;
        return false;
    }
    if (IsFloating() && (m_dwStyle & CBRS_SIZE_DYNAMIC))
        m_nMRUWidth = size.cx;
    for (int i = 0; i < count; ++i)
        _SetButton(i, &buttons[i]);
    for (const Placed& placed : controls) {
        const HWND control = ::GetDlgItem(m_hWnd, placed.id);
        if (!control)
            continue;
        CRect after;
        GetItemRect(placed.index, &after);
        ClientToScreen(&after);
        CRect place;
        ::GetWindowRect(control, &place);
        // The control keeps its offset from the separator. If the separator moves from 100 to 40
        // and the control stood at 103, its new left edge is 40 + 103 - 100 = 43.
        CPoint corner(after.left + place.left - placed.before.left, after.top + place.top - placed.before.top);
        ScreenToClient(&corner);
        ::SetWindowPos(control, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_bDelayedButtonLayout = delayed;
    return true;
}

// Fills rows greedily and returns their number, clearing earlier breaks on the way. With a width
// of 60, buttons of 23, 23 and 23 reach 23 and 46; the third would reach 69, so the second gets
// the wrap bit and there are 2 rows.
int KXToolBar::wrapButtons(TBBUTTON* buttons, int count, int width)
{
    int rows = count > 0 ? 1 : 0;
    int x = 0;
    TBBUTTON* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& button = buttons[i];
        button.fsState &= ~TBSTATE_WRAP;
        if (button.fsState & TBSTATE_HIDDEN)
            continue;
        // For a separator iBitmap is its width, not an image index.
        int w = button.iBitmap;
        if (!isSeparator(button)) {
            CRect item;
            DefWindowProc(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
            w = item.Width();
        }
        // The first item of a row is accepted even if it is too wide. As x is above 0 only after a
        // visible item, previous is not null when a button needs it.
        if (x > 0 && x + w > width) {
            // A separator that does not fit ends its row; a button starts the next one.
            TBBUTTON& breaker = isSeparator(button) ? button : *previous;
            breaker.fsState |= TBSTATE_WRAP;
            ++rows;
            x = isSeparator(button) ? 0 : w;
        } else {
            x += w;
        }
        previous = &button;
    }
    // A wrap after the last visible button starts no row.
    if (previous && wraps(*previous)) {
        previous->fsState &= ~TBSTATE_WRAP;
        --rows;
    }
    return rows;
}

CSize KXToolBar::wrapAndMeasure(TBBUTTON* buttons, int count, int width)
{
    wrapButtons(buttons, count, width);
    return CalcSize(buttons, count);
}

void KXToolBar::SizeToolBar(TBBUTTON* buttons, int count, int length, BOOL vertical)
{
    if (!vertical) {
        // The row count at the given length is the goal, and the search looks for the narrowest
        // width that still gives it. Three buttons of 23 at length 60 make 2 rows; 45 makes 3 and
        // 46 makes 2, so 46 is found.
        const int target = wrapButtons(buttons, count, length);
        if (wrapButtons(buttons, count, 0) != target) {
            int low = 0;
            int high = length;
            for (;;) {
                // Throughout the search high gives the target row count and low does not. When
                // they are neighbours middle equals low, and high is the answer.
                const int middle = (low + high) / 2;
                if (wrapButtons(buttons, count, middle) == target) {
                    high = middle;
                } else if (low == middle) {
                    wrapButtons(buttons, count, high);
                    break;
                } else {
                    low = middle;
                }
            }
        }
        wrapButtons(buttons, count, CalcSize(buttons, count).cx);
        return;
    }
    // Here the length is a height. The search runs between the narrowest, tallest wrapping and the
    // single row, and the buttons keep the breaks of the last width tried.
    CSize least = wrapAndMeasure(buttons, count, 0);
    CSize most = wrapAndMeasure(buttons, count, kUnbounded);
    while (least.cx < most.cx) {
        const CSize measured = wrapAndMeasure(buttons, count, (least.cx + most.cx) / 2);
        if (length < measured.cy) {
            // No progress is possible from the side that is too tall, so the wider layout is
            // taken.
            if (measured == least) {
                wrapButtons(buttons, count, most.cx);
                break;
            }
            least = measured;
        } else if (length > measured.cy) {
            if (measured == most)
                break;
            most = measured;
        } else {
            break;
        }
    }
}

CSize KXToolBar::CalcSize(TBBUTTON* buttons, int count)
{
    CSize size;
    if (!KX_VERIFY_TEXT(buttons != nullptr && count > 0, "pData != NULL && nCount > 0"))
        return size;
    KX_VERIFY_TEXT(comCtlVersion() != 0xFFFFFFFF, "_afxComCtlVersion != -1");
    const bool fullGaps = (GetStyle() & TBSTYLE_FLAT) || comCtlVersion() == kVersion4_71;
    CPoint at;
    for (int i = 0; i < count; ++i) {
        const TBBUTTON& button = buttons[i];
        // Older controls that are not flat use two thirds of a separator's width as the gap
        // between rows: a width of 8 gives 5, where the full gap is 8.
        const int gap = fullGaps ? button.iBitmap : 2 * button.iBitmap / 3;
        if (button.fsState & TBSTATE_HIDDEN)
            continue;
        CRect item;
        DefWindowProc(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        int w = item.Width();
        const int h = item.Height();
        if (isSeparator(button)) {
            // A wrapped separator adds height below its row; one inside a row adds width.
            if (wraps(button))
                size.cy = std::max(size.cy, at.y + h + gap);
            else
                size.cx = std::max(size.cx, at.x + button.iBitmap);
        } else {
            if (button.fsStyle & kAutoSize) {
                CRect own;
                GetItemRect(i, &own);
                w = own.Width();
            }
            size.cx = std::max(size.cx, at.x + w);
            size.cy = std::max(size.cy, at.y + h);
        }
        at.x += isSeparator(button) ? button.iBitmap : w;
        if (wraps(button)) {
            at.x = 0;
            // The next row starts below the item and, after a separator, below the gap as well.
            // With a height of 22 and a gap of 8 it starts at 30.
            at.y += h + (isSeparator(button) ? gap : 0);
        }
    }
    return size;
}

void KXToolBar::_GetButton(int index, TBBUTTON* button)
{
    *button = TBBUTTON{};
    KX_VERIFY_TEXT(DefWindowProc(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button)),
                   "pBar->DefWindowProc(TB_GETBUTTON, nIndex, (LPARAM)pButton)");
    // In the copies the enabled bit is inverted: set means disabled. _SetButton flips it back, so
    // the two methods must change together.
    button->fsState ^= TBSTATE_ENABLED;
}

void KXToolBar::_SetButton(int index, TBBUTTON* wanted)
{
    TBBUTTON current{};
    KX_VERIFY_TEXT(DefWindowProc(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&current)),
                   "DefWindowProc(TB_GETBUTTON, nIndex, (LPARAM)&button)");
    TBBUTTON button = *wanted;
    button.fsState ^= TBSTATE_ENABLED;
    // An unchanged button is left alone, which spares the deletion, the insertion and the redraw.
    if (sameButton(button, current))
        return;

    // A text that the control holds by pointer goes with the deleted button, so the insertion gets a copy.
    std::wstring text;
    if (button.iString != -1 && !IS_INTRESOURCE(button.iString)) {
        // The text is asked for by command id, not by index, and the length leaves out the
        // terminator, hence the extra character. The string is declared outside this block so that
        // it outlives the insertion.
        const auto length = DefWindowProc(TB_GETBUTTONTEXTW, button.idCommand, 0);
        if (length > 0) {
            text.resize(static_cast<size_t>(length) + 1);
            DefWindowProc(TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(text.data()));
            button.iString = reinterpret_cast<INT_PTR>(text.c_str());
        }
    }
    const DWORD style = GetStyle();
    // With the visible bit off, the control does not draw the state between deletion and
    // insertion. The bit is changed directly, so the window is not really hidden.
    if (style & WS_VISIBLE)
        ::SetWindowLongW(m_hWnd, GWL_STYLE, style & ~WS_VISIBLE);
    KX_VERIFY_TEXT(DefWindowProc(TB_DELETEBUTTON, index, 0), "DefWindowProc(TB_DELETEBUTTON, nIndex, 0)");
    KX_VERIFY_TEXT(DefWindowProc(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&button)),
                   "DefWindowProc(TB_INSERTBUTTON, nIndex, (LPARAM)pButton)");
    if (style & WS_VISIBLE)
        ::SetWindowLongW(m_hWnd, GWL_STYLE, GetStyle() | WS_VISIBLE);

    const bool separatorChanged =
        isSeparator(button) != isSeparator(current) || (isSeparator(button) && button.iBitmap != current.iBitmap);
    // A separator that appears, goes or changes width shifts the items after it, so the whole bar
    // is redrawn.
    if (separatorChanged) {
        Invalidate();
        return;
    }
    CRect item;
    if (DefWindowProc(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)))
        InvalidateRect(&item);
}

} // namespace KXLib300
