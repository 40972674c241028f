// The sample driving itself: a list of steps, each checked, with the results left in a folder.
#pragma once

#include <kxframe/string.h>
#include <kxframe/win32.h>

#include <functional>
#include <vector>

class Tour
{
public:
    /// Describes what went wrong; empty when the step went well.
    using Step = std::function<CString()>;

    explicit Tour(CString folder) : m_folder(std::move(folder)) {}

    void add(const wchar_t* name, Step step) { m_steps.push_back({name, std::move(step)}); }

    /// Runs every step, also after one fails, and writes tour.txt: one line for each. FALSE when any step failed or
    /// the report could not be written.
    bool run();

    /// Where a step may leave files of its own, ending in a backslash.
    const CString& folder() const { return m_folder; }

private:
    struct Entry
    {
        CString name;
        Step step;
    };

    CString m_folder;
    std::vector<Entry> m_steps;
};

/// Writes what a window shows, frame included, as a 24-bit BMP file, once it has painted; FALSE on failure.
bool saveWindowPicture(HWND window, const wchar_t* path);
/// Writes a small bar chart of `width` by `height` pixels as a 24-bit BMP file; FALSE on failure.
bool saveChartPicture(int width, int height, const wchar_t* path);

/// Takes a picture of the next window that this thread shows while the object lives, a modal dialog above all, and
/// then lets `close` end it; the window's picture goes to `path`. A window that never comes leaves `taken` FALSE.
class ModalPicture
{
public:
    using Close = std::function<void(HWND window)>;
    /// What a user does in the window before it is pictured; the picture follows on the next tick.
    using Prepare = std::function<void(HWND window)>;

    ModalPicture(CString path, Close close, Prepare prepare = {});
    ModalPicture(const ModalPicture&) = delete;
    ModalPicture& operator=(const ModalPicture&) = delete;
    ~ModalPicture();

    bool taken() const { return m_taken; }
    /// The window that was pictured; null before.
    HWND window() const { return m_window; }

    /// Presses Cancel, as a user who only looks would.
    static void cancel(HWND window);

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
    void look();

    CString m_path;
    Close m_close;
    Prepare m_prepare;
    std::vector<HWND> m_before;
    HWND m_window = nullptr;
    bool m_taken = false;
    UINT_PTR m_timer = 0;
};
