// A rich-text edit control with typed wrappers for its version-2 messages.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>

/// Loads the rich-edit library once per process, on the first create that needs it, and keeps it loaded. Used on the
/// thread that owns its window.
class KXLIB_API KXRichEditCtrl : public CRichEditCtrl
{
public:
    KXRichEditCtrl() = default;

    /// FALSE when the rich-edit library cannot be loaded or the window cannot be made. WS_CHILD is added to `style`.
    short create(CWnd* pParent, CRect rect, DWORD style, UINT id);

    int charFromPos(CPoint point) const;
    DWORD getLangOptions() const;
    void setLangOptions(DWORD options);
    short setTypographyOptions(DWORD options, DWORD mask);
    /// The size field of `cf` must be set.
    short setDefaultCharFormat(CHARFORMAT2W& cf);
    /// Sets the size field; the answer is the low half of the mask of what is the same over the whole selection.
    short getSelectionCharFormat(CHARFORMAT2W& cf);
    short setSelectionCharFormat(CHARFORMAT2W& cf);
    short getParaFormat(PARAFORMAT2& pf);
    /// The size field of `pf` must be that of PARAFORMAT2.
    short setParaFormat(PARAFORMAT2& pf);
    /// Zooms by numerator / denominator, sent with the larger of the two as 64; equal values end the zoom. FALSE,
    /// and nothing sent, for a denominator of 0 with a numerator not above it.
    short setZoom(WORD numerator, WORD denominator);
    short canRedo() const;
    void redo();
    UNDONAMEID getUndoID() const;
    UNDONAMEID getRedoID() const;
};
