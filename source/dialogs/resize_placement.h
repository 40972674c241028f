// What the resizable dialog and the resizable sheet share: their icon, their remembered rectangle, their tracking
// limits and their background.
#pragma once

#include <kxlib/kxsizedlg.h>

#include <functional>

namespace KXLib300::resize {

/// Gives the window the big icon 2 of the resource module that holds one; nothing when none does.
void setBigIcon(CWnd& window);

/// Completes an empty section ("ResizableDialogs") and an empty entry (the window's title, else `fallbackEntry`),
/// posts the marker that applies the stored rectangle once the window is initialised, and moves the still hidden
/// window to the stored top-left corner with the size it has.
void prepareStoredPosition(CWnd& window, KXString& section, KXString& entry, const wchar_t* fallbackEntry = nullptr);

/// Sets the window to its stored rectangle, keeping its size with `keepSize`, and shows it.
void applyStoredPosition(CWnd& window, const KXString& section, const KXString& entry, bool keepSize);

/// Stores the window's rectangle unless it is still `initialRect`; a minimised window's is the one it is restored to.
void storePosition(CWnd& window, const KXString& section, const KXString& entry, const CRect& initialRect);

/// The least tracking size, and along an axis that is not allowed, the initial size as the only one.
void limitTracking(MINMAXINFO& limits, CSize minimumSize, CSize initialSize, bool allowX, bool allowY);

/// Erases the background through `erase` (the default handling of the message), leaving out the excluded controls
/// of `items` when given; the context's state is as before afterwards. The default handling's result.
BOOL eraseAround(CDC& dc, KXDialogResizeInfo* items, const std::function<LRESULT()>& erase);

} // namespace KXLib300::resize
