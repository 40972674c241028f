// What the tests of the resizable dialogs share: a profile of the test's own and the rectangles of windows.
#pragma once

#include <kxframe/app.h>
#include <kxframe/geometry.h>

#include <ostream>

/// Text forms of rectangles, points and sizes, for the messages of the tests.
inline std::ostream& operator<<(std::ostream& out, const CRect& rect)
{
    return out << '(' << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ')';
}
inline std::ostream& operator<<(std::ostream& out, const CPoint& point)
{
    return out << '(' << point.x << ", " << point.y << ')';
}
inline std::ostream& operator<<(std::ostream& out, const CSize& size)
{
    return out << size.cx << " x " << size.cy;
}

namespace resizetest {

/// Points the application's profile at an INI file of the test's own, until it goes.
class IniProfile
{
public:
    explicit IniProfile(const CString& path) : m_path(path)
    {
        CWinApp* app = AfxGetApp();
        m_previousKey = std::exchange(app->m_pszRegistryKey, nullptr);
        m_previousName = std::exchange(app->m_pszProfileName, m_path.GetString());
    }
    IniProfile(const IniProfile&) = delete;
    ~IniProfile()
    {
        CWinApp* app = AfxGetApp();
        app->m_pszRegistryKey = m_previousKey;
        app->m_pszProfileName = m_previousName;
    }

    CString value(const wchar_t* section, const wchar_t* entry) const
    {
        wchar_t text[256] = L"";
        GetPrivateProfileStringW(section, entry, L"(none)", text, 256, m_path);
        return text;
    }
    void set(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const
    {
        WritePrivateProfileStringW(section, entry, value, m_path);
    }

private:
    CString m_path;
    const wchar_t* m_previousKey;
    const wchar_t* m_previousName;
};

inline CRect windowRect(HWND window)
{
    CRect place;
    GetWindowRect(window, &place);
    return place;
}

/// A child's rectangle in its parent's client coordinates.
inline CRect childRect(HWND parent, HWND child)
{
    CRect place = windowRect(child);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

inline CRect childRect(HWND parent, int id)
{
    return childRect(parent, GetDlgItem(parent, id));
}

/// The work area of the monitor that holds the point.
inline CRect workAreaAt(POINT point)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

} // namespace resizetest
