// The sample driving itself: a list of steps, each checked, with the results left in a folder.
#pragma once

#include <kxframe/string.h>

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

/// Writes what a window shows of its client area as a 24-bit BMP file; FALSE on failure.
bool saveClientArea(HWND window, const wchar_t* path);
