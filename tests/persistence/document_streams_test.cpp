// A document's tree, side streams and encryption settings, and the main archive's side archives.
#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>

#include "support/com_objects.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <kxsettings.h>

#include <memory>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

// Opens the inherited ID counters and access mode to the tests. A test can then read what an
// assignment did, or jump straight to a rare state such as a next stream ID of 100000 without
// making that many streams.
class TestDoc : public KXDoc
{
public:
    TestDoc() = default;
    // A childID of 0 takes the parent's next free ID; any other value is used as given. The child
    // test below relies on both.
    TestDoc(TestDoc* parent, unsigned long childID) : KXDoc(parent, childID) {}

    unsigned long getNextChildID() const { return nextChildID; }
    unsigned long getNextStreamID() const { return nextStreamID; }
    KXBool getStreamIDsWrapped() const { return streamIDsWrapped; }
    void setNextStreamID(unsigned long next) { nextStreamID = next; }
    void setAccessMode(KXOpenDocAccessMode mode) { accessMode = mode; }
};

// Makes an empty compound file in global memory. TRUE hands the memory block to the ILockBytes,
// which frees it on its last release, and the storage keeps its own reference to the bytes, so the
// local pointer may go. A failed step is reported but does not stop the test.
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

// Reads a whole stream back for comparison. A stream that cannot be opened gives the same empty
// result as one of length 0, so only a comparison with non-empty bytes proves that the stream
// exists.
Bytes streamContent(IStorage* storage, const wchar_t* name)
{
    KXOleStreamFile stream;
    // Compound-file streams are opened exclusively, so this fails while a writer still holds the
    // stream. Callers have to close or destroy their file first.
    if (!stream.openStream(storage, name, STGM_READ | STGM_SHARE_EXCLUSIVE))
        return {};
    Bytes bytes(stream.getLength());
    unsigned long got = 0;
    // An empty vector's data() may be null, so a stream of length 0 is not read at all.
    if (!bytes.empty())
        EXPECT_EQ(stream.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got), KXRNoError);
    return bytes;
}

/// The COM object's interface query, for the two wrappers below.
template <class Interface>
class Unknown : public kxtest::CountedObject<Interface>
{
public:
    // Answers for IUnknown and the wrapped interface alone. Even ISequentialStream, the base of
    // IStream, gets E_NOINTERFACE, and *out is cleared as COM requires on failure.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown && iid != __uuidof(Interface)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<Interface*>(this);
        // The pointer handed out carries a reference of its own, which the caller releases.
        this->AddRef();
        return S_OK;
    }
};

/// A stream that reports a full medium for every write once `full` is set.
class FillingStream : public Unknown<IStream>
{
public:
    FillingStream(IStream* inner, const bool& full) : m_inner(inner), m_full(full) {}

    HRESULT STDMETHODCALLTYPE Read(void* data, ULONG count, ULONG* read) override
    {
        return m_inner->Read(data, count, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* written) override
    {
        // The flag is looked at on each call, so a stream handed out long before starts to fail as
        // soon as the flag is set. Nothing is passed to the inner stream then, and *written stays
        // as it was.
        return m_full ? STG_E_MEDIUMFULL : m_inner->Write(data, count, written);
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_inner->Seek(move, origin, position);
    }
    // Not affected by the flag: a resize still goes through to the inner stream while writes are
    // refused.
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override { return m_inner->SetSize(size); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        return m_inner->CopyTo(to, count, read, written);
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override { return m_inner->Commit(flags); }
    HRESULT STDMETHODCALLTYPE Revert() override { return m_inner->Revert(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER at, ULARGE_INTEGER count, DWORD type) override
    {
        return m_inner->LockRegion(at, count, type);
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER at, ULARGE_INTEGER count, DWORD type) override
    {
        return m_inner->UnlockRegion(at, count, type);
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }
    // The copy is the inner stream's own, without this wrapper, so writes through it do not see
    // the flag.
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override { return m_inner->Clone(copy); }

private:
    afx::ComPtr<IStream> m_inner;
    // A reference to the storage's flag, not a copy, so that one assignment there reaches every
    // stream it created. The storage must therefore outlive its streams.
    const bool& m_full;
};

/// A storage whose new streams are FillingStreams; everything else goes to a storage in memory.
class FillingStorage : public Unknown<IStorage>
{
public:
    explicit FillingStorage(IStorage* inner) : m_inner(inner) {}

    HRESULT STDMETHODCALLTYPE CreateStream(const OLECHAR* name, DWORD mode, DWORD r1, DWORD r2,
                                           IStream** stream) override
    {
        afx::ComPtr<IStream> inner;
        // The stream is really created in the inner storage first. If that fails, *stream becomes
        // null and the inner status goes back unchanged; otherwise the wrapper receives the shared
        // flag by reference.
        const HRESULT status = m_inner->CreateStream(name, mode, r1, r2, &inner);
        *stream = SUCCEEDED(status) ? new FillingStream(inner.Get(), full) : nullptr;
        return status;
    }
    HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR* name, void* r1, DWORD mode, DWORD r2, IStream** stream) override
    {
        return m_inner->OpenStream(name, r1, mode, r2, stream);
    }
    HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR* name, DWORD mode, DWORD r1, DWORD r2,
                                            IStorage** storage) override
    {
        // The substorage comes back unwrapped, so streams created inside it are not
        // FillingStreams.
        return m_inner->CreateStorage(name, mode, r1, r2, storage);
    }
    HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                                          DWORD reserved, IStorage** storage) override
    {
        return m_inner->OpenStorage(name, priority, mode, exclude, reserved, storage);
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD count, const IID* excluded, SNB names, IStorage* to) override
    {
        return m_inner->CopyTo(count, excluded, names, to);
    }
    HRESULT STDMETHODCALLTYPE MoveElementTo(const OLECHAR* name, IStorage* to, const OLECHAR* newName,
                                            DWORD flags) override
    {
        return m_inner->MoveElementTo(name, to, newName, flags);
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override { return m_inner->Commit(flags); }
    HRESULT STDMETHODCALLTYPE Revert() override { return m_inner->Revert(); }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD r1, void* r2, DWORD r3, IEnumSTATSTG** elements) override
    {
        return m_inner->EnumElements(r1, r2, r3, elements);
    }
    HRESULT STDMETHODCALLTYPE DestroyElement(const OLECHAR* name) override { return m_inner->DestroyElement(name); }
    HRESULT STDMETHODCALLTYPE RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override
    {
        return m_inner->RenameElement(oldName, newName);
    }
    HRESULT STDMETHODCALLTYPE SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                                              const FILETIME* modified) override
    {
        return m_inner->SetElementTimes(name, created, accessed, modified);
    }
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID id) override { return m_inner->SetClass(id); }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD bits, DWORD mask) override
    {
        return m_inner->SetStateBits(bits, mask);
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }

    // Public so that a test can let streams be created normally and make their writes fail
    // afterwards.
    bool full = false;

private:
    afx::ComPtr<IStorage> m_inner;
};

// Gives each test a new main document on its own empty storage, so IDs start afresh and no streams
// are left from another test.
class DocumentStreams : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        storage = memoryStorage();
        document.SetRootStorage(storage.Get());
    }

    // Declared before the document, so it is destroyed after it and the document never outlives
    // its root storage.
    afx::ComPtr<IStorage> storage;
    TestDoc document;
};

// A document built without a parent is a main document. The two encryption flags are independent:
// a new document answers yes to isAlwaysEncrypt while isEncrypted is still false.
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
    // This form of std::equal takes its length from the first range, so kDefaultDocumentKey must
    // hold at least 16 bytes.
    EXPECT_TRUE(std::equal(std::begin(key), std::end(key), settings::kDefaultDocumentKey.begin()));
}

TEST_F(DocumentStreams, AChildCopiesTheSettingsOnceAndTakesFreeIDs)
{
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // All settings are changed before the first child exists, because a child takes its copy while
    // it is being constructed.
    document.setEncryptionKey(key);
    document.setEncryptionVersion(0x0200);
    document.setUseFixedEncryptionKey(FALSE);
    document.setAccessMode(KXOpenDocReadOnly);

    auto* first = new TestDoc(&document, 0);
    auto* second = new TestDoc(&document, 0);
    EXPECT_EQ(first->getID(), 1u);
    EXPECT_EQ(second->getID(), 2u);
    EXPECT_EQ(document.getNextChildID(), 3u);
    // An explicit ID at or above the counter moves it to one past that ID: 7 turns 3 into 8. The
    // gap from 3 to 6 is not filled, so the next automatic child gets 8.
    auto* seventh = new TestDoc(&document, 7);
    EXPECT_EQ(document.getNextChildID(), 8u);
    auto* next = new TestDoc(&document, 0);
    EXPECT_EQ(next->getID(), 8u);
    EXPECT_EQ(document.getNChildren(), 4);
    EXPECT_EQ(document.childFromID(7), seventh);
    // The index counts from 0 in order of creation, so 1 is the second child. With IDs 1, 2, 7 and
    // 8 present, index and ID are not interchangeable.
    EXPECT_EQ(document.getNthChild(1), second);
    EXPECT_EQ(next->getMainDocument(), &document);
    EXPECT_EQ(seventh->getStorageName(), KXString(L"Subdocument 7"));

    // Changing the parent now must not reach the children: the first one keeps 0x0200.
    document.setEncryptionVersion(0x0300);
    EXPECT_EQ(first->getEncryptionVersion(), 0x0200);
    EXPECT_FALSE(first->useFixedEncryptionKey());
    EXPECT_TRUE(first->isReadOnly());
    unsigned char copied[16] = {};
    first->getEncryptionKey(copied);
    EXPECT_TRUE(std::equal(std::begin(copied), std::end(copied), std::begin(key)));

    // A child takes itself out of its parent's list when it is destroyed, so the count drops from
    // 4 to 3 and its ID is no longer found.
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
    // Without a base name the stream is called "Binary Data", followed by the ID and the letter l.
    EXPECT_EQ(name, KXString(L"Binary Data 5l"));
    EXPECT_EQ(document.getNextStreamID(), 6u);

    // Too long a name gives no stream, though the id still counts.
    EXPECT_EQ(document.openStream(9, 0x1012, L"Thirty characters of base name"), nullptr);
    // The base name alone uses 30 of the 31 characters a compound file allows for a name, which
    // leaves no room for the ID. The counter still goes from 6 to 10, one past the requested 9.
    EXPECT_EQ(document.getNextStreamID(), 10u);

    EXPECT_EQ(document.openStream(11, 0x0010, L"Missing"), nullptr);
    // Removal works although `stream` still has it open. The second call finds nothing left and
    // returns false.
    EXPECT_TRUE(document.removeStream(5));
    EXPECT_FALSE(document.removeStream(5));
}

TEST_F(DocumentStreams, StreamIDsRestartAboveTheLastNumber)
{
    document.setNextStreamID(100000);
    // 100000 itself is not handed out. With the counter there, assignment starts over at 1,
    // records the wrap and leaves 2 as the next ID.
    EXPECT_EQ(document.assignStreamID(), 1u);
    EXPECT_TRUE(document.getStreamIDsWrapped());
    EXPECT_EQ(document.getNextStreamID(), 2u);
    const std::unique_ptr<KXOleStreamFile> stream(document.openStream(50, 0x1012));
    ASSERT_NE(stream, nullptr);
    // Before a wrap, opening stream 50 would have raised the counter to 51. Afterwards it stays at
    // 2, or the low IDs would be skipped again.
    EXPECT_EQ(document.getNextStreamID(), 2u);
}

TEST_F(DocumentStreams, SideArchivesLiveBesideTheMainStream)
{
    {
        // The scope ends the archive and its file before the streams are read back, since they
        // cannot be opened a second time while in use.
        KXOleStreamFile contents;
        ASSERT_TRUE(contents.createStream(storage.Get(), L"Contents", 0x1012));
        KXMainArchive archive(&contents, CArchive::store);
        // The archive reaches the storage for its side streams through this document, so it has to
        // be set before the first getSlipStream.
        archive.getMainCArchive().m_pDocument = &document;
        KXArchive* side = archive.getSlipStream(257);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(archive.getSlipStream(257), side);
        EXPECT_EQ(side->store(42L), KXRNoError);
        EXPECT_EQ(archive.store(7L), KXRNoError);
        // Asking again for 257 gives the same archive, so 43 follows 42 instead of replacing it,
        // and the store to the main archive in between does not disturb it.
        EXPECT_EQ(archive.getSlipStream(257)->store(43L), KXRNoError);
        archive.Close();
    }
    EXPECT_EQ(streamContent(storage.Get(), L"Contents"), hex("07 00 00 00"));
    // The side stream is named after the main one with " SS 257l" added. Each long takes four
    // bytes, lowest first: 42 is 2A 00 00 00 and 43 is 2B 00 00 00.
    EXPECT_EQ(streamContent(storage.Get(), L"Contents SS 257l"), hex("2A 00 00 00 2B 00 00 00"));

    KXOleStreamFile contents;
    ASSERT_TRUE(contents.openStream(storage.Get(), L"Contents", 0x0010));
    KXMainArchive archive(&contents, CArchive::load);
    archive.getMainCArchive().m_pDocument = &document;
    // When loading, a side stream that was not stored gives null and is not created.
    EXPECT_EQ(archive.getSlipStream(300), nullptr);
    KXArchive* side = archive.getSlipStream(257);
    ASSERT_NE(side, nullptr);
    long value = 0;
    // The side archive is read before the main one to show that each keeps its own position.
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
    // Writing left the position at 4; the archive is to load from the start of the stream.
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
    // The 25 characters of the main name and the 8 of " SS 257l" make 33, above the 31 a compound
    // file allows.
    EXPECT_EQ(archive.getSlipStream(257), nullptr);
    archive.Close();
}

TEST_F(DocumentStreams, CloseReportsASideArchiveThatCannotBeWritten)
{
    afx::ComPtr<FillingStorage> filling;
    filling.Attach(new FillingStorage(storage.Get()));
    // The fixture's document stands on the plain storage. The side stream has to be created
    // through the filling one, hence a document of its own.
    TestDoc full;
    full.SetRootStorage(filling.Get());
    KXOleStreamFile contents;
    ASSERT_TRUE(contents.createStream(filling.Get(), L"Contents", 0x1012));
    KXMainArchive archive(&contents, CArchive::store);
    archive.getMainCArchive().m_pDocument = &full;
    KXArchive* side = archive.getSlipStream(257);
    ASSERT_NE(side, nullptr);
    // Less than the side archive's buffer: nothing reaches the stream before Close.
    for (long i = 0; i < 500; ++i)
        ASSERT_EQ(side->store(i), KXRNoError);
    // Set only now, so that creating both streams and storing 500 longs, 2000 bytes still in the
    // buffer, all succeed and the failure is left for Close.
    filling->full = true;
    bool reported = false;
    // MFC throws exceptions by pointer and the catcher must dispose of them, so the pointer is
    // caught by hand and given to an owner at once.
    try {
        archive.Close();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        reported = true;
    }
    EXPECT_TRUE(reported);
}

TEST_F(DocumentStreams, AnOutsideReaderFindsTheSideStreamBesideTheMainStream)
{
    const kxtest::TempFolder folder;
    afx::ComPtr<IStorage> file;
    // A real file this time, because the Python reader opens it by name from the folder.
    ASSERT_EQ(StgCreateDocfile(folder / L"sides.doc", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &file),
              S_OK);
    {
        TestDoc onDisk;
        onDisk.SetRootStorage(file.Get());
        KXOleStreamFile contents;
        ASSERT_TRUE(contents.createStream(file.Get(), L"Contents", 0x1012));
        KXMainArchive archive(&contents, CArchive::store);
        archive.getMainCArchive().m_pDocument = &onDisk;
        ASSERT_EQ(archive.store(CString(L"main")), KXRNoError);
        ASSERT_EQ(archive.getSlipStream(257)->store(CString(L"side")), KXRNoError);
        archive.Close();
        ASSERT_EQ(contents.close(), KXRNoError);
    }
    // Releases the storage, so that the compound file is complete on disk and no longer held
    // exclusively when Python opens it.
    file.Reset();

    const kxtest::CommandResult run = kxtest::runShell(folder, R"(python3 - <<'END'
import olefile
with olefile.OleFileIO('sides.doc') as ole:
    for name in sorted('/'.join(entry) for entry in ole.listdir()):
        print(name, ole.openstream(name).read().hex())
END
)");
    // Checked first, so that a Python error shows its own output and not just a mismatch of the
    // expected text.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A stored Unicode CString starts with FF FE FF and a length byte, here 04, followed by UTF-16
    // with the low byte first: "m" is 6d00.
    EXPECT_EQ(run.output, "Contents fffeff046d00610069006e00\n"
                          "Contents SS 257l fffeff047300690064006500\n");
}

TEST_F(DocumentStreams, RunningOutOfMemoryGivesNoSideArchiveOrAFailedStore)
{
    bool gotOne = false;
    kxtest::forEachFailingAllocation(
        [&] {
            // The body runs again for each failing allocation, so a success from an earlier run
            // must not carry over. The storage is shared as well, and each run creates "Contents"
            // over the one before.
            gotOne = false;
            KXOleStreamFile contents;
            if (!contents.createStream(storage.Get(), L"Contents", 0x1012))
                return;
            KXMainArchive archive(&contents, CArchive::store);
            archive.getMainCArchive().m_pDocument = &document;
            KXArchive* side = archive.getSlipStream(257);
            gotOne = side != nullptr && side->store(1L) == KXRNoError;
            archive.Close();
        },
        [&](bool failed) {
            // With a failed allocation either outcome is allowed, as long as the body gets
            // through; only the run without one must have stored its value.
            if (!failed)
                EXPECT_TRUE(gotOne);
        });
}

TEST_F(DocumentStreams, AnArchiveWithoutADocumentHasNoSideArchives)
{
    KXOleStreamFile contents;
    ASSERT_TRUE(contents.createStream(storage.Get(), L"Contents", 0x1012));
    KXMainArchive archive(&contents, CArchive::store);
    // m_pDocument is left unset here, so there is no storage in which to create a side stream, and
    // the result is null even when storing.
    EXPECT_EQ(archive.getSlipStream(257), nullptr);
}

} // namespace
