// The private messages between a view and the tool windows it owns, such as modeless dialogs. Views, frames and
// dialogs of different subsystems speak them, so their numbers are defined here once.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Sent (not posted) by a closing owned window to its owner: wParam is its resource id, lParam the window object.
inline constexpr UINT KXMsgOwnedWindowClosing = WM_USER + 0x102;
/// Sent by an owner to its auto-hiding owned windows: wParam non-zero shows them, zero hides them.
inline constexpr UINT KXMsgShowOwnedWindow = WM_USER + 0x103;
/// Sent to a view: hide its owned tool windows, unless lParam is the view itself.
inline constexpr UINT KXMsgHideOwnedWindows = WM_USER + 0x104;
/// Sent by a document frame to its active view after a resize: lParam is the WM_SIZE size type.
inline constexpr UINT KXMsgFrameSized = WM_USER + 0x105;
/// Sent to a view: stop panning.
inline constexpr UINT KXMsgStopPanning = WM_USER + 0x106;

} // namespace KXLib300
