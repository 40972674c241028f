// The visual-styles wrapper.
#include "controls/kxuxtheme_seam.h"

#include <cstdlib>
#include <new>
#include <string>

namespace KXLib300 {

namespace {

// Reaches the visual-styles functions through pointers looked up at run time, so callers still get
// an answer when the library or a function is absent. Instance creates the single wrapper, and the
// first call that asks IsAppThemed loads the library. The other calls pass through that same test
// before using their pointer.
constexpr const wchar_t* kDefaultLibrary = L"uxTheme";

KXUxTheme* TheWrapper = nullptr;
std::wstring& libraryName()
{
    static std::wstring name = kDefaultLibrary;
    return name;
}

template <class Function>
void bind(HMODULE library, const char* name, Function& pointer)
{
    // A name the library does not export leaves the pointer null, which the calling methods test
    // for.
    pointer = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

} // namespace

/// Frees what the wrapper holds at unload.
struct UxThemeRelease
{
    static void release(KXUxTheme* wrapper)
    {
        if (wrapper->m_library)
            ::FreeLibrary(wrapper->m_library);
        delete wrapper;
    }
};

void SetUxThemeLibraryName(const wchar_t* name)
{
    // A wrapper that has already tried to load keeps its library; the new name counts from the
    // next wrapper's load.
    libraryName() = name ? name : kDefaultLibrary;
}

void ReleaseUxTheme()
{
    KXUxTheme* const wrapper = TheWrapper;
    // Cleared before the release, so a second call, such as the one at exit, finds nothing to
    // free.
    TheWrapper = nullptr;
    if (wrapper)
        UxThemeRelease::release(wrapper);
}

KXUxTheme* KXUxTheme::Instance()
{
    if (!TheWrapper) {
        TheWrapper = new (std::nothrow) KXUxTheme;
        // The static registers the exit handler once, even when the wrapper is released and
        // created again.
        static const bool registered = std::atexit(ReleaseUxTheme) == 0;
        (void)registered;
    }
    return TheWrapper;
}

void KXUxTheme::load()
{
    // A failed load is not tried again: the answer would not change while the process runs.
    m_loadingTried = 1;
    m_library = ::LoadLibraryW(libraryName().c_str());
    if (!m_library)
        return;
    bind(m_library, "OpenThemeData", m_open);
    bind(m_library, "CloseThemeData", m_close);
    bind(m_library, "DrawThemeBackground", m_draw);
    bind(m_library, "IsAppThemed", m_isThemed);
}

int KXUxTheme::IsAppThemed()
{
    if (!m_loadingTried)
        load();
    // The library is asked on each call, so a change of theming while the process runs is noticed.
    return m_library && m_isThemed && m_isThemed() ? 1 : 0;
}

HTHEME KXUxTheme::OpenThemeData(HWND window, const wchar_t* classList)
{
    if (!IsAppThemed() || !m_open)
        return nullptr;
    return m_open(window, classList);
}

HRESULT KXUxTheme::CloseThemeData(HTHEME theme)
{
    if (!IsAppThemed() || !m_close)
        return S_FALSE;
    return m_close(theme);
}

HRESULT KXUxTheme::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                       const RECT* clipRect)
{
    // S_FALSE is a success code, so a caller that must know whether anything was drawn has to
    // compare with S_OK.
    if (!IsAppThemed() || !m_draw)
        return S_FALSE;
    return m_draw(theme, dc, part, state, rect, clipRect);
}

} // namespace KXLib300
