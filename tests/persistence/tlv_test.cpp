// Tag-length-value records, read alike from a memory block, a compound-file stream and a disk file.
#include <kxlib/kxerrinf.h>
#include <kxlib/tlvio.h>

#include "support/faults.h"
#include "support/host.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

/// Gives a descriptor that reads `content`, and keeps whatever the descriptor stands on.
class Source
{
public:
    virtual ~Source() = default;
    virtual TLVDescriptor* open(const Bytes& content) = 0;
};

class BlockSource : public Source
{
public:
    ~BlockSource() override { m_block.free(); }
    TLVDescriptor* open(const Bytes& content) override
    {
        m_block.free();
        EXPECT_TRUE(m_block.allocate(static_cast<unsigned long>(content.size())));
        if (!content.empty())
            std::memcpy(m_block.lock(), content.data(), content.size());
        TLVDescriptor* descriptor = nullptr;
        EXPECT_EQ(OpenTLVBlock(m_block, descriptor), KXRNoError);
        return descriptor;
    }

private:
    MemoryHandle m_block;
};

class StreamSource : public Source
{
public:
    TLVDescriptor* open(const Bytes& content) override
    {
        afx::ComPtr<ILockBytes> bytes;
        EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        m_storage.Reset();
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               &m_storage),
                  S_OK);
        {
            afx::ComPtr<IStream> stream;
            EXPECT_EQ(
                m_storage->CreateStream(L"Records", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
                S_OK);
            ULONG written = 0;
            if (!content.empty())
                EXPECT_EQ(stream->Write(content.data(), static_cast<ULONG>(content.size()), &written), S_OK);
        }
        TLVDescriptor* descriptor = nullptr;
        EXPECT_EQ(OpenTLVStream(m_storage.Get(), L"Records", descriptor), KXRNoError);
        return descriptor;
    }

private:
    afx::ComPtr<IStorage> m_storage;
};

class FileSource : public Source
{
public:
    TLVDescriptor* open(const Bytes& content) override
    {
        const CString path = m_folder / L"records.tlv";
        kxtest::writeFile(path, content);
        TLVDescriptor* descriptor = nullptr;
        EXPECT_EQ(OpenTLVFile(path, CFile::modeRead | CFile::shareDenyNone, descriptor), KXRNoError);
        return descriptor;
    }

private:
    kxtest::TempFolder m_folder;
};

struct SourceKind
{
    const char* name;
    std::function<std::unique_ptr<Source>()> make;

    friend void PrintTo(const SourceKind& kind, std::ostream* out) { *out << kind.name; }
};

struct CloseOnExit
{
    void operator()(TLVDescriptor* descriptor) const { CloseTLV(descriptor); }
};
using Descriptor = std::unique_ptr<TLVDescriptor, CloseOnExit>;

class TlvSource : public testing::TestWithParam<SourceKind>
{
protected:
    void SetUp() override
    {
        kxtest::host();
        source = GetParam().make();
    }

    Descriptor open(const Bytes& content) { return Descriptor(source->open(content)); }

    static unsigned long position(TLVDescriptor* descriptor)
    {
        unsigned long at = 0;
        EXPECT_EQ(SeekToTLV(descriptor, CFile::current, 0, at), KXRNoError);
        return at;
    }

    std::unique_ptr<Source> source;
};

/// Tag 7 with 1 2 3, tag 9 with nothing, tag 5 with AA BB.
const Bytes kThreeRecords = hex("07 00 03 00 01 02 03  09 00 00 00  05 00 02 00 AA BB");

TEST_P(TlvSource, PeeksReadsAndEndsWithEndOfFile)
{
    const Descriptor records = open(hex("07 00 03 00 01 02 03"));
    unsigned short tag = 0;
    unsigned short length = 0;
    ASSERT_EQ(PeekTLV(records.get(), tag, length), KXRNoError);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(position(records.get()), 0u) << "a peek does not consume";

    unsigned char* value = nullptr;
    ASSERT_EQ(ReadTLV(records.get(), tag, length, value), KXRNoError);
    const std::unique_ptr<unsigned char[]> owned(value);
    EXPECT_EQ(Bytes(value, value + length), hex("01 02 03"));

    EXPECT_EQ(PeekTLV(records.get(), tag, length), FEEndOfFile);
    EXPECT_EQ(GetKXErrorChain().getCode(), FEEndOfFile);
}

TEST_P(TlvSource, RejectsTagZeroAndOverlongLengthsButAcceptsTheLargest)
{
    for (const char* header : {"00 00 01 00 AA", "01 00 F1 FF AA"}) {
        const Descriptor records = open(hex(header));
        unsigned short tag = 0;
        unsigned short length = 0;
        EXPECT_EQ(PeekTLV(records.get(), tag, length), FEBadTLVRecord) << header;
        ASSERT_EQ(SeekToTLV(records.get(), CFile::begin, 0, *std::make_unique<unsigned long>()), KXRNoError);
        unsigned char* value = nullptr;
        EXPECT_EQ(ReadTLV(records.get(), tag, length, value), FEBadTLVRecord) << header;
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(GetKXErrorChain().getCode(), FEBadTLVRecord);
    }
    Bytes largest = hex("01 00 F0 FF");
    largest.resize(largest.size() + MaxTLVLength, 0x5A);
    const Descriptor records = open(largest);
    MemoryHandle value;
    unsigned short tag = 0;
    unsigned short length = 0;
    ASSERT_EQ(ReadTLV(records.get(), tag, length, value), KXRNoError);
    EXPECT_EQ(length, MaxTLVLength);
    EXPECT_EQ(static_cast<unsigned char*>(value.lock())[MaxTLVLength - 1], 0x5A);
    value.free();
}

TEST_P(TlvSource, SeeksToATagAndEndsAtTheEndWhenItIsAbsent)
{
    const Descriptor records = open(kThreeRecords);
    ASSERT_EQ(SeekTLV(records.get(), 7), KXRNoError) << "the current record counts";
    EXPECT_EQ(position(records.get()), 0u);
    ASSERT_EQ(SeekTLV(records.get(), 5), KXRNoError);
    EXPECT_EQ(position(records.get()), 11u);
    EXPECT_EQ(SeekTLV(records.get(), 4), FEEndOfFile);
    EXPECT_EQ(position(records.get()), kThreeRecords.size());
}

TEST_P(TlvSource, ReadsRecordsOfAGivenTagAndSize)
{
    struct Case
    {
        const char* what;
        std::function<bool(TLVDescriptor*)> read;
    };
    unsigned char buffer[8] = {};
    unsigned short length = 0;
    const Case cases[] = {
        {"the first two bytes",
         [&](TLVDescriptor* records) {
             return ReadTLVRecord(records, 7, buffer, 2) == KXRNoError && Bytes(buffer, buffer + 2) == hex("01 02");
         }},
        {"more than the record holds",
         [&](TLVDescriptor* records) { return ReadTLVRecord(records, 7, buffer, 4) == FEBadTLVRecord; }},
        {"another tag", [&](TLVDescriptor* records) { return ReadTLVRecord(records, 8, buffer, 1) == FEBadTLVRecord; }},
        {"at most two bytes",
         [&](TLVDescriptor* records) { return !ReadTLVRecord(records, 7, buffer, 2, length) && length == 0; }},
        {"at most three bytes",
         [&](TLVDescriptor* records) { return ReadTLVRecord(records, 7, buffer, 3, length) && length == 3; }},
        {"a variant record cut to two",
         [&](TLVDescriptor* records) {
             length = 2;
             buffer[2] = 0;
             return ReadTLVVariantRecord(records, 7, buffer, length) == KXRNoError && length == 3 && buffer[2] == 0;
         }},
    };
    for (const Case& test : cases) {
        const Descriptor records = open(kThreeRecords);
        length = 99;
        EXPECT_TRUE(test.read(records.get())) << test.what;
    }
}

TEST_P(TlvSource, AnEmptyRecordReadsAsNothingButIsRefusedWhereAValueIsExpected)
{
    const Descriptor records = open(hex("09 00 00 00  09 00 00 00  09 00 00 00"));
    unsigned short tag = 0;
    unsigned short length = 9;
    unsigned char* value = reinterpret_cast<unsigned char*>(&tag);
    ASSERT_EQ(ReadTLV(records.get(), tag, length, value), KXRNoError);
    EXPECT_EQ(tag, 9);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(value, nullptr);
    unsigned char buffer[4];
    EXPECT_EQ(ReadTLVRecord(records.get(), 9, buffer, 1), KXRMemoryFull);
    length = sizeof buffer;
    EXPECT_EQ(ReadTLVVariantRecord(records.get(), 9, buffer, length), KXRMemoryFull);
}

TEST_P(TlvSource, AValueCutShortFailsAndTheReadLeavesThePositionAtItsStart)
{
    const Descriptor records = open(hex("07 00 03 00 01 02 03  08 00 05 00 01 02"));
    ASSERT_EQ(SkipTLV(records.get()), KXRNoError);
    unsigned short tag = 0;
    unsigned short length = 0;
    unsigned char* value = nullptr;
    // A disk file reports the end of its data; the other sources a damaged record.
    EXPECT_EQ(ReadTLV(records.get(), tag, length, value),
              std::string(GetParam().name) == "File" ? FEEndOfFile : FEBadTLVRecord);
    EXPECT_EQ(GetKXErrorChain().getCode(), std::string(GetParam().name) == "File" ? FEEndOfFile : FEBadTLVRecord);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(position(records.get()), 7u);
}

TEST_P(TlvSource, ReadsRawBytesBeforeTheRecordsAndSeeksBack)
{
    const Descriptor records = open(hex("4B 58  07 00 03 00 01 02 03"));
    unsigned char lead[2] = {};
    unsigned short got = 0;
    ASSERT_EQ(ReadBytesTLV(records.get(), 2, got, lead), KXRNoError);
    EXPECT_EQ(got, 2);
    ASSERT_EQ(SkipTLV(records.get()), KXRNoError);
    unsigned long at = 0;
    ASSERT_EQ(SeekToTLV(records.get(), CFile::current, -7, at), KXRNoError) << "a negative offset moves back";
    EXPECT_EQ(at, 2u);
    unsigned short tag = 0;
    unsigned short length = 0;
    ASSERT_EQ(PeekTLV(records.get(), tag, length), KXRNoError);
    EXPECT_EQ(tag, 7);
}

TEST_P(TlvSource, ARawReadPastTheEndGivesWhatRemains)
{
    const Descriptor records = open(hex("4B 58 59"));
    unsigned char bytes[8] = {};
    unsigned short got = 0;
    // Only a stream counts a short raw read as the end of its data; a block and a file hand over what they have.
    const bool stream = std::string(GetParam().name) == "Stream";
    EXPECT_EQ(ReadBytesTLV(records.get(), 8, got, bytes), stream ? FEEndOfFile : KXRNoError);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(bytes[2], 0x59);
    const bool block = std::string(GetParam().name) == "Block";
    EXPECT_EQ(ReadBytesTLV(records.get(), 1, got, bytes), block ? KXRNoError : FEEndOfFile) << "nothing is left";
    EXPECT_EQ(got, 0);
}

TEST_P(TlvSource, EveryCutAndChangedByteGivesAStatus)
{
    kxtest::forEachDamage(kThreeRecords, [&](const Bytes& damaged) {
        const Descriptor records = open(damaged);
        KXReturn status = KXRNoError;
        for (int records_read = 0; status == KXRNoError; ++records_read) {
            ASSERT_LE(records_read, 4) << "three records, and at most one more made of damage";
            unsigned short tag = 0;
            unsigned short length = 0;
            MemoryHandle value;
            status = ReadTLV(records.get(), tag, length, value);
            if (status == KXRNoError)
                EXPECT_LE(value.isNull() ? 0u : value.sizeOf(), damaged.size());
            value.free();
        }
        EXPECT_THAT(status, testing::AnyOf(FEBadTLVRecord, FEEndOfFile));
        EXPECT_EQ(GetKXErrorChain().getCode(), status) << "the failure is recorded";
        ASSERT_EQ(SeekToTLV(records.get(), CFile::begin, 0, *std::make_unique<unsigned long>()), KXRNoError);
        EXPECT_THAT(SeekTLV(records.get(), 0x7777), testing::AnyOf(FEBadTLVRecord, FEEndOfFile));
    });
}

TEST_P(TlvSource, RunningOutOfMemoryWhileReadingKeepsTheRecord)
{
    const Descriptor records = open(kThreeRecords);
    KXReturn status = KXRNoError;
    MemoryHandle value;
    unsigned short tag = 0;
    unsigned short length = 0;
    kxtest::forEachFailingAllocation([&] { status = ReadTLV(records.get(), tag, length, value); },
                                     [&](bool failed) {
                                         if (failed) {
                                             EXPECT_EQ(status, KXRMemoryFull);
                                             EXPECT_TRUE(value.isNull());
                                             EXPECT_EQ(position(records.get()), 0u) << "the record is still there";
                                             return;
                                         }
                                         ASSERT_EQ(status, KXRNoError);
                                         EXPECT_EQ(length, 3);
                                         value.free();
                                         unsigned long at = 0;
                                         ASSERT_EQ(SeekToTLV(records.get(), CFile::begin, 0, at), KXRNoError);
                                     });
}

TEST_P(TlvSource, SearchesDataLongerThanSixtyFourKilobytes)
{
    // The largest record, then one that ends beyond 65535, then the one looked for.
    Bytes content = hex("01 00 F0 FF");
    content.resize(content.size() + MaxTLVLength, 0x11);
    const Bytes middle = hex("02 00 A0 0F");
    content.insert(content.end(), middle.begin(), middle.end());
    content.resize(content.size() + 0x0FA0, 0x22);
    const size_t last = content.size();
    const Bytes sought = hex("03 00 02 00 AA BB");
    content.insert(content.end(), sought.begin(), sought.end());
    const Descriptor records = open(content);
    ASSERT_EQ(SeekTLV(records.get(), 3), KXRNoError);
    EXPECT_EQ(position(records.get()), last);
    ASSERT_EQ(SkipTLV(records.get()), KXRNoError);
    EXPECT_EQ(SeekTLV(records.get(), 9), FEEndOfFile) << "and the search ends at the end, never wrapping round";
}

INSTANTIATE_TEST_SUITE_P(, TlvSource,
                         testing::Values(SourceKind{"Block", [] { return std::make_unique<BlockSource>(); }},
                                         SourceKind{"Stream", [] { return std::make_unique<StreamSource>(); }},
                                         SourceKind{"File", [] { return std::make_unique<FileSource>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TlvBlock, IsReadOnlyAndSeeksOnlyFromTheStartOrTheCurrentPosition)
{
    kxtest::host();
    BlockSource source;
    const Descriptor records(source.open(kThreeRecords));
    EXPECT_EQ(WriteTLV(records.get(), 1, 1, "x"), KXRNotImplemented);
    unsigned long at = 0;
    EXPECT_EQ(SeekToTLV(records.get(), CFile::end, 0, at), KXRProgrammingError);
    EXPECT_EQ(SeekToTLV(records.get(), CFile::begin, 18, at), FEBadTLVRecord) << "past the end";
    EXPECT_EQ(SeekToTLV(records.get(), CFile::current, -1, at), FEBadTLVRecord) << "before the start";
    ASSERT_EQ(SeekToTLV(records.get(), CFile::begin, 15, at), KXRNoError);

    unsigned char rest[8] = {};
    unsigned short got = 0;
    EXPECT_EQ(ReadBytesTLV(records.get(), sizeof rest, got, rest), KXRNoError) << "a short raw read is no failure";
    EXPECT_EQ(got, 2);
    EXPECT_EQ(Bytes(rest, rest + 2), hex("AA BB"));
}

TEST(TlvFile, WritesRecordsThatReadBack)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const CString path = folder / L"written.tlv";
    TLVDescriptor* written = nullptr;
    ASSERT_EQ(OpenTLVFile(path, CFile::modeCreate | CFile::modeReadWrite, written), KXRNoError);
    MemoryHandle value;
    ASSERT_TRUE(value.allocate(2));
    std::memcpy(value.lock(), "\xAA\xBB", 2);
    EXPECT_EQ(WriteTLV(written, 7, 3, "\x01\x02\x03"), KXRNoError);
    EXPECT_EQ(WriteTLV(written, 9, 0, nullptr), KXRNoError);
    EXPECT_EQ(WriteTLV(written, 5, 2, value), KXRNoError);
    EXPECT_EQ(WriteTLV(written, 5, 3, value), KXRProgrammingError) << "never past the end of the handle's block";
    EXPECT_EQ(WriteTLV(written, 5, 2, const_cast<MemoryHandle&>(NullMemoryHandle)), KXRMemoryFull);
    value.free();
    EXPECT_EQ(CloseTLV(written), KXRNoError);
    EXPECT_EQ(kxtest::readFile(path), kThreeRecords);

    TLVDescriptor* missing = reinterpret_cast<TLVDescriptor*>(1);
    EXPECT_NE(OpenTLVFile(folder / L"absent\\x.tlv", CFile::modeRead, missing), KXRNoError);
    EXPECT_EQ(missing, nullptr);
}

} // namespace
