// What the dialogs ask of the system's visual styles: whether they are on, and the pane of a tab control.
#pragma once

namespace KXLib300::dialogs {

/// TRUE when the application is drawn with visual styles.
bool isAppThemed();
/// Paints the themed pane of `tab` (the tab class's pane part, normal state) over `rect` of `dc`; false when the
/// theme cannot be opened or the painting fails.
bool drawTabPane(HWND tab, HDC dc, const RECT& rect);

} // namespace KXLib300::dialogs
