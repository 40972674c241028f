// What the document templates, views, frames and the application share inside the framework.
#pragma once

#include <kxframe/document.h>
#include <kxframe/frame.h>
#include <kxframe/view.h>

#include <vector>

namespace afx::docview {

/// What the framework may do to a view that its users may not.
struct ViewAccess
{
    /// The document has taken the view off its list.
    static void forgetDocument(CView& view) { view.m_pDocument = nullptr; }
};

/// The distinct frames that show the document's views, in the order of the views.
std::vector<CFrameWnd*> framesOf(const CDocument& document);

/// Closes the document: destroys every frame that shows it (each told of it first with PreCloseFrame), then runs
/// OnCloseDocument, which deletes an auto-deleting document. Destroying the last view would already close and delete
/// such a document, so it is kept alive until the frames are gone.
void closeDocument(CDocument* document);

/// Docks the frame's visible control bars (not the status bar, nor floating ones) along the edges of `client`, in
/// the order of their windows, each across the whole edge that is left; `client` shrinks by each bar.
void placeControlBars(const CFrameWnd& frame, CRect& client);

/// Shift+F1 pressed, without Ctrl or Alt: the key that enters the context-help mode.
bool isContextHelpKey(const MSG& message);

/// Numbers the document's frames 1, 2... (0 when there is only one) and lets each update its title.
void numberFrames(const CDocument& document);

} // namespace afx::docview
