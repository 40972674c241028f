// The record writer, byte for byte: headers, length fields, number and string forms, and masking.
#include "record_support.h"

#include "support/faults.h"

#include <climits>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;
using kxtest::kSchema;
using kxtest::recordBytes;

namespace {

using Write = std::function<void(KXRecordArchive&)>;

// A row runs `write` on a new archive over memory and compares the bytes left there with
// `expected`. No stream header is stored, so the bytes begin with the first record.
struct WriterCase
{
    const char* name;
    Write write;
    const char* expected;
};

/// One record of `type` holding what `values` stores.
Write inRecord(unsigned short type, unsigned short schema, unsigned short lengthBytes, Write values)
{
    // Captured by copy, because the function runs after inRecord has returned. ASSERT_OK leaves
    // the lambda when the record cannot start, which skips the values and endRecord.
    return [=](KXRecordArchive& archive) {
        ASSERT_OK(archive.startRecord(type, schema, lengthBytes));
        values(archive);
        EXPECT_OK(archive.endRecord());
    };
}

void expectStored(KXReturn status)
{
    EXPECT_OK(status);
}

Write storing(auto... values)
{
    // The fold stores the values from left to right. Each keeps the type it was passed with, and
    // that type picks the overload of store, hence the casts in the table: a short of -2 takes two
    // bytes, a long of -3 takes four.
    return [=](KXRecordArchive& archive) { (expectStored(archive.store(values)), ...); };
}

Write compressed(auto... values)
{
    return [=](KXRecordArchive& archive) { (expectStored(archive.storeCompressed(values)), ...); };
}

// How to read the first byte of a record: 40, 80 and C0 stand for a length field of 1, 2 and 4
// bytes, 20 for a schema that follows, 10 for enhanced strings, 08 for masking and 04 for the long
// form, where the type has two bytes of its own. In the short form the low two bits are the top of
// the type, so 0x0123 gives 01 23. Numbers have their high byte first.
const WriterCase kCases[] = {
    {"a 32-bit value", inRecord(9, kSchema, 1, storing(0x12345678UL)), "40 09 04 12 34 56 78"},
    {"another schema", inRecord(9, 0x0701, 1, storing(0x12345678UL)), "60 09 07 01 04 12 34 56 78"},
    {"always the schema",
     [](KXRecordArchive& archive) {
         archive.setAlwaysWriteSchema(TRUE);
         inRecord(9, kSchema, 1, storing(0x12345678UL))(archive);
     },
     "60 09 07 00 04 12 34 56 78"},
    {"the long form", inRecord(0x1234, kSchema, 2, storing(static_cast<unsigned char>(0x41))), "84 00 12 34 00 01 41"},
    {"no length field", inRecord(0x0123, kSchema, 0, [](KXRecordArchive&) {}), "01 23"},
    {"no short length fields",
     [](KXRecordArchive& archive) {
         // The one-byte length asked for below becomes four bytes: C0, then 00 00 00 02 as the
         // length.
         archive.setAllowShortLengthFields(FALSE);
         inRecord(9, kSchema, 1, storing(static_cast<short>(-2)))(archive);
     },
     "C0 09 00 00 00 02 FF FE"},
    {"plain numbers",
     inRecord(1, kSchema, 1,
              storing(static_cast<signed char>(-1), static_cast<unsigned short>(0x0102), -3L, 1.5f, -2.0)),
     "40 01 13 FF 01 02 FF FF FF FD 3F C0 00 00 C0 00 00 00 00 00 00 00"},
    {"compressed 16-bit values",
     inRecord(1, kSchema, 1,
              compressed(static_cast<unsigned short>(127), static_cast<unsigned short>(128),
                         static_cast<unsigned short>(0x7FFF), static_cast<unsigned short>(0x8000),
                         static_cast<short>(-1))),
     "40 01 07 7F 80 80 FF FF 00 00"},
    {"enumerations",
     inRecord(1, kSchema, 1,
              [](KXRecordArchive& archive) {
                  // Below 0x80 a value takes one byte, up to 0x7FFF two with the top bit set, and
                  // what does not fit becomes 00: 5 gives 05, 300 (0x012C) gives 81 2C, -1 and
                  // 40000 give 00. The calls succeed even where the value is lost.
                  for (const int value : {-1, 5, 300, 40000})
                      EXPECT_OK(archive.storeEnum(value));
              }),
     "40 01 05 00 05 81 2C 00"},
    {"twips", inRecord(1, kSchema, 1, compressed(-5L, 0x7FFFL, 0x8000L, 0x12345678L, 0x80000000UL)),
     "40 01 0E 00 00 7F FF 80 00 80 00 92 34 56 78 00 00"},
    {"points, sizes and rectangles",
     inRecord(1, kSchema, 1,
              [](KXRecordArchive& archive) {
                  // A coordinate up to 0x7FFF takes two bytes, while 0x8000 takes four with the
                  // top bit set, 80 00 80 00. The negative -7 is stored as 0.
                  EXPECT_OK(archive.store(TwipPoint{1, 0x8000}));
                  EXPECT_OK(archive.store(TwipSize{2, 3}));
                  EXPECT_OK(archive.store(TwipRect{4, 5, 6, -7}));
              }),
     "40 01 12 00 01 80 00 80 00 00 02 00 03 00 04 00 05 00 06 00 00"},
    {"simple strings", inRecord(1, kSchema, 1, storing(L"ab", L"")), "40 01 04 61 62 00 00"},
    {"a counted string", inRecord(1, kSchema, 1, [](KXRecordArchive& a) { EXPECT_OK(a.store(L"xyz", 3)); }),
     "40 01 04 78 79 7A 00"},
    {"enhanced strings",
     [](KXRecordArchive& archive) {
         // An enhanced string starts with a four-byte count that includes the terminator, 3 for
         // ab. A null pointer gives a count of 0 with nothing after it.
         archive.setWriteStringsUsingEnhancedFormat(TRUE);
         inRecord(1, kSchema, 1, storing(L"ab", static_cast<const wchar_t*>(nullptr)))(archive);
     },
     "50 01 0B 00 00 00 03 61 62 00 00 00 00 00"},
    {"text beyond ASCII, and a lone surrogate", inRecord(1, kSchema, 1, storing(L"\u00e9\u20ac\U0001D11E\xD800")),
     "40 01 0D C3 A9 E2 82 AC F0 9D 84 9E ED A0 80 00"},
    {"masked records",
     [](KXRecordArchive& archive) {
         // The child's 4A 03 01 is XORed with 05 into 4F 06 04, and its 41 with 05 and 03 into 47.
         // The outer record's own length 05 stays plain.
         archive.setUseSimpleEncryption(TRUE);
         ASSERT_OK(archive.startRecord(0x0105, kSchema, 1));
         EXPECT_OK(archive.store(static_cast<unsigned char>(0x41)));
         ASSERT_OK(archive.startRecord(0x0203, kSchema, 1));
         EXPECT_OK(archive.store(static_cast<unsigned char>(0x41)));
         EXPECT_OK(archive.endRecord());
         EXPECT_OK(archive.endRecord());
     },
     // The child's header and length under 05, its value under 05 ^ 03.
     "49 05 05 44 4F 06 04 47"},
    {"an unmasked child of a masked record",
     [](KXRecordArchive& archive) {
         archive.setUseSimpleEncryption(TRUE);
         ASSERT_OK(archive.startRecord(0x0105, kSchema, 1));
         // The outer record keeps its mask of 05 although the flag is now off: the child, 40 02 01
         // 00 by itself, comes out as 45 07 04 05.
         archive.setUseSimpleEncryption(FALSE);
         inRecord(2, kSchema, 1, storing(static_cast<unsigned char>(0)))(archive);
         EXPECT_OK(archive.endRecord());
     },
     "49 05 04 45 07 04 05"},
    {"the string form comes back after a record",
     [](KXRecordArchive& archive) {
         ASSERT_OK(archive.startRecord(1, kSchema, 1));
         ASSERT_OK(archive.startRecord(2, kSchema, 0));
         // Set inside the inner record, the form lasts until that record's endRecord, so b is
         // written in the simple form as 62 00.
         archive.setWriteStringsUsingEnhancedFormat(TRUE);
         EXPECT_OK(archive.endRecord());
         EXPECT_OK(archive.store(L"b"));
         EXPECT_OK(archive.endRecord());
     },
     "40 01 04 00 02 62 00"},
};

TEST(RecordWriter, WritesEachFormByteForByte)
{
    kxtest::host();
    for (const WriterCase& sample : kCases)
        EXPECT_EQ(recordBytes(sample.write), hex(sample.expected)) << sample.name;
}

TEST(RecordWriter, RefusesLengthsThatDoNotFitTheirField)
{
    kxtest::host();
    const Bytes block(256, 0x11);
    recordBytes([&](KXRecordArchive& archive) {
        ASSERT_OK(archive.startRecord(0x0123, kSchema, 0));
        EXPECT_OK(archive.store(static_cast<unsigned char>(1)));
        EXPECT_EQ(archive.endRecord(), KXRProgrammingError);

        // 255 is the largest length one byte can hold. The 256 below is refused at endRecord,
        // while storeBlock itself still succeeds.
        ASSERT_OK(archive.startRecord(9, kSchema, 1));
        EXPECT_OK(archive.storeBlock(block.data(), 255));
        EXPECT_OK(archive.endRecord());
        ASSERT_OK(archive.startRecord(9, kSchema, 1));
        EXPECT_OK(archive.storeBlock(block.data(), 256));
        EXPECT_EQ(archive.endRecord(), KXRProgrammingError);

        EXPECT_EQ(archive.endRecord(), KXRProgrammingError);
    });
}

TEST(RecordWriter, MasksConstantBytesWithoutTouchingThem)
{
    kxtest::host();
    static const BYTE kConstant[] = {0x10, 0x20, 0x30};
    // Masking in place would show in this block, which is compared after the write; the constant
    // one above must not be written to at all.
    Bytes writable = {0x10, 0x20, 0x30};
    const Bytes bytes = recordBytes([&](KXRecordArchive& archive) {
        archive.setUseSimpleEncryption(TRUE);
        ASSERT_OK(archive.startRecord(0x0107, kSchema, 1));
        EXPECT_OK(archive.storeBlock(kConstant, sizeof kConstant));
        EXPECT_OK(archive.storeBlock(writable.data(), 3));
        EXPECT_OK(archive.endRecord());
    });
    // The mask is 07, the low byte of the type, so 10 becomes 17; the length 06 stays plain.
    EXPECT_EQ(bytes, hex("49 07 06 17 27 37 17 27 37"));
    EXPECT_EQ(writable, hex("10 20 30"));
}

TEST(RecordWriter, PatchesALengthWhoseHeaderHasLeftTheWindow)
{
    kxtest::host();
    // Three full windows and 17 bytes more, so the record header has gone to the file before
    // endRecord knows the length and has to patch it there.
    Bytes block(3 * ZLibBufferSize + 17);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 31);
    const Bytes bytes = recordBytes([&](KXRecordArchive& archive) {
        ASSERT_OK(archive.startRecord(0x0500, kSchema, 4));
        EXPECT_OK(archive.storeBlock(block.data(), static_cast<unsigned long>(block.size())));
        EXPECT_OK(archive.endRecord());
        // Lands right after the block only if patching the length put the write position back at
        // the end.
        EXPECT_OK(archive.store(static_cast<unsigned char>(0xEE)));
    });
    ASSERT_EQ(bytes.size(), 8 + block.size() + 1);
    // 0x0002F411 is 193553, that is 3 * 64512 + 17.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), hex("C4 00 05 00 00 02 F4 11"));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + 8));
    EXPECT_EQ(bytes.back(), 0xEE);
}

TEST(RecordWriter, DeletesItsFileEvenWhenNoWindowCanBeHad)
{
    kxtest::host();
    // A file that counts its lives, so that one the archive never deletes shows.
    static int alive = 0;
    struct CountedFile : KXMemFile
    {
        CountedFile() { ++alive; }
        ~CountedFile() override { --alive; }
    };
    KXReturn status = KXRNoError;
    kxtest::forEachFailingAllocation(
        [&] {
            // Reset for each run, so that a file left alive is not counted against the runs after
            // it.
            alive = 0;
            KXRecordArchive archive(new CountedFile, kSchema, 0);
            status = archive.startRecord(9, kSchema, 1);
            if (status == KXRNoError)
                status = archive.endRecord();
        },
        [&](bool failed) {
            EXPECT_EQ(alive, 0);
            if (!failed)
                EXPECT_OK(status);
        });
}

TEST(RecordWriter, WritesToTheFileItIsGivenLater)
{
    kxtest::host();
    Bytes first, second;
    auto* later = new kxtest::CapturedFile(&second);
    {
        KXRecordArchive archive(nullptr, kSchema, 0);
        EXPECT_EQ(archive.startRecord(1, kSchema, 1), FEInvalidFile);
        EXPECT_EQ(archive.store(1UL), FEInvalidFile);
        EXPECT_OK(archive.flushBuffer());
        EXPECT_OK(archive.setFileBufferSize(16));

        auto* file = new kxtest::CapturedFile(&first);
        ASSERT_OK(archive.setFilePointer(file));
        inRecord(1, kSchema, 1, storing(static_cast<unsigned char>(7)))(archive);
        // Without a window the bytes go straight to the file; the file moved from stays the caller's.
        EXPECT_OK(archive.setFileBufferSize(0));
        inRecord(2, kSchema, 1, storing(static_cast<unsigned char>(8)))(archive);
        EXPECT_EQ(file->content(), hex("40 01 01 07 40 02 01 08"));
        // From here `later` belongs to the archive, which deletes it at the closing brace and so
        // fills `second`. `file` may be deleted while the archive still lives.
        ASSERT_OK(archive.setFilePointer(later));
        inRecord(3, kSchema, 0, [](KXRecordArchive&) {})(archive);
        delete file;
    }
    EXPECT_EQ(first, hex("40 01 01 07 40 02 01 08"));
    EXPECT_EQ(second, hex("00 03"));
}

} // namespace
