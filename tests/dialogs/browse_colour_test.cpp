// The colour dialog and the folder browser, answered on the system's own dialogs.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxbrowsefolder.h>
#include <kxlib/kxcolourdialog.h>

#include <kxframe/scoped.h>

using namespace KXLib300;

namespace {

// The red, green and blue fields of the system's fully open colour dialog.
constexpr int kColourFields[] = {706, 707, 708};

TEST(BrowseColour, TheDialogOpensOnThePlainColourAndReturnsIt)
{
    struct Case
    {
        COLORREF given;
        COLORREF plain;
        const char* what;
    };
    // A COLORREF holds red in its lowest byte. With the top byte dropped, 0x01336699 is therefore
    // red 0x99, green 0x66 and blue 0x33, and 0x80000005 is a red of 5.
    for (const Case c : {Case{RGB(200, 100, 50), RGB(200, 100, 50), "a plain colour"},
                         Case{0x01336699, RGB(0x99, 0x66, 0x33), "a palette index"},
                         Case{0x80000005, RGB(5, 0, 0), "a system colour's high byte"}}) {
        SCOPED_TRACE(c.what);
        KXColourDialog dialog(c.given, CC_FULLOPEN);
        UINT shown[3] = {};
        // The answer has to be in place before DoModal, which does not return until a button is
        // pressed. The fields are read first because the window is gone afterwards.
        const kxtest::ModalAnswers answers({[&](HWND window) {
            for (int field = 0; field < 3; ++field)
                shown[field] = GetDlgItemInt(window, kColourFields[field], nullptr, FALSE);
            if (c.given == 0x01336699)
                kxtest::Picture(window).save(L"browse-colour-dialog");
            kxtest::press(IDOK)(window);
        }});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetColor(), c.plain);
        // The dialog must also have shown the plain colour, not merely returned it.
        EXPECT_EQ(RGB(shown[0], shown[1], shown[2]), c.plain);
    }
}

TEST(BrowseColour, ACancelKeepsTheInitialColour)
{
    KXColourDialog dialog(RGB(1, 2, 3));
    const kxtest::ModalAnswers answers({kxtest::press(IDCANCEL)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CColorDialog)));
    EXPECT_STREQ(dialog.GetRuntimeClass()->m_lpszClassName, "KXColourDialog");
}

TEST(BrowseFolder, OkReturnsThePathOfTheInitialFolder)
{
    // Outside the user's profile: Wine's browser cannot select a folder below it.
    CString start;
    // The process id keeps the folders of simultaneous runs apart.
    start.Format(L"C:\\kxtest-browse-%lu", GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(start, nullptr));
    // Set up once the folder exists, this removes it on every way out, including an ASSERT that
    // returns early.
    const afx::ScopeExit removeStart([&] { RemoveDirectoryW(start); });
    kxtest::TestWindow owner;
    KXBrowseFolder browser(start, L"Where should the reports go?", &owner);
    HWND ownerSeen = nullptr;
    const kxtest::ModalAnswers answers({[&](HWND window) {
        // The owner can be asked for only while the browser's window exists.
        ownerSeen = GetWindow(window, GW_OWNER);
        kxtest::Picture(window).save(L"browse-folder");
        kxtest::press(IDOK)(window);
    }});

    ASSERT_TRUE(browser.doModal());
    EXPECT_STREQ(browser.getSelectedFolder(), start.GetString());
    EXPECT_EQ(ownerSeen, owner.GetSafeHwnd());
}

TEST(BrowseFolder, ACancelChoosesNothing)
{
    // Start folder, title and owner may all be null.
    KXBrowseFolder browser(nullptr, nullptr, nullptr);
    const kxtest::ModalAnswers answers({kxtest::press(IDCANCEL)});
    EXPECT_FALSE(browser.doModal());
}

} // namespace
