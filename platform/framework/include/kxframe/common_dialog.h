// The system's common dialogs as framework objects.
//
//     CColorDialog colours(RGB(0, 128, 255), CC_FULLOPEN);
//     if (colours.DoModal() == IDOK)
//         use(colours.GetColor());
#pragma once

#include <kxframe/dialog.h>

/// The system's colour dialog. The custom colours are shared by every colour dialog of the process and kept while it
/// runs. User-interface thread only.
class KXFRAME_API CColorDialog : public CDialog
{
    DECLARE_DYNAMIC(CColorDialog)

    /// `flags` are the system's CC_ flags; a colour other than 0 also sets CC_RGBINIT, so that the dialog opens on it.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    /// Runs the system's dialog, owned by the parent (or the application's main window, disabled meanwhile): IDOK
    /// when a colour was chosen, IDCANCEL otherwise, also when the dialog could not be shown.
    INT_PTR DoModal() override;

    /// The chosen colour after IDOK; the initial colour before and after a cancel.
    COLORREF GetColor() const { return m_cc.rgbResult; }
    /// The sixteen custom colours of the process.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLORW m_cc{};
};
