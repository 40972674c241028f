// The application asks every open document before the system suspends, and honours each one's answer.
#include "app_fixture.h"
#include "template_fixture.h"

#include <kxlib/kxdoc.h>

namespace {

using namespace kxtest;
using KXLib300::KXDoc;

/// A document whose saves are only counted.
class SleepyDocument : public KXDoc
{
    DECLARE_DYNCREATE(SleepyDocument)

public:
    SleepyDocument() = default;
    void setSaveReportWithoutPrompting(short withoutPrompting) override
    {
        if (withoutPrompting)
            ++unpromptedSaves;
    }
    BOOL CDocument_DoSave(const wchar_t*, int, unsigned long, short) override
    {
        ++saves;
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    BOOL CDocument_SaveModified() override { return TRUE; }

    int unpromptedSaves = 0;
    int saves = 0;
};

IMPLEMENT_DYNCREATE(SleepyDocument, KXDoc)

/// A view that says it is busy when asked, so that its document asks the user.
class BusyView : public NoteView
{
    DECLARE_DYNCREATE(BusyView)

public:
    BusyView() = default;

protected:
    afx_msg LRESULT OnBusyQuery(WPARAM, LPARAM) { return busy; }
    DECLARE_MESSAGE_MAP()

public:
    static inline LRESULT busy = 1;
};

IMPLEMENT_DYNCREATE(BusyView, NoteView)

// clang-format off
BEGIN_MESSAGE_MAP(BusyView, NoteView)
    ON_MESSAGE(KXLib300::KXViewBusyQuery, &BusyView::OnBusyQuery)
END_MESSAGE_MAP()
// clang-format on

class PowerSuspend : public testing::Test
{
protected:
    void SetUp() override
    {
        app.SetSilent(FALSE);
        auto* docTemplate = new CMultiDocTemplate(kNoResources, RUNTIME_CLASS(SleepyDocument), RUNTIME_CLASS(CFrameWnd),
                                                  RUNTIME_CLASS(BusyView));
        app.AddDocTemplate(docTemplate);
        for (const wchar_t* name : {L"first.kxd", L"second.kxd"}) {
            auto* document = dynamic_cast<SleepyDocument*>(docTemplate->OpenDocumentFile(nullptr));
            ASSERT_NE(document, nullptr);
            document->SetPathName(writeNote(name, "saved"), FALSE);
            document->SetModifiedFlag(TRUE);
            documents.push_back(document);
        }
    }
    void TearDown() override
    {
        for (SleepyDocument* document : documents)
            document->SetModifiedFlag(FALSE);
        app.CloseAllDocuments(FALSE);
        pumpMessages();
    }

    FreshModuleState state;
    TestApp app;
    std::vector<SleepyDocument*> documents;
};

TEST_F(PowerSuspend, EachDocumentThatAskedToBeSavedIsSavedWhateverTheOthersSaid)
{
    // Both views are busy: each document asks whether to sleep anyway, then whether to save first. The first says
    // yes to saving, the second no.
    const ModalAnswers answers({press(IDYES), press(IDYES), press(IDYES), press(IDNO)});
    EXPECT_EQ(app.handlePowerQuerySuspend(TRUE), TRUE);
    EXPECT_EQ(answers.seen().size(), 4u);
    EXPECT_EQ(documents[0]->unpromptedSaves, 1) << "its yes was not lost to the second document's no";
    EXPECT_EQ(documents[1]->unpromptedSaves, 0);
    app.resumeFromSuspend();
}

TEST_F(PowerSuspend, OneDocumentThatRefusesDeniesTheSuspendAndNothingIsPrepared)
{
    const ModalAnswers answers({press(IDYES), press(IDNO), press(IDNO)});
    EXPECT_EQ(app.handlePowerQuerySuspend(TRUE), BROADCAST_QUERY_DENY);
    EXPECT_EQ(answers.seen().size(), 3u) << "the walk ends at the refusal";
    EXPECT_EQ(documents[0]->unpromptedSaves + documents[1]->unpromptedSaves, 0);
}

TEST_F(PowerSuspend, WithoutAskingABusyDocumentRefusesAndIdleOnesAgree)
{
    EXPECT_EQ(app.handlePowerQuerySuspend(FALSE), BROADCAST_QUERY_DENY);
    BusyView::busy = 0;
    EXPECT_EQ(app.handlePowerQuerySuspend(FALSE), TRUE);
    app.resumeFromSuspend();
    BusyView::busy = 1;
}

TEST_F(PowerSuspend, OfflineAvailabilityLeavesOutTheExceptedDocument)
{
    // The shell keeps no offline copies here, so only a document without a path counts as available.
    EXPECT_FALSE(app.areAllDocumentsAvailableOffline(nullptr));
    documents[1]->ClearPathName();
    EXPECT_FALSE(app.areAllDocumentsAvailableOffline(nullptr));
    EXPECT_TRUE(app.areAllDocumentsAvailableOffline(documents[0]));
}

} // namespace
