// Windows under test: waiting, real input, answering modal windows, and pictures.
#include "support/ui.h"

#include <kxtest_paths.h>

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace kxtest {
namespace {

// How long pumpUntil waits before it gives up.
constexpr auto kPatience = std::chrono::seconds(10);
// In milliseconds; shared by the timers of IdleScript and ModalAnswers.
constexpr UINT kTimerPeriod = 15;

/// The name as a test report shows it.
std::string utf8(const CString& text)
{
    return afx::narrow(text.View(), CP_UTF8);
}

/// Runs a step of the rig inside a message loop, where no exception may pass.
template <class Action>
void reportingFailures(const char* what, Action&& action)
{
    try {
        // Failures are recorded with ADD_FAILURE, which does not leave the function, so the
        // message loop goes on and the test fails later. A CException is thrown by pointer, so the
        // handler for std::exception would not catch it.
        action();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        ADD_FAILURE() << what << " threw a " << exception->GetRuntimeClass()->m_lpszClassName;
    } catch (const std::exception& exception) {
        ADD_FAILURE() << what << " threw: " << exception.what();
    } catch (...) {
        ADD_FAILURE() << what << " threw";
    }
}

void send(INPUT input)
{
    // SendInput returns how many events it inserted, so anything but 1 means that this one was
    // refused.
    if (SendInput(1, &input, sizeof input) != 1)
        ADD_FAILURE() << "SendInput failed with error " << GetLastError();
}

/// `time`, when not 0, is the message time that the input carries instead of the moment it is sent.
void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD time = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    input.mi.time = time;
    send(input);
}

/// The message time of the last click that the rig sent.
DWORD lastClickTime = 0;

/// A message time for a click that the system cannot take for the second of a double click, however quickly or
/// slowly the clicks come: a loaded machine must not turn two clicks into one double click, nor split one.
DWORD timeOfASingleClick()
{
    const DWORD now = GetTickCount();
    // The earliest time that is too late for a double click. With the last click at 1000 and a
    // double-click time of 500, this is 1501: a click at 1200 is stamped 1501, one at 2000 keeps
    // 2000. Stamps may therefore run ahead of the clock, and the next click counts from the stamp.
    const DWORD apart = lastClickTime + GetDoubleClickTime() + 1;
    // The difference is compared as a signed number, so the order stays right when the tick count
    // wraps round to 0. A lastClickTime of 0 means that no click was sent yet.
    lastClickTime = lastClickTime != 0 && static_cast<LONG>(apart - now) > 0 ? apart : now;
    return lastClickTime;
}

DWORD buttonFlag(Button button, bool down)
{
    switch (button) {
    case Button::left:
        return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case Button::middle:
        return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    case Button::right:
        return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    }
    return 0;
}

// These keys share their scan codes with others, mostly on the numeric keypad, and only the
// extended flag tells them apart. Without it VK_RCONTROL, for example, would pass for the left
// Ctrl key.
bool isExtendedKey(WORD key)
{
    switch (key) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_APPS:
        return true;
    default:
        return false;
    }
}

void sendKey(WORD key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The virtual key decides which key is meant, as KEYEVENTF_SCANCODE is not set; the scan code
    // is filled in for code that reads it from the key message.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (isExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0) | (down ? 0 : KEYEVENTF_KEYUP);
    send(input);
}

/// Screen coordinates as SendInput takes them: 0 to 65536 across the screen, which it multiplies back and truncates.
LONG absolute(LONG coordinate, int extent)
{
    // Rounds up, because the way back truncates. For 100 on a screen 1920 wide this gives 3414,
    // and 3414 * 1920 / 65536 is 100 again; rounding down would give 3413 and land on 99. The
    // product is taken in 64 bits so that it cannot overflow.
    return static_cast<LONG>((static_cast<LONGLONG>(coordinate) * 65536 + extent - 1) / extent);
}

// The rig's thread timers, which find their objects here.
thread_local std::map<UINT_PTR, IdleScript*> t_scripts;
// A timer callback gets no pointer of the caller's, only the timer's id, so the id leads to the
// object. Thread timers fire on the thread that set them, which is why the maps are per thread and
// need no lock; an object must be destroyed on the thread that made it.
thread_local std::map<UINT_PTR, ModalAnswers*> t_answerers;

// Joins the texts in the order of enumeration, which goes through nested children too. Controls
// without text add no empty line.
CString staticTexts(HWND dialog)
{
    struct Collector
    {
        CString text;
        static BOOL CALLBACK add(HWND child, LPARAM self)
        {
            auto* collector = reinterpret_cast<Collector*>(self);
            // Icons are static controls as well, but show no words. The style bits mean something
            // else in other classes, which does no harm: those windows are skipped either way.
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON || !afx::hasWindowClass(child, L"Static"))
                return TRUE;
            const CString text = afx::windowText(child);
            if (text.IsEmpty())
                return TRUE;
            if (!collector->text.IsEmpty())
                collector->text += L'\n';
            collector->text += text;
            return TRUE;
        }
    } collector;
    EnumChildWindows(dialog, Collector::add, reinterpret_cast<LPARAM>(&collector));
    return collector.text;
}

CString screenshotFolder()
{
    CString folder(afx::widen(KX_SCREENSHOT_DIR, CP_UTF8));
    // An absolute Unix path is reached through drive Z:, which Wine maps to the root by default:
    // "/tmp/shots" becomes "Z:\tmp\shots\".
    if (folder.Left(1) == L"/")
        folder = L"Z:" + folder;
    folder.Replace(L'/', L'\\');
    return folder + L"\\";
}

/// libpng reports errors by long jump, so this function holds nothing that needs destroying.
bool writePng(FILE* file, int width, int height, const std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng comes back here with a nonzero value when a later call fails. Both pointers were set
    // before setjmp and do not change after it, so they are still valid for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void pumpMessages()
{
    // A paint handler that validates nothing would keep the queue full for ever.
    constexpr int kMostMessages = 100000;
    MSG message;
    // Only peeks, so that WM_QUIT can be taken out before the framework's pump sees it;
    // AfxPumpMessage then fetches any other message itself.
    for (int handled = 0; PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); ++handled) {
        if (handled == kMostMessages) {
            ADD_FAILURE() << "the message queue never ran empty; the last message was " << message.message;
            return;
        }
        if (message.message == WM_QUIT) {
            PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            continue;
        }
        AfxPumpMessage();
    }
}

bool pumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The condition is tested before the clock, so one that holds already returns without pumping,
    // and one that the last pump made true still counts after the deadline.
    while (!condition()) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        // Wakes for any message, and every few milliseconds for conditions that no message announces.
        const auto wait = std::min<long long>(10, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
        // The added millisecond keeps the wait above zero when less than one is left, so the loop
        // does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait) + 1, QS_ALLINPUT);
        pumpMessages();
    }
    return true;
}

TestWindow::TestWindow(int width, int height)
{
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
    RECT frame{0, 0, width, height};
    // Grows the client area to the outer frame, which makes left and top zero or negative. With
    // borders of 8 pixels, a width of 400 becomes -8 to 408, so the window is created 416 wide.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // Without CS_DBLCLKS the window would get a second button-down message instead of a
    // double-click message.
    const wchar_t* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!CreateEx(0, windowClass, L"kxlib test", style, 40 - frame.left, 40 - frame.top, frame.right - frame.left,
                  frame.bottom - frame.top, nullptr, nullptr))
        throw std::runtime_error("the test window could not be created");
    // Keyboard input from SendInput goes to the focus of the foreground window, so the window has
    // to have both before a test types.
    SetForegroundWindow();
    SetActiveWindow();
    SetFocus();
    UpdateWindow();
    pumpMessages();
}

TestWindow::~TestWindow()
{
    // A test may have destroyed the window already.
    if (m_hWnd)
        DestroyWindow();
}

void moveMouse(HWND window, POINT point)
{
    // Works on the by-value copy, so the caller's point stays in client coordinates.
    ClientToScreen(window, &point);
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, absolute(point.x, GetSystemMetrics(SM_CXSCREEN)),
              absolute(point.y, GetSystemMetrics(SM_CYSCREEN)));
}

void pressButton(Button button)
{
    sendMouse(buttonFlag(button, true));
}

void releaseButton(Button button)
{
    sendMouse(buttonFlag(button, false));
}

void pressKey(WORD key)
{
    sendKey(key, true);
}

void releaseKey(WORD key)
{
    sendKey(key, false);
}

void click(HWND window, POINT point, Button button)
{
    moveMouse(window, point);
    // Press and release carry the same stamp, which lies beyond the double-click time of the click
    // before.
    const DWORD time = timeOfASingleClick();
    sendMouse(buttonFlag(button, true), 0, 0, time);
    sendMouse(buttonFlag(button, false), 0, 0, time);
    pumpMessages();
}

void doubleClick(HWND window, POINT point, Button button)
{
    moveMouse(window, point);
    // One stamp for both clicks: no time passes between them however slow the machine is, while
    // the pair stays clear of any earlier click.
    const DWORD time = timeOfASingleClick();
    for (int click = 0; click < 2; ++click) {
        sendMouse(buttonFlag(button, true), 0, 0, time);
        sendMouse(buttonFlag(button, false), 0, 0, time);
    }
    pumpMessages();
}

void typeKey(WORD key, std::initializer_list<WORD> modifiers)
{
    for (const WORD modifier : modifiers)
        pressKey(modifier);
    pressKey(key);
    releaseKey(key);
    // Modifiers are let go in reverse order, so that they enclose the key: Ctrl down, Shift down,
    // key, Shift up, Ctrl up.
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier)
        releaseKey(*modifier);
    pumpMessages();
}

void typeText(const wchar_t* text)
{
    for (; *text; ++text) {
        for (const DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // Sends the UTF-16 unit itself instead of a key, so the text does not depend on the
            // keyboard layout.
            input.ki.wScan = *text;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            send(input);
        }
    }
    pumpMessages();
}

IdleScript::IdleScript(std::deque<std::function<void()>> steps) : m_steps(std::move(steps))
{
    // A timer's message comes only when no other waits, so each tick finds the queue empty.
    m_timer = SetTimer(nullptr, 0, kTimerPeriod, [](HWND, UINT, UINT_PTR timer, DWORD) {
        // A tick that was queued before KillTimer can still arrive after the object is gone; it
        // then finds no entry.
        const auto found = t_scripts.find(timer);
        if (found == t_scripts.end())
            return;
        IdleScript& script = *found->second;
        if (script.m_steps.empty())
            return;
        // Taken off first: a step that runs a message loop of its own sees the next one run inside it.
        const std::function<void()> step = std::move(script.m_steps.front());
        // As the step leaves the queue before it runs, finished() is already true while the last
        // step is still at work.
        script.m_steps.pop_front();
        reportingFailures("a step of an idle script", step);
    });
    if (!m_timer)
        throw std::runtime_error("no timer for an idle script");
    // No tick can come before this entry exists, because nothing pumps messages between SetTimer
    // and here.
    t_scripts[m_timer] = this;
}

IdleScript::~IdleScript()
{
    KillTimer(nullptr, m_timer);
    t_scripts.erase(m_timer);
}

ModalAnswers::ModalAnswers(std::deque<Answer> answers) : m_answers(std::move(answers))
{
    m_timer = SetTimer(nullptr, 0, kTimerPeriod, [](HWND, UINT, UINT_PTR timer, DWORD) {
        if (const auto found = t_answerers.find(timer); found != t_answerers.end())
            found->second->answerNewDialog();
    });
    if (!m_timer)
        throw std::runtime_error("no timer for answering dialogs");
    t_answerers[m_timer] = this;
}

ModalAnswers::~ModalAnswers()
{
    KillTimer(nullptr, m_timer);
    t_answerers.erase(m_timer);
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " answer(s) found no dialog";
}

// Runs on each tick, also from inside the loop of the dialog it is to answer. An answer that opens
// a further modal window can re-enter this method, so the lists are brought up to date before any
// answer is called.
void ModalAnswers::answerNewDialog()
{
    // Windows reuses handles, so a closed dialog must be forgotten, or a new one with the same
    // handle would count as answered.
    std::erase_if(m_answered, [](HWND dialog) { return !IsWindow(dialog); });
    std::vector<HWND> dialogs;
    // Collects first and answers afterwards, so that no answer opens or closes windows during the
    // enumeration. Message boxes share the class #32770 with other dialogs.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            // A dialog that a nested modal window disabled waits for that one to be answered first.
            if (afx::hasWindowClass(window, L"#32770") && IsWindowVisible(window) && IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    for (const HWND dialog : dialogs) {
        if (std::find(m_answered.begin(), m_answered.end(), dialog) != m_answered.end())
            continue;
        m_answered.push_back(dialog);
        // Recorded even when no answer is left. The reference is used only before an answer runs,
        // as a nested call could grow m_seen and move its elements.
        const Seen& seen = m_seen.emplace_back(Seen{afx::windowText(dialog), staticTexts(dialog)});
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected dialog \"" << utf8(seen.caption) << "\": " << utf8(seen.text);
            // Ends the dialog so that its modal loop returns and the test fails instead of
            // hanging.
            EndDialog(dialog, IDCANCEL);
            continue;
        }
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        reportingFailures("an answer to a dialog", [&] { answer(dialog); });
    }
}

ModalAnswers::Answer press(int buttonId)
{
    return [buttonId](HWND dialog) {
        const HWND button = GetDlgItem(dialog, buttonId);
        // A dialog can take IDCANCEL without having such a button, as it does for the Esc key; the
        // command then carries a null window handle.
        if (!button && buttonId != IDCANCEL) {
            ADD_FAILURE() << "the dialog has no button " << buttonId;
            EndDialog(dialog, IDCANCEL);
            return;
        }
        // Posted, not sent: the timer callback returns first, and the dialog handles the command
        // from its own loop.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    };
}

Picture::Picture(int width, int height)
{
    create(width, height);
}

Picture::Picture(HWND window)
{
    RECT place;
    GetWindowRect(window, &place);
    create(place.right - place.left, place.bottom - place.top);
    // Finishes pending painting without invalidating anything, so the picture shows the window's
    // own state.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Read through the window's own context: the display's copy of the window may lag behind what was painted.
    const HDC painted = GetWindowDC(window);
    const bool copied = BitBlt(m_dc, 0, 0, m_size.cx, m_size.cy, painted, 0, 0, SRCCOPY);
    // Released before the result is checked, so that the throw does not leak the context.
    ReleaseDC(window, painted);
    if (!copied)
        throw std::runtime_error("the screen could not be read");
}

void Picture::create(int width, int height)
{
    m_size = CSize(width, height);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        throw std::runtime_error("no memory for a picture");
    m_bitmap.Attach(bitmap);
    if (!m_dc.CreateCompatibleDC(nullptr))
        throw std::runtime_error("no device context for a picture");
    // The pixels belong to the bitmap and are valid only as long as it is. m_bitmap is declared
    // before m_dc, so the context is destroyed first.
    m_bits = static_cast<const DWORD*>(bits);
    m_dc.SelectObject(&m_bitmap);
    // A new DIB section is all zero, which is black.
    m_dc.PatBlt(0, 0, width, height, WHITENESS);
}

COLORREF Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
        throw std::out_of_range("a pixel outside the picture");
    // GDI may batch drawing calls; they must reach the bitmap before its memory is read directly.
    GdiFlush();
    // Rows of 32-bit pixels need no padding, so they follow each other directly: in a picture 400
    // wide, pixel (5, 2) is at index 805.
    const DWORD value = m_bits[static_cast<size_t>(y) * m_size.cx + x];
    // A 32-bit DIB holds blue in the lowest byte, and a COLORREF red.
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Row by row from the top left, so the pixel (x, y) is at y * width + x.
std::vector<COLORREF> Picture::pixels() const
{
    std::vector<COLORREF> all;
    all.reserve(static_cast<size_t>(m_size.cx) * m_size.cy);
    for (int y = 0; y < m_size.cy; ++y)
        for (int x = 0; x < m_size.cx; ++x)
            all.push_back(pixel(x, y));
    return all;
}

CString Picture::save(const wchar_t* name) const
{
    GdiFlush();
    // Three bytes a pixel without padding. The buffer keeps its size from here on, as the row
    // pointers point into it.
    std::vector<BYTE> rgb(static_cast<size_t>(m_size.cx) * m_size.cy * 3);
    std::vector<png_bytep> rows;
    for (int y = 0; y < m_size.cy; ++y) {
        BYTE* row = rgb.data() + static_cast<size_t>(y) * m_size.cx * 3;
        rows.push_back(row);
        for (int x = 0; x < m_size.cx; ++x) {
            const COLORREF color = pixel(x, y);
            row[x * 3] = GetRValue(color);
            row[x * 3 + 1] = GetGValue(color);
            row[x * 3 + 2] = GetBValue(color);
        }
    }
    const CString folder = screenshotFolder();
    // The result is ignored because the folder usually exists; if it could not be made, opening
    // the file fails below.
    CreateDirectoryW(folder, nullptr);
    const CString path = folder + name + L".png";
    FILE* file = _wfopen(path, L"wb");
    if (!file)
        throw std::runtime_error("cannot create " + utf8(path));
    const bool written = writePng(file, m_size.cx, m_size.cy, rows);
    // Closing comes first in the condition, so the file is closed even when writing failed. A
    // failing close counts too, since it may be what writes the last buffered bytes.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + utf8(path));
    return path;
}

} // namespace kxtest
