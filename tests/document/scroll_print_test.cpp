// Printing through a scroll view: one page, drawn by the view from the content's origin, as one job.
#include "scroll_fixture.h"
#include "support/printers.h"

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
