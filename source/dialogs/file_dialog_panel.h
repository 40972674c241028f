// What both file dialogs do with the system's open and save window and with their own panel inside it.
#pragma once

#include <kxframe/imagelist.h>
#include <kxframe/window.h>

#include <kxlib/kxstring.h>
#include <kxlib/simpledialoglayoutmgr.h>

#include <commctrl.h>

namespace KXLib300::filepanel {

// Commands of the system's toolbar.
constexpr int kUpOneLevel = 40961;
constexpr int kCreateFolder = 40962;
constexpr int kViewList = 40963;
constexpr int kViewDetails = 40964;
constexpr int kFirstOtherButton = 40965;
constexpr int kLastOtherButton = 40971;
/// The system's own places bar, in the window made for the larger OPENFILENAME.
constexpr int kSystemPlacesBar = 1184;
/// The id of a control of the panel that nothing looks up by id.
constexpr UINT kUnnumberedControl = 0xFFFF;

/// How the system's controls follow the window's right edge: the buttons move, the name box and type combo widen.
extern const ControlSizingInfo kFileDialogLayout[];

/// The module of the resource chain that holds the picture `id` of `type` (the language DLL, or a host that brings
/// its own); the resource handle when none does.
HINSTANCE resourceModuleOf(UINT id, const wchar_t* type);

RECT rectIn(HWND window, HWND reference);
void placeAt(HWND window, int x, int y);
void resizeTo(HWND window, int width, int height);
inline int widthOf(const RECT& rect)
{
    return rect.right - rect.left;
}
inline int heightOf(const RECT& rect)
{
    return rect.bottom - rect.top;
}

/// The descendant of `window` with that id, at any depth.
HWND findDescendant(HWND window, int id);

/// Moves the controls of `dialog` whose top is at or below `edge` right by `growX` and down by `growY`, leaving out
/// `skip`; a nested container grows its stc32 placeholder by as much instead and moves its own controls.
void moveControlsBelow(HWND dialog, int edge, int growX, int growY, HWND skip);

/// The path without a separator at its end, unless it is a drive's root: the shell gives some special folders with
/// one, and the system's window gives its folder without.
CString withoutTrailingSeparator(CString path);

/// The system's toolbar: its first toolbar child that is not the system's own places bar.
HWND findCommonToolBar(HWND dialog);

/// Makes the system's toolbar reach to the file list's right edge, or further for its last button.
void widenToolBar(HWND toolBar, HWND list, HWND dialog);

/// The file-name box: the edit, or the combo that the window made for the larger OPENFILENAME has in its place.
HWND fileNameBox(HWND dialog);

/// Sends `dialog` the click of its button `id`, as pressing it would.
void clickButton(HWND dialog, int id);

/// Makes the system's window navigate to `path` through its file-name box, which keeps the text it had.
void navigateTo(HWND dialog, const CString& path);

/// Makes the system's window show the desktop, the first entry of its look-in combo. FALSE without the combo.
bool navigateToDesktop(HWND dialog);

/// A places bar with 32-pixel images, `images` made for it, the colours of the panel, and no buttons yet.
void initPlacesBar(CWnd& bar, CImageList& images);

/// Adds the label and the icon to the bar and fills `button` with them, the command and the folder's CSIDL.
void makePlacesButton(CWnd& bar, CImageList& images, TBBUTTON& button, int command, int folder, UINT icon, UINT label);

/// Gives the bar its `count` buttons and the colours of a places bar.
void addPlacesButtons(CWnd& bar, TBBUTTON* buttons, int count);

/// Raises the button `pressed` (none when 0) and presses `command`, which becomes `pressed`.
void pressPlacesButton(CWnd& bar, int& pressed, int command);

/// The answer to the places bar's custom drawing: a shadow-coloured background, the buttons as they are.
LRESULT paintPlacesBar(CWnd& bar, const NMCUSTOMDRAW& draw);

/// The folder of a places button's CSIDL, as the shell names it.
KXString specialFolderPath(int folder);

/// The CSIDL in a places button's data, or -1.
int placesFolderOf(CWnd& bar, int command);

/// Moves the check box from `panel` into `dialog`, at the same place on the screen; null when the panel has none.
HWND adoptCheckBox(HWND panel, HWND dialog);

/// Gives the check box its state and its text.
void setCheckBoxState(HWND box, bool enabled, bool checked, const CString& text);

/// Sizes the file list, and the container that the system's window may have put round it, to `size` unless the list
/// has that size already.
void sizeFileList(HWND list, HWND dialog, SIZE size);

} // namespace KXLib300::filepanel
