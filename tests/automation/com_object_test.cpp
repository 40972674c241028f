// COM objects: outside references, the document lock and the final release.
#include <kxlib/kxarch.h>
#include <kxlib/kxcomobj.h>

#include "automation/com_fixture.h"
#include "support/assertions.h"

#include <kxframe/file.h>

using namespace KXLib300;
using comtest::DocumentProxy;
using comtest::events;
using comtest::Part;
using testing::ElementsAre;

namespace {

// Follows outside references on a Part from the first to the last and reads their effects from the
// proxy's count and the shared event list. The first outside reference takes one reference on the
// document proxy; the last asks isAutoDelete, gives the proxy's reference back and only then
// deletes. Tests that compare events clear the list first, because it outlives each test.
TEST(COMObject, TheFirstOutsideReferenceLocksTheDocumentOnce)
{
    kxtest::host();
    DocumentProxy proxy;
    Part part(&proxy);
    EXPECT_EQ(part.count(), 0);
    events.clear();

    IDispatch* first = part.getIDispatch(TRUE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(part.count(), 1);
    EXPECT_EQ(proxy.count(), 1);
    IDispatch* second = part.getIDispatch(TRUE);
    EXPECT_EQ(second, first);
    EXPECT_EQ(part.count(), 2);
    EXPECT_EQ(proxy.count(), 1);
    EXPECT_THAT(events, ElementsAre("lock"));

    // The last release gives the lock back; an object that is not auto-deleting stays, and locks again later.
    second->Release();
    first->Release();
    EXPECT_THAT(events, ElementsAre("lock", "asked", "unlock"));
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_FALSE(part.locked());
    part.externalAddRef();
    EXPECT_TRUE(part.locked());
    part.externalRelease();
    EXPECT_EQ(proxy.count(), 0);
}

TEST(COMObject, OnlyAFoundInterfaceLocksTheDocument)
{
    kxtest::host();
    DocumentProxy proxy;
    Part part(&proxy);
    // The pointer starts out non-null, so finding null after the failed query proves that the
    // query wrote it.
    void* out = &out;
    EXPECT_EQ(part.externalQueryInterface(IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(part.getInterface(IID_IStream, TRUE), nullptr);
    EXPECT_FALSE(part.locked());
    // FALSE hands out the pointer without a reference, so there is nothing to release here.
    EXPECT_EQ(part.getInterface(IID_IDispatch, FALSE), part.getIDispatch(FALSE));
    EXPECT_FALSE(part.locked()) << "an interface without a reference takes no lock";

    ASSERT_EQ(part.externalQueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_TRUE(part.locked());
    EXPECT_EQ(out, part.getIDispatch(FALSE)) << "the only interface is the object's identity";
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(proxy.count(), 0);
}

TEST(COMObject, TheFinalReleaseAsksFirstThenUnlocksThenDeletes)
{
    kxtest::host();
    DocumentProxy proxy;
    events.clear();
    // A part that deletes itself must come from the heap, and it must not be touched after its
    // final release.
    auto* part = new Part(&proxy, true);
    part->externalAddRef();
    part->externalRelease();
    EXPECT_THAT(events, ElementsAre("lock", "asked", "unlock", "deleted"));

    // Without a document proxy there is no lock, and the object still goes.
    events.clear();
    auto* alone = new Part(nullptr, true);
    alone->getIDispatch(TRUE)->Release();
    EXPECT_THAT(events, ElementsAre("asked", "deleted"));
}

TEST(COMObject, TheFrameworkFormsAreReportedAndStillCount)
{
    kxtest::host();
    const kxtest::AssertionLog log;
    DocumentProxy proxy;
    Part part(&proxy);
    // Each of the three framework-named calls below logs one failed assertion with the text FALSE
    // and then does its work; the library's own getIDispatch logs nothing.
    EXPECT_EQ(part.ExternalAddRef(), 1u);
    EXPECT_TRUE(part.locked());
    EXPECT_EQ(part.GetInterface(IID_IDispatch), part.getIDispatch(FALSE));
    EXPECT_EQ(part.ExternalRelease(), 0u);
    EXPECT_FALSE(part.locked());
    EXPECT_THAT(log.failures(), ElementsAre("FALSE", "FALSE", "FALSE"));
}

class FailingPart : public Part
{
public:
    // Returns a failing result and throws nothing itself, so the exception the test expects must
    // come from Serialize.
    KXReturn serialize(KXArchive&) override { return KXRBadFormat; }
};

TEST(COMObject, ASerializeThatFailsWithoutARecordStillThrows)
{
    kxtest::host();
    KXRIgnoreError();
    FailingPart part;
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    EXPECT_NE(kxtest::thrownBy([&] { part.Serialize(archive); }), nullptr);
    // The counterpart: a part that keeps the inherited serialize goes through the same archive
    // without an exception.
    Part plain;
    EXPECT_EQ(kxtest::thrownBy([&] { plain.Serialize(archive); }), nullptr);
}

} // namespace
