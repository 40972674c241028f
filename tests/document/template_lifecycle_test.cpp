// Templates make documents with their frames and views, reuse or keep them, and let them close.
#include "template_fixture.h"

namespace {

using namespace kxtest;

/// The host with one template of the given kind, removed with the fixture.
class Templates : public testing::Test
{
protected:
    void SetUp() override { resetNotes(); }
    // A test may leave its refusal behind, so allowClose is set back before the documents are
    // closed. The check on alive then runs after each test, so a leaked document fails the test
    // that leaked it and not just a later one.
    void TearDown() override
    {
        NoteDocument::allowClose = TRUE;
        host().CloseAllDocuments(FALSE);
        pumpMessages();
        EXPECT_EQ(NoteDocument::alive, 0) << "a document outlived the closing of all documents";
    }

    template <class Kind>
    CDocTemplate* add(const wchar_t* strings)
    {
        auto* docTemplate = new NoteTemplate<Kind>(strings);
        host().AddDocTemplate(docTemplate);
        return docTemplate;
    }

    static int count(const CDocTemplate* docTemplate)
    {
        int documents = 0;
        // GetNextDoc moves position on to the next document and sets it to null after the last.
        for (POSITION position = docTemplate->GetFirstDocPosition(); position; docTemplate->GetNextDoc(position))
            ++documents;
        return documents;
    }
};

TEST_F(Templates, ASingleDocumentTemplateMakesADocumentWithAFrameAndAViewAndReusesThemToOpen)
{
    CDocTemplate* notes = add<CSingleDocTemplate>(kSingleStrings);
    auto* untitled = dynamic_cast<NoteDocument*>(notes->OpenDocumentFile(nullptr));
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->GetDocTemplate(), notes);
    EXPECT_EQ(untitled->GetTitle(), L"Note");
    const std::vector<CFrameWnd*> frames = framesOf(untitled);
    ASSERT_EQ(frames.size(), 1u);
    CFrameWnd* frame = frames.front();
    auto* view = dynamic_cast<NoteView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), untitled);
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(view->updates, 1) << "the initial update";
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(host().m_pMainWnd, frame) << "the first frame of a single-document application is its main window";

    const CString path = writeNote(L"shopping.note", "milk and bread");
    // Counted from here, so that the one question belongs to the open below.
    NoteDocument::saveQuestions = 0;
    CDocument* opened = host().OpenDocumentFile(path);
    EXPECT_EQ(opened, untitled) << "the one document is reused";
    EXPECT_EQ(NoteDocument::saveQuestions, 1) << "after the user agreed to let its content go";
    EXPECT_EQ(untitled->text, L"milk and bread");
    EXPECT_EQ(untitled->GetTitle(), L"shopping.note");
    EXPECT_EQ(framesOf(untitled), frames) << "in the same frame";
    // The caption joins the document's title with the first of the template's strings, Notes.
    EXPECT_EQ(afx::windowText(frame->m_hWnd), L"shopping.note - Notes");
    EXPECT_EQ(count(notes), 1);
}

TEST_F(Templates, ASingleDocumentTemplateKeepsItsDocumentWhenTheUserRefusesToLetItGo)
{
    CDocTemplate* notes = add<CSingleDocTemplate>(kSingleStrings);
    auto* first = dynamic_cast<NoteDocument*>(notes->OpenDocumentFile(writeNote(L"kept.note", "kept")));
    ASSERT_NE(first, nullptr);
    NoteDocument::allowClose = FALSE;
    // The refusal must come before the document is emptied or read into, or the old text and title
    // would be lost.
    EXPECT_EQ(notes->OpenDocumentFile(writeNote(L"other.note", "other")), nullptr);
    EXPECT_EQ(first->text, L"kept");
    EXPECT_EQ(first->GetTitle(), L"kept.note");
}

TEST_F(Templates, AMultipleDocumentTemplateGivesEachDocumentItsFrameAndNumbersTheUntitled)
{
    CDocTemplate* sketches = add<CMultiDocTemplate>(kMultiStrings);
    CDocument* first = sketches->OpenDocumentFile(nullptr);
    CDocument* second = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The numbers start at 1 because the template is new for this test; the single-document
    // template gives a plain Note instead.
    EXPECT_EQ(first->GetTitle(), L"Sketch1");
    EXPECT_EQ(second->GetTitle(), L"Sketch2");
    EXPECT_EQ(count(sketches), 2);
    ASSERT_EQ(framesOf(first).size(), 1u);
    ASSERT_EQ(framesOf(second).size(), 1u);
    EXPECT_NE(framesOf(first).front(), framesOf(second).front());
    // This count covers the host's templates together, so it also relies on earlier tests having
    // left no document open.
    EXPECT_EQ(host().GetOpenDocumentCount(), 2);
}

TEST_F(Templates, OpeningAnOpenFileActivatesItsDocumentAndAFailedOpenLeavesNothingBehind)
{
    CDocTemplate* sketches = add<CMultiDocTemplate>(kMultiStrings);
    const CString path = writeNote(L"plan.skp", "a plan");
    CDocument* opened = host().OpenDocumentFile(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(host().OpenDocumentFile(path), opened);
    EXPECT_EQ(count(sketches), 1);

    const int alive = NoteDocument::alive;
    const HWND before = ::GetForegroundWindow();
    // writeNote creates gone.skp, but the name asked for is gone.skp.missing. That file does not
    // exist, so OnOpenDocument returns FALSE after the template has made a document.
    EXPECT_EQ(host().OpenDocumentFile(writeNote(L"gone.skp", "") + L".missing"), nullptr);
    EXPECT_EQ(count(sketches), 1);
    EXPECT_EQ(NoteDocument::alive, alive) << "the failed document is deleted, with its frame";
    EXPECT_EQ(::GetForegroundWindow(), before);
}

TEST_F(Templates, ClosingTheOnlyFrameAsksTheDocumentAndClosesItOnlyWhenItAgrees)
{
    CDocTemplate* sketches = add<CMultiDocTemplate>(kMultiStrings);
    CDocument* document = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    CFrameWnd* frame = framesOf(document).front();
    // The handle is kept since the frame object goes with its window on the second WM_CLOSE.
    const HWND window = frame->m_hWnd;

    NoteDocument::allowClose = FALSE;
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(count(sketches), 1);
    EXPECT_EQ(NoteDocument::saveQuestions, 1);

    NoteDocument::allowClose = TRUE;
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(count(sketches), 0);
    EXPECT_EQ(NoteDocument::alive, 0);
}

TEST_F(Templates, TheMainWindowAsksEveryDocumentBeforeItClosesThemAll)
{
    CDocTemplate* sketches = add<CMultiDocTemplate>(kMultiStrings);
    sketches->OpenDocumentFile(nullptr);
    sketches->OpenDocumentFile(nullptr);
    TestWindow* main = new TestWindow;
    // Here the main window is a plain window and not the frame of a document.
    host().m_pMainWnd = main;

    NoteDocument::allowClose = FALSE;
    EXPECT_FALSE(host().SaveAllModified());
    EXPECT_EQ(NoteDocument::saveQuestions, 1) << "the first refusal ends the questions";
    NoteDocument::allowClose = TRUE;
    EXPECT_TRUE(host().SaveAllModified());
    host().CloseAllDocuments(FALSE);
    EXPECT_EQ(count(sketches), 0);
    EXPECT_EQ(NoteDocument::alive, 0);
    // The host must not keep a pointer to the window that is deleted next.
    host().m_pMainWnd = nullptr;
    delete main;
}

TEST_F(Templates, ClosingTheMainFrameAsksFirstThenClosesTheDocumentAndTheFrame)
{
    CDocTemplate* notes = add<CSingleDocTemplate>(kSingleStrings);
    CDocument* document = notes->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    // The single-document template's frame is the main window itself, so WM_CLOSE has to close
    // both the document and the application's window. The handle is taken now because m_pMainWnd
    // is null afterwards.
    const HWND main = afx::handleOf(host().m_pMainWnd);
    ASSERT_EQ(main, framesOf(document).front()->m_hWnd);

    NoteDocument::allowClose = FALSE;
    ::SendMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(main));
    EXPECT_EQ(count(notes), 1);

    NoteDocument::allowClose = TRUE;
    ::SendMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(host().m_pMainWnd, nullptr);
    EXPECT_EQ(NoteDocument::alive, 0);
}

TEST_F(Templates, DestroyingTheLastViewClosesAnAutoDeletingDocumentButNotOneThatIsHeld)
{
    CDocTemplate* sketches = add<CMultiDocTemplate>(kMultiStrings);
    CDocument* held = sketches->OpenDocumentFile(nullptr);
    CDocument* dropped = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(dropped, nullptr);
    // m_bAutoDelete decides what losing the last view does: held stays alive and in the template's
    // list, dropped is deleted.
    held->m_bAutoDelete = FALSE;
    // DestroyWindow goes past WM_CLOSE and its question, so the documents react to the loss of the
    // view itself.
    framesOf(held).front()->DestroyWindow();
    framesOf(dropped).front()->DestroyWindow();
    EXPECT_EQ(NoteDocument::alive, 1);
    EXPECT_EQ(held->GetFirstViewPosition(), nullptr);
    EXPECT_EQ(count(sketches), 1) << "the deleted document left its template's list";
    // Deleting a document by hand must also take it out of its template's list; otherwise the
    // template would keep a dangling pointer.
    delete held;
    EXPECT_EQ(count(sketches), 0);
}

} // namespace
