// A small document, a view that draws it, and templates that make them, for the tests of the document framework.
#pragma once

#include "support/host.h"
#include "support/ui.h"

#include <kxframe/doc_template.h>
#include <kxframe/document.h>
#include <kxframe/frame.h>
#include <kxframe/view.h>

namespace kxtest {

/// A document of one line of text, read from a file. It counts the live instances and the questions it is asked.
class NoteDocument : public CDocument
{
    DECLARE_DYNCREATE(NoteDocument)

public:
    NoteDocument() { ++alive; }
    ~NoteDocument() override { --alive; }

    BOOL OnOpenDocument(const wchar_t* path) override;
    BOOL SaveModified() override
    {
        ++saveQuestions;
        return allowClose;
    }

    CString text;
    int commands = 0;

    static inline int alive = 0;
    static inline int saveQuestions = 0;
    static inline BOOL allowClose = TRUE;

protected:
    afx_msg void OnNoteCommand() { ++commands; }
    DECLARE_MESSAGE_MAP()
};

/// Draws its document's text, or a notice when it has none, on a pale background.
class NoteView : public CView
{
    DECLARE_DYNCREATE(NoteView)

public:
    NoteView() = default;

    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override
    {
        ++updates;
        lastHint = hint;
        CView::OnUpdate(sender, hint, hintObject);
    }

    int updates = 0;
    LPARAM lastHint = -1;
    int viewCommands = 0;
    bool claimViewCommand = false;

protected:
    afx_msg void OnViewCommand() { ++viewCommands; }
    DECLARE_MESSAGE_MAP()
};

/// Commands of the tests: one that the document handles, and one that the view handles.
inline constexpr UINT kNoteCommand = 0x8101;
inline constexpr UINT kViewCommand = 0x8102;
/// A resource id with no resources behind it: the frame gets no menu, no title and no icon.
inline constexpr UINT kNoResources = 0x7F01;

/// A template whose document strings are given rather than loaded.
template <class Base>
class NoteTemplate : public Base
{
public:
    explicit NoteTemplate(const wchar_t* strings, CRuntimeClass* view = RUNTIME_CLASS(NoteView))
        : Base(kNoResources, RUNTIME_CLASS(NoteDocument), RUNTIME_CLASS(CFrameWnd), view)
    {
        this->m_strDocStrings = strings;
    }
};

/// Strings of a single-document template and of a multiple-document one: title, name, new name, filter, extension,
/// file type id and its name.
inline constexpr wchar_t kSingleStrings[] = L"Notes\nNote\nNote\nNotes (*.note)\n.note\nKx.Note\nKx Note";
inline constexpr wchar_t kMultiStrings[] = L"\nSketch\nSketch\nSketches (*.skp)\n.skp\nKx.Sketch\nKx Sketch";

/// Writes a note file in a fresh folder and returns its path.
CString writeNote(const wchar_t* name, const char* text);

/// The frames of a document, as the framework finds them.
std::vector<CFrameWnd*> framesOf(CDocument* document);

/// Resets the counters of NoteDocument between tests.
void resetNotes();

} // namespace kxtest
