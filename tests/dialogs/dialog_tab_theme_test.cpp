// Controls that lie on a themed tab page take the page's background, drawn through a stand-in styles library that
// paints each part in a colour of its own.
#include "dialog_templates.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include "controls/kxuxtheme_seam.h"

#include <kxframe/controls.h>
#include <kxlib/kxdialog.h>

namespace {

using KXLib300::KXDialog;
using kxtest::ControlClass;
using kxtest::DialogTemplateBuilder;

constexpr WORD kTab = 300;
constexpr WORD kCheck = 301;
constexpr WORD kLabel = 302;
constexpr WORD kMissing = 303;
/// What the stand-in paints for the tab pane (part 9, state 1).
constexpr COLORREF kPaneColour = RGB(9, 1, 0x5A);

/// Loads the stand-in as the styles library for one test, and leaves a fresh default wrapper behind.
struct StandInStyles
{
    StandInStyles()
    {
        KXLib300::ReleaseUxTheme();
        KXLib300::SetUxThemeLibraryName(kxtest::binaryPath(L"doubles\\styles.dll"));
    }
    ~StandInStyles()
    {
        setThemed(1);
        KXLib300::ReleaseUxTheme();
        KXLib300::SetUxThemeLibraryName(nullptr);
    }
    static void setThemed(int themed)
    {
        KXLib300::KXUxTheme::Instance()->IsAppThemed(); // loads the stand-in
        if (const HMODULE styles = GetModuleHandleW(L"styles.dll"))
            if (const auto set = reinterpret_cast<void(WINAPI*)(int)>(
                    reinterpret_cast<void*>(GetProcAddress(styles, "StylesDoubleSetThemed"))))
                set(themed);
    }
};

/// A tab control with a check box and a label on its page; a listed control that the dialog lacks comes first.
class TabbedDialog : public KXDialog
{
public:
    TabbedDialog() : KXDialog(0), m_layout(160, 100)
    {
        m_layout.add({ControlClass::button, L"OK", IDOK, 100, 80, 50, 14})
            .add({ControlClass::button, L"Remember", kCheck, 20, 30, 60, 12, BS_AUTOCHECKBOX | WS_TABSTOP})
            .add({ControlClass::label, L"Shown on the page", kLabel, 20, 50, 80, 10, 0})
            .add({ControlClass::label, L"", kTab, 10, 10, 140, 64, WS_CLIPSIBLINGS, L"SysTabControl32"});
    }
    BOOL make()
    {
        afx::initCommonControls();
        return CreateIndirect(m_layout.get());
    }

    int getTabControlID() override { return kTab; }
    const UINT* getTabBackgroundStaticTextIDs() override { return kStaticTexts; }
    const UINT* getTabBackgroundControlIDs() override { return kControls; }

    /// The brush that the dialog gives `id` for a control colour message of `kind`, and the DC's mode afterwards.
    std::pair<HBRUSH, int> colourOf(UINT kind, int id)
    {
        const HDC dc = ::GetDC(m_hWnd);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessage(kind, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id))));
        const int mode = GetBkMode(dc);
        ::ReleaseDC(m_hWnd, dc);
        return {brush, mode};
    }

private:
    static constexpr UINT kStaticTexts[] = {kLabel, 0};
    static constexpr UINT kControls[] = {kMissing, kCheck, 0};
    DialogTemplateBuilder m_layout;
};

COLORREF paintedBy(HBRUSH brush)
{
    kxtest::Picture picture(8, 8);
    const RECT all{0, 0, 8, 8};
    FillRect(picture.dc(), &all, brush);
    return picture.pixel(4, 4);
}

TEST(DialogTabPage, ControlsOnAThemedPageTakeThePanesBackground)
{
    const StandInStyles styles;
    TabbedDialog dialog;
    ASSERT_TRUE(dialog.make());

    const auto [checkBrush, checkMode] = dialog.colourOf(WM_CTLCOLORBTN, kCheck);
    ASSERT_NE(checkBrush, nullptr);
    EXPECT_EQ(paintedBy(checkBrush), kPaneColour) << "the brush behind a listed control after a missing one";

    const auto [labelBrush, labelMode] = dialog.colourOf(WM_CTLCOLORSTATIC, kLabel);
    EXPECT_EQ(labelBrush, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(labelMode, TRANSPARENT);

    const auto [okBrush, okMode] = dialog.colourOf(WM_CTLCOLORBTN, IDOK);
    EXPECT_NE(okBrush, checkBrush) << "an unlisted control keeps the framework's colours";

    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    kxtest::Picture(dialog.m_hWnd).save(L"dialog-tab-page");
}

TEST(DialogTabPage, WithoutVisualStylesTheControlsKeepTheFrameworksColours)
{
    const StandInStyles styles;
    StandInStyles::setThemed(0);
    TabbedDialog themedNot;
    ASSERT_TRUE(themedNot.make());
    const auto [labelBrush, labelMode] = themedNot.colourOf(WM_CTLCOLORSTATIC, kLabel);
    EXPECT_NE(labelBrush, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    const auto [checkBrush, checkMode] = themedNot.colourOf(WM_CTLCOLORBTN, kCheck);
    EXPECT_NE(paintedBy(checkBrush), kPaneColour);
}

} // namespace
