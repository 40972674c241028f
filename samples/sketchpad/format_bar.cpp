// The main window's format bar.
#include "format_bar.h"

#include "main_frame.h"
#include "resource.h"
#include "sketch_view.h"

#include <iterator>

using namespace KXLib300;

namespace {

/// The face combo sits on item 0 and the size combo on item 2; the style buttons take the bar's images in order.
const unsigned int kFormatItems[] = {ID_SEPARATOR,   ID_SEPARATOR,     ID_SEPARATOR,       ID_SEPARATOR,
                                     ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE};

} // namespace

BOOL FormatBar::create(MainFrame& frame)
{
    m_frame = &frame;
    // Opened before anything that fills the combos, since their sizes are enumerated on this
    // device context.
    openFontDevice(m_fontDC);
    if (!Create(&frame, ID_VIEW_FORMAT_BAR) || !SetButtons(kFormatItems, static_cast<int>(std::size(kFormatItems))) ||
        !loadBitmaps(IDB_FORMAT_BAR, 0))
        return FALSE;
    setLargeButtons(FALSE);
    for (const UINT style : {ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE})
        SetButtonStyle(CommandToIndex(style), TBSTYLE_CHECK | MAKELONG(0, TBSTATE_ENABLED));
    if (!CreateCombo())
        return FALSE;
    OnPrinterChanged();
    return TRUE;
}

SketchView* FormatBar::activeView() const
{
    return m_frame ? m_frame->activeSketchView() : nullptr;
}

// Keeps the combos in step with the selection. They are disabled without a view, and left alone
// while either has the focus, so that an update does not overwrite what the user is typing.
void FormatBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    KXFormatBar::OnUpdateCmdUI(target, disableIfNoHandler);
    const SketchView* view = activeView();
    m_faceCombo.EnableWindow(view != nullptr);
    m_sizeCombo.EnableWindow(view != nullptr);
    if (!view || m_faceCombo.HasFocus() || m_sizeCombo.HasFocus())
        return;
    // Updates come often and enumerating sizes is work, so the combos are refilled only when the
    // font differs from the one last shown or applyCombos has asked for it.
    if (!m_showing || view->selectedFont() != m_shown)
        refreshCombos(getFontDC());
}

void FormatBar::refreshCombos(CDC* dc)
{
    const SketchView* view = activeView();
    if (!view)
        return;
    m_shown = view->selectedFont();
    m_showing = true;
    m_faceCombo.MatchFont(m_shown.face.c_str());
    m_sizeCombo.EnumFontSizes(dc, m_shown.face.c_str());
    m_sizeCombo.SetTwipSize(static_cast<int>(m_shown.twips));
}

void FormatBar::applyCombos()
{
    SketchView* view = activeView();
    if (!view)
        return;
    // Starts from the selection's own font, so that an empty face leaves the current one in place
    // and attributes without a combo are carried over.
    BoxFont font = view->selectedFont();
    CString face;
    m_faceCombo.GetTheText(face);
    if (!face.IsEmpty())
        font.face = static_cast<const wchar_t*>(face);
    // An empty or unreadable size keeps the box's own; the combo shows it again on the next update.
    if (const int twips = m_sizeCombo.GetTwipSize(); twips > 0)
        font.twips = twips;
    view->setSelectedFont(font);
    // Forces the next update to refill the combos even if the font came out the same, which
    // replaces a rejected entry with the real value.
    m_showing = false;
}

void FormatBar::onSizeComboLostFocus()
{
    applyCombos();
}

void FormatBar::onFaceComboLostFocus()
{
    applyCombos();
}

void FormatBar::onSizeListDropDown()
{
    // Uses the face now in the combo, which may not have been applied to the selection yet, so
    // that the list offers the sizes of that face.
    CString face;
    m_faceCombo.GetTheText(face);
    m_sizeCombo.EnumFontSizes(getFontDC(), face);
}

void FormatBar::onListClosed()
{
    applyCombos();
}

CDC* FormatBar::getFontDC()
{
    return &m_fontDC;
}

CWnd* FormatBar::getFocusWindow()
{
    return activeView();
}
