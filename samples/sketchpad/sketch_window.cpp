// The sample's main window.
#include "sketch_window.h"

#include <kxframe/dc.h>

#include <cmath>

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 360;
constexpr int kSquare = 20;
constexpr COLORREF kPaper = RGB(252, 250, 242);
constexpr COLORREF kRuling = RGB(214, 226, 240);
constexpr COLORREF kPencil = RGB(60, 64, 72);
constexpr COLORREF kInk = RGB(30, 80, 160);

} // namespace

BEGIN_MESSAGE_MAP(SketchWindow, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

SketchWindow::SketchWindow(std::vector<CString> lines) : m_lines(std::move(lines)) {}

BOOL SketchWindow::create(const CString& title)
{
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Grows the rectangle by the borders and the caption, so that the client area, not the whole
    // window, measures 560 by 360. Its left and top turn negative, which is why the size is taken
    // as a difference below.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // The two class styles repaint the whole window when its size changes; the wave stretches with
    // the width, so painting only the uncovered strip would leave a broken curve.
    const wchar_t* windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, windowClass, title, style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                    frame.bottom - frame.top, nullptr, nullptr);
}

void SketchWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT area;
    GetClientRect(&area);
    // The paper fills the whole area and so has to come first.
    drawPaper(dc, area);
    drawSketch(dc, area);
    drawLines(dc, area);
}

void SketchWindow::drawPaper(CDC& dc, const RECT& area)
{
    dc.FillSolidRect(&area, kPaper);
    CPen ruling(PS_SOLID, 1, kRuling);
    CPen* previous = dc.SelectObject(&ruling);
    for (int x = kSquare; x < area.right; x += kSquare) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, area.bottom);
    }
    for (int y = kSquare; y < area.bottom; y += kSquare) {
        dc.MoveTo(0, y);
        dc.LineTo(area.right, y);
    }
    dc.SelectObject(previous);
}

/// A wave drawn as one pencil stroke over two periods, and a circle sitting on it.
void SketchWindow::drawSketch(CDC& dc, const RECT& area)
{
    const int left = 2 * kSquare;
    const int width = area.right - 4 * kSquare;
    const int axis = 6 * kSquare;
    std::vector<POINT> stroke;
    // A point every 4 pixels. In a client area 560 wide the wave is 480 wide and has 121 points;
    // it swings 50 pixels about y = 120, and its first crest is at x = 100, y = 70.
    for (int step = 0; step <= width; step += 4)
        stroke.push_back({left + step, axis - static_cast<LONG>(std::lround(2.5 * kSquare *
                                                                            std::sin(step * 4 * 3.14159265 / width)))});
    CPen pencil(PS_SOLID, 2, kPencil);
    CPen* previous = dc.SelectObject(&pencil);
    dc.Polyline(stroke.data(), static_cast<int>(stroke.size()));
    // An empty brush leaves the circle as an outline with the paper showing through.
    CBrush* previousBrush = dc.SelectObject(CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    // Centred over the first crest, an eighth of the width along, and reaching from y = 20 to y =
    // 60.
    const RECT circle{left + width / 8 - kSquare, axis - 5 * kSquare, left + width / 8 + kSquare, axis - 3 * kSquare};
    dc.Ellipse(&circle);
    dc.SelectObject(previousBrush);
    dc.SelectObject(previous);
}

void SketchWindow::drawLines(CDC& dc, const RECT& area)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInk);
    CGdiObject* previous = dc.SelectStockObject(DEFAULT_GUI_FONT);
    // The bottom lies on a ruled line, at 220, and DT_BOTTOM sets the text down on it; each
    // further line moves one square lower.
    RECT line{2 * kSquare, 10 * kSquare + 4, area.right - 2 * kSquare, 11 * kSquare};
    for (const CString& text : m_lines) {
        dc.DrawText(text, &line, DT_LEFT | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        OffsetRect(&line, 0, kSquare);
    }
    dc.SelectObject(previous);
}

void SketchWindow::PostNcDestroy()
{
    // The window owns itself, so it must be made with new, and nothing may use it once it is
    // destroyed.
    delete this;
}
