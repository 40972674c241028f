// Closing documents: the frames and views go with them, File Close asks first, the standard "save changes?" prompt,
// the save's file prompt, and the recent-file list that a document's path joins.
#include "app_fixture.h"
#include "doc_fixture.h"
#include "template_fixture.h"

#include <kxframe/recent_files.h>

#include <commdlg.h>

namespace {

using namespace kxtest;

/// A document that keeps the framework's own close question and records what it saves.
class PlainNote : public CDocument
{
public:
    BOOL OnSaveDocument(const wchar_t* path) override
    {
        // Recorded before the outcome is returned, so a save that fails counts as an attempt too.
        saved.push_back(path);
        return saveWorks;
    }

    std::vector<CString> saved;
    BOOL saveWorks = TRUE;
};

/// An application whose file prompt is answered by the test: it records the proposal and the request.
class PromptingApp : public TestApp
{
public:
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate) override
    {
        proposals.push_back(fileName);
        lastTitleId = titleId;
        lastFlags = flags;
        lastOpen = open;
        lastTemplate = docTemplate;
        // Cancelling leaves fileName as it came in; the proposal is already recorded above.
        if (chosen.IsEmpty())
            return FALSE;
        fileName = chosen;
        return TRUE;
    }

    std::vector<CString> proposals;
    CString chosen; ///< Empty: the user cancels.
    UINT lastTitleId = 0;
    DWORD lastFlags = 0;
    // Starts as TRUE so that a test expecting FALSE proves that the prompt was reached.
    BOOL lastOpen = TRUE;
    CDocTemplate* lastTemplate = nullptr;
};

std::vector<CString> recentFiles(const CWinApp& app)
{
    std::vector<CString> files;
    // The walk ends at the first empty entry and so needs a list with a free place after its
    // files; the test below asks for four places and expects one file. Without a list the result
    // is empty.
    for (int index = 0; app.m_pRecentFileList && !(*app.m_pRecentFileList)[index].IsEmpty(); ++index)
        files.push_back((*app.m_pRecentFileList)[index]);
    return files;
}

TEST(DocumentClosing, ClosingADocumentDestroysEveryFrameThatShowsItAndDeletesItOnce)
{
    resetNotes();
    auto* sketches = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
    host().AddDocTemplate(sketches);
    CDocument* document = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    CFrameWnd* second = sketches->CreateNewFrame(document, nullptr);
    ASSERT_NE(second, nullptr);
    sketches->InitialUpdateFrame(second, document, TRUE);
    const std::vector<CFrameWnd*> frames = framesOf(document);
    ASSERT_EQ(frames.size(), 2u);
    // The window handles are copied out because closing deletes the frames and the document, and
    // none of those pointers may be used afterwards. A handle can still be asked about with
    // IsWindow.
    const HWND windows[] = {frames[0]->m_hWnd, frames[1]->m_hWnd};
    const int alive = NoteDocument::alive;

    document->OnCloseDocument();
    EXPECT_FALSE(::IsWindow(windows[0]));
    EXPECT_FALSE(::IsWindow(windows[1]));
    // Down by exactly one, although two frames went: the document is not deleted again with its
    // second frame.
    EXPECT_EQ(NoteDocument::alive, alive - 1);
    EXPECT_EQ(sketches->GetFirstDocPosition(), nullptr);
}

TEST(DocumentClosing, ADocumentThatDoesNotDeleteItselfKeepsNoViewOnceClosed)
{
    resetNotes();
    auto* sketches = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
    host().AddDocTemplate(sketches);
    CDocument* document = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    const HWND frame = framesOf(document).front()->m_hWnd;
    // Without m_bAutoDelete the document survives OnCloseDocument, so its view count can still be
    // read and the test has to delete it.
    document->m_bAutoDelete = FALSE;
    document->OnCloseDocument();
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(document->GetViewCount(), 0);
    delete document;
}

TEST(DocumentClosing, FileCloseFromTheFrameAsksTheDocumentAndClosesItOnlyWhenItAgrees)
{
    resetNotes();
    auto* sketches = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
    host().AddDocTemplate(sketches);
    CDocument* document = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    const HWND frame = framesOf(document).front()->m_hWnd;
    // SendMessageW returns after the frame has handled the command, so the outcome can be checked
    // at once. The refusal must leave the window; the question count then runs on to 2 with the
    // second command.
    NoteDocument::allowClose = FALSE;
    ::SendMessageW(frame, WM_COMMAND, ID_FILE_CLOSE, 0);
    EXPECT_EQ(NoteDocument::saveQuestions, 1);
    EXPECT_TRUE(::IsWindow(frame));
    const int alive = NoteDocument::alive;
    NoteDocument::allowClose = TRUE;
    ::SendMessageW(frame, WM_COMMAND, ID_FILE_CLOSE, 0);
    EXPECT_EQ(NoteDocument::saveQuestions, 2);
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(NoteDocument::alive, alive - 1);
}

// PlainNote is used here because NoteDocument overrides SaveModified and would answer without the
// framework's prompt.
TEST(DocumentClosing, AModifiedDocumentAsksWhetherToSaveItsChanges)
{
    struct Case
    {
        int button;
        BOOL saveWorks;
        BOOL mayClose;
        size_t saves;
    };
    // No closes without saving, Cancel keeps the document open without saving, and Yes makes
    // closing depend on the save: if OnSaveDocument returns FALSE, the document stays open after
    // one attempt.
    for (const Case& test : {Case{IDNO, TRUE, TRUE, 0}, Case{IDCANCEL, TRUE, FALSE, 0}, Case{IDYES, TRUE, TRUE, 1},
                             Case{IDYES, FALSE, FALSE, 1}}) {
        SCOPED_TRACE(testing::Message() << "button " << test.button << ", save works " << test.saveWorks);
        PlainNote document;
        document.SetPathName(writeNote(L"asked.note", "asked"), FALSE);
        document.SetModifiedFlag(TRUE);
        document.saveWorks = test.saveWorks;
        // The answer has to be in place before SaveModified, which does not return until its modal
        // prompt is answered. One dialog seen also means that the failed save adds no prompt of
        // its own.
        const ModalAnswers answers({press(test.button)});
        EXPECT_EQ(document.SaveModified(), test.mayClose);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_THAT(std::wstring(answers.seen()[0].text.GetString()),
                    testing::HasSubstr(L"Save changes to " + std::wstring(document.GetPathName().GetString()) + L"?"));
        ASSERT_EQ(document.saved.size(), test.saves);
        if (test.saves)
            EXPECT_EQ(document.saved[0], document.GetPathName());
    }
    PlainNote unmodified;
    const ModalAnswers none;
    EXPECT_TRUE(unmodified.SaveModified()) << "an unmodified document closes unasked";
}

TEST(DocumentClosing, SavingAnUntitledDocumentAsksForANameAndTakesItWithItsRecentFileEntry)
{
    // Declared before the application, so destroyed after it. The document comes last and goes
    // first, which is why it leaves the template's list at the end of the test.
    const FreshModuleState state;
    PromptingApp app;
    auto* notes = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
    app.AddDocTemplate(notes);
    app.LoadStdProfileSettings(4);
    PlainNote document;
    notes->AddDocument(&document);
    // The proposal stops at the colon, which a Windows file name cannot hold, and takes the
    // extension from the template's strings: Plan: draft becomes Plan.skp.
    document.SetTitle(L"Plan: draft");

    EXPECT_FALSE(document.DoFileSave()) << "the user cancels";
    ASSERT_EQ(app.proposals.size(), 1u);
    EXPECT_EQ(app.proposals[0], L"Plan.skp");
    EXPECT_EQ(app.lastTitleId, static_cast<UINT>(AFX_IDS_SAVEFILE));
    EXPECT_FALSE(app.lastOpen);
    EXPECT_EQ(app.lastTemplate, notes);
    EXPECT_TRUE(document.saved.empty());
    EXPECT_TRUE(document.GetPathName().IsEmpty());

    app.chosen = writeNote(L"chosen.skp", "");
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(document.saved, std::vector<CString>{app.chosen});
    EXPECT_TRUE(AfxComparePath(document.GetPathName(), app.chosen));
    EXPECT_EQ(recentFiles(app).size(), 1u) << "a saved path joins the recent files";

    document.SetPathName(writeNote(L"quiet.skp", ""), FALSE);
    EXPECT_EQ(recentFiles(app).size(), 1u) << "unless the caller says not";
    notes->RemoveDocument(&document);
}

TEST(DocumentClosing, ALibraryDocumentProposesItsNamesWithTheTemplatesExtension)
{
    const FreshModuleState state;
    PromptingApp app;
    auto* notes = new NoteTemplate<CMultiDocTemplate>(L"\nNote\nNote\nNotes (*.ext)\n.ext\nKx.Ext\nKx Ext");
    app.AddDocTemplate(notes);
    doctest::TestDoc* document = doctest::newDocument();
    notes->AddDocument(document);

    struct Case
    {
        const wchar_t* title;
        const wchar_t* saveAs;
        const wchar_t* prompted;
    };
    // getSaveAsFileName cuts at a colon and adds the extension unless the title already has it, in
    // capitals or not. The prompt's proposal keeps the colon, but drops what follows a space,
    // holds the name to eight characters and sets the template's extension: Quarterly report
    // becomes Quarterl.ext, Sum 100% becomes Sum.ext.
    for (const Case& test : {Case{L"a:b", L"a.ext", L"a:b.ext"}, Case{L"REPORT.EXT", L"REPORT.EXT", L"REPORT.ext"},
                             Case{L"Quarterly report", L"Quarterly report.ext", L"Quarterl.ext"},
                             Case{L"Sum 100%", L"Sum 100%.ext", L"Sum.ext"}}) {
        SCOPED_TRACE(testing::Message() << afx::narrow(test.title, CP_UTF8));
        document->SetTitle(test.title);
        EXPECT_EQ(document->getSaveAsFileName(TRUE), test.saveAs);
        app.proposals.clear();
        EXPECT_EQ(document->getFileName(nullptr, AFX_IDS_SAVEFILE), L"") << "the user cancels";
        ASSERT_EQ(app.proposals.size(), 1u);
        EXPECT_EQ(app.proposals[0], test.prompted);
    }
    EXPECT_EQ(app.lastFlags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST));
    EXPECT_EQ(app.lastTemplate, notes);

    app.proposals.clear();
    EXPECT_EQ(document->getFileName(L"given.ext", 0), L"given.ext");
    EXPECT_TRUE(app.proposals.empty()) << "a given name needs no prompt";
    // From here the prompt is answered. An empty name counts as none given, like nullptr, and
    // leads to the prompt.
    app.chosen = L"C:\\picked.ext";
    EXPECT_EQ(document->getFileName(L"", 0), L"C:\\picked.ext");
    doctest::TestDoc* child = document->addChild();
    app.proposals.clear();
    child->getFileName(nullptr, 0);
    ASSERT_EQ(app.proposals.size(), 1u);
    EXPECT_EQ(app.proposals[0], L"") << "a child proposes nothing";

    EXPECT_EQ(document->getSaveAsFileName(FALSE), L"");
    notes->RemoveDocument(document);
    doctest::closeDocument(document);
}

TEST(DocumentClosing, ClosingAllViewsOfAnAutoDeletingLibraryDocumentLeavesItAlive)
{
    struct Watch : KXLib300::KXDoc::EventListener
    {
        int destroyed = 0;
        void commandStackChanged(KXLib300::KXDoc*) override {}
        void documentDestroyed(KXLib300::KXDoc*) override { ++destroyed; }
    } watch;
    auto* sketches = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
    host().AddDocTemplate(sketches);
    doctest::TestDoc* document = doctest::newDocument();
    document->m_bAutoDelete = TRUE;
    document->addListener(&watch);
    sketches->AddDocument(document);
    std::vector<CFrameWnd*> frames;
    for (int count = 0; count < 2; ++count) {
        frames.push_back(sketches->CreateNewFrame(document, nullptr));
        ASSERT_NE(frames.back(), nullptr);
    }
    ASSERT_EQ(document->GetViewCount(), 2);

    EXPECT_TRUE(document->closeAllViews());
    EXPECT_EQ(document->GetViewCount(), 0);
    EXPECT_EQ(watch.destroyed, 0) << "the document outlives its last view";
    // closeAllViews has to keep an auto-deleting document alive while its views go, yet the flag
    // must read as before when it returns.
    EXPECT_TRUE(document->m_bAutoDelete);
    // The frames outlast their views here, so the test destroys them itself.
    for (CFrameWnd* frame : frames)
        frame->DestroyWindow();
    // The listener is a local object, so it is taken off the document while both still exist.
    document->removeListener(&watch);
    sketches->RemoveDocument(document);
    document->m_bAutoDelete = FALSE;
    doctest::closeDocument(document);
}

} // namespace
