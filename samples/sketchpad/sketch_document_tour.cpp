// The sample's document, driven by the tour.
#include "sketch_document.h"

#include <kxlib/kxsumminf.h>

#include <memory>

using namespace KXLib300;

namespace {

/// Deletes a main sketch; the framework's document templates would close it instead.
struct SketchCloser
{
    // A plain delete is right only while nothing else deletes the sketch, hence the m_bAutoDelete
    // = FALSE set on each one made here.
    void operator()(SketchDocument* document) const { delete document; }
};
using Sketch = std::unique_ptr<SketchDocument, SketchCloser>;

Sketch newSketch()
{
    Sketch sketch(new SketchDocument);
    sketch->m_bAutoDelete = FALSE;
    // The move is needed because a conditional expression would otherwise copy the unique_ptr,
    // which cannot be copied. On failure the local pointer deletes the sketch.
    return sketch->OnNewDocument() ? std::move(sketch) : nullptr;
}

CString edit(SketchDocument& sketch)
{
    sketch.setDocumentTitle(L"Sales by region");
    for (const wchar_t* text : {L"North", L"South", L"East"})
        sketch.performCommand(new AddTextBox(&sketch, {100, 200, text, {}}));
    // A font of its own, which the save keeps.
    sketch.performCommand(new SetBoxFont(&sketch, 2, {L"Liberation Serif", 360, true, true, false}));
    // Index 1 is the box "South", as boxes are appended in the order of the loop above.
    sketch.performCommand(new EditTextBox(&sketch, 1, L"South-west"));
    KXString description;
    if (!sketch.canUndo(description) || description != L"Edit Text")
        return L"the edit cannot be undone by name";
    sketch.performUndo();
    if (sketch.boxes()[1].text != L"South")
        return L"the undo did not put the old text back";
    sketch.performRedo();
    // Leaves the edit undone, so the text is "South" again and the edit no longer counts as
    // undoable.
    sketch.performUndo();

    auto* notes = static_cast<SketchDocument*>(sketch.createChild());
    if (!notes)
        return L"the child sketch could not be made";
    notes->performCommand(new AddTextBox(notes, {10, 20, L"Figures are provisional.", {}}));
    KXStringArray undoable;
    // Three added boxes and one font change make 4, and the child's box makes 5.
    if (sketch.getallUndoDescriptions(undoable) != 5)
        return L"the child's command is not on the main sketch's stack";
    return {};
}

} // namespace

CString takeDocumentTour(const CString& folder)
{
    // `folder` must end with a path separator, since the file name is simply appended.
    const CString path = folder + L"sample.kxd";
    Sketch sketch = newSketch();
    if (!sketch)
        return L"a new sketch could not be made";
    if (CString problem = edit(*sketch); !problem.IsEmpty())
        return problem;
    if (!sketch->DoSave(path))
        return L"the first save failed";
    // Marks the sketch modified again, so that the second save has something new to write.
    sketch->performCommand(new AddTextBox(sketch.get(), {300, 400, L"West", {}}));
    if (!sketch->getModifiedFlag() || !sketch->DoFileSave())
        return L"the second save, under its own name, failed";
    if (sketch->getModifiedFlag())
        return L"the sketch is still modified after its save";

    // What was saved is kept aside, and the sketch closes before it is opened again.
    Sketch expected(new SketchDocument);
    expected->m_bAutoDelete = FALSE;
    for (const TextBox& box : sketch->boxes())
        expected->insertBox(expected->boxes().size(), box);
    // A copy, not a reference, because the child's list does not outlive the reset below.
    const std::vector<TextBox> childBoxes = sketch->child(0)->boxes();
    sketch.reset();

    Sketch opened(new SketchDocument);
    opened->m_bAutoDelete = FALSE;
    if (!opened->OnOpenDocument(path))
        return L"the saved sketch could not be opened";
    if (opened->getDocumentTitle() != L"Sales by region")
        return L"the title was not kept";
    // Compares every field of each box, fonts included, and the order of the boxes.
    if (opened->boxes() != expected->boxes() || opened->getNChildren() != 1 || opened->child(0)->boxes() != childBoxes)
        return L"the opened sketch differs from the saved one";
    return {};
}
