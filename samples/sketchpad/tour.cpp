// The sample driving itself.
#include "tour.h"

#include <kxframe/exception.h>
#include <kxframe/scoped.h>

#include <algorithm>
#include <functional>
#include <string>

// Runs each step in turn, even after a failure, and writes one line for each into tour.txt, such
// as "FAIL  a page is printed through the view: no page arrived in the printer's file". An empty
// result from a step means that it passed.
bool Tour::run()
{
    std::string report;
    bool passed = true;
    for (const Entry& entry : m_steps) {
        CString problem;
        // A framework exception becomes the step's problem text, so the remaining steps still run
        // and the report is still written.
        try {
            problem = entry.step();
        } catch (CException* thrown) {
            const afx::CaughtException exception(thrown);
            wchar_t message[256];
            if (!exception->GetErrorMessage(message, 256))
                lstrcpynW(message, L"an exception without a message", 256);
            problem = CString(L"threw: ") + message;
        }
        passed = passed && problem.IsEmpty();
        report += problem.IsEmpty() ? "ok    " : "FAIL  ";
        report += afx::narrow(entry.name.View(), CP_UTF8);
        if (!problem.IsEmpty())
            report += ": " + afx::narrow(problem.View(), CP_UTF8);
        report += '\n';
    }

    const afx::UniqueHandle file(
        CreateFileW(m_folder + L"tour.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as a failure, and so does a report that can't be created: the tour
    // passes only if its result can be read afterwards.
    const bool saved = file &&
                       WriteFile(file.get(), report.data(), static_cast<DWORD>(report.size()), &written, nullptr) &&
                       written == report.size();
    return passed && saved;
}

namespace {

/// The windows of this thread that are shown now.
std::vector<HWND> shownWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            // Returning TRUE keeps the enumeration going, so hidden windows are skipped without
            // ending it.
            if (IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

/// The one picture being waited for; a modal loop runs one dialog at a time.
ModalPicture* t_waiting = nullptr;
// In milliseconds. A window is noticed on one tick and pictured on a later one.
constexpr UINT kLookPeriod = 50;

} // namespace

namespace {

/// Writes a 24-bit BMP file of `width` by `height` pixels, which `draw` paints into a memory context; FALSE on failure.
bool savePicture(int width, int height, const std::function<bool(HDC)>& draw, const wchar_t* path)
{
    // Rows in a BMP file are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are
    // stored in 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride) * height;

    void* bits = nullptr;
    // The bitmap owns the memory behind `bits`, so it must stay alive until the file has been
    // written.
    const afx::UniqueGdi<HBITMAP> bitmap(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    const afx::UniqueDC memory(CreateCompatibleDC(nullptr));
    if (!bitmap || !memory)
        return false;
    {
        // The block ends the selection before the pixels are read.
        const afx::Selection selection(memory.get(), bitmap.get());
        if (!draw(memory.get()))
            return false;
    }
    // GDI may batch its drawing; the pixels are read directly below, so what is pending must be
    // carried out first.
    GdiFlush();

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42; // "BM"
    // At 24 bits there is no colour table, so the pixels follow the two headers directly, at 14 +
    // 40 = 54 bytes.
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + header.biSizeImage;
    const afx::UniqueHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), &fileHeader, sizeof fileHeader, &written, nullptr) &&
           WriteFile(file.get(), &header, sizeof header, &written, nullptr) &&
           WriteFile(file.get(), bits, header.biSizeImage, &written, nullptr) && written == header.biSizeImage;
}

} // namespace

bool saveWindowPicture(HWND window, const wchar_t* path)
{
    // Forces the window, its frame and its children to paint now, so that the copy holds no
    // outdated or blank parts.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_INVALIDATE);
    RECT place;
    GetWindowRect(window, &place);
    return savePicture(
        place.right - place.left, place.bottom - place.top,
        [&](HDC memory) {
            // Read through the window's own context: the display's copy of it may lag behind what was painted.
            const HDC painted = GetWindowDC(window);
            const bool copied =
                BitBlt(memory, 0, 0, place.right - place.left, place.bottom - place.top, painted, 0, 0, SRCCOPY);
            ReleaseDC(window, painted);
            return copied;
        },
        path);
}

bool saveChartPicture(int width, int height, const wchar_t* path)
{
    return savePicture(
        width, height,
        [&](HDC memory) {
            const RECT all{0, 0, width, height};
            FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // Four bars, one for each box of the sketch, on a base line.
            static constexpr COLORREF kColours[] = {RGB(46, 94, 170), RGB(214, 96, 45), RGB(76, 150, 78),
                                                    RGB(230, 180, 40)};
            static constexpr int kShares[] = {60, 85, 45, 70};
            // For 480 by 240 pixels the base is at 216 and a slot is 96 wide. The first bar then
            // runs from 60 to 132 and, at 60 percent of the 192 above the base, from 101 down to
            // 216.
            const int base = height * 9 / 10;
            const int slot = width / 5;
            for (int bar = 0; bar < 4; ++bar) {
                const afx::UniqueGdi<HBRUSH> brush(CreateSolidBrush(kColours[bar]));
                const int left = slot / 2 + bar * slot + slot / 8;
                const RECT filled{left, base - (base - height / 10) * kShares[bar] / 100, left + slot * 3 / 4, base};
                FillRect(memory, &filled, brush.get());
            }
            const RECT line{slot / 4, base, width - slot / 4, base + 2};
            FillRect(memory, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return true;
        },
        path);
}

ModalPicture::ModalPicture(CString path, Close close, Prepare prepare)
    : m_path(std::move(path)), m_close(std::move(close)), m_prepare(std::move(prepare)), m_before(shownWindows())
{
    // The timer has no window, so its ticks come through the thread's queue and are dispatched by
    // whatever loop is running, including a dialog's own.
    t_waiting = this;
    m_timer = SetTimer(nullptr, 0, kLookPeriod, &ModalPicture::tick);
}

ModalPicture::~ModalPicture()
{
    KillTimer(nullptr, m_timer);
    t_waiting = nullptr;
}

void ModalPicture::cancel(HWND window)
{
    // Posted, so that look() can return to the dialog's loop before the dialog begins to close.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CALLBACK ModalPicture::tick(HWND, UINT, UINT_PTR, DWORD)
{
    // A tick already in the queue can still arrive after the timer was stopped.
    if (t_waiting)
        t_waiting->look();
}

void ModalPicture::look()
{
    // The dialog stays visible until it has handled the close, and a further tick must not picture
    // or close it again.
    if (m_taken)
        return;
    for (const HWND window : shownWindows()) {
        // Windows shown before this object was made are not the dialog, and child windows are only
        // parts of one.
        if (std::find(m_before.begin(), m_before.end(), window) != m_before.end() ||
            (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
            continue;
        // Seen once: the next tick takes it, after the modal loop has painted it.
        if (window != m_window) {
            // Remembered so that the next tick recognises the window; `m_prepare` therefore runs
            // once for it, and its effects have time to be painted.
            m_window = window;
            if (m_prepare)
                m_prepare(window);
            return;
        }
        m_taken = true;
        saveWindowPicture(window, m_path);
        m_close(window);
        return;
    }
}
