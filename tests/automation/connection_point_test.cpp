// Connection points, the container that finds them through the connection maps, and its enumerator.
#include <kxlib/kxcomobj.h>

#include "automation/com_fixture.h"
#include "support/assertions.h"
#include "support/faults.h"

using namespace KXLib300;
using comtest::Part;
using comtest::Sink;
using testing::ElementsAre;

namespace {

/// An event source with one outgoing interface, the property notifications.
class Source : public KXCOMObject
{
public:
    // Passing false leaves out enableConnections, so the container has no owner and cannot reach
    // the maps, even though they list the point.
    explicit Source(bool withContainer = true)
    {
        // References taken on the point are counted on its parent, and the point finds its
        // container through it.
        m_xNotify.setParent(this);
        // Recording an advice then allocates nothing, which the tests that make allocations fail rely on.
        m_xNotify.advised.reserve(8);
        if (withContainer)
            enableConnections();
    }

    // With no document proxy, references on a source lock nothing, and the tests see the
    // connection logic alone.
    KXCOMObject* getDocumentProxy() override { return nullptr; }
    BOOL isAutoDelete() override { return autoDelete; }
    long count() const { return m_dwRef; }
    // Off by default because most sources live on the stack; only one made with new may turn it
    // on.
    bool autoDelete = false;

    // The macros define a nested class XNotify and its member m_xNotify; the overrides between
    // them belong to that class, not to Source.
    BEGIN_CONNECTION_PART(Source, Notify)
        CONNECTION_IID(IID_IPropertyNotifySink)
        int GetMaxConnections() override
        {
            // The value -1 means no limit. It is read through a field so that a test can change it
            // between calls.
            return limit;
        }
        void OnAdvise(BOOL advise) override
        {
            // The throw comes before the record, so an advice that throws does not appear in
            // advised.
            if (throwOnAdvise)
                AfxThrowMemoryException();
            // TRUE is recorded for a new connection and FALSE for one that ended.
            advised.push_back(advise);
        }
        int limit = -1;
        bool throwOnAdvise = false;
        std::vector<BOOL> advised;
    END_CONNECTION_PART(Notify)

    XNotify& notify() { return m_xNotify; }
    IConnectionPoint* point() { return &m_xNotify.m_xConnPt; }

    DECLARE_INTERFACE_MAP()
    DECLARE_CONNECTION_MAP()
};

// Two maps with two uses: the interface map lets a client query the object for its container, and
// the connection map lets that container find the points by their interface.
BEGIN_INTERFACE_MAP(Source, KXCOMObject)
    INTERFACE_PART(Source, IID_IConnectionPointContainer, ConnPtContainer)
END_INTERFACE_MAP()

BEGIN_CONNECTION_MAP(Source, KXCOMObject)
    CONNECTION_PART(Source, IID_IPropertyNotifySink, Notify)
END_CONNECTION_MAP()

/// A second outgoing interface in a derived class's map.
class RicherSource : public Source
{
public:
    // Each point needs its own parent; the base constructor has set only that of the notification
    // point.
    RicherSource() { m_xRequests.setParent(this); }

    BEGIN_CONNECTION_PART(RicherSource, Requests)
        CONNECTION_IID(IID_IAdviseSink)
    END_CONNECTION_PART(Requests)

    DECLARE_CONNECTION_MAP()
};

// Naming Source as the base chains the maps: this class's point comes first, then the inherited
// one.
BEGIN_CONNECTION_MAP(RicherSource, Source)
    CONNECTION_PART(RicherSource, IID_IAdviseSink, Requests)
END_CONNECTION_MAP()

/// A container whose owner's maps list no connection point.
class Silent : public KXCOMObject
{
public:
    // The container gets an owner here, unlike in a Source made with false, but that owner's maps
    // have no entry for it to find.
    Silent() { enableConnections(); }
    KXCOMObject* getDocumentProxy() override { return nullptr; }
};

/// A connection point of its own, inside no object.
class Lone : public KXConnectionPoint
{
public:
    // No parent is ever set, so the point has no object whose container it could return.
    REFIID GetIID() override { return IID_IPropertyNotifySink; }
};

/// The sinks that the point's positions walk through.
std::vector<IUnknown*> walk(const KXConnectionPoint& point)
{
    std::vector<IUnknown*> sinks;
    // GetNextConnection moves the position on and sets it to null after the last sink, which ends
    // the loop.
    for (POSITION position = point.GetStartPosition(); position;)
        sinks.push_back(point.GetNextConnection(position));
    return sinks;
}

// Marks the single sink kept outside the array. Array positions are one-based indexes, so they are
// positive and cannot be mistaken for it.
const POSITION kFirstSink = reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1));

TEST(ConnectionPoint, TheSecondSinkMovesThemToAnArrayThatStays)
{
    kxtest::host();
    Source source;
    Sink a, b, c;
    DWORD cookieA = 0, cookieB = 0, cookieC = 0;
    IConnectionPoint* point = source.point();

    // The first sink goes into a plain pointer and no array is made yet.
    ASSERT_EQ(point->Advise(&a, &cookieA), S_OK);
    EXPECT_EQ(source.notify().m_pUnkFirstConnection, &a);
    EXPECT_EQ(source.notify().m_pConnections, nullptr);
    EXPECT_EQ(source.notify().GetStartPosition(), kFirstSink);
    // The second sink creates the array and both move into it, a before b; the single slot becomes
    // null, as only one of the two stores may be in use.
    ASSERT_EQ(point->Advise(&b, &cookieB), S_OK);
    EXPECT_EQ(source.notify().m_pUnkFirstConnection, nullptr);
    EXPECT_THAT(walk(source.notify()), ElementsAre(&a, &b));
    EXPECT_NE(cookieA, cookieB);
    EXPECT_EQ(a.references, 2u);

    // This cookie was given out while the sink sat in the single slot, and it still works after
    // the move to the array.
    ASSERT_EQ(point->Unadvise(cookieA), S_OK);
    ASSERT_EQ(point->Unadvise(cookieB), S_OK);
    ASSERT_NE(source.notify().m_pConnections, nullptr);
    EXPECT_EQ(source.notify().GetConnectionCount(), 0);
    // An array that exists but is empty must give a null position, otherwise a walk would try to
    // read an element that is not there.
    EXPECT_EQ(source.notify().GetStartPosition(), nullptr);
    EXPECT_EQ(a.references, 1u);
    EXPECT_EQ(b.references, 1u);

    ASSERT_EQ(point->Advise(&c, &cookieC), S_OK);
    EXPECT_EQ(source.notify().m_pUnkFirstConnection, nullptr) << "the array is never left";
    // Position 1 is the first array element, where c now is, although it is again the only sink.
    EXPECT_EQ(source.notify().GetStartPosition(), reinterpret_cast<POSITION>(1));
    EXPECT_THAT(walk(source.notify()), ElementsAre(&c));
    // Sinks a and b came, both left, then c came.
    EXPECT_THAT(source.notify().advised, ElementsAre(TRUE, TRUE, FALSE, FALSE, TRUE));
    // The array holds one sink, so 2 is just past its end; such a position is refused with an
    // exception instead of being read.
    POSITION past = reinterpret_cast<POSITION>(2);
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { source.notify().GetNextConnection(past); }));
}

TEST(ConnectionPoint, RefusalsChangeNothing)
{
    kxtest::host();
    Source source;
    // One connection fills the point, so the second sink below is refused.
    source.notify().limit = 1;
    Sink first, second, stranger(false);
    DWORD cookie = 0, other = 0;
    IConnectionPoint* point = source.point();
    ASSERT_EQ(point->Advise(&first, &cookie), S_OK);

    struct Case
    {
        const char* what;
        HRESULT result;
        HRESULT expected;
    };
    // The calls run while this array is being filled, one after another. Their results are
    // compared afterwards, and one look at the sinks then covers all four refusals.
    const Case cases[] = {
        {"past the limit", point->Advise(&second, &other), CONNECT_E_ADVISELIMIT},
        {"null sink", point->Advise(nullptr, &other), E_POINTER},
        {"unknown cookie", point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION},
        {"enumerating connections", point->EnumConnections(nullptr), E_NOTIMPL},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.result, each.expected) << each.what;
    EXPECT_THAT(walk(source.notify()), ElementsAre(&first));
    EXPECT_EQ(second.references, 1u);

    // With the limit still at 1, the next refusal could come from the limit and would say nothing
    // about the interface.
    source.notify().limit = -1;
    EXPECT_EQ(point->Advise(&stranger, &other), E_NOINTERFACE) << "a sink without the outgoing interface";
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION) << "a cookie is good once";
    EXPECT_EQ(first.references, 1u);
}

// Runs the same three connections while allocations are made to fail, and checks that each sink is
// either fully connected or fully refused.
TEST(ConnectionPoint, RunningOutOfMemoryInAdviseKeepsEverySinkCountedOnce)
{
    kxtest::host();
    // The sinks live outside the repeated part, so a reference lost or kept in one run would still
    // show in the checks that follow.
    Sink sinks[3];
    HRESULT advised[3] = {};
    HRESULT unadvised[3] = {};
    int held = 0;
    kxtest::forEachFailingAllocation(
        [&] {
            // Everything is set back first, because a run may stop early and the check would then
            // read the results of the run before it.
            std::fill(std::begin(advised), std::end(advised), E_FAIL);
            std::fill(std::begin(unadvised), std::end(unadvised), E_FAIL);
            // The value -1 stays only when the run ended before the count was taken.
            held = -1;
            Source source;
            DWORD cookies[3] = {};
            for (int each = 0; each < 3; ++each)
                advised[each] = source.point()->Advise(&sinks[each], &cookies[each]);
            // Counted before the sinks are removed, so that it can be compared with the number of
            // accepted ones.
            held = source.notify().GetConnectionCount();
            // Only an accepted sink has a cookie that may be given back.
            for (int each = 0; each < 3; ++each)
                if (advised[each] == S_OK)
                    unadvised[each] = source.point()->Unadvise(cookies[each]);
        },
        [&](bool) {
            int accepted = 0;
            if (held < 0)
                return; // the source itself could not be made
            for (int each = 0; each < 3; ++each) {
                EXPECT_TRUE(advised[each] == S_OK || advised[each] == E_OUTOFMEMORY) << each;
                if (advised[each] == S_OK) {
                    ++accepted;
                    EXPECT_EQ(unadvised[each], S_OK) << each;
                }
                // By now the source is gone too. Accepted or refused, a sink must be back at the
                // test's own reference.
                EXPECT_EQ(sinks[each].references, 1u) << each;
            }
            EXPECT_EQ(held, accepted);
        });
}

TEST(ConnectionPoint, FailedChecksAreReportedInTheirOwnWords)
{
    kxtest::host();
    const kxtest::AssertionLog log;
    Source source(false);
    Sink sink;
    // Fills the slot and the array together, a state that normal use never reaches, to trigger the
    // checks on it. The calls below are in the order of the expected messages.
    source.notify().m_pUnkFirstConnection = &sink;
    source.notify().m_pConnections = new CPtrArray;
    source.notify().GetStartPosition();
    source.notify().CreateConnectionArray();
    // The sink was put here without a reference, so it has to be taken out before the source goes
    // and releases the sinks it holds.
    source.notify().m_pUnkFirstConnection = nullptr;
    // The array is empty, so even position 1 is out of range.
    POSITION past = reinterpret_cast<POSITION>(1);
    kxtest::thrownBy([&] { source.notify().GetNextConnection(past); });
    Lone lone;
    IConnectionPointContainer* container = nullptr;
    EXPECT_EQ(lone.m_xConnPt.GetConnectionPointContainer(&container), E_FAIL) << "a point that no object embeds";
    IConnectionPoint* found = nullptr;
    source.m_xConnPtContainer.FindConnectionPoint(IID_IPropertyNotifySink, nullptr);
    // This call has a place for its result, so it gets past the pointer check and reports the
    // missing owner instead.
    source.m_xConnPtContainer.FindConnectionPoint(IID_IPropertyNotifySink, &found);

    // A parent that is no COM object of ours gets no reference.
    CCmdTarget stranger;
    source.notify().setParent(&stranger);
    source.point()->AddRef();
    source.point()->Release();
    // A CCmdTarget starts with a count of 1, and neither call has changed it; each has logged an
    // entry of 0 instead.
    EXPECT_EQ(stranger.m_dwRef, 1);
    EXPECT_THAT(log.failures(),
                ElementsAre("m_pConnections == NULL || m_pUnkFirstConnection == NULL", "m_pConnections == NULL",
                            "(int)pos > 0 && (int)pos <= m_pConnections->GetSize()", "pCPC != NULL", "ppCP != NULL",
                            "pThis != NULL", "0", "0"));
}

TEST(ConnectionPoint, WhatAnOverrideThrowsReachesTheClientAsAStatus)
{
    kxtest::host();
    Source source;
    Sink sink;
    DWORD cookie = 0;
    source.notify().throwOnAdvise = true;
    EXPECT_EQ(source.point()->Advise(&sink, &cookie), E_OUTOFMEMORY);
    // Cookie 1 names the connection made above. Had there been none, the result would be
    // CONNECT_E_NOCONNECTION. The override throws for the removal as well.
    EXPECT_EQ(source.point()->Unadvise(1), E_OUTOFMEMORY) << "the connection was made before the override threw";
    // The sink is given up even though the override threw during its removal.
    EXPECT_EQ(sink.references, 1u);
}

TEST(ConnectionPoint, ReleasesItsSinksWhenItGoes)
{
    kxtest::host();
    Sink a, b;
    {
        Source source;
        // A null cookie pointer is accepted; these connections are meant to end only with the
        // source.
        source.point()->Advise(&a, nullptr);
        source.point()->Advise(&b, nullptr);
        EXPECT_EQ(a.references, 2u);
    }
    EXPECT_EQ(a.references, 1u);
    EXPECT_EQ(b.references, 1u);
}

TEST(ConnectionPoint, CountsOnItsParentAndFindsItsContainer)
{
    kxtest::host();
    Source source;
    IConnectionPoint* point = source.point();
    point->AddRef();
    // The point keeps no count of its own for its clients: the reference shows up on the source.
    EXPECT_EQ(source.count(), 1);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(point->GetConnectionPointContainer(&container), S_OK);
    EXPECT_EQ(container, &source.m_xConnPtContainer);
    container->Release();
    point->Release();
    EXPECT_EQ(source.count(), 0);

    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(IsEqualIID(iid, IID_IPropertyNotifySink));
    IUnknown* unknown = nullptr;
    ASSERT_EQ(point->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // A point's IUnknown is the point itself and not the source, so a client sees the two as
    // separate COM objects.
    EXPECT_EQ(unknown, point);
    unknown->Release();
}

TEST(ConnectionPointContainer, FindsPointsAndCountsExactlyOnItsOwner)
{
    kxtest::host();
    auto* source = new RicherSource;
    // The last Release in this test must delete the source, so it is made with new and never
    // deleted by hand.
    source->autoDelete = true;
    IConnectionPointContainer* container = &source->m_xConnPtContainer;
    // At count 0 an AddRef must not pass through the final release.
    EXPECT_EQ(container->AddRef(), 1u);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, container);
    // One reference is from the AddRef and one from the query; both are counted on the source.
    EXPECT_EQ(source->count(), 2);
    unknown->Release();

    IConnectionPoint* found = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(IID_IAdviseSink, &found), S_OK);
    // The derived class's own point is found, not the inherited one.
    EXPECT_NE(found, source->point());
    found->Release();
    ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &found), S_OK);
    EXPECT_EQ(found, source->point()) << "a base class's map is searched too";
    found->Release();
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, nullptr), E_POINTER);
    // Every point found took one reference on the source and gave it back, and the failed searches
    // took none. Only the first AddRef is left.
    EXPECT_EQ(source->count(), 1);
    container->Release(); // deletes the source
}

TEST(ConnectionPointContainer, WithoutAnOwnerFindsNothing)
{
    kxtest::host();
    Source source(false);
    IConnectionPoint* found = nullptr;
    // The maps of Source do list this interface, but without an owner the container has no way to
    // them.
    EXPECT_EQ(source.m_xConnPtContainer.FindConnectionPoint(IID_IPropertyNotifySink, &found), E_NOINTERFACE);
    EXPECT_EQ(source.m_xConnPtContainer.FindConnectionPoint(IID_IPropertyNotifySink, nullptr), E_POINTER);
}

/// The points that an enumerator hands out, released again.
std::vector<IConnectionPoint*> drain(IEnumConnectionPoints* enumerator, ULONG wanted, HRESULT expected)
{
    // Sized to the request because Next writes up to that many pointers.
    std::vector<IConnectionPoint*> points(wanted);
    ULONG fetched = 0;
    EXPECT_EQ(enumerator->Next(wanted, points.data(), &fetched), expected);
    // Cut down to what was delivered, so that the loop does not call Release on null slots. The
    // returned pointers hold no reference and serve for comparison only.
    points.resize(fetched);
    for (IConnectionPoint* point : points)
        point->Release();
    return points;
}

TEST(EnumConnPoints, ListsTheMapsPointsAndClonesShareThem)
{
    kxtest::host();
    RicherSource source;
    IEnumConnectionPoints* enumerator = nullptr;
    ASSERT_EQ(source.m_xConnPtContainer.EnumConnectionPoints(&enumerator), S_OK);
    IConnectionPoint* requests = nullptr;
    ASSERT_EQ(source.m_xConnPtContainer.FindConnectionPoint(IID_IAdviseSink, &requests), S_OK);
    // The pointer stays good for comparison after this, because the point is a part of the source.
    requests->Release();

    // The map order makes the request point first; the notification point is left for the clone.
    EXPECT_THAT(drain(enumerator, 1, S_OK), ElementsAre(requests));
    IEnumConnectionPoints* clone = nullptr;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    // Released before the clone is used, so the clone cannot depend on the enumerator it came
    // from.
    enumerator->Release();
    // The clone holds what its source owned, at its source's position.
    EXPECT_THAT(drain(clone, 3, S_FALSE), ElementsAre(source.point()));
    EXPECT_EQ(clone->Reset(), S_OK);
    // There are two points, so skipping three from the start runs past the end.
    EXPECT_EQ(clone->Skip(3), S_FALSE);
    clone->Release();
    EXPECT_EQ(source.count(), 0) << "every reference on the points was given back";
    // References on an embedded point go to its parent, so its own count stays at the initial 1.
    EXPECT_EQ(source.notify().m_dwRef, 1);

    Part plain;
    // Listing succeeds with an empty enumerator here, while a search in such a container fails
    // with E_NOINTERFACE.
    ASSERT_EQ(plain.m_xConnPtContainer.EnumConnectionPoints(&enumerator), S_OK);
    EXPECT_TRUE(drain(enumerator, 1, S_FALSE).empty()) << "a container without an owner";
    enumerator->Release();
    Silent silent;
    ASSERT_EQ(silent.m_xConnPtContainer.EnumConnectionPoints(&enumerator), S_OK);
    EXPECT_TRUE(drain(enumerator, 1, S_FALSE).empty()) << "a class whose maps list no point";
    enumerator->Release();
}

} // namespace
