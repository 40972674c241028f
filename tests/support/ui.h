// Windows under test: waiting, real input, answering modal windows, and pictures.
#pragma once

#include <kxframe/dc.h>
#include <kxframe/window.h>

#include <deque>
#include <functional>

namespace kxtest {

/// Handles what is queued, through the framework's pump. A quit message is dropped.
void pumpMessages();
/// Pumps until the condition holds; false when ten seconds pass first.
[[nodiscard]] bool pumpUntil(const std::function<bool()>& condition);

/// A visible, active top-level window with a client area of that size, to put controls in.
class TestWindow : public CWnd
{
public:
    explicit TestWindow(int width = 400, int height = 300);
    ~TestWindow() override;
};

// Real input, as SendInput gives it; only this reaches GetKeyState. Points are in the window's client coordinates.
// None of these pumps, so they also work from inside a tracking loop.
enum class Button
{
    left,
    middle,
    right
};
void moveMouse(HWND window, POINT point);
void pressButton(Button button = Button::left);
void releaseButton(Button button = Button::left);
void pressKey(WORD key);
void releaseKey(WORD key);

// The same in whole gestures, each followed by pumpMessages.
/// A click that is never taken for half of a double click, however the clicks are timed.
void click(HWND window, POINT point, Button button = Button::left);
void doubleClick(HWND window, POINT point, Button button = Button::left);
void typeKey(WORD key, std::initializer_list<WORD> modifiers = {});
void typeText(const wchar_t* text);

/// Runs steps one by one, each when the thread's queue has run empty, from inside whatever message loop is running.
class IdleScript
{
public:
    explicit IdleScript(std::deque<std::function<void()>> steps);
    IdleScript(const IdleScript&) = delete;
    ~IdleScript();

    bool finished() const { return m_steps.empty(); }

private:
    std::deque<std::function<void()>> m_steps;
    UINT_PTR m_timer;
};

/// Answers the dialogs and message boxes that this thread shows, in order, each once it is visible. One too many fails
/// the test and is cancelled; so does an answer that was never used.
class ModalAnswers
{
public:
    using Answer = std::function<void(HWND dialog)>;

    struct Seen
    {
        CString caption;
        CString text; ///< The texts of its static controls, joined by line feeds.
    };

    explicit ModalAnswers(std::deque<Answer> answers = {});
    ModalAnswers(const ModalAnswers&) = delete;
    ~ModalAnswers();

    const std::vector<Seen>& seen() const { return m_seen; }

private:
    void answerNewDialog();

    std::deque<Answer> m_answers;
    std::vector<Seen> m_seen;
    std::vector<HWND> m_answered;
    UINT_PTR m_timer;
};

/// The answer that presses a button.
ModalAnswers::Answer press(int buttonId);

/// A 32-bit picture with a device context to draw on; white at first.
class Picture
{
public:
    Picture(int width, int height);
    /// What a window shows, frame and children included, after pending painting; windows above it are left out.
    explicit Picture(HWND window);

    CDC& dc() { return m_dc; }
    CSize size() const { return m_size; }
    COLORREF pixel(int x, int y) const;
    std::vector<COLORREF> pixels() const;
    /// Writes build/<preset>/screenshots/<name>.png, for people to look at, and returns its path.
    CString save(const wchar_t* name) const;

private:
    void create(int width, int height);

    CSize m_size;
    const DWORD* m_bits = nullptr;
    CBitmap m_bitmap;
    CDC m_dc;
};

} // namespace kxtest
