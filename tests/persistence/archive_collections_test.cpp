// The collections' and the object root's archive forms, through real archives.
#include <kxlib/kxarch.h>
#include <kxlib/kxdepend.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxmap.h>
#include <kxlib/kxrecarc.h>
#include <kxlib/ordcltn.h>
#include <kxlib/ordcltn2.h>

#include "core/failure.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <memory>
#include <vector>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

/// An object of the test program with an archive form of its own; a negative value fails to load.
class Item : public KXObject
{
    DECLARE_SERIAL(Item)

    Item() { ++alive; }
    // Both constructors count up and the destructor counts down, which lets a test compare `alive`
    // before and after a load to find a leak or a double delete.
    explicit Item(long value) : value(value) { ++alive; }
    ~Item() override { --alive; }

    // Storing accepts any value; only loading refuses a negative one, and only after its four
    // bytes are read. A test can therefore write Item(-1) without error and meet KXRBadFormat when
    // it reads it back.
    KXReturn serialize(KXArchive& archive) override
    {
        if (archive.IsStoring())
            return archive.store(value);
        KX_RETURN_IF_FAILED(archive.load(value));
        return value < 0 ? recordFailure(KXRBadFormat) : KXRNoError;
    }

    long value = 0;
    /// How many items exist.
    static inline int alive = 0;
};

// The schema number 1 given here is the "01 00" after the new-class tag FF FF in the expected
// bytes.
IMPLEMENT_SERIAL(Item, KXObject, 1)

class Named : public KXObjectWithName
{
public:
    Named() = default;
    explicit Named(KXDoc* document) : m_document(document) {}
    // Called here and not left to the base: once this destructor has ended, a virtual call to
    // getDocument() no longer reaches the override below.
    ~Named() override { delist(); }

    KXDoc* getDocument() const override { return m_document; }
    void getBaseName(KXString& baseName) override { baseName = KXString(L"Named"); }
    unsigned short getTypeID() override { return 1; }

private:
    KXDoc* m_document = nullptr;
};

// Reads the whole file from its start and leaves the position at the end, so a caller that loads
// next must seek back first.
Bytes contentOf(KXFileBase& file)
{
    Bytes bytes(file.getLength());
    unsigned long got = 0;
    EXPECT_EQ(file.seekToBegin(), KXRNoError);
    if (!bytes.empty())
        EXPECT_EQ(file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got), KXRNoError);
    return bytes;
}

/// Stores through `store`, then loads the bytes through `load`.
template <class Store, class Load>
Bytes roundTrip(Store store, Load load)
{
    KXMemFile file;
    {
        // The inner scope ends the storing archive before the file is read: an archive buffers its
        // output, and the last bytes reach the file only when it closes.
        KXArchive archive(&file, CArchive::store);
        EXPECT_EQ(store(archive), KXRNoError);
    }
    const Bytes bytes = contentOf(file);
    // contentOf() has left the position at the end; without this seek the loading archive would
    // find no data.
    EXPECT_EQ(file.seekToBegin(), KXRNoError);
    KXArchive archive(&file, CArchive::load);
    load(archive);
    return bytes;
}

class Document : public KXDoc
{};

class ArchiveCollections : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

TEST_F(ArchiveCollections, AnObjectArrayKeepsSharedAndNullElements)
{
    Item a(1), b(2);
    KXObArray array;
    // `a` goes in twice and a null comes last, to cover the back-reference and the null tag.
    for (CObject* element : {static_cast<CObject*>(&a), static_cast<CObject*>(&b), static_cast<CObject*>(&a),
                             static_cast<CObject*>(nullptr)})
        array.add(element);
    KXObArray back;
    const Bytes bytes = roundTrip([&](KXArchive& archive) { return array.serialize(archive); },
                                  [&](KXArchive& archive) { EXPECT_EQ(back.serialize(archive), KXRNoError); });
    // After the count of 4 come FF FF for a new class, its schema, the name length 4, "Item" and
    // the value 1. Tags number what they introduce: the class is 1, `a` is 2 and `b` is 3. So 01
    // 80 is class 1 again with the value 2, 02 00 points back to `a`, and 00 00 is null.
    EXPECT_EQ(bytes, hex("04 00 00 00  FF FF 01 00 04 00 49 74 65 6D 01 00 00 00  01 80 02 00 00 00  02 00  00 00"));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0], back[2]);
    EXPECT_EQ(back[3], nullptr);
    EXPECT_EQ(static_cast<Item*>(back[1])->value, 2);
    // Elements 0 and 2 are one object, so it is deleted once, through element 0.
    delete back[0];
    delete back[1];
}

TEST_F(ArchiveCollections, AFailingElementStopsTheLoadWithItsStatus)
{
    Item good(1), bad(-1);
    KXObArray array;
    array.add(&good);
    array.add(&bad);
    KXObArray back;
    roundTrip([&](KXArchive& archive) { return array.serialize(archive); },
              [&](KXArchive& archive) { EXPECT_EQ(back.serialize(archive), KXRBadFormat); });
    // The element read before the failure stays in the array and is the caller's to delete; the
    // one that failed is not added.
    ASSERT_EQ(back.size(), 1u);
    back.deleteAll();
}

TEST_F(ArchiveCollections, ValueArraysAreACountAndTheValues)
{
    KXStringArray strings;
    strings.add(KXString(L"x"));
    strings.add(KXString(L"yz"));
    KXStringArray stringsBack;
    // The count takes four bytes. Each string then has the mark FF FE FF, a one-byte length in
    // characters and its UTF-16 units, without a terminator: "yz" is 02, 79 00, 7A 00.
    EXPECT_EQ(roundTrip([&](KXArchive& a) { return strings.serialize(a); },
                        [&](KXArchive& a) { EXPECT_EQ(stringsBack.serialize(a), KXRNoError); }),
              hex("02 00 00 00 FF FE FF 01 78 00 FF FE FF 02 79 00 7A 00"));
    ASSERT_EQ(stringsBack.size(), 2u);
    EXPECT_EQ(CString(stringsBack[1]), CString(L"yz"));

    KXWordArray words;
    words.add(0x1234);
    KXWordArray wordsBack;
    // Values lie low byte first, so 0x1234 is stored as 34 12.
    EXPECT_EQ(roundTrip([&](KXArchive& a) { return words.serialize(a); },
                        [&](KXArchive& a) { EXPECT_EQ(wordsBack.serialize(a), KXRNoError); }),
              hex("01 00 00 00 34 12"));
    EXPECT_EQ(wordsBack[0], 0x1234);

    KXDWordArray dwords;
    dwords.add(0x01020304);
    KXDWordArray dwordsBack;
    EXPECT_EQ(roundTrip([&](KXArchive& a) { return dwords.serialize(a); },
                        [&](KXArchive& a) { EXPECT_EQ(dwordsBack.serialize(a), KXRNoError); }),
              hex("01 00 00 00 04 03 02 01"));
    EXPECT_EQ(dwordsBack[0], 0x01020304u);

    KXByteArray bytes;
    bytes.add(7);
    bytes.add(9);
    KXByteArray bytesBack;
    // Bytes follow the count without padding: two values make six bytes in all.
    EXPECT_EQ(roundTrip([&](KXArchive& a) { return bytes.serialize(a); },
                        [&](KXArchive& a) { EXPECT_EQ(bytesBack.serialize(a), KXRNoError); }),
              hex("02 00 00 00 07 09"));
    EXPECT_EQ(bytesBack[1], 9);
}

TEST_F(ArchiveCollections, TheObjectMapsComeBack)
{
    Item key(10), value(20);
    KXMapObToOb map;
    map.add(&key, &value);
    KXMapObToOb mapBack;
    roundTrip([&](KXArchive& a) { return map.serialize(a); },
              [&](KXArchive& a) { EXPECT_EQ(mapBack.serialize(a), KXRNoError); });
    ASSERT_EQ(mapBack.getCount(), 1);
    // The position must be fetched anew for each map; getNextAssoc() moves it on and hands out the
    // key and value as untyped pointers.
    POSITION position = mapBack.getStartPosition();
    void* keyBack = nullptr;
    void* valueBack = nullptr;
    mapBack.getNextAssoc(position, keyBack, valueBack);
    EXPECT_EQ(static_cast<Item*>(keyBack)->value, 10);
    EXPECT_EQ(static_cast<Item*>(valueBack)->value, 20);
    // deleteAll() frees the values but not the keys, so the loaded key is deleted by hand.
    delete static_cast<Item*>(keyBack);
    mapBack.deleteAll();

    KXMapStringToOb named;
    named.add(KXString(L"one"), &value);
    KXMapStringToOb namedBack;
    roundTrip([&](KXArchive& a) { return named.serialize(a); },
              [&](KXArchive& a) { EXPECT_EQ(namedBack.serialize(a), KXRNoError); });
    KXObject* found = nullptr;
    ASSERT_TRUE(namedBack.lookup(L"one", found));
    EXPECT_EQ(static_cast<Item*>(found)->value, 20);
    namedBack.deleteAll();
}

TEST_F(ArchiveCollections, AFailedPairLeavesTheObjectsTheMapHoldsAlive)
{
    // Two pairs: Item 10 to Item 20, then the value read again as a key (a back-reference) with a value that fails.
    const Bytes damaged = hex("02 00 00 00  FF FF 01 00 04 00 49 74 65 6D 0A 00 00 00  01 80 14 00 00 00"
                              "03 00  01 80 FF FF FF FF");
    // In the bytes above, 0A and 14 are the values 10 and 20. The class is number 1, Item 10 is 2
    // and Item 20 is 3, so 03 00 names Item 20 as the second key. The value after it is FF FF FF
    // FF, or -1, which Item refuses.
    KXMemFile file;
    ASSERT_EQ(file.write(damaged.data(), static_cast<unsigned long>(damaged.size())), KXRNoError);
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    // The counter is shared by all tests of the program, so only the difference from this start
    // counts.
    const int before = Item::alive;
    KXMapObToOb back;
    {
        KXArchive archive(&file, CArchive::load);
        EXPECT_EQ(back.serialize(archive), KXRBadFormat);
    }
    ASSERT_EQ(back.getCount(), 1);
    // Items 10 and 20 remain and the refused item is gone. If the load had also deleted the second
    // pair's key, Item 20 would be missing here and the map would hold a dangling value.
    EXPECT_EQ(Item::alive, before + 2);
    POSITION position = back.getStartPosition();
    void* key = nullptr;
    void* value = nullptr;
    back.getNextAssoc(position, key, value);
    EXPECT_EQ(static_cast<Item*>(value)->value, 20);
    delete static_cast<Item*>(key);
    back.deleteAll();
    // Back at the start: the key deleted by hand and the value freed by deleteAll() were the only
    // items left.
    EXPECT_EQ(Item::alive, before);
}

TEST_F(ArchiveCollections, ABitArrayWritesItsCountsAndBytes)
{
    KXBitArray bits;
    // Ten bits need two bytes. Bit 0 sets 01 in the first; bit 9 is bit 1 of the second and sets
    // 02. The file thus holds the bit count 0A, the byte count 02 and then 01 02.
    ASSERT_TRUE(bits.setSize(10));
    bits.setAt(0, TRUE);
    bits.setAt(9, TRUE);
    KXBitArray back;
    KXMemFile file;
    {
        KXArchive archive(&file, CArchive::store);
        EXPECT_EQ(bits.serialize(archive.getCArchive()), KXRNoError);
    }
    EXPECT_EQ(contentOf(file), hex("0A 00 00 00 02 00 00 00 01 02"));
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    KXArchive archive(&file, CArchive::load);
    ASSERT_EQ(back.serialize(archive.getCArchive()), KXRNoError);
    EXPECT_EQ(back.size(), 10);
    // Bits 8 and 9 share a byte, so checking both shows that the neighbour of a set bit stays
    // clear.
    EXPECT_EQ(back.getAt(9), 1);
    EXPECT_EQ(back.getAt(8), 0);
    // The data are used up: a further load is the end of the file.
    EXPECT_EQ(back.serialize(archive.getCArchive()), AENone + CArchiveException::endOfFile);
}

TEST_F(ArchiveCollections, ABitArrayWithADamagedByteCountEndsAtTheData)
{
    KXMemFile file;
    // The byte count claims 0x7FFFFFFF bytes where ten bits need two and only two follow. The load
    // must report the end of the file and not fail in some other way over the huge count.
    const Bytes damaged = hex("0A 00 00 00 FF FF FF 7F 01 02");
    ASSERT_EQ(file.write(damaged.data(), static_cast<unsigned long>(damaged.size())), KXRNoError);
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    KXArchive archive(&file, CArchive::load);
    KXBitArray back;
    EXPECT_EQ(back.serialize(archive.getCArchive()), AENone + CArchiveException::endOfFile);
}

TEST_F(ArchiveCollections, AnObjectThatFailsToLoadFailsTheArchiveCall)
{
    Item bad(-5);
    KXMemFile file;
    {
        KXArchive archive(&file, CArchive::store);
        ASSERT_EQ(archive.storeObject(&bad), KXRNoError);
    }
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    KXArchive archive(&file, CArchive::load);
    CObject* object = nullptr;
    EXPECT_EQ(archive.loadObject(object), KXRBadFormat);
    // A failed load hands out no half-read object, so there is nothing for the caller to delete.
    EXPECT_EQ(object, nullptr);
}

TEST_F(ArchiveCollections, RunningOutOfMemoryIsAStatusOnBothRoads)
{
    Item a(1), b(2);
    KXObArray array;
    array.add(&a);
    array.add(&b);
    KXReturn status = KXRNoError;
    Bytes valid;
    kxtest::forEachFailingAllocation(
        [&] {
            // Set to an error before anything can fail: a run that breaks off early then cannot
            // pass with the status left by the run before it.
            status = KXRProgrammingError;
            KXMemFile file;
            KXArchive archive(&file, CArchive::store);
            status = array.serialize(archive);
            // Closing writes out the buffer; the archive is still in scope, so contentOf() below
            // would otherwise miss the bytes it holds.
            archive.getCArchive().Close();
            if (status == KXRNoError)
                valid = contentOf(file);
        },
        [&](bool failed) {
            if (!failed)
                EXPECT_EQ(status, KXRNoError);
        });
    // The loading half works on these bytes, so at least one run must have stored the array in
    // full.
    ASSERT_FALSE(valid.empty());

    kxtest::forEachFailingAllocation(
        [&] {
            status = KXRProgrammingError;
            KXMemFile file;
            // Returning here keeps the error status, so a file that cannot be prepared is still
            // noticed when no allocation failed.
            if (file.write(valid.data(), static_cast<unsigned long>(valid.size())) != KXRNoError ||
                file.seekToBegin() != KXRNoError)
                return;
            KXArchive archive(&file, CArchive::load);
            KXObArray back;
            status = back.serialize(archive);
            // Needed after a failure as well: elements loaded before it are in the array and would
            // leak.
            back.deleteAll();
        },
        [&](bool failed) {
            if (!failed)
                EXPECT_EQ(status, KXRNoError);
        });
}

TEST_F(ArchiveCollections, ClosingALoadingArchivePutsTheUnreadBytesBack)
{
    KXMemFile file;
    const Bytes bytes = hex("01 00 00 00 02 00 00 00 03 00 00 00");
    ASSERT_EQ(file.write(bytes.data(), static_cast<unsigned long>(bytes.size())), KXRNoError);
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    {
        // The archive reads ahead into its buffer and may take all 12 bytes for one long. When it
        // closes, the 8 unread ones go back, which leaves the file at 4; the scope must therefore
        // end before the position is checked.
        KXArchive archive(&file, CArchive::load);
        long value = 0;
        ASSERT_EQ(archive.load(value), KXRNoError);
    }
    EXPECT_EQ(file.getPosition(), 4u);
}

TEST_F(ArchiveCollections, ANamedObjectKeepsItsName)
{
    // Neither object has a document here, so no other name can clash and the loaded one is kept as
    // it is.
    Named named;
    ASSERT_TRUE(named.setName(L"Alpha"));
    Named back;
    EXPECT_EQ(roundTrip([&](KXArchive& a) { return named.saveContentsIn(a); },
                        [&](KXArchive& a) { EXPECT_EQ(back.loadFrom(a), KXRNoError); }),
              hex("FF FE FF 05 41 00 6C 00 70 00 68 00 61 00"));
    EXPECT_STREQ(back.getName(), L"Alpha");
}

TEST_F(ArchiveCollections, NamesGoIntoRecordsAndATakenOneIsMadeUnique)
{
    const kxtest::TempFolder folder;
    const CString path = folder / L"names.rec";
    Document document;
    // Declared after the document and so destroyed before it: their destructors call delist()
    // while the document still exists.
    Named first(&document), second(&document);
    ASSERT_TRUE(first.setName(L"Alpha"));
    ASSERT_TRUE(second.setName(L"Beta"));
    {
        auto* file = new KXFile;
        ASSERT_EQ(file->open(path, CFile::modeCreate | CFile::modeReadWrite), KXRNoError);
        KXRecordArchive writer(file, 1, 0);
        // Both names go into this single record, which must be ended before the buffer is flushed;
        // the block then ends the writer before the file is opened for reading.
        ASSERT_EQ(writer.startRecord(1, 1, kTwoByteLength), KXRNoError);
        ASSERT_EQ(first.store(writer), KXRNoError);
        ASSERT_EQ(second.store(writer), KXRNoError);
        ASSERT_EQ(writer.endRecord(), KXRNoError);
        ASSERT_EQ(writer.flushBuffer(), KXRNoError);
    }

    // Read into the same document, where both names are taken: the first object is the one listed as Alpha, so it
    // keeps its name; Beta belongs to another object, so the reading one gets a unique name instead.
    auto* file = new KXFile;
    ASSERT_EQ(file->open(path, CFile::modeRead), KXRNoError);
    KXRecordArchive reader(file, 1, 0);
    // Has to come before the loads, so that the reader knows the document whose names are taken.
    reader.setDocument(&document);
    unsigned short schema = 1;
    unsigned long length = 0;
    ASSERT_EQ(reader.loadNextRecordHeader(1, schema, 0xFFFE, length), KXRNoError);
    // Both loads add to the same counter, so it ends as the number of bytes read from the whole
    // record.
    unsigned long counter = 0;
    Named other(&document);
    ASSERT_EQ(first.load(reader, counter), KXRNoError);
    EXPECT_STREQ(first.getName(), L"Alpha");
    ASSERT_EQ(other.load(reader, counter), KXRNoError);
    EXPECT_STRNE(other.getName(), L"Beta");
    // Being different from Beta is not enough, as an empty name would be too: a real substitute
    // must have been given.
    EXPECT_NE(CString(other.getName()), CString());
    // The two names fill the record exactly; a load that read too little or too much would show
    // here.
    EXPECT_EQ(counter, length);
}

} // namespace
