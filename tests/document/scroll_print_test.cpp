// Printing through a scroll view: one page, drawn by the view from the content's origin, as one job.
#include "scroll_fixture.h"
#include "support/printers.h"
#include "template_fixture.h"

namespace {

using namespace kxtest;

TEST(ScrollPrint, TheDirectPrintCommandPrintsTheViewOnTheDefaultPrinter)
{
    installTestPrinter(true);
    MainFrame* main = makeMainFrame(600, 500);
    ASSERT_NE(main, nullptr);
    PageDocument document;
    document.SetTitle(L"Plan");
    auto* child = makeChild(*main, &document, CRect(0, 0, 500, 400));
    PageView* view = viewOf(child);
    ASSERT_NE(view, nullptr);
    view->ScrollToPosition(CPoint(0, 300));
    ASSERT_EQ(view->GetScrollPosition().y, 300);

    // The job runs only once the spooler took it: a failed start prints no page.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    pumpMessages();
    EXPECT_THAT(view->printedPages, ::testing::ElementsAre(1u)) << "a view without a page count prints one page";
    EXPECT_EQ(view->printOrigin, CPoint(0, 0)) << "the page starts at the content's origin, not where the window is";
    closeMainFrame(main);
}

} // namespace

namespace {

/// A view that counts the pages it prints, beyond its own life.
class CountingView : public CView
{
    DECLARE_DYNCREATE(CountingView)

public:
    void OnDraw(CDC*) override {}
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        ++printed;
        CView::OnPrint(dc, info);
    }

    static inline int printed = 0;
};

IMPLEMENT_DYNCREATE(CountingView, CView)

TEST(ScrollPrint, TheCommandLinePrintsTheFileOnTheDefaultOrTheNamedPrinterAndClosesIt)
{
    installTestPrinter(true);
    host().AddDocTemplate(new NoteTemplate<CSingleDocTemplate>(kSingleStrings, RUNTIME_CLASS(CountingView)));
    const CString path = writeNote(L"printed.note", "printed");
    struct Case
    {
        CCommandLineInfo::ShellCommand command;
        const wchar_t* printer;
        int pages;
    };
    // A printer that does not exist prints nothing, though there is a default one.
    for (const Case& c :
         {Case{CCommandLineInfo::FilePrint, L"", 1}, Case{CCommandLineInfo::FilePrintTo, kTestPrinter, 1},
          Case{CCommandLineInfo::FilePrintTo, L"No Such Printer", 0}}) {
        resetNotes();
        CountingView::printed = 0;
        CCommandLineInfo line;
        line.m_nShellCommand = c.command;
        line.m_strFileName = path;
        line.m_strPrinterName = c.printer;
        line.m_strDriverName = c.command == CCommandLineInfo::FilePrintTo ? kTestPrinterDriver : L"";
        EXPECT_FALSE(host().ProcessShellCommand(line)) << "a printing run ends the application";
        pumpMessages();
        EXPECT_EQ(CountingView::printed, c.pages) << c.printer;
        EXPECT_EQ(NoteDocument::alive, 0) << "the printed file is closed again";
        EXPECT_EQ(host().m_pCmdInfo, nullptr);
    }
}

TEST(ScrollPrint, TheShellPrintsByDDEAndADocumentOpenBeforeStaysOpen)
{
    installTestPrinter(true);
    host().AddDocTemplate(new NoteTemplate<CSingleDocTemplate>(kSingleStrings, RUNTIME_CLASS(CountingView)));
    const CString path = writeNote(L"shell.note", "shell");
    const CString quoted = L"\"" + path + L"\"";
    struct Case
    {
        CString command;
        bool openBefore;
        int pages;
    };
    const Case cases[] = {
        {L"[print(" + quoted + L")]", false, 1},
        {L"[printto(" + quoted + L",\"" + kTestPrinter + L"\",\"" + kTestPrinterDriver + L"\",\"" + kTestPrinterPort +
             L"\")]",
         false, 1},
        {L"[print(" + quoted + L")] [print(" + quoted + L")]", false, 2},
        {L"[print(" + quoted + L")]", true, 1},
    };
    for (const Case& c : cases) {
        const std::string shown = afx::narrow(c.command.View(), CP_UTF8);
        resetNotes();
        CountingView::printed = 0;
        if (c.openBefore)
            ASSERT_NE(host().OpenDocumentFile(path), nullptr);
        CString command = c.command;
        EXPECT_TRUE(host().OnDDECommand(command.GetBuffer())) << shown;
        pumpMessages();
        EXPECT_EQ(CountingView::printed, c.pages) << shown;
        EXPECT_EQ(NoteDocument::alive, c.openBefore ? 1 : 0) << shown;
        host().CloseAllDocuments(FALSE);
    }
}

} // namespace
