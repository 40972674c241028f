// The typed archive's byte forms, its object protocol and its failures.
#include <kxlib/kxarch.h>
#include <kxlib/kxfile.h>

#include "persistence/disk_full.h"
#include "support/faults.h"
#include "support/host.h"

#include <functional>
#include <memory>
#include <vector>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

/// A serialisable class of the test program, which may point at another object or at itself.
class Probe : public CObject
{
    // An object loaded from an archive is made with the default constructor and then filled by
    // Serialize, so this class needs both.
    DECLARE_SERIAL(Probe)

    Probe() = default;
    explicit Probe(long value) : value(value) {}

    // Both branches must keep the same order, value first and partner second, because the stream
    // has no field names. Storing the partner runs its own Serialize before this one returns, so a
    // chain of probes nests as deep as it is long. A partner that is already in the archive adds
    // just its index, which is what stops a ring of probes from recursing without end.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive << value;
            archive.WriteObject(partner);
        } else {
            archive >> value;
            // The class passed here makes the archive refuse an object of another class, so the
            // cast is reached with a Probe or with null.
            partner = static_cast<Probe*>(archive.ReadObject(RUNTIME_CLASS(Probe)));
        }
    }

    long value = 0;
    // A plain pointer that the class does not delete. A test that loads probes has to free the
    // partners itself, and has to notice when a partner is the probe itself.
    Probe* partner = nullptr;
};

// The schema number 1 and the class name go into the stream with the first Probe: FF FF, then 01
// 00, the name's length 05 00 and five bytes of name.
IMPLEMENT_SERIAL(Probe, CObject, 1)

/// Another class, registered, for the tests of a wrong expected class.
class Other : public CObject
{
    DECLARE_SERIAL(Other)
};

// Schema 3 matches the record of the "wrong class" case in DamagedObjectTagsAreRefused, so that
// case fails over the expected class and not over the schema.
IMPLEMENT_SERIAL(Other, CObject, 3)

Bytes contentOf(KXFileBase& file)
{
    Bytes bytes(file.getLength());
    unsigned long got = 0;
    // Writing leaves the position at the end of the file, so without this step the read would
    // start there.
    EXPECT_EQ(file.seekToBegin(), KXRNoError);
    // An empty vector may give a null data pointer, so nothing is read for an empty file.
    if (!bytes.empty())
        EXPECT_EQ(file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got), KXRNoError);
    return bytes;
}

/// What `write` stores through a typed archive.
Bytes stored(const std::function<void(KXArchive&)>& write)
{
    KXMemFile file;
    {
        // The inner block ends the archive before the file is read. An archive collects values in
        // a buffer, and the last of them may reach the file only when it closes.
        KXArchive archive(&file, CArchive::store);
        write(archive);
    }
    return contentOf(file);
}

/// A typed archive that loads `bytes`.
struct Loader
{
    explicit Loader(const Bytes& bytes)
    {
        EXPECT_EQ(file.write(bytes.data(), static_cast<unsigned long>(bytes.size())), KXRNoError);
        // The archive starts at the file's current position, so the rewind has to come before it
        // is created.
        EXPECT_EQ(file.seekToBegin(), KXRNoError);
        archive = std::make_unique<KXArchive>(&file, CArchive::load);
    }

    // Declared before the archive on purpose: members are destroyed in reverse order, so the
    // archive goes while its file still exists.
    KXMemFile file;
    // Held by pointer so that it can be created after the file is filled, and so that a test can
    // end it early and look at the file.
    std::unique_ptr<KXArchive> archive;
};

class ArchiveTyped : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

TEST_F(ArchiveTyped, ValuesAreLittleEndian)
{
    struct Case
    {
        const char* name;
        std::function<KXReturn(KXArchive&)> write;
        // The expected stream in hex, low byte first: the short -2 is FFFE and gives FE FF, and
        // the double 1.0 is 3FF0000000000000 and ends in F0 3F. A string starts with FF FE FF for
        // 16-bit characters, followed by its length in characters. An enumeration takes two bytes,
        // so -3 gives FD FF.
        const char* bytes;
    };
    const std::vector<Case> cases = {
        {"short -2", [](KXArchive& a) { return a.store(short{-2}); }, "FE FF"},
        {"long 1", [](KXArchive& a) { return a.store(1L); }, "01 00 00 00"},
        {"unsigned long", [](KXArchive& a) { return a.store(0x01020304UL); }, "04 03 02 01"},
        {"double 1.0", [](KXArchive& a) { return a.store(1.0); }, "00 00 00 00 00 00 F0 3F"},
        {"float 1.0", [](KXArchive& a) { return a.store(1.0f); }, "00 00 80 3F"},
        {"char", [](KXArchive& a) { return a.store('A'); }, "41"},
        {"point", [](KXArchive& a) { return a.store(TwipPoint{1, -1}); }, "01 00 00 00 FF FF FF FF"},
        {"rect", [](KXArchive& a) { return a.store(TwipRect{1, 2, 3, 4}); },
         "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"},
        {"abc", [](KXArchive& a) { return a.store(CString(L"abc")); }, "FF FE FF 03 61 00 62 00 63 00"},
        {"empty string", [](KXArchive& a) { return a.store(CString()); }, "FF FE FF 00"},
        {"null BSTR", [](KXArchive& a) { return a.store(static_cast<wchar_t*>(nullptr)); }, "01 00"},
        {"enum", [](KXArchive& a) { return a.storeEnum(-3); }, "FD FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a stream of its own. The inner check covers the status of the store, the
        // outer one the bytes.
        EXPECT_EQ(stored([&](KXArchive& a) { EXPECT_EQ(c.write(a), KXRNoError); }), hex(c.bytes));
    }
}

TEST_F(ArchiveTyped, LongStringsCarryLongerLengths)
{
    // 300 does not fit the one-byte length, so FF announces a 16-bit one: 300 is 012C, stored as
    // 2C 01. With the three marker bytes that makes a prefix of 6 bytes, followed by two bytes for
    // each character.
    const Bytes form300 = stored([](KXArchive& a) { a.store(CString(L'x', 300)); });
    EXPECT_EQ(Bytes(form300.begin(), form300.begin() + 6), hex("FF FE FF FF 2C 01"));
    EXPECT_EQ(form300.size(), 6u + 600u);
    // 70000 does not fit 16 bits either, so FF and then FF FF lead to a 32-bit length: 70000 is
    // 00011170, stored as 70 11 01 00.
    const Bytes form70000 = stored([](KXArchive& a) { a.store(CString(L'y', 70000)); });
    EXPECT_EQ(Bytes(form70000.begin(), form70000.begin() + 10), hex("FF FE FF FF FF FF 70 11 01 00"));

    // These lengths lie on both sides of the changes of form. 254 is the last that fits one byte,
    // as FF is the escape. 0xFFFE cannot be a 16-bit length, because FF followed by FE FF is the
    // marker for 16-bit characters.
    for (const int length : {0, 254, 255, 0xFFFD, 0xFFFE, 0xFFFF, 70000}) {
        const CString text(L'z', length);
        Loader loader(stored([&](KXArchive& a) { a.store(text); }));
        CString back;
        ASSERT_EQ(loader.archive->load(back), KXRNoError) << length;
        EXPECT_EQ(back, text) << length;
    }
}

TEST_F(ArchiveTyped, EmptyBSTRAndOversizedEnumerations)
{
    // This gives a BSTR of length zero and not a null pointer. The two must stay apart in the
    // stream.
    BSTR empty = SysAllocString(L"");
    // The first two bytes say whether the pointer is null. Here they are 00 00 and an empty string
    // follows; a null BSTR is 01 00 with nothing after it.
    EXPECT_EQ(stored([&](KXArchive& a) { a.store(empty); }), hex("00 00 FF FE FF 00"));
    // Storing does not take the string over, so the test still frees it.
    SysFreeString(empty);

    // Only the low 16 bits are kept: 40000 is 9C40, stored as 40 9C.
    EXPECT_EQ(stored([](KXArchive& a) { a.storeEnum(40000); }), hex("40 9C"));
    // Three values in a row: the enumeration 40 9C, a null BSTR 01 00, and the flag 00 00 with a
    // string of two characters.
    Loader loader(hex("40 9C 01 00 00 00 FF FE FF 02 68 00 69 00"));
    int value = 0;
    ASSERT_EQ(loader.archive->loadEnum(value), KXRNoError);
    // The 16 bits come back with their sign: 9C40 is 40000 - 65536 = -25536. Values outside the
    // range of a short do not survive the round trip.
    EXPECT_EQ(value, -25536);
    wchar_t* nullBSTR = nullptr;
    ASSERT_EQ(loader.archive->load(nullBSTR), KXRNoError);
    EXPECT_EQ(nullBSTR, nullptr);
    wchar_t* text = nullptr;
    ASSERT_EQ(loader.archive->load(text), KXRNoError);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"hi");
    // A loaded BSTR belongs to the caller, who frees it with SysFreeString.
    SysFreeString(text);
}

TEST_F(ArchiveTyped, EveryValueComesBack)
{
    // The stream does not say which types it holds, so the loads below have to follow exactly this
    // order.
    const Bytes bytes = stored([](KXArchive& a) {
        a.store(static_cast<unsigned char>(200));
        a.store(static_cast<signed char>(-5));
        a.store(static_cast<unsigned short>(65000));
        a.store(-123456L);
        a.store(4000000000UL);
        a.store(2.5f);
        a.store(-0.125);
        a.store(TwipSize{7, 8});
        a.store(TwipRect{-1, -2, 3, 4});
        // Characters beyond ASCII show that the text keeps its 16-bit units; the last one does not
        // fit into a byte at all.
        a.store(CString(L"\u00e9t\u00e9 \u2603"));
    });
    Loader loader(bytes);
    KXArchive& a = *loader.archive;
    unsigned char uc = 0;
    signed char sc = 0;
    unsigned short us = 0;
    long l = 0;
    unsigned long ul = 0;
    float f = 0;
    double d = 0;
    TwipSize size;
    TwipRect rect;
    CString text;
    ASSERT_EQ(a.load(uc), KXRNoError);
    ASSERT_EQ(a.load(sc), KXRNoError);
    ASSERT_EQ(a.load(us), KXRNoError);
    ASSERT_EQ(a.load(l), KXRNoError);
    ASSERT_EQ(a.load(ul), KXRNoError);
    ASSERT_EQ(a.load(f), KXRNoError);
    ASSERT_EQ(a.load(d), KXRNoError);
    ASSERT_EQ(a.load(size), KXRNoError);
    ASSERT_EQ(a.load(rect), KXRNoError);
    ASSERT_EQ(a.load(text), KXRNoError);
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(sc, -5);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(l, -123456);
    EXPECT_EQ(ul, 4000000000UL);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, -0.125);
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 8);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_EQ(text, CString(L"\u00e9t\u00e9 \u2603"));

    // Past the end: the end-of-file status, and the target stays as it was.
    EXPECT_EQ(a.load(l), AENone + CArchiveException::endOfFile);
    EXPECT_EQ(l, -123456);
}

TEST_F(ArchiveTyped, TheEightBitStringFormIsRead)
{
    // Without the FF FE FF marker each character is one byte: 03 is the length and three
    // characters follow. The second string has length zero in the longer form, FF and then a
    // 16-bit zero.
    Loader loader(hex("03 61 62 63 FF 00 00"));
    CString text;
    ASSERT_EQ(loader.archive->load(text), KXRNoError);
    EXPECT_EQ(text, CString(L"abc"));
    ASSERT_EQ(loader.archive->load(text), KXRNoError);
    // The target still held "abc", so an empty string has to replace the old text, not leave it.
    EXPECT_EQ(text, CString());
}

TEST_F(ArchiveTyped, TheWrongDirectionFailsAndWritesNothing)
{
    // The four bytes would load as a valid long, so what the stores meet is the direction and not
    // bad data.
    Loader loader(hex("01 00 00 00"));
    // A failed call returns AENone plus the cause that CArchiveException would carry, here
    // readOnly because the archive loads.
    EXPECT_EQ(loader.archive->store(1L), AENone + CArchiveException::readOnly);
    EXPECT_EQ(loader.archive->storeObject(nullptr), AENone + CArchiveException::readOnly);
    // The archive has to end before the file is compared, so that bytes left in its buffer would
    // show up.
    loader.archive.reset();
    EXPECT_EQ(contentOf(loader.file), hex("01 00 00 00"));

    KXMemFile file;
    KXArchive archive(&file, CArchive::store);
    long value = 0;
    EXPECT_EQ(archive.load(value), AENone + CArchiveException::writeOnly);
}

TEST_F(ArchiveTyped, ADamagedStringLengthEndsAtTheEndOfTheData)
{
    // Two thousand million units announced, three present: the end of the data, quickly and without the memory.
    Loader loader(hex("FF FE FF FF FF FF FF FF FF 7F 61 00 62 00 63 00"));
    // The length field above is in its 32-bit form: FF, FF FF, then FF FF FF 7F for 2147483647
    // characters. The text set here lets the last check see that a failed load leaves its target
    // alone.
    CString text(L"kept");
    EXPECT_EQ(loader.archive->load(text), AENone + CArchiveException::endOfFile);
    EXPECT_EQ(text, CString(L"kept"));
}

TEST_F(ArchiveTyped, ADiskThatFillsUpIsReportedByAStoreOrByClosing)
{
    constexpr long kValues = 3000; // 12000 bytes: the 4096-byte buffer goes to the file three times before Close
    // The budgets lie around the buffer size of 4096 and around the total of 3000 values of 4
    // bytes. 11999 is one byte short, and 12000 fits exactly.
    for (const size_t budget : {0, 1, 4095, 4096, 4097, 8192, 11999, 12000}) {
        SCOPED_TRACE(budget);
        const kxtest::TempFolder folder;
        KXFile file;
        ASSERT_EQ(file.open(folder / L"full.bin", CFile::modeCreate | CFile::modeReadWrite), KXRNoError);
        bool reported = false;
        {
            // Declared before the archive, so the archive is destroyed first, with the limit still
            // in force.
            const kxtest::DiskFillsAt disk(budget);
            KXArchive archive(&file, CArchive::store);
            // The loop stops at the first failure. A store that succeeds may only have filled the
            // buffer, so success here does not yet mean that the value is in the file.
            for (long i = 0; i < kValues && !reported; ++i)
                reported = archive.store(i) != KXRNoError;
            // The underlying archive reports failure by throwing, unlike the typed calls with
            // their status. Closing writes what is left in the buffer, so a full disk may show up
            // only here.
            try {
                archive.getCArchive().Close();
            } catch (CException* thrown) {
                const afx::CaughtException exception(thrown);
                reported = true;
            }
        }
        EXPECT_EQ(reported, budget < 12000);
        EXPECT_EQ(file.close(), KXRNoError);
    }
}

// Objects.

TEST_F(ArchiveTyped, ObjectsAreTaggedByClassAndBackReferenced)
{
    Probe a(5), b(6);
    a.partner = &a; // registered before its Serialize runs
    const Bytes bytes = stored([&](KXArchive& archive) {
        EXPECT_EQ(archive.storeObject(&a), KXRNoError);
        EXPECT_EQ(archive.storeObject(&a), KXRNoError);
        EXPECT_EQ(archive.storeObject(nullptr), KXRNoError);
        EXPECT_EQ(archive.storeObject(&b), KXRNoError);
    });
    // FF FF announces a new class, which takes index 1, and the probe after it takes index 2. Its
    // value 5 is followed by its partner 02 00, itself. The second store of it is again 02 00, and
    // null is 00 00. The last probe starts with 01 80: the high bit marks a class and 1 is its
    // index, so the name is not repeated.
    EXPECT_EQ(bytes, hex("FF FF 01 00 05 00 50 72 6F 62 65  05 00 00 00  02 00"
                         "02 00"
                         "00 00"
                         "01 80 06 00 00 00 00 00"));

    Loader loader(bytes);
    CObject* first = nullptr;
    CObject* again = nullptr;
    // Starts as a valid pointer, so that the null tag has to overwrite it.
    CObject* null = &a;
    CObject* second = nullptr;
    ASSERT_EQ(loader.archive->loadObject(first, RUNTIME_CLASS(Probe)), KXRNoError);
    ASSERT_EQ(loader.archive->loadObject(again), KXRNoError);
    ASSERT_EQ(loader.archive->loadObject(null), KXRNoError);
    ASSERT_EQ(loader.archive->loadObject(second), KXRNoError);
    // Two objects exist and two owners free them. `again` is the same object as `first` and must
    // not get an owner.
    const std::unique_ptr<Probe> firstProbe(static_cast<Probe*>(first));
    const std::unique_ptr<Probe> secondProbe(static_cast<Probe*>(second));
    EXPECT_EQ(again, first);
    EXPECT_EQ(null, nullptr);
    EXPECT_EQ(firstProbe->value, 5);
    // This works only if loading enters the object in the table before its Serialize runs; index 2
    // would be unknown otherwise.
    EXPECT_EQ(firstProbe->partner, firstProbe.get());
    EXPECT_EQ(secondProbe->value, 6);
    EXPECT_EQ(secondProbe->partner, nullptr);
}

TEST_F(ArchiveTyped, IndexesBeyond32766TakeTheWideTag)
{
    // A narrow tag has 15 bits for the index, and 7FFF is taken as the sign of the wide form, so
    // 32766 is the last narrow index. 33000 probes and their class go beyond it.
    constexpr int kCount = 33000;
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < kCount; ++i)
        probes.push_back(std::make_unique<Probe>(i));
    const Bytes bytes = stored([&](KXArchive& archive) {
        for (const auto& probe : probes)
            archive.storeObject(probe.get());
        // Both objects are in the archive already, so each adds just an index. The last one is
        // 33001, or 80E9, and its bytes after FF 7F are E9 80 00 00.
        archive.storeObject(probes.back().get());
        archive.storeObject(probes.front().get());
    });
    // The last object has index 1 + 33000: the wide tag, then the index; the first one, index 2, a narrow tag.
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), hex("FF 7F E9 80 00 00 02 00"));

    Loader loader(bytes);
    std::vector<std::unique_ptr<CObject>> loaded;
    // Back references count the objects read so far, so all of the probes have to be loaded before
    // the two references at the end.
    for (int i = 0; i < kCount; ++i) {
        CObject* object = nullptr;
        ASSERT_EQ(loader.archive->loadObject(object), KXRNoError) << i;
        loaded.emplace_back(object);
    }
    CObject* last = nullptr;
    CObject* first = nullptr;
    ASSERT_EQ(loader.archive->loadObject(last), KXRNoError);
    ASSERT_EQ(loader.archive->loadObject(first), KXRNoError);
    // The two references yield pointers that the vector owns already, so they are compared and not
    // freed.
    EXPECT_EQ(last, loaded.back().get());
    EXPECT_EQ(first, loaded.front().get());
    EXPECT_EQ(static_cast<Probe*>(last)->value, kCount - 1);
}

TEST_F(ArchiveTyped, DamagedObjectTagsAreRefused)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        KXReturn status;
    };
    // Each stream breaks one rule. 05 00 and 03 80 name an object and a class while nothing has
    // been read yet, and the wide tag does the same with index 9000 hex. The overlong name
    // announces 1000 hex, or 4096, bytes. The last one announces five bytes of name and has two.
    const std::vector<Case> cases = {
        {"unknown class", "FF FF 01 00 05 00 4E 6F 6E 65 79", AENone + CArchiveException::badClass},
        {"other schema", "FF FF 02 00 05 00 50 72 6F 62 65", AENone + CArchiveException::badSchema},
        {"unknown object", "05 00", AENone + CArchiveException::badIndex},
        {"unknown class index", "03 80", AENone + CArchiveException::badIndex},
        {"wide unknown", "FF 7F 00 90 00 00", AENone + CArchiveException::badIndex},
        {"wrong class", "FF FF 03 00 05 00 4F 74 68 65 72", AENone + CArchiveException::badClass},
        {"overlong name", "FF FF 01 00 00 10 50", AENone + CArchiveException::badClass},
        {"cut short", "FF FF 01 00 05 00 50 72", AENone + CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loader loader(hex(c.bytes));
        CObject* object = nullptr;
        // The expected class decides only the "wrong class" case, whose record is valid in itself.
        EXPECT_EQ(loader.archive->loadObject(object, RUNTIME_CLASS(Probe)), c.status);
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(ArchiveTyped, ObjectsNestOnlySoDeep)
{
    // Each probe's partner is a new probe: FF FF and the class first, then 01 80 for each further one.
    const auto chain = [](int length) {
        Bytes bytes = hex("FF FF 01 00 05 00 50 72 6F 62 65 00 00 00 00");
        // Counts from 1 because the first probe is in the bytes above. chain(2) gives 15 + 6 + 2 =
        // 23 bytes.
        for (int i = 1; i < length; ++i) {
            const Bytes link = hex("01 80 00 00 00 00");
            bytes.insert(bytes.end(), link.begin(), link.end());
        }
        // The null partner of the last probe, which ends the nesting.
        const Bytes end = hex("00 00");
        bytes.insert(bytes.end(), end.begin(), end.end());
        return bytes;
    };
    const auto deleteChain = [](CObject* object) {
        // Probes do not free their partners, so the chain is walked in a loop. std::exchange moves
        // on to the partner before the current probe is deleted.
        for (auto* probe = static_cast<Probe*>(object); probe;)
            delete std::exchange(probe, probe->partner);
    };

    Loader deep(chain(512));
    CObject* object = nullptr;
    ASSERT_EQ(deep.archive->loadObject(object), KXRNoError);
    deleteChain(object);

    // Each level is a Serialize inside another one, so a stream of about 600 KB could use up the
    // stack. The archive has to stop with a status at some depth above 512.
    Loader tooDeep(chain(100000));
    object = nullptr;
    EXPECT_EQ(tooDeep.archive->loadObject(object), AENone + CArchiveException::genericException);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ArchiveTyped, ClassesCannotBeStoredUnlessTheyCanBeReadBack)
{
    KXMemFile file;
    KXArchive archive(&file, CArchive::store);
    // The framework's exceptions have run-time classes but cannot be created from their names.
    CMemoryException stranger(FALSE);
    EXPECT_EQ(archive.storeObject(&stranger), AENone + CArchiveException::badClass);
}

TEST_F(ArchiveTyped, ClassRecordsHaveNoTag)
{
    const Bytes bytes = stored([](KXArchive& a) { EXPECT_EQ(a.storeClass(RUNTIME_CLASS(Probe)), KXRNoError); });
    // The same record as in an object's stream, but without the leading FF FF: schema 1, the
    // name's length and the name.
    EXPECT_EQ(bytes, hex("01 00 05 00 50 72 6F 62 65"));
    Loader loader(bytes);
    CRuntimeClass* back = nullptr;
    ASSERT_EQ(loader.archive->loadClass(back), KXRNoError);
    EXPECT_EQ(back, RUNTIME_CLASS(Probe));

    Loader unknown(hex("01 00 03 00 41 42 43"));
    EXPECT_EQ(unknown.archive->loadClass(back), AENone + CArchiveException::badClass);
}

TEST_F(ArchiveTyped, EveryDamageOfAnObjectStreamGivesAStatus)
{
    Probe a(5), b(6);
    // The two probes form a ring. Storing the first one stores the second inside it, so the later
    // storeObject(&b) adds only a back reference.
    a.partner = &b;
    b.partner = &a;
    const Bytes valid = stored([&](KXArchive& archive) {
        archive.store(CString(L"head"));
        archive.storeObject(&a);
        archive.storeObject(&b);
    });
    kxtest::forEachDamage(valid, [](const Bytes& damaged) {
        Loader loader(damaged);
        CString head;
        CObject* first = nullptr;
        CObject* second = nullptr;
        // Once the string has failed, the position in the stream means nothing for the objects, so
        // this damage is finished.
        if (loader.archive->load(head) != KXRNoError)
            return;
        const KXReturn status = loader.archive->loadObject(first);
        // Takes whatever was loaded, null included, and frees it at the end of the callback.
        const std::unique_ptr<CObject> owner(first);
        if (status == KXRNoError)
            loader.archive->loadObject(second);
        // A second object is either the first again, its partner (owned by nobody here) or a new one.
        auto* probe = dynamic_cast<Probe*>(first);
        // Deletes the second object only if nobody else will: the owner frees the first, and the
        // lines below free its partner.
        if (second && second != first && !(probe && probe->partner == second))
            delete second;
        // A damaged index can make a probe its own partner. The owner frees it then, and deleting
        // it here too would be a double delete.
        if (probe && probe->partner && probe->partner != probe)
            delete probe->partner;
    });
}

} // namespace
