// Automation proxies that outlive their parts, and named parts whose names travel in side stream 257.
#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxproxy.h>

#include "automation/com_fixture.h"
#include "support/assertions.h"

using namespace KXLib300;
using afx::ComPtr;

namespace {

class PartsDoc : public KXDoc
{
public:
    PartsDoc() = default;
};

int proxiesAlive = 0;

class FieldProxy : public KXProxy
{
public:
    explicit FieldProxy(KXObjectWithProxy* field) : KXProxy(field)
    {
        EnableAutomation();
        ++proxiesAlive;
    }
    ~FieldProxy() override { --proxiesAlive; }
};

class Field : public KXNamedObjectWithProxy
{
public:
    explicit Field(KXDoc* document) : m_document(document) {}

    KXDoc* getDocument() const override { return m_document; }
    KXProxy* createProxy() override { return makesProxies ? new FieldProxy(this) : nullptr; }
    void getBaseName(KXString& name) override { name = L"Field"; }
    unsigned short getTypeID() override { return 1; }
    using KXObjectName::storedName;

    bool makesProxies = true;

private:
    KXDoc* m_document;
};

TEST(Proxy, AProxyThatNobodyHoldsGoesWithItsPart)
{
    kxtest::host();
    PartsDoc document;
    auto* field = new Field(&document);
    KXProxy* proxy = field->getProxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(field->getProxy(), proxy);
    EXPECT_EQ(proxy->getDocument(), &document);
    EXPECT_FALSE(proxy->isAutoDelete());
    EXPECT_EQ(proxiesAlive, 1);
    delete field;
    EXPECT_EQ(proxiesAlive, 0);
}

TEST(Proxy, AHeldProxyOutlivesItsPartUntilTheLastRelease)
{
    kxtest::host();
    PartsDoc document;
    auto* field = new Field(&document);
    IDispatch* held = field->getIDispatch(TRUE);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(KXProxy::RealObjectFromInterface(held), field);
    // A client's releases never delete the proxy of a live part.
    held->AddRef();
    held->Release();
    EXPECT_EQ(proxiesAlive, 1);

    delete field;
    EXPECT_EQ(proxiesAlive, 1);
    EXPECT_EQ(KXProxy::RealObjectFromInterface(held), nullptr);
    auto* proxy = static_cast<KXProxy*>(KXDualObject::FromInterface(held));
    EXPECT_EQ(proxy->getRealObject(), nullptr);
    EXPECT_EQ(proxy->getDocument(), &document) << "a disconnected proxy keeps its document";
    held->Release();
    EXPECT_EQ(proxiesAlive, 0);
}

TEST(Proxy, OnlyAProxysInterfaceLeadsToAPart)
{
    kxtest::host();
    PartsDoc document;
    Field field(&document), other(&document);
    IUnknown* proxied = field.getInterface(IID_IDispatch, FALSE);
    field.getProxy()->disconnect(&other);
    EXPECT_EQ(KXProxy::RealObjectFromInterface(proxied), &field) << "another part does not disconnect it";

    KXChangeData notProxy;
    IUnknown* dual = notProxy.getInterface(IID_IKXDualObject, TRUE);
    EXPECT_EQ(KXProxy::RealObjectFromInterface(dual), nullptr);
    dual->Release();
    comtest::Sink foreign;
    EXPECT_EQ(KXProxy::RealObjectFromInterface(&foreign), nullptr);
    EXPECT_EQ(KXProxy::RealObjectFromInterface(nullptr), nullptr);
}

TEST(Proxy, AProxyWithoutAPartOrADocumentIsReported)
{
    kxtest::host();
    const kxtest::AssertionLog log;
    const FieldProxy orphan(nullptr);
    EXPECT_EQ(orphan.getDocument(), nullptr);
    Field loose(nullptr);
    FieldProxy unhoused(&loose);
    unhoused.disconnect(&loose);
    EXPECT_EQ(unhoused.getRealObject(), nullptr);
    EXPECT_THAT(log.failures(), testing::ElementsAre("realObject", "document", "document", "document"));
}

TEST(Proxy, APartWithoutAProxyOffersNothing)
{
    kxtest::host();
    PartsDoc document;
    Field field(&document);
    field.makesProxies = false;
    void* out = &out;
    EXPECT_EQ(field.externalQueryInterface(IID_IDispatch, &out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(field.getInterface(IID_IDispatch, TRUE), nullptr);
    EXPECT_EQ(field.getIDispatch(TRUE), nullptr);
    field.makesProxies = true;
    ASSERT_EQ(field.externalQueryInterface(IID_IDispatch, &out), S_OK) << "a later call tries again";
    static_cast<IUnknown*>(out)->Release();
}

class SideStream : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        afx::ComPtr<ILockBytes> bytes;
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(
            StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
        writer.SetRootStorage(storage.Get());
        reader.SetRootStorage(storage.Get());
    }

    /// Serialises the fields into "Contents", or from it, through a main archive of `document`.
    void serialize(KXDoc& document, UINT mode, std::initializer_list<Field*> fields)
    {
        KXOleStreamFile contents;
        ASSERT_TRUE(mode == CArchive::store ? contents.createStream(storage.Get(), L"Contents", 0x1012)
                                            : contents.openStream(storage.Get(), L"Contents", 0x0010));
        KXMainArchive archive(&contents, mode);
        archive.getMainCArchive().m_pDocument = &document;
        for (Field* field : fields)
            EXPECT_EQ(field->serialize(archive), KXRNoError);
        if (mode == CArchive::store)
            archive.Close();
    }

    afx::ComPtr<IStorage> storage;
    PartsDoc writer;
    PartsDoc reader;
};

TEST_F(SideStream, NamesAndDispatchIdsComeBackInOrder)
{
    Field unnamed(&writer), total(&writer);
    unnamed.setDispID(5);
    ASSERT_TRUE(total.setName(L"Total"));
    total.setDispID(7);
    serialize(writer, CArchive::store, {&unnamed, &total});

    Field first(&reader), second(&reader);
    serialize(reader, CArchive::load, {&first, &second});
    EXPECT_EQ(first.storedName(), L"Field1") << "an object without a name is stored under a generated one";
    EXPECT_EQ(first.getDispID(), 5);
    EXPECT_EQ(second.storedName(), L"Total");
    EXPECT_EQ(second.getDispID(), 7);
    EXPECT_EQ(reader.lookupNamedObject(L"Field1"), &first);
    EXPECT_EQ(reader.lookupNamedObject(L"Total"), &second);
}

TEST_F(SideStream, ContentsCarryTheNameUnlessItIsTaken)
{
    Field total(&writer);
    ASSERT_TRUE(total.setName(L"Total"));
    KXMemFile file;
    {
        KXArchive archive(&file, CArchive::store);
        EXPECT_EQ(total.saveContentsIn(archive), KXRNoError);
        archive.getCArchive().Close();
    }
    Field copy(&reader), rival(&reader);
    ASSERT_TRUE(rival.setName(L"Rival"));
    for (Field* each : {&copy, &rival}) {
        ASSERT_EQ(file.seekToBegin(), KXRNoError);
        KXArchive archive(&file, CArchive::load);
        EXPECT_EQ(each->loadFrom(archive), KXRNoError);
    }
    EXPECT_EQ(copy.storedName(), L"Total");
    EXPECT_EQ(rival.storedName(), L"Rival") << "a name that another object has is refused";

    KXMemFile empty;
    KXArchive archive(&empty, CArchive::load);
    KXRIgnoreError();
    EXPECT_NE(rival.loadFrom(archive), KXRNoError);
    EXPECT_EQ(rival.storedName(), L"Rival");
}

TEST_F(SideStream, ADocumentWrittenWithoutItLeavesTheDefaults)
{
    {
        KXOleStreamFile contents;
        ASSERT_TRUE(contents.createStream(storage.Get(), L"Contents", 0x1012));
    }
    Field field(&reader);
    serialize(reader, CArchive::load, {&field});
    EXPECT_EQ(field.storedName(), L"");
    EXPECT_EQ(field.getDispID(), -1);

    // Storing needs the side stream, which an archive without a document cannot open.
    KXOleStreamFile contents;
    ASSERT_TRUE(contents.createStream(storage.Get(), L"Orphan", 0x1012));
    KXMainArchive archive(&contents, CArchive::store);
    EXPECT_EQ(field.serialize(archive), KXRMemoryFull);
}

} // namespace
