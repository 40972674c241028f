// A document's tree, side streams and encryption settings, and the main archive's side archives.
#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>

#include "support/files.h"
#include "support/host.h"

#include <kxsettings.h>

#include <memory>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

class TestDoc : public KXDoc
{
public:
    TestDoc() = default;
    TestDoc(TestDoc* parent, unsigned long childID) : KXDoc(parent, childID) {}

    unsigned long getNextChildID() const { return nextChildID; }
    void setNextStreamID(unsigned long next) { nextStreamID = next; }
    void setAccessMode(KXOpenDocAccessMode mode) { accessMode = mode; }
};

afx::ComPtr<IStorage> memoryStorage()
{
    afx::ComPtr<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    afx::ComPtr<IStorage> storage;
    EXPECT_EQ(
        StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
        S_OK);
    return storage;
}

Bytes streamContent(IStorage* storage, const wchar_t* name)
{
    KXOleStreamFile stream;
    if (!stream.openStream(storage, name, STGM_READ | STGM_SHARE_EXCLUSIVE))
        return {};
    Bytes bytes(stream.getLength());
    unsigned long got = 0;
    if (!bytes.empty())
        EXPECT_EQ(stream.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got), KXRNoError);
    return bytes;
}

class DocumentStreams : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        storage = memoryStorage();
        document.SetRootStorage(storage.Get());
    }

    afx::ComPtr<IStorage> storage;
    TestDoc document;
};

TEST_F(DocumentStreams, AMainDocumentStartsInFixedKeyModeWithTheDefaultKey)
{
    EXPECT_TRUE(document.isMainDocument());
    EXPECT_TRUE(document.HasCompoundFile());
    EXPECT_TRUE(document.useFixedEncryptionKey());
    EXPECT_FALSE(document.isEncrypted());
    EXPECT_TRUE(document.isAlwaysEncrypt());
    EXPECT_EQ(document.getEncryptionVersion(), 0x0100);
    unsigned char key[16] = {};
    document.getEncryptionKey(key);
    EXPECT_TRUE(std::equal(std::begin(key), std::end(key), settings::kDefaultDocumentKey.begin()));
}

TEST_F(DocumentStreams, AChildCopiesTheSettingsOnceAndTakesFreeIDs)
{
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    document.setEncryptionKey(key);
    document.setEncryptionVersion(0x0200);
    document.setUseFixedEncryptionKey(FALSE);
    document.setAccessMode(KXOpenDocReadOnly);

    auto* first = new TestDoc(&document, 0);
    auto* second = new TestDoc(&document, 0);
    EXPECT_EQ(first->getID(), 1u);
    EXPECT_EQ(second->getID(), 2u);
    EXPECT_EQ(document.getNextChildID(), 3u);
    auto* seventh = new TestDoc(&document, 7);
    EXPECT_EQ(document.getNextChildID(), 8u);
    auto* next = new TestDoc(&document, 0);
    EXPECT_EQ(next->getID(), 8u);
    EXPECT_EQ(document.getNChildren(), 4);
    EXPECT_EQ(document.childFromID(7), seventh);
    EXPECT_EQ(document.getNthChild(1), second);
    EXPECT_EQ(next->getMainDocument(), &document);
    EXPECT_EQ(seventh->getStorageName(), KXString(L"Subdocument 7"));

    document.setEncryptionVersion(0x0300);
    EXPECT_EQ(first->getEncryptionVersion(), 0x0200);
    EXPECT_FALSE(first->useFixedEncryptionKey());
    EXPECT_TRUE(first->isReadOnly());
    unsigned char copied[16] = {};
    first->getEncryptionKey(copied);
    EXPECT_TRUE(std::equal(std::begin(copied), std::end(copied), std::begin(key)));

    delete second;
    EXPECT_EQ(document.getNChildren(), 3);
    EXPECT_EQ(document.childFromID(2), nullptr);
}

TEST_F(DocumentStreams, OpeningAStreamRaisesTheNextStreamID)
{
    const std::unique_ptr<KXOleStreamFile> stream(document.openStream(5, 0x1012));
    ASSERT_NE(stream, nullptr);
    KXString name;
    ASSERT_TRUE(stream->getName(name));
    EXPECT_EQ(name, KXString(L"Binary Data 5l"));
    EXPECT_EQ(document.getNextStreamID(), 6u);

    // Too long a name gives no stream, though the id still counts.
    EXPECT_EQ(document.openStream(9, 0x1012, L"Thirty characters of base name"), nullptr);
    EXPECT_EQ(document.getNextStreamID(), 10u);

    EXPECT_EQ(document.openStream(11, 0x0010, L"Missing"), nullptr);
    EXPECT_TRUE(document.removeStream(5));
    EXPECT_FALSE(document.removeStream(5));
}

TEST_F(DocumentStreams, StreamIDsRestartAboveTheLastNumber)
{
    document.setNextStreamID(100000);
    EXPECT_EQ(document.assignStreamID(), 1u);
    EXPECT_TRUE(document.getStreamIDsWrapped());
    EXPECT_EQ(document.getNextStreamID(), 2u);
    const std::unique_ptr<KXOleStreamFile> stream(document.openStream(50, 0x1012));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(document.getNextStreamID(), 2u);
}

TEST_F(DocumentStreams, SideArchivesLiveBesideTheMainStream)
{
    {
        KXOleStreamFile contents;
        ASSERT_TRUE(contents.createStream(storage.Get(), L"Contents", 0x1012));
        KXMainArchive archive(&contents, CArchive::store);
        archive.getMainCArchive().m_pDocument = &document;
        KXArchive* side = archive.getSlipStream(257);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(archive.getSlipStream(257), side);
        EXPECT_EQ(side->store(42L), KXRNoError);
        EXPECT_EQ(archive.store(7L), KXRNoError);
        EXPECT_EQ(archive.getSlipStream(257)->store(43L), KXRNoError);
        archive.Close();
    }
    EXPECT_EQ(streamContent(storage.Get(), L"Contents"), hex("07 00 00 00"));
    EXPECT_EQ(streamContent(storage.Get(), L"Contents SS 257l"), hex("2A 00 00 00 2B 00 00 00"));

    KXOleStreamFile contents;
    ASSERT_TRUE(contents.openStream(storage.Get(), L"Contents", 0x0010));
    KXMainArchive archive(&contents, CArchive::load);
    archive.getMainCArchive().m_pDocument = &document;
    EXPECT_EQ(archive.getSlipStream(300), nullptr);
    KXArchive* side = archive.getSlipStream(257);
    ASSERT_NE(side, nullptr);
    long value = 0;
    ASSERT_EQ(side->load(value), KXRNoError);
    EXPECT_EQ(value, 42);
    ASSERT_EQ(archive.load(value), KXRNoError);
    EXPECT_EQ(value, 7);
    archive.Close();
}

TEST_F(DocumentStreams, AMissingSideStreamIsNoArchive)
{
    KXOleStreamFile contents;
    ASSERT_TRUE(contents.createStream(storage.Get(), L"Contents", 0x1012));
    ASSERT_EQ(contents.write("\1\0\0\0", 4), KXRNoError);
    ASSERT_EQ(contents.seekToBegin(), KXRNoError);
    KXMainArchive archive(&contents, CArchive::load);
    archive.getMainCArchive().m_pDocument = &document;
    EXPECT_EQ(archive.getSlipStream(257), nullptr);
}

TEST_F(DocumentStreams, ASideStreamNameMayNotBeTooLong)
{
    KXOleStreamFile contents;
    ASSERT_TRUE(contents.createStream(storage.Get(), L"A stream of 25 characters", 0x1012));
    KXMainArchive archive(&contents, CArchive::store);
    archive.getMainCArchive().m_pDocument = &document;
    EXPECT_EQ(archive.getSlipStream(257), nullptr);
    archive.Close();
}

TEST_F(DocumentStreams, AnArchiveWithoutADocumentHasNoSideArchives)
{
    KXOleStreamFile contents;
    ASSERT_TRUE(contents.createStream(storage.Get(), L"Contents", 0x1012));
    KXMainArchive archive(&contents, CArchive::store);
    EXPECT_EQ(archive.getSlipStream(257), nullptr);
}

} // namespace
