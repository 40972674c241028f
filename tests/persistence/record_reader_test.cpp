// The record reader: finding records, schemas, bounds, every value form, and damaged streams.
#include "record_support.h"

#include "support/faults.h"

#include <oleauto.h>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;
using kxtest::kSchema;
using kxtest::readerOf;
using kxtest::recordBytes;

namespace {

class RecordReader : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }

    KXReturn open(KXRecordArchive& archive, unsigned short type, unsigned short& schema, unsigned long& length)
    {
        return archive.loadNextRecordHeader(type, schema, KXStopRecord, length);
    }
};

TEST_F(RecordReader, FindsARecordAndItsSchema)
{
    const auto archive = readerOf(hex("40 09 04 12 34 56 78"));
    unsigned short schema = kSchema;
    unsigned long length = 0, value = 0;
    ASSERT_OK(open(*archive, 9, schema, length));
    EXPECT_EQ(schema, kSchema);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(archive->getNBytesLeftInRecord(), 4u);
    EXPECT_OK(archive->load(value));
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_OK(archive->skipRestOfRecord());
    EXPECT_EQ(archive->getNBytesLeftInRecord(), 0u);

    const auto older = readerOf(hex("40 09 04 12 34 56 78"));
    schema = 0x06FF;
    EXPECT_EQ(open(*older, 9, schema, length), KXRBadFormat);
    EXPECT_EQ(schema, 0x06FF);
    EXPECT_EQ(length, 0u);

    const auto newer = readerOf(hex("60 09 07 01 04 00 00 00 01"));
    schema = 0x0701;
    ASSERT_OK(open(*newer, 9, schema, length));
    EXPECT_EQ(schema, 0x0701);
}

TEST_F(RecordReader, SkipsOtherTypesAndStopsBeforeTheStopType)
{
    const Bytes stream = hex("40 05 02 AA BB  84 00 12 34 00 01 CC  40 09 01 DD");
    auto archive = readerOf(stream);
    unsigned short schema = kSchema;
    unsigned long length = 0, count = 0;
    ASSERT_OK(archive->loadNextRecordHeader(9, schema, KXStopRecord, length, &count));
    EXPECT_EQ(count, 5u + 7u + 3u);
    unsigned char value = 0;
    EXPECT_OK(archive->load(value));
    EXPECT_EQ(value, 0xDD);

    archive = readerOf(stream);
    count = 0;
    EXPECT_EQ(archive->loadNextRecordHeader(7, schema, 0x1234, length, &count), KXRNoMoreRecords);
    EXPECT_EQ(count, 5u);
    unsigned short type = 0;
    ASSERT_OK(archive->loadTSLVHeader(type, schema, length));
    EXPECT_EQ(type, 0x1234);

    // Asked for, the stop type is found.
    archive = readerOf(stream);
    ASSERT_OK(archive->loadNextRecordHeader(0x1234, schema, 0x1234, length));
    EXPECT_EQ(length, 1u);

    archive = readerOf(stream);
    short result = FALSE;
    ASSERT_OK(archive->isTSLVRecordOfType(5, result));
    EXPECT_TRUE(result);
    ASSERT_OK(archive->isTSLVRecordOfType(9, result));
    EXPECT_FALSE(result);
    ASSERT_OK(archive->loadTSLVHeader(type, schema, length));
    EXPECT_EQ(type, 5);
}

TEST_F(RecordReader, KeepsRecordBounds)
{
    // A one-byte length that wrapped: 300 value bytes declared as 44.
    Bytes wrapped = hex("40 09 2C");
    wrapped.resize(3 + 300, 0x5A);
    wrapped.push_back(0x77);
    auto archive = readerOf(wrapped);
    unsigned short schema = kSchema;
    unsigned long length = 0;
    ASSERT_OK(open(*archive, 9, schema, length));
    for (int i = 0; i < 300; ++i) {
        unsigned char value = 0;
        ASSERT_OK(archive->load(value)) << i;
    }
    EXPECT_OK(archive->skipRestOfRecord());
    unsigned char after = 0;
    EXPECT_EQ(archive->load(after), KXRProgrammingError);

    // A wrapped parent read on after a child of 600 bytes: 607 value bytes declared as 95 need two turns at once.
    Bytes parent = hex("40 09 5F C0 0A 00 00 02 58");
    parent.resize(9 + 600, 0x5A);
    parent.push_back(0x77);
    archive = readerOf(parent);
    ASSERT_OK(open(*archive, 9, schema, length));
    ASSERT_OK(open(*archive, 10, schema, length));
    EXPECT_OK(archive->skipRestOfRecord());
    ASSERT_OK(archive->load(after));
    EXPECT_EQ(after, 0x77);
    EXPECT_EQ(archive->getNBytesLeftInRecord(), 0u);
    EXPECT_OK(archive->skipRestOfRecord());

    // A four-byte length is never raised.
    archive = readerOf(hex("C0 09 00 00 00 04 01 02 03 04 05 06 07 08"));
    ASSERT_OK(open(*archive, 9, schema, length));
    double value = 0;
    EXPECT_EQ(archive->load(value), KXRReadPastRecord);

    // The unread rest is skipped.
    archive = readerOf(hex("40 09 08 00 00 00 01 00 00 00 02  40 0A 01 03"));
    unsigned long first = 0;
    ASSERT_OK(open(*archive, 9, schema, length));
    EXPECT_OK(archive->load(first));
    EXPECT_EQ(archive->getNBytesLeftInRecord(), 4u);
    EXPECT_OK(archive->skipRestOfRecord());
    ASSERT_OK(open(*archive, 10, schema, length));

    // A child whose header reaches beyond its parent's end.
    archive = readerOf(hex("40 09 02 40 05 04 00 00 00 00"));
    unsigned short type = 0;
    ASSERT_OK(open(*archive, 9, schema, length));
    ASSERT_OK(archive->loadTSLVHeader(type, schema, length));
    EXPECT_OK(archive->skipRestOfRecord());
    EXPECT_EQ(archive->skipRestOfRecord(), KXRBadFormat);
    EXPECT_EQ(archive->skipRestOfRecord(), KXRProgrammingError);
}

TEST_F(RecordReader, ReadsBackEveryValueForm)
{
    const TwipRect rect{0, 0x7FFF, 0x8000, 0x7FFFFFFF};
    const auto write = [&](KXRecordArchive& archive, KXBool enhanced) {
        archive.setWriteStringsUsingEnhancedFormat(enhanced);
        archive.setUseSimpleEncryption(enhanced);
        ASSERT_OK(archive.startRecord(0x0321, 0x0702, 2));
        EXPECT_OK(archive.store(static_cast<unsigned char>(200)));
        EXPECT_OK(archive.store(static_cast<signed char>(-100)));
        EXPECT_OK(archive.store(static_cast<unsigned short>(65000)));
        EXPECT_OK(archive.store(static_cast<short>(-30000)));
        EXPECT_OK(archive.store(-2000000000L));
        EXPECT_OK(archive.store(4000000000UL));
        EXPECT_OK(archive.store(3.25f));
        EXPECT_OK(archive.store(-1e300));
        EXPECT_OK(archive.storeCompressed(static_cast<unsigned short>(0x1234)));
        EXPECT_OK(archive.storeEnum(77));
        EXPECT_OK(archive.storeCompressed(123456789L));
        EXPECT_OK(archive.store(TwipPoint{3, 40000}));
        EXPECT_OK(archive.store(TwipSize{0x7FFF, 0x8000}));
        EXPECT_OK(archive.store(rect));
        EXPECT_OK(archive.store(L"Gr\u00fc\u00dfe \U0001F600"));
        EXPECT_OK(archive.store(L""));
        EXPECT_OK(archive.store(L"third"));
        EXPECT_OK(archive.endRecord());
    };
    for (const KXBool enhanced : {FALSE, TRUE}) {
        const Bytes stream = recordBytes([&](KXRecordArchive& archive) { write(archive, enhanced); });
        const auto archive = readerOf(stream);
        unsigned short schema = 0x0702;
        unsigned long length = 0, counter = 0;
        ASSERT_OK(open(*archive, 0x0321, schema, length));
        unsigned char u8 = 0;
        signed char s8 = 0;
        unsigned short u16 = 0, c16 = 0;
        short s16 = 0;
        long s32 = 0, twip = 0;
        unsigned long u32 = 0;
        float f = 0;
        double d = 0;
        int e = 0;
        TwipPoint point;
        TwipSize size;
        TwipRect readRect;
        KXString text, empty;
        wchar_t* units = nullptr;
        unsigned long unitCount = 0;
        EXPECT_OK(archive->load(u8, counter));
        EXPECT_OK(archive->load(s8, counter));
        EXPECT_OK(archive->load(u16, counter));
        EXPECT_OK(archive->load(s16, counter));
        EXPECT_OK(archive->load(s32, counter));
        EXPECT_OK(archive->load(u32, counter));
        EXPECT_OK(archive->load(f, counter));
        EXPECT_OK(archive->load(d, counter));
        EXPECT_EQ(counter, 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8);
        EXPECT_OK(archive->load8_16(c16, counter));
        EXPECT_OK(archive->loadEnum(e, counter));
        EXPECT_OK(archive->loadTwip(twip, counter));
        EXPECT_EQ(counter, 26u + 2 + 1 + 4);
        EXPECT_OK(archive->load(point));
        EXPECT_OK(archive->load(size));
        EXPECT_OK(archive->load(readRect));
        EXPECT_OK(archive->load(text));
        EXPECT_OK(archive->load(empty));
        EXPECT_OK(archive->load(units, counter, unitCount));
        EXPECT_OK(archive->skipRestOfRecord());

        EXPECT_EQ(u8, 200);
        EXPECT_EQ(s8, -100);
        EXPECT_EQ(u16, 65000);
        EXPECT_EQ(s16, -30000);
        EXPECT_EQ(s32, -2000000000L);
        EXPECT_EQ(u32, 4000000000UL);
        EXPECT_EQ(f, 3.25f);
        EXPECT_EQ(d, -1e300);
        EXPECT_EQ(c16, 0x1234);
        EXPECT_EQ(e, 77);
        EXPECT_EQ(twip, 123456789L);
        EXPECT_EQ(point, (TwipPoint{3, 40000}));
        EXPECT_EQ(size, (TwipSize{0x7FFF, 0x8000}));
        EXPECT_EQ(readRect, rect);
        EXPECT_EQ(text, KXString(L"Gr\u00fc\u00dfe \U0001F600"));
        EXPECT_TRUE(empty.IsEmpty());
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(unitCount, 6u);
        EXPECT_STREQ(units, L"third");
        delete[] units;
    }
}

TEST_F(RecordReader, ReadsNullAndEmptyStrings)
{
    // Enhanced: a null text, an empty one, and one stored without its zero.
    const auto archive = readerOf(hex("50 09 0F 00 00 00 00  00 00 00 01 00  00 00 00 02 41 42"));
    unsigned short schema = kSchema;
    unsigned long length = 0;
    ASSERT_OK(open(*archive, 9, schema, length));
    KXString text = L"stale";
    EXPECT_OK(archive->load(text));
    EXPECT_TRUE(text.IsEmpty());
    wchar_t* bstr = nullptr;
    EXPECT_OK(archive->load(bstr));
    EXPECT_EQ(bstr, nullptr);
    wchar_t* units = nullptr;
    unsigned long count = 0, unitCount = 0;
    EXPECT_OK(archive->load(units, count, unitCount));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(unitCount, 2u);
    EXPECT_EQ(units[2], L'\0');
    EXPECT_STREQ(units, L"AB");
    delete[] units;

    const auto bstrs = readerOf(hex("40 09 04 61 62 00 00"));
    ASSERT_OK(open(*bstrs, 9, schema, length));
    EXPECT_OK(bstrs->load(bstr));
    ASSERT_NE(bstr, nullptr);
    EXPECT_STREQ(bstr, L"ab");
    EXPECT_EQ(SysStringLen(bstr), 2u);
    SysFreeString(std::exchange(bstr, nullptr));
    EXPECT_OK(bstrs->load(bstr));
    EXPECT_EQ(bstr, nullptr);
}

TEST_F(RecordReader, EndsSkipsAndCountsThatReachPastTheData)
{
    unsigned short schema = kSchema;
    unsigned long length = 0;
    // A length that would take the position round 32 bits back to this record.
    auto archive = readerOf(hex("C0 05 FF FF FF FA"));
    EXPECT_EQ(open(*archive, 9, schema, length), FEEndOfFile);
    // One byte short of the declared length.
    archive = readerOf(hex("40 05 05 00 00 00 00"));
    EXPECT_EQ(open(*archive, 9, schema, length), FEEndOfFile);
    archive = readerOf(hex("40 05 04 00 00 00 00"));
    EXPECT_EQ(open(*archive, 9, schema, length), FEEndOfFile);
    // A string count of nearly 4 GiB over a few bytes, in both length fields.
    for (const char* stream : {"50 09 08 FF FF FF F0 41 42 43 00", "D0 09 00 00 00 08 FF FF FF F0 41 42 43 00"}) {
        archive = readerOf(hex(stream));
        ASSERT_OK(open(*archive, 9, schema, length));
        KXString text;
        const KXReturn status = archive->load(text);
        EXPECT_TRUE(status == FEEndOfFile || status == KXRReadPastRecord) << stream << ": " << status;
    }
    // The end of the stream, and nothing open.
    archive = readerOf({});
    EXPECT_EQ(open(*archive, 9, schema, length), FEEndOfFile);
    EXPECT_EQ(archive->getNBytesLeftInRecord(), 0u);
    short result = TRUE;
    EXPECT_EQ(archive->isCompressed(result), FEEndOfFile);
    EXPECT_FALSE(result);
}

TEST_F(RecordReader, TellsACompressedStreamWithoutMoving)
{
    const auto archive = readerOf(hex("44 00 FF FF 18 00 01"));
    short result = FALSE;
    ASSERT_OK(archive->isCompressed(result));
    EXPECT_TRUE(result);
    unsigned short type = 0, schema = 0;
    unsigned long length = 0;
    ASSERT_OK(archive->loadTSLVHeader(type, schema, length));
    EXPECT_EQ(type, KXStreamHeaderRecord);
    EXPECT_EQ(length, 0x18u);
}

/// Reads the sample stream as its reader would, to the end; the first failure.
KXReturn readSample(KXRecordArchive& archive)
{
    unsigned short schema = kSchema + 1;
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(0x0200, schema, KXStopRecord, length));
    for (int i = 0; i < 3; ++i) {
        schema = kSchema + 1;
        KX_RETURN_IF_FAILED(
            archive.loadNextRecordHeader(static_cast<unsigned short>(0x10 + i), schema, KXStopRecord, length));
        unsigned long value = 0;
        long twip = 0;
        KXString text;
        KX_RETURN_IF_FAILED(archive.load(value));
        KX_RETURN_IF_FAILED(archive.loadTwip(twip));
        KX_RETURN_IF_FAILED(archive.load(text));
        KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    }
    KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    unsigned short type = 0;
    KX_RETURN_IF_FAILED(archive.loadTSLVHeader(type, schema, length));
    return type == 0x0300 ? archive.skipRestOfRecord() : KXRBadFormat;
}

Bytes sampleStream()
{
    return recordBytes([](KXRecordArchive& archive) {
        archive.setUseSimpleEncryption(TRUE);
        ASSERT_OK(archive.startRecord(0x0200, kSchema, 4));
        for (int i = 0; i < 3; ++i) {
            archive.setWriteStringsUsingEnhancedFormat(i == 1);
            ASSERT_OK(archive.startRecord(static_cast<unsigned short>(0x10 + i), kSchema + (i == 2), i == 0 ? 1 : 2));
            EXPECT_OK(archive.store(static_cast<unsigned long>(i * 77777)));
            EXPECT_OK(archive.storeCompressed(static_cast<long>(i * 40000)));
            EXPECT_OK(archive.store(L"t\u00e9xt"));
            EXPECT_OK(archive.endRecord());
        }
        EXPECT_OK(archive.endRecord());
        ASSERT_OK(archive.startRecord(0x0300, kSchema, 0));
        EXPECT_OK(archive.endRecord());
    });
}

TEST_F(RecordReader, GivesEveryCutOrChangedStreamAStatus)
{
    const Bytes valid = sampleStream();
    ASSERT_OK(readSample(*readerOf(valid)));
    kxtest::forEachDamage(valid, [&](const Bytes& damaged) {
        const KXReturn status = readSample(*readerOf(damaged));
        if (damaged.size() < valid.size())
            EXPECT_NE(status, KXRNoError) << "cut to " << damaged.size();
    });
}

} // namespace
