// The document tree, the modified flag, view notices, listeners and the error sink.
#include "doc_fixture.h"
#include <kxframe/view.h>

#include <kxlib/kxcmd.h>
#include <kxlib/kxdate.h>
#include <kxlib/kxfile.h>

#include <memory>

using namespace KXLib300;
using doctest::TestDoc;

namespace {

// Builds small trees of documents, up to main, child and grandchild, and checks which way an
// effect travels through them. Modification and errors climb from the grandchild to the root, a
// view notice climbs one level, and the encryption key passes down once, when a child is made. The
// notice test routes view updates into the shared list `notices`, so it empties the list first and
// takes the hook off at the end. Listeners and error sinks are local objects that record what they
// hear.
struct Notice
{
    CView* view;
    LPARAM hint;
    short hintValue;
    long long childHint;
};

std::vector<Notice> notices;

// Tells the two kinds of payload apart by trying both casts. A cast that fails, or a null object,
// leaves the markers -99 and -1, so a test can see from the record which kind of data arrived.
void recordNotice(CView* view, CView*, LPARAM hint, CObject* object)
{
    auto* data = dynamic_cast<KXChangeData*>(object);
    auto* child = dynamic_cast<KXChildDocumentChangedData*>(object);
    notices.push_back({view, hint, data ? data->hintValue : short(-99), child ? child->childHint : -1});
}

/// A view without a window: the document keeps it, hands it on and, on letting it go, clears its document.
class StandInView : public CView
{
protected:
    void OnDraw(CDC*) override {}
};

// The array is static, so the same number gives the same view throughout the run and a test can
// compare addresses. Valid numbers are 0 to 2.
CView* fakeView(int n)
{
    static StandInView views[3];
    return &views[n];
}

TEST(DocTree, ChildIdsNeverCollide)
{
    TestDoc main;
    // Id 0 asks the parent for its next free id; any other value is taken as given.
    auto* first = new TestDoc(&main, 0);
    EXPECT_EQ(first->getID(), 1u);
    // An id equal to the next free one must move it on.
    auto* taken = new TestDoc(&main, 2);
    EXPECT_EQ(main.getNextChildID(), 3u);
    auto* high = new TestDoc(&main, 7);
    // The explicit id 7 has pushed the counter past the gap from 3 to 6, so the next automatic id
    // is 8 and the gap stays unused.
    auto* next = new TestDoc(&main, 0);
    EXPECT_EQ(high->getID(), 7u);
    EXPECT_EQ(next->getID(), 8u);
    EXPECT_EQ(taken->getStorageName(), L"Subdocument 2");
    EXPECT_EQ(main.childFromID(7), high);
    EXPECT_EQ(main.getNChildren(), 4);
    // Deleting a child takes it out of its parent: the count falls from 4 to 3 and a search for id
    // 2 gives null.
    delete taken;
    EXPECT_EQ(main.getNChildren(), 3);
    EXPECT_EQ(main.childFromID(2), nullptr);
}

TEST(DocTree, ChildCopiesTheKeyOnce)
{
    TestDoc main;
    unsigned char key[16] = {1, 2, 3};
    main.setEncryptionKey(key);
    main.setEncryptionVersion(0x200);
    main.SetPathName(L"C:\\reports\\a.kxd", FALSE);
    auto* child = new TestDoc(&main, 0);
    // The parent's key changes after the child was made. The child must still return the bytes 1,
    // 2, 3, which shows that it holds a copy and does not ask its parent.
    unsigned char changed[16] = {9};
    main.setEncryptionKey(changed);
    unsigned char got[16] = {};
    child->getEncryptionKey(got);
    EXPECT_EQ(std::memcmp(got, key, 16), 0);
    EXPECT_EQ(child->getEncryptionVersion(), 0x200);
    EXPECT_EQ(child->GetPathName(), L"C:\\reports\\a.kxd");
    EXPECT_FALSE(child->m_bAutoDelete);
    EXPECT_EQ(child->getMainDocument(), &main);
}

TEST(DocModified, FlagRunsUpTheTreeAndStamps)
{
    TestDoc main;
    auto* child = new TestDoc(&main, 0);
    auto* grandchild = new TestDoc(child, 0);
    // Date 0 and time -1 are start values that a stamp replaces, so the checks below can tell a
    // stamped document from an untouched one.
    for (TestDoc* document : {&main, child, grandchild}) {
        document->setLastModificationDate(0);
        document->setLastModificationTime(-1);
    }
    grandchild->SetModifiedFlag(TRUE, 0, TRUE);
    for (TestDoc* document : {&main, child, grandchild}) {
        EXPECT_TRUE(document->IsModified());
        EXPECT_EQ(document->getLastModificationDate(), GetTodayDate());
        EXPECT_NE(document->getLastModificationTime(), -1);
    }
    // Clearing climbs as setting does: one call on the grandchild clears the flag of the child and
    // the main document too.
    grandchild->SetModifiedFlag(FALSE, 0, TRUE);
    for (TestDoc* document : {&main, child, grandchild})
        EXPECT_FALSE(document->IsModified());

    // The framework's own flag stays with one document, and the tree reports it upwards when asked.
    grandchild->CDocument::SetModifiedFlag(TRUE);
    // The two questions differ: `IsModified` answers for the one document, `getModifiedFlag` also
    // takes in what lies below it, here a grandchild two levels down.
    EXPECT_FALSE(main.IsModified());
    EXPECT_TRUE(main.getModifiedFlag());
    // No stamp without the third argument, nor with the second.
    main.setLastModificationDate(0);
    main.SetModifiedFlag(TRUE, 0, FALSE);
    main.SetModifiedFlag(TRUE, 1, TRUE);
    // The date is still 0 after both calls, so neither of them stamped.
    EXPECT_EQ(main.getLastModificationDate(), 0);
}

TEST(DocViews, ChildNoticesReachTheParentOnly)
{
    afx::viewCalls().update = recordNotice;
    notices.clear();
    TestDoc main;
    auto* child = new TestDoc(&main, 0);
    auto* grandchild = new TestDoc(child, 0);
    main.AddView(fakeView(0));
    child->AddView(fakeView(1));
    grandchild->AddView(fakeView(2));

    KXChangeData data;
    data.hintValue = 42;
    // The grandchild's view gets hint 9 as it was sent. The child's view gets the child-changed
    // hint, with the 9 carried inside its data. The main document's view gets nothing, hence two
    // notices and not three.
    grandchild->notifyAllViews(nullptr, 9, &data);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].view, fakeView(2));
    EXPECT_EQ(notices[0].hint, 9);
    EXPECT_EQ(notices[1].view, fakeView(1));
    EXPECT_EQ(notices[1].hint, KXChildDocumentChangedHint);
    EXPECT_EQ(notices[1].childHint, 9);

    // A parent that ignores notices still hears of its child's; a child that ignores them sends nothing.
    notices.clear();
    child->setIgnoreViewNotifications(TRUE);
    grandchild->notifyAllViews(nullptr, 1, nullptr);
    EXPECT_EQ(notices.size(), 2u);
    // The call passed no data, yet the view received a `KXChangeData` with value 0. A null payload
    // would have left -99 here.
    EXPECT_EQ(notices[0].hintValue, 0);
    notices.clear();
    // The child is still ignoring notices, so neither its own view nor the main document's view
    // hears of this one.
    child->notifyAllViews(nullptr, 1, nullptr);
    EXPECT_TRUE(notices.empty());

    main.notifyChildViews(fakeView(1), 5, &data);
    EXPECT_TRUE(notices.empty()) << "the sender itself is not told";

    grandchild->RemoveView(fakeView(2));
    child->RemoveView(fakeView(1));
    main.RemoveView(fakeView(0));
    // The hook is shared by the whole test program; left in place, it would go on filling
    // `notices` from later tests.
    afx::viewCalls().update = nullptr;
}

// Two things hold an auto-deleting document: its views and its references. Removing the last view
// while one reference is out must not destroy it; the `release` that follows does, so the test has
// no delete of its own.
TEST(DocViews, LastViewClosesAnAutoDeletingDocumentUnlessReferenced)
{
    struct Watch : KXDoc::EventListener
    {
        int destroyed = 0;
        void commandStackChanged(KXDoc*) override {}
        void documentDestroyed(KXDoc*) override { ++destroyed; }
    } watch;
    auto* document = new TestDoc;
    document->m_bAutoDelete = TRUE;
    document->addListener(&watch);
    document->AddView(fakeView(0));
    document->addRef();
    document->RemoveView(fakeView(0));
    EXPECT_EQ(watch.destroyed, 0);
    document->release();
    EXPECT_EQ(watch.destroyed, 1);
}

// `first` is added twice but counts one change per command, so a duplicate is dropped. During the
// first command it removes `second`, which is still told of that command and hears nothing of the
// next one.
TEST(DocListeners, RegisteredOnceAndToldFromACopy)
{
    struct Listener : KXDoc::EventListener
    {
        KXDoc* document = nullptr;
        Listener* removeOnNotice = nullptr;
        int changes = 0;
        int destroyed = 0;
        void commandStackChanged(KXDoc* changed) override
        {
            ++changes;
            if (removeOnNotice)
                changed->removeListener(removeOnNotice);
        }
        void documentDestroyed(KXDoc*) override { ++destroyed; }
    };
    Listener first, second, never;
    {
        // The inner block ends the document's life before the listeners', so the destruction
        // notices can be counted after it.
        TestDoc document;
        document.addListener(&first);
        document.addListener(&first);
        document.addListener(&second);
        document.addListener(nullptr);
        document.removeListener(&never);
        first.removeOnNotice = &second;
        // The copy still tells the listener removed meanwhile.
        document.performUndo(); // nothing to undo: no notice
        EXPECT_EQ(first.changes, 0);
        struct Step : KXCommand
        {
            using KXCommand::KXCommand;
            // Does nothing and reports success, so the notice comes from performing a command and
            // not from any effect of it.
            KXReturn execute() override { return KXRNoError; }
        };
        document.performCommand(new Step(&document, 0));
        EXPECT_EQ(first.changes, 1);
        EXPECT_EQ(second.changes, 1);
        document.performCommand(new Step(&document, 0));
        EXPECT_EQ(second.changes, 1);
    }
    EXPECT_EQ(first.destroyed, 1);
    // Removed before the document went, `second` hears nothing of its end.
    EXPECT_EQ(second.destroyed, 0);
}

TEST(DocErrors, EverySinkUpTheTreeHearsOnce)
{
    struct Sink : KXErrorSink
    {
        short bit;
        std::vector<unsigned long> codes;
        explicit Sink(short b) : bit(b) {}
        // The two overloads differ in how they answer: this one adds the sink's bit to the
        // caller's flags, the other returns a plain 0.
        void recordError(unsigned long code, short& flags) override
        {
            codes.push_back(code);
            flags |= bit;
        }
        short recordError(unsigned long code) override
        {
            codes.push_back(code);
            return 0;
        }
    };
    Sink mainSink(1), childSink(4);
    TestDoc main;
    auto* child = new TestDoc(&main, 0);
    auto* grandchild = new TestDoc(child, 0);
    // With no sink anywhere on the way up, the error is reported as not recorded.
    EXPECT_FALSE(grandchild->recordError(5));
    main.setErrorSink(&mainSink);
    EXPECT_TRUE(grandchild->recordError(7));
    EXPECT_EQ(mainSink.codes, std::vector<unsigned long>{7});
    child->setErrorSink(&childSink);
    short flags = 0x10;
    EXPECT_TRUE(grandchild->recordError(8, flags));
    // The caller's 0x10 is kept and both sinks add their bits: 0x10 | 4 | 1 = 0x15.
    EXPECT_EQ(flags, 0x15);
    EXPECT_EQ(childSink.codes, std::vector<unsigned long>{8});
    // Resetting names the sink to be taken off. `mainSink` is not the child's sink, so this
    // changes nothing and `childSink` still records error 9, its second code.
    child->resetErrorSink(&mainSink);
    EXPECT_TRUE(child->recordError(9));
    EXPECT_EQ(childSink.codes.size(), 2u);
    child->resetErrorSink(&childSink);
    main.resetErrorSink(&mainSink);
}

TEST(DocSummary, MainDocumentsHaveOneChildrenNone)
{
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    ASSERT_NE(document->getSummInfo(), nullptr);
    EXPECT_TRUE(document->setDocumentTitle(L"Quarter"));
    EXPECT_EQ(document->getDocumentTitle(), L"Quarter");
    auto* child = new TestDoc(document.get(), 0);
    EXPECT_EQ(child->getSummInfo(), nullptr);
    // Without summary data a setter returns false and a getter gives an empty string; neither
    // fails harder than that.
    EXPECT_FALSE(child->setDocumentComments(L"x"));
    EXPECT_EQ(child->getDocumentComments(), L"");
}

TEST(DocStreams, IdsWrapAndStopRaising)
{
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    // The caller owns the returned stream and deletes it. Opening id 5 by hand moves the next free
    // id to 6.
    delete document->openStream(5, 0x1012);
    EXPECT_EQ(document->getNextStreamID(), 6u);
    EXPECT_TRUE(document->removeStream(5));
    EXPECT_FALSE(document->removeStream(5));
    // One past the highest id makes the next assignment start again at 1 and sets the wrapped
    // mark.
    document->setNextStreamID(KXMaxStreamID + 1);
    EXPECT_EQ(document->assignStreamID(), 1u);
    EXPECT_TRUE(document->getStreamIDsWrapped());
    delete document->openStream(500, 0x1012);
    // Before the wrap, opening stream 500 would have raised the counter to 501. Once wrapped, it
    // stays at 2, the id after the one just assigned.
    EXPECT_EQ(document->getNextStreamID(), 2u);
    EXPECT_EQ(document->openStream(501, 0x1012, L"a name that is far too long for it"), nullptr);
}

} // namespace
