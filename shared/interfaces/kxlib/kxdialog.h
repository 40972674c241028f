// The dialog base class of the library and its hosts, and the application-wide dialog font.
#pragma once

#include <kxframe/dialog.h>
#include <kxframe/dialog_template.h>
#include <kxframe/gdi.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The dialog font that a host sets once for all its dialogs, and how much larger a dialog grows with it: the width
/// and the height of the reference template (IDD_DIALOG_FONT_REFERENCE) with the font, over its own. Process-wide,
/// user-interface thread only, without a lock. A font set while dialogs are open changes only those made afterwards.
class KXLIB_API SingletonDialogFont
{
public:
    /// The one instance, made on the first call and never destroyed.
    static SingletonDialogFont* Instance();

    /// The face and point size (cut to 16 bits) of every later KXDialog made from a resource id. Measures the ratios
    /// from the reference template; without it they keep their values. Once given, a dialog font stays set.
    void setDialogFont(KXString face, int size);

    static BOOL FontChanged();
    static KXString getFontName();
    static unsigned short getFontSize();
    static double geXRatio();
    static double geYRatio();

    /// A copy of the template with its own face at the dialog font's size, in a global block that the caller frees;
    /// null while no dialog font is set, when the template already has that size or names no font, and on failure.
    HGLOBAL changeTemplateFont(const DLGTEMPLATE* dialogTemplate);

    /// Gives a window that exists, and its direct children, `font` (null: the system's). When a ratio is above 1 the
    /// children are moved and sized by the ratios, and with `resizeWindow` the window too, keeping its top left.
    static void ChangeDialogFont(CWnd* window, CFont* font, BOOL resizeWindow);

    /// The logical height of a font of `points` on the display.
    static int GetFontHeight(int points);

protected:
    SingletonDialogFont() = default;

private:
    static SingletonDialogFont* pInstance;
    static unsigned short fontSize;
    static BOOL bFontChanged;
    static KXString fontName;
    static double xRatio;
    static double yRatio;
};

/// A dialog that takes the dialog font: while one is set, Create by id and DoModal build the window from a copy of
/// the template with that font, the template's initialisation data included. A template named by a string is used
/// as it stands. Controls that lie on a themed tab page get the page's background (see the three ids below).
class KXLIB_API KXDialog : public CDialog
{
    DECLARE_DYNAMIC(KXDialog)

    explicit KXDialog(UINT templateId, CWnd* parent = nullptr);
    ~KXDialog() override;

    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL Create(const wchar_t* templateName, CWnd* parent = nullptr) override;
    /// -1, showing nothing, when a dialog font is set and the template cannot be loaded.
    INT_PTR DoModal() override;
    /// Always TRUE.
    BOOL OnInitDialog() override;

    /// The tab control whose pages carry controls; 0 for none.
    virtual int getTabControlID();
    /// Zero-terminated ids of the static texts that lie on the tab page, drawn transparently; null for none.
    virtual const UINT* getTabBackgroundStaticTextIDs();
    /// Zero-terminated ids of the other controls on the page (check boxes, radio buttons, group boxes), which get a
    /// brush of the page under them; null for none.
    virtual const UINT* getTabBackgroundControlIDs();

protected:
    void DoDataExchange(CDataExchange* exchange) override;

    /// Centres over the owner, or the primary screen, keeping the dialog on the screen where it fits.
    void centerWindow();
    /// Replaces the Help button (ID_HELP) with the caption's help button, moving OK and Cancel into its place.
    void hideHelpBotton();
    /// A pattern brush of the part of the painted pane under `control`; null when an argument is. The caller owns it.
    CBrush* getTabBackgroundBrush(CWnd* control, CWnd* tabControl, CDC* paneDC);
    /// One brush for each id of getTabBackgroundControlIDs (null where none could be made), then a null; null when
    /// there is nothing to draw. The caller owns the array and the brushes.
    CBrush** buildBackgroundBrushes();

    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// Copies the template `id` into the holder; FALSE when no module holds it.
    bool loadTemplate(WORD id);
    /// Gives the holder the dialog font and keeps its memory locked; null on failure.
    const DLGTEMPLATE* lockWithDialogFont();
    void unlockTemplate();
    void freeBrushes();

    CBrush** m_tabBackgroundBrushes = nullptr;
    size_t m_tabBackgroundBrushCount = 0; ///< The entries of the array before its terminator, null ones too.
    short m_themed = 0;
    UINT m_templateId;
    CDialogTemplate m_templateHolder;
    const DLGTEMPLATE* m_lockedTemplate = nullptr;

protected:
    using CDialog::Create;
};

} // namespace KXLib300
