// Views: with or without a document, told of changes, and first in line for commands.
#include "template_fixture.h"

namespace {

using namespace kxtest;

/// A frame made by hand, as a host makes one for a view without a document.
CFrameWnd* frameWithView(CDocument* document)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(NoteView);
    context.m_pCurrentDoc = document;
    auto* frame = new CFrameWnd;
    if (!frame->LoadFrame(kNoResources, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
}

TEST(Views, AViewWithoutADocumentDrawsAndPassesCommandsOnWithoutOne)
{
    CFrameWnd* frame = frameWithView(nullptr);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<NoteView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), nullptr);
    ::SendMessageW(frame->m_hWnd, WM_COMMAND, kViewCommand, 0);
    ::SendMessageW(frame->m_hWnd, WM_COMMAND, kNoteCommand, 0);
    EXPECT_EQ(view->viewCommands, 1);
    view->UpdateWindow();
    frame->DestroyWindow();
}

TEST(Views, TheViewTakesItsCommandsBeforeTheDocumentAndTheDocumentTakesTheRest)
{
    auto* document = new NoteDocument;
    CFrameWnd* frame = frameWithView(document);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<NoteView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), document);
    ::SendMessageW(frame->m_hWnd, WM_COMMAND, kViewCommand, 0);
    ::SendMessageW(frame->m_hWnd, WM_COMMAND, kNoteCommand, 0);
    EXPECT_EQ(view->viewCommands, 1);
    EXPECT_EQ(document->commands, 1) << "the document saw only the command that the view does not handle";
    frame->DestroyWindow();
    EXPECT_EQ(NoteDocument::alive, 0) << "the last view took its auto-deleting document with it";
}

TEST(Views, EveryViewButTheSenderHearsOfAChangeAndEachFrameShowsItsNumber)
{
    auto* document = new NoteDocument;
    document->m_bAutoDelete = FALSE;
    document->SetTitle(L"Plan");
    CFrameWnd* first = frameWithView(document);
    CFrameWnd* second = frameWithView(document);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* sender = dynamic_cast<NoteView*>(first->GetActiveView());
    auto* other = dynamic_cast<NoteView*>(second->GetActiveView());
    document->UpdateAllViews(sender, 42);
    EXPECT_EQ(sender->lastHint, 0) << "only its initial update";
    EXPECT_EQ(other->lastHint, 42);
    EXPECT_EQ(afx::windowText(first->m_hWnd), L"Plan:1");
    EXPECT_EQ(afx::windowText(second->m_hWnd), L"Plan:2");
    first->DestroyWindow();
    EXPECT_EQ(afx::windowText(second->m_hWnd), L"Plan") << "alone again, the frame loses its number";
    second->DestroyWindow();
    EXPECT_EQ(document->GetFirstViewPosition(), nullptr);
    delete document;
}

} // namespace
