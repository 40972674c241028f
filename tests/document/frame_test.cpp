// The frame: how it looks with its view, and files that reach it by dropping or by the shell's DDE.
#include "template_fixture.h"

#include <ddeml.h>
#include <shlobj.h>

namespace {

using namespace kxtest;

// Opens notes through a multiple-document template and checks the result from outside, by window
// titles, pixels and the template's list of documents. Files come in by three ways: a drop
// message, command strings given straight to the application, and a real DDE conversation with the
// main frame. `SetUp` adds a new template for a test, so the titles listed are those of documents
// it opened itself. `TearDown` closes the documents and then pumps messages, so that work still
// queued for their windows is done before the next test.
class Frames : public testing::Test
{
protected:
    void SetUp() override
    {
        resetNotes();
        sketches = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
        host().AddDocTemplate(sketches);
    }
    void TearDown() override
    {
        host().CloseAllDocuments(FALSE);
        pumpMessages();
    }

    // Gives the titles in the order of the template's list. `GetNextDoc` moves the position on as
    // it returns a document, and a null position ends the loop.
    std::vector<CString> openTitles() const
    {
        std::vector<CString> titles;
        for (POSITION position = sketches->GetFirstDocPosition(); position;)
            titles.push_back(sketches->GetNextDoc(position)->GetTitle());
        return titles;
    }

    CDocTemplate* sketches = nullptr;
};

TEST_F(Frames, AFrameShowsItsViewOverItsWholeClientAreaAndTheDocumentInItsTitle)
{
    auto* document =
        dynamic_cast<NoteDocument*>(host().OpenDocumentFile(writeNote(L"Garden.skp", "Roses by the wall")));
    ASSERT_NE(document, nullptr);
    CFrameWnd* frame = framesOf(document).front();
    frame->SetTitle(L"Sketcher");
    frame->OnUpdateFrameTitle(TRUE);
    frame->SetWindowPos(nullptr, 40, 40, 360, 200, SWP_NOZORDER);
    pumpMessages();
    EXPECT_EQ(afx::windowText(frame->m_hWnd), L"Garden.skp - Sketcher");

    CView* view = frame->GetActiveView();
    CRect client;
    CRect shown;
    frame->GetClientRect(&client);
    view->GetWindowRect(&shown);
    // `GetWindowRect` gives screen coordinates and `GetClientRect` gives client ones; the view's
    // rectangle is converted so that the two can be compared.
    frame->ScreenToClient(&shown);
    EXPECT_EQ(shown, client);

    const Picture picture(frame->m_hWnd);
    picture.save(L"frame_with_view");
    CRect inner;
    view->GetClientRect(&inner);
    view->ClientToScreen(&inner);
    // The picture covers the whole frame window, caption and borders included. Its pixels
    // therefore count from the window's corner, and the view's origin is the difference of the two
    // screen positions.
    CRect window;
    frame->GetWindowRect(&window);
    // The view's background fills it, and its text is drawn near its top left corner.
    const int left = inner.left - window.left;
    const int top = inner.top - window.top;
    // Ten pixels in from the bottom right corner, well away from the text.
    EXPECT_EQ(picture.pixel(left + inner.Width() - 10, top + inner.Height() - 10), RGB(0xF4, 0xF1, 0xE6));
    // Counts the pixels that differ from the background in a box of 124 by 20. Requiring more than
    // 40 proves that something is drawn there without depending on the exact shape of the letters.
    int textPixels = 0;
    for (int y = top + 16; y < top + 36; ++y)
        for (int x = left + 16; x < left + 140; ++x)
            textPixels += picture.pixel(x, y) != RGB(0xF4, 0xF1, 0xE6);
    EXPECT_GT(textPixels, 40);
}

/// A drop of these files, as the shell hands it to a window.
HGLOBAL dropOf(const std::vector<CString>& paths)
{
    std::wstring names;
    // The extra 1 copies the terminator of a path too, and one more null closes the list. The
    // paths `a` and `bc` become a, 0, b, c, 0, 0: six characters, or 12 bytes after the header.
    for (const CString& path : paths)
        names.append(path.GetString(), static_cast<size_t>(path.GetLength()) + 1);
    names.push_back(L'\0');
    const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // An offset in bytes from the start of the structure to the names. It has to match the place
    // the names are copied to, `drop + 1`, just behind the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    return memory;
}

TEST_F(Frames, DroppedFilesOpenAsDocuments)
{
    // An empty document supplies the frame that receives the drop; it is the `Sketch1` in the
    // expected titles.
    CDocument* first = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    const HWND frame = framesOf(first).front()->m_hWnd;
    ::SendMessageW(frame, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(dropOf({writeNote(L"one.skp", "1"), writeNote(L"two.skp", "2")})), 0);
    EXPECT_EQ(openTitles(), (std::vector<CString>{L"Sketch1", L"one.skp", L"two.skp"}));
}

TEST(ShellCommands, OnlyWellFormedCommandsAreCarriedOut)
{
    auto* sketches = new NoteTemplate<CMultiDocTemplate>(kMultiStrings);
    host().AddDocTemplate(sketches);
    const CString a = writeNote(L"a.skp", "a");
    const CString b = writeNote(L"b c.skp", "b");
    struct Case
    {
        CString command;
        BOOL done;
        int opened; ///< Documents open afterwards.
    };
    // The first two rows are accepted: leading spaces, capitals, spaces inside the parentheses, a
    // path with a space and two commands in a row are all allowed. The rest are refused with
    // nothing opened: wrong number of arguments, unknown command, missing bracket or empty text.
    const Case cases[] = {
        {L"[open(\"" + a + L"\")]", TRUE, 1},
        {L" [OPEN(\"" + a + L"\")] [open( \"" + b + L"\" )]", TRUE, 2},
        {L"[print(\"" + a + L"\",\"extra\")]", FALSE, 0},
        {L"[printto(\"" + a + L"\")]", FALSE, 0},
        {L"[close(\"" + a + L"\")]", FALSE, 0},
        {L"[open(\"" + a + L"\")", FALSE, 0},
        {L"[open(\"" + a + L"\",\"extra\")]", FALSE, 0},
        {L"[open()]", FALSE, 0},
        {L"open(\"" + a + L"\")", FALSE, 0},
        {L"", FALSE, 0},
    };
    for (const Case& test : cases) {
        // `OnDDECommand` takes a writable buffer, so it works on a copy and the failure message
        // can still show the command as it was given.
        CString command = test.command;
        EXPECT_EQ(host().OnDDECommand(command.GetBuffer()), test.done) << afx::narrow(test.command.View(), CP_UTF8);
        int open = 0;
        for (POSITION position = sketches->GetFirstDocPosition(); position; sketches->GetNextDoc(position))
            ++open;
        EXPECT_EQ(open, test.opened) << afx::narrow(test.command.View(), CP_UTF8);
        // Every row counts from zero open documents, so what one row opened must be closed before
        // the next.
        host().CloseAllDocuments(FALSE);
    }
}

TEST_F(Frames, TheMainFrameOpensWhatTheShellAsksForByDDE)
{
    CDocument* first = sketches->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    // The conversation is answered by the application's main window, so the frame takes that part
    // before shell opening is enabled.
    host().m_pMainWnd = framesOf(first).front();
    host().EnableShellOpen();

    DWORD instance = 0;
    ASSERT_EQ(DdeInitializeW(
                  &instance,
                  [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) -> HDDEDATA { return nullptr; },
                  APPCMD_CLIENTONLY, 0),
              static_cast<UINT>(DMLERR_NO_ERROR));
    const HSZ service = DdeCreateStringHandleW(instance, host().m_pszExeName, CP_WINUNICODE);
    const HSZ topic = DdeCreateStringHandleW(instance, L"system", CP_WINUNICODE);
    const HCONV conversation = DdeConnect(instance, service, topic, nullptr);
    ASSERT_NE(conversation, nullptr) << "the frame answers on the application's name and the system topic";
    const CString command = L"[open(\"" + writeNote(L"by dde.skp", "dde") + L"\")]";
    // DDE wants the size in bytes, terminator included: a command of 10 characters makes (10 + 1)
    // * 2 = 22.
    const auto bytes = static_cast<DWORD>((command.GetLength() + 1) * sizeof(wchar_t));
    DWORD result = 0;
    // A synchronous transaction waits up to 5000 milliseconds and returns non-null when the server
    // has accepted the command. The refused command below gives null on the same conversation.
    const HDDEDATA done = DdeClientTransaction(reinterpret_cast<BYTE*>(const_cast<wchar_t*>(command.GetString())),
                                               bytes, conversation, nullptr, 0, XTYP_EXECUTE, 5000, &result);
    EXPECT_NE(done, nullptr);
    const CString refused = L"[print(\"x\")]";
    EXPECT_EQ(DdeClientTransaction(reinterpret_cast<BYTE*>(const_cast<wchar_t*>(refused.GetString())),
                                   static_cast<DWORD>((refused.GetLength() + 1) * sizeof(wchar_t)), conversation,
                                   nullptr, 0, XTYP_EXECUTE, 5000, &result),
              nullptr);
    DdeDisconnect(conversation);
    DdeFreeStringHandle(instance, service);
    DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
    EXPECT_EQ(openTitles(), (std::vector<CString>{L"Sketch1", L"by dde.skp"}));
    // Taken back before `TearDown` closes the frame, so the application is not left with a pointer
    // to a destroyed window.
    host().m_pMainWnd = nullptr;
}

} // namespace
