// Change descriptions reach a document's views as dual objects that hold no document open.
#include <kxlib/kxdoc.h>

#include "support/host.h"

#include <kxframe/view.h>

using namespace KXLib300;

namespace {

// Sends a view two updates through notifyAllViews, one with the caller's own KXChangeData and one
// with none, and checks what arrived. During each update the view takes and returns a client
// reference, so the test can check afterwards that the description on its stack survived with a
// count of 0.
class PlainDoc : public KXDoc
{
public:
    // The document lives on the test's stack, so it must not delete itself when RemoveView takes
    // its last view away.
    PlainDoc() { m_bAutoDelete = FALSE; }
};

/// Hears every update, and takes each hint's IKXDualObject as a client would.
class ListeningView : public CView
{
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM hint, CObject* hintObject) override
    {
        auto* data = dynamic_cast<KXChangeData*>(hintObject);
        // Flag and reachability are read during the update; afterwards the test only compares the
        // data pointer and never follows it.
        heard.push_back({hint, data, data ? data->hintFlag : short(0), data ? reachable(data) : false});
    }

    struct Notice
    {
        LPARAM hint;
        KXChangeData* data;
        short flag;
        bool reachable;
    };
    std::vector<Notice> heard;

private:
    static bool reachable(KXChangeData* data)
    {
        // TRUE asks for a counted reference, which the Release below pairs with.
        IUnknown* dual = data->getInterface(IID_IKXDualObject, TRUE);
        const bool found = KXDualObject::FromInterface(dual) == data;
        if (dual)
            dual->Release();
        return found;
    }
};

TEST(ChangeData, ViewsHearChangesAsDualObjects)
{
    kxtest::host();
    PlainDoc document;
    ListeningView view;
    document.AddView(&view);

    KXChangeData mine;
    mine.hintFlag = 5;
    document.notifyAllViews(nullptr, 12, &mine);
    document.notifyAllViews(nullptr, 13, nullptr);
    ASSERT_EQ(view.heard.size(), 2u);
    EXPECT_EQ(view.heard[0].hint, 12);
    EXPECT_EQ(view.heard[0].data, &mine);
    EXPECT_EQ(view.heard[0].flag, 5);
    EXPECT_EQ(view.heard[1].hint, 13);
    EXPECT_NE(view.heard[1].data, nullptr) << "a fresh description stands in for none";
    EXPECT_EQ(view.heard[1].flag, 1);
    EXPECT_TRUE(view.heard[0].reachable && view.heard[1].reachable);
    EXPECT_EQ(mine.getDocumentProxy(), nullptr);
    EXPECT_EQ(mine.m_dwRef, 0) << "the client's reference was given back, and the description was not deleted";
    document.RemoveView(&view);
}

} // namespace
