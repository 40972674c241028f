// The visual-styles wrapper, with the system's styles library and without one.
#include "support/host.h"
#include "support/ui.h"

#include "controls/kxuxtheme_seam.h"
#include "support/files.h"

#include <vsstyle.h>

namespace {

using namespace KXLib300;

/// Starts each test with a fresh wrapper loading `library`, and leaves a fresh default one behind.
struct FreshWrapper
{
    // The release must come first: a wrapper looks for its library once, so an existing one would
    // not take up the new name. The destructor does the same with a null name, which puts the
    // default back for the next test.
    explicit FreshWrapper(const wchar_t* library)
    {
        ReleaseUxTheme();
        SetUxThemeLibraryName(library);
    }
    ~FreshWrapper()
    {
        ReleaseUxTheme();
        SetUxThemeLibraryName(nullptr);
    }
};

TEST(UxTheme, AThemedApplicationOpensAndDrawsThroughTheLibrary)
{
    kxtest::host();
    const FreshWrapper wrapper(kxtest::binaryPath(L"doubles\\styles.dll"));
    KXUxTheme* styles = KXUxTheme::Instance();
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(KXUxTheme::Instance(), styles);
    // The library answers 7; the wrapper answers 1 exactly.
    ASSERT_EQ(styles->IsAppThemed(), 1);

    kxtest::TestWindow window(80, 40);
    HTHEME theme = styles->OpenThemeData(window.m_hWnd, L"Button");
    ASSERT_NE(theme, nullptr);
    kxtest::Picture picture(40, 20);
    const CRect area(0, 0, 40, 20);
    EXPECT_EQ(styles->DrawThemeBackground(theme, picture.dc(), BP_PUSHBUTTON, PBS_HOT, &area, nullptr), S_OK);
    EXPECT_EQ(picture.pixel(20, 10), RGB(BP_PUSHBUTTON, PBS_HOT, 0x5A));
    EXPECT_EQ(styles->CloseThemeData(theme), S_OK);
}

TEST(UxTheme, EntryPointsThatAreMissingGiveTheFallback)
{
    kxtest::host();
    // This library answers the calls for asking and opening but not those for drawing and closing.
    // S_FALSE passes SUCCEEDED, so a caller that must know whether anything was drawn has to
    // compare with S_OK; the picture stays white, as it began.
    const FreshWrapper wrapper(kxtest::binaryPath(L"doubles\\styles_partial.dll"));
    KXUxTheme* styles = KXUxTheme::Instance();
    ASSERT_EQ(styles->IsAppThemed(), 1);
    kxtest::TestWindow window(80, 40);
    HTHEME theme = styles->OpenThemeData(window.m_hWnd, L"Button");
    EXPECT_NE(theme, nullptr);
    kxtest::Picture picture(40, 20);
    const CRect area(0, 0, 40, 20);
    EXPECT_EQ(styles->DrawThemeBackground(theme, picture.dc(), BP_PUSHBUTTON, PBS_NORMAL, &area, nullptr), S_FALSE);
    EXPECT_EQ(picture.pixel(20, 10), RGB(255, 255, 255));
    EXPECT_EQ(styles->CloseThemeData(theme), S_FALSE);
}

TEST(UxTheme, AnUnthemedApplicationGetsNoThemeDataThoughTheLibraryIsThere)
{
    kxtest::host();
    const FreshWrapper wrapper(nullptr);
    KXUxTheme* styles = KXUxTheme::Instance();
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->IsAppThemed(), 0);
    kxtest::TestWindow window(80, 40);
    EXPECT_EQ(styles->OpenThemeData(window.m_hWnd, L"Button"), nullptr);

    // Every entry point bound, and the user has switched the styles off: nothing is opened or drawn.
    const FreshWrapper bound(kxtest::binaryPath(L"doubles\\styles.dll"));
    // Fetched anew, as the pointer in styles belongs to the wrapper released just above.
    KXUxTheme* switchedOff = KXUxTheme::Instance();
    ASSERT_EQ(switchedOff->IsAppThemed(), 1);
    // GetModuleHandle finds a library that is already loaded and adds no reference, so the switch
    // and the counter reached here belong to the very copy that the wrapper calls.
    const HMODULE library = ::GetModuleHandleW(kxtest::binaryPath(L"doubles\\styles.dll"));
    ASSERT_NE(library, nullptr);
    using SetThemed = void(WINAPI*)(int);
    using OpenCount = int(WINAPI*)();
    const auto setThemed =
        reinterpret_cast<SetThemed>(reinterpret_cast<void*>(::GetProcAddress(library, "StylesDoubleSetThemed")));
    const auto openCount =
        reinterpret_cast<OpenCount>(reinterpret_cast<void*>(::GetProcAddress(library, "StylesDoubleOpenCount")));
    ASSERT_TRUE(setThemed && openCount);
    // Switched off after the wrapper has answered 1: it must ask the library again and not keep
    // that first answer. The count is compared with the one taken here, so earlier openings do not
    // matter.
    setThemed(0);
    const int opened = openCount();
    EXPECT_EQ(switchedOff->IsAppThemed(), 0);
    EXPECT_EQ(switchedOff->OpenThemeData(window.m_hWnd, L"Button"), nullptr);
    EXPECT_EQ(openCount(), opened);
    kxtest::Picture picture(40, 20);
    const CRect area(0, 0, 40, 20);
    // The handle is not one the library gave out, so the call has to return before it is used.
    EXPECT_EQ(switchedOff->DrawThemeBackground(reinterpret_cast<HTHEME>(0x57E1), picture.dc(), BP_PUSHBUTTON,
                                               PBS_NORMAL, &area, nullptr),
              S_FALSE);
    EXPECT_EQ(picture.pixel(20, 10), RGB(255, 255, 255));
    // The switch lives in the library, so it is put back while the library is still loaded.
    setThemed(1);
}

TEST(UxTheme, WithoutTheStylesLibraryEveryAnswerIsTheFallbackAndNothingIsDrawn)
{
    kxtest::host();
    const FreshWrapper wrapper(L"kx-no-such-styles-library");
    KXUxTheme* styles = KXUxTheme::Instance();
    // A library that cannot be loaded still gives a wrapper, whose calls then answer with the
    // fallbacks checked below.
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->IsAppThemed(), 0);

    kxtest::TestWindow window(80, 40);
    EXPECT_EQ(styles->OpenThemeData(window.m_hWnd, L"Button"), nullptr);
    kxtest::Picture picture(40, 20);
    const CRect area(0, 0, 40, 20);
    const auto fakeTheme = reinterpret_cast<HTHEME>(1);
    EXPECT_EQ(styles->DrawThemeBackground(fakeTheme, picture.dc(), BP_PUSHBUTTON, PBS_NORMAL, &area, nullptr), S_FALSE);
    EXPECT_EQ(styles->CloseThemeData(fakeTheme), S_FALSE);
    for (COLORREF pixel : picture.pixels())
        ASSERT_EQ(pixel, RGB(255, 255, 255));

    // The library is looked for once: a name that would now load is not tried by the same wrapper.
    const CString themed = kxtest::binaryPath(L"doubles\\styles.dll");
    SetUxThemeLibraryName(themed);
    EXPECT_EQ(styles->IsAppThemed(), 0);
    // The name set above outlives the release, so the next Instance makes a wrapper that tries it.
    // The old pointer is not used again.
    ReleaseUxTheme();
    EXPECT_EQ(KXUxTheme::Instance()->IsAppThemed(), 1);
}

} // namespace
