// Bringing a document's links up to date: the link container's update and the document's update after opening,
// silent and through the update-links dialog.
#include "doc_fixture.h"
#include "ole_server_double.h"
#include "oleui_standin.h"

#include <kxlib/kxmodule.h>
#include <kxlib/kxoleitm.h>

using namespace KXLib300;
using doctest::OleServer;
using doctest::OleUIStandIn;
using doctest::TestDoc;

namespace {

constexpr COLORREF kGreen = RGB(0x20, 0xC0, 0x40);

// Starts each test with an empty document and a server double that outlives it, as the member is
// destroyed after TearDown.
class OleLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        document = doctest::newDocument();
    }
    void TearDown() override
    {
        // Some tests make the host interactive. It is set back before the document closes, so that
        // neither the closing nor the next test can bring up a dialog.
        kxtest::host().SetSilent(TRUE);
        doctest::closeDocument(document);
    }

    // Adds an object of the given kind to the document, which owns the returned item. The items
    // stand in the order of the calls.
    KXOleItem* add(oleserver::Kind kind)
    {
        IStorage* source = server.newObject(kind, kGreen);
        auto* item = new KXOleItem(document);
        EXPECT_TRUE(item->createFromIStorage(source));
        source->Release();
        return item;
    }

    OleServer server;
    TestDoc* document = nullptr;
};

} // namespace

TEST_F(OleLinks, ALinkWhoseSourceChangedItsClassIsUpdatedAndAvailableAgain)
{
    KXOleItem* link = add(oleserver::link);
    server.setClassChanged(TRUE);
    // Marked beforehand, so that the final check shows the successful update clearing the flag.
    link->m_bLinkUnavail = TRUE;
    server.clearLog();
    EXPECT_TRUE(document->updateOleLinks());
    EXPECT_EQ(server.log(), L"Update\nBindToSource 1\nUpdate\nUnbindSource\n");
    EXPECT_FALSE(link->m_bLinkUnavail);
}

TEST_F(OleLinks, ALinkThatCannotBeUpdatedIsMarkedUnavailable)
{
    add(oleserver::embedded);
    KXOleItem* link = add(oleserver::link);
    server.force(oleserver::update, E_FAIL, 1, 1);
    EXPECT_FALSE(document->updateOleLinks());
    EXPECT_TRUE(link->m_bLinkUnavail);
}

TEST_F(OleLinks, TheUpdateDialogGivesTheSystemTheDocumentsLinksByPosition)
{
    add(oleserver::embedded);
    add(oleserver::link);
    kxtest::host().SetSilent(FALSE);
    OleUIStandIn dialogs;
    std::vector<DWORD> walked;
    // GetNextLink takes 0 to begin and returns 0 at the end, so a link is named by its position
    // counted from 1. The embedded object takes position 1 and is passed over; the link is 2.
    dialogs.script.updateLinks = [&](IOleUILinkContainerW* links, int) {
        for (DWORD link = links->GetNextLink(0); link; link = links->GetNextLink(link))
            walked.push_back(link);
        return SUCCEEDED(links->UpdateLink(walked.front(), FALSE, FALSE));
    };
    server.clearLog();
    EXPECT_TRUE(document->updateOleLinks());
    EXPECT_EQ(walked, std::vector<DWORD>{2});
    EXPECT_EQ(server.log(), L"Update\n");
    EXPECT_EQ(dialogs.calls, std::vector<CString>{L"UpdateLinks 1"});
}

TEST_F(OleLinks, ASilentDocumentUpdatesItsAutomaticLinksOnce)
{
    add(oleserver::link);
    server.clearLog();
    EXPECT_TRUE(document->updateOleLinks());
    EXPECT_EQ(server.log(), L"Update\n");
    server.clearLog();
    // The link is up to date after the first call, so the second succeeds without asking the
    // server for anything.
    EXPECT_TRUE(document->updateOleLinks());
    EXPECT_EQ(server.log(), L"");
}

TEST_F(OleLinks, AnInteractiveUpdateFallsBackToThePromptAndTheLinksDialog)
{
    add(oleserver::link);
    kxtest::host().SetSilent(FALSE);
    struct Case
    {
        BOOL updated;
        int prompt;
        UINT editLinks;
        KXBool result;
        std::vector<CString> calls;
    };
    // A successful update ends the matter. A failed one brings the prompt, and its links button
    // the links dialog, whose OK makes the result TRUE. In the last row the prompt is dismissed,
    // so the OK set for the links dialog is never reached and the result is FALSE.
    const Case cases[] = {
        {TRUE, IDCANCEL, OLEUI_CANCEL, TRUE, {L"UpdateLinks 1"}},
        {FALSE, IDC_PU_LINKS, OLEUI_OK, TRUE, {L"UpdateLinks 1", L"Prompt 1008", L"EditLinks"}},
        {FALSE, IDC_PU_LINKS, OLEUI_CANCEL, FALSE, {L"UpdateLinks 1", L"Prompt 1008", L"EditLinks"}},
        {FALSE, IDOK, OLEUI_OK, FALSE, {L"UpdateLinks 1", L"Prompt 1008"}},
    };
    for (const Case& c : cases) {
        // A document for each case, so that no link arrives already updated by the case before.
        TestDoc* opened = doctest::newDocument();
        IStorage* source = server.newObject(oleserver::link, kGreen);
        EXPECT_TRUE((new KXOleItem(opened))->createFromIStorage(source));
        source->Release();
        // Also new for each case, so `calls` starts empty.
        OleUIStandIn dialogs;
        dialogs.script.updateLinks = [&](IOleUILinkContainerW*, int) { return c.updated; };
        dialogs.script.prompt = c.prompt;
        dialogs.script.editLinks = c.editLinks;
        EXPECT_EQ(opened->updateOleLinks(), c.result) << c.prompt << " " << c.editLinks;
        EXPECT_EQ(dialogs.calls, c.calls);
        doctest::closeDocument(opened);
    }
}

TEST_F(OleLinks, AnInteractiveDocumentWithoutAutomaticLinksAsksNothing)
{
    // An embedded object is no link, so even an interactive host has nothing to ask about.
    add(oleserver::embedded);
    kxtest::host().SetSilent(FALSE);
    OleUIStandIn dialogs;
    EXPECT_TRUE(document->updateOleLinks());
    EXPECT_TRUE(dialogs.calls.empty());
}
