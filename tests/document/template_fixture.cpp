// A small document, a view that draws it, and templates that make them.
#include "template_fixture.h"

#include "support/files.h"

#include <fstream>

namespace kxtest {

// The templates create these classes through their CRuntimeClass, which needs DYNCREATE and a
// default constructor.
IMPLEMENT_DYNCREATE(NoteDocument, CDocument)
IMPLEMENT_DYNCREATE(NoteView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(NoteDocument, CDocument)
    ON_COMMAND(kNoteCommand, &NoteDocument::OnNoteCommand)
    ON_COMMAND(kViewCommand, &NoteDocument::OnNoteCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(NoteView, CView)
    ON_COMMAND(kViewCommand, &NoteView::OnViewCommand)
END_MESSAGE_MAP()
// clang-format on

BOOL NoteDocument::OnOpenDocument(const wchar_t* path)
{
    std::ifstream file(afx::narrow(path, CP_UTF8));
    if (!file)
        return FALSE;
    std::string line;
    // Text after the first line is ignored. An empty file still opens, with empty text; a file
    // that cannot be opened has already returned FALSE.
    std::getline(file, line);
    text = afx::widen(line, CP_UTF8);
    return TRUE;
}

void NoteView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(0xF4, 0xF1, 0xE6));
    const CDocument* document = GetDocument();
    const CString text = document ? static_cast<const NoteDocument*>(document)->text : CString(L"(no document)");
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0x20, 0x30, 0x60));
    dc->TextOut(16, 16, text, text.GetLength());
}

CString writeNote(const wchar_t* name, const char* text)
{
    // One folder serves all calls, so writing a name again replaces that file. The temporary
    // stream closes at the end of its statement, so the file is complete on return.
    static TempFolder folder;
    const CString path = folder / name;
    std::ofstream(afx::narrow(path.View(), CP_UTF8)) << text << '\n';
    return path;
}

std::vector<CFrameWnd*> framesOf(CDocument* document)
{
    std::vector<CFrameWnd*> frames;
    // Several views may share a frame, so a frame already in the list is left out, as is a view
    // without one.
    for (POSITION position = document->GetFirstViewPosition(); position;)
        if (CFrameWnd* frame = document->GetNextView(position)->GetParentFrame();
            frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    return frames;
}

// alive is left alone: it counts objects that exist, and resetting it would upset the balance of
// constructor and destructor.
void resetNotes()
{
    NoteDocument::saveQuestions = 0;
    NoteDocument::allowClose = TRUE;
}

} // namespace kxtest
