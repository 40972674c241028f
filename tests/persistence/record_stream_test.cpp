// Compressed record streams: the stream header, the temporary file of records, the encrypted zlib body, an outside
// reader and writer of the format, damaged streams and a disk that fills up.
#include "disk_full.h"
#include "record_support.h"

#include "support/faults.h"

#include "persistence/kxzfcmps.h"

#include <kxsettings.h>

#include <kxlib/kxmodule.h>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;
using kxtest::kSchema;
using kxtest::RecordDoc;

namespace {

// With 200 children the twip i * 1000 passes 0x7FFF at i = 33, so both its two-byte and its
// four-byte form occur; the small counts used elsewhere stay in the two-byte form.
constexpr int kSampleRecords = 200;

// Gives each index its own text, so a child read in the wrong place does not compare equal. The
// loop adds 60 times 17 UTF-8 bytes, 1020 in all, which puts the text of 200 children above 200000
// bytes. The characters take one, two, three and four bytes.
std::wstring sampleText(int i)
{
    std::wstring text = L"record " + std::to_wstring(i) + L" ";
    for (int n = 0; n < 60; ++n)
        text += L"gr\u00fc\u00dfe \u20ac \U0001D11E ";
    return text;
}

/// The sample of record_exchange.py: one masked record with `count` children of varied forms, then an empty one.
KXReturn writeSample(KXRecordArchive& archive, int count)
{
    // startRecord takes the masking flag as it stands, so the flag is set before the record it is
    // meant for; a later change leaves the open record masked.
    archive.setUseSimpleEncryption(TRUE);
    archive.setWriteStringsUsingEnhancedFormat(FALSE);
    KX_RETURN_IF_FAILED(archive.startRecord(0x0200, kSchema, 4));
    for (int i = 0; i < count; ++i) {
        // Odd children need the long header form: i = 2 gives 0x0012, i = 3 gives 0x1003.
        // readSample repeats this formula, so the two must change together.
        const auto type = static_cast<unsigned short>(i % 2 == 0 ? 0x0010 + i : 0x1000 + i);
        // The periods 5, 2, 3 and 4 mix masking, string form, schema and length width. Child 3 is
        // masked, with enhanced strings, the raised schema and a four-byte length; child 5 is
        // unmasked, with enhanced strings, kSchema and a two-byte length.
        archive.setUseSimpleEncryption(i % 5 != 0);
        archive.setWriteStringsUsingEnhancedFormat(i % 2 == 1);
        KX_RETURN_IF_FAILED(
            archive.startRecord(type, static_cast<unsigned short>(kSchema + (i % 3 == 0)), i % 4 == 3 ? 4 : 2));
        // The product is unsigned and wraps modulo 2 to the 32nd, so i = 2 stores 1013904226;
        // readSample computes the same product to compare.
        KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned long>(i * 2654435761U)));
        KX_RETURN_IF_FAILED(archive.storeCompressed(static_cast<long>(i * 1000)));
        KX_RETURN_IF_FAILED(archive.store(sampleText(i).c_str()));
        if (i % 10 == 0) {
            archive.setUseSimpleEncryption(FALSE);
            KX_RETURN_IF_FAILED(archive.startRecord(0x0300, kSchema, 1));
            KX_RETURN_IF_FAILED(archive.store(static_cast<short>(-i)));
            KX_RETURN_IF_FAILED(archive.endRecord());
        }
        KX_RETURN_IF_FAILED(archive.endRecord());
    }
    KX_RETURN_IF_FAILED(archive.endRecord());
    archive.setUseSimpleEncryption(FALSE);
    // A record without a length field must stay empty, or endRecord refuses it.
    KX_RETURN_IF_FAILED(archive.startRecord(0x0301, kSchema, 0));
    return archive.endRecord();
}

/// Reads the sample; the first failure.
KXReturn readSample(KXRecordArchive& archive, int count)
{
    // The schema goes in and comes back as the record's own, which is why it is set again before
    // the later calls.
    unsigned short schema = kSchema;
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(0x0200, schema, KXStopRecord, length));
    for (int i = 0; i < count; ++i) {
        const auto type = static_cast<unsigned short>(i % 2 == 0 ? 0x0010 + i : 0x1000 + i);
        schema = kSchema + 1;
        KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(type, schema, KXStopRecord, length));
        unsigned long number = 0;
        long twip = 0;
        KXString text;
        // The loads follow the stores of writeSample one for one. The archive is not told which
        // children are masked or use enhanced strings, so it has to learn both from the stream.
        KX_RETURN_IF_FAILED(archive.load(number));
        KX_RETURN_IF_FAILED(archive.loadTwip(twip));
        KX_RETURN_IF_FAILED(archive.load(text));
        // A wrong value comes back as KXRBadFormat although the calls succeeded; the out-of-memory
        // test relies on that code to tell false data from a lack of memory.
        if (schema != kSchema + (i % 3 == 0) || number != static_cast<unsigned long>(i * 2654435761U) ||
            twip != i * 1000 || text != KXString(sampleText(i).c_str()))
            return KXRBadFormat;
        if (i % 10 == 0) {
            short value = 0;
            schema = kSchema;
            KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(0x0300, schema, KXStopRecord, length));
            KX_RETURN_IF_FAILED(archive.load(value));
            if (value != -i)
                return KXRBadFormat;
            KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
        }
        // Each header loaded is matched by one skipRestOfRecord, from the inside out. The record
        // 0x0301 lies beside the outer one, which therefore has to be left first.
        KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    }
    KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    schema = kSchema;
    KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(0x0301, schema, KXStopRecord, length));
    return archive.skipRestOfRecord();
}

// Writer and reader share one document, and so one key. The archives' temporary files go to
// `temporary`, where a test can count them. gtest builds a new fixture for each test, so keys and
// flags changed in `document` do not carry over.
class RecordStream : public testing::Test
{
protected:
    void SetUp() override { kxtest::host().setTempFilePath(temporary.path()); }
    void TearDown() override { kxtest::host().setTempFilePath(L""); }

    /// A compressed stream of the sample.
    Bytes writeStream(int count, KXBool maskHeader = FALSE)
    {
        // Filled late: CapturedFile hands over its bytes when the archive deletes it at the inner
        // closing brace, so `bytes` has to outlive the archive.
        Bytes bytes;
        {
            KXRecordArchive archive(new kxtest::CapturedFile(&bytes), kSchema, 0);
            archive.setDocument(&document);
            archive.setUseSimpleEncryption(maskHeader);
            EXPECT_OK(archive.storeStreamHeader());
            // From the stream header on, records collect in one temporary file; compress turns
            // them into the body of the stream, and the file must be gone when it returns.
            EXPECT_EQ(temporary.names().size(), 1u);
            EXPECT_OK(writeSample(archive, count));
            EXPECT_OK(archive.compress());
            EXPECT_TRUE(temporary.names().empty());
        }
        return bytes;
    }

    /// Reads a compressed stream of the sample; the first failure.
    KXReturn readStream(const Bytes& stream, int count)
    {
        KXRecordArchive archive(kxtest::memoryFileWith(stream), kSchema, 0);
        archive.setDocument(&document);
        short compressed = FALSE;
        KX_RETURN_IF_FAILED(archive.isCompressed(compressed));
        if (!compressed)
            return KXRBadFormat;
        KX_RETURN_IF_FAILED(archive.loadStreamHeader());
        KX_RETURN_IF_FAILED(readSample(archive, count));
        // The status of endDecompress is part of the result, so a fault found only as the body is
        // closed is not lost.
        return archive.endDecompress();
    }

    kxtest::TempFolder temporary;
    RecordDoc document;
};

TEST_F(RecordStream, WritesAPlainHeaderWithAFreshVector)
{
    const Bytes first = writeStream(1);
    const Bytes second = writeStream(1);
    // Guards the iterators below, which reach byte 29: five bytes of record header, then a value
    // of 0x18 = 24 bytes, made of 6 bytes, the 16 of the vector and 2 more.
    ASSERT_GT(first.size(), 29u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 11), hex("44 00 FF FF 18 00 01 01 00 00 01"));
    EXPECT_EQ(Bytes(first.begin() + 27, first.begin() + 29), hex("00 01"));
    EXPECT_NE(Bytes(first.begin() + 11, first.begin() + 27), Bytes(second.begin() + 11, second.begin() + 27));
    EXPECT_EQ(document.getEncryptionVersion(), KXDefaultEncryptionVersion);

    // Masked, the header's value is under the low byte of its type.
    const Bytes masked = writeStream(1, TRUE);
    // The flag 08 turns 44 into 4C. The type FF FF and the length 18 stay plain, and the value is
    // XORed with FF: 00 becomes FF, 01 becomes FE.
    EXPECT_EQ(Bytes(masked.begin(), masked.begin() + 11), hex("4C 00 FF FF 18 FF FE FE FF FF FE"));
    EXPECT_EQ(readStream(masked, 1), KXRNoError);
}

TEST_F(RecordStream, ReadsBackWhatItWrote)
{
    const Bytes stream = writeStream(kSampleRecords);
    EXPECT_OK(readStream(stream, kSampleRecords));

    KXRecordArchive archive(kxtest::memoryFileWith(stream), kSchema, 0);
    archive.setDocument(&document);
    // Cleared first, so that the TRUE expected below has to come from the stream header.
    document.setIsEncrypted(FALSE);
    document.setUseFixedEncryptionKey(FALSE);
    ASSERT_OK(archive.loadStreamHeader());
    EXPECT_TRUE(document.isEncrypted());
    EXPECT_TRUE(document.useFixedEncryptionKey());
    EXPECT_TRUE(archive.areChartStylesEncrypted());
    unsigned char iv[16];
    archive.getEncryptionIV(iv);
    EXPECT_EQ(Bytes(iv, iv + 16), Bytes(stream.begin() + 11, stream.begin() + 27));
    // Calls for the other direction do nothing.
    EXPECT_OK(archive.compress());
    // Positions count in the body, and a seek back to its start inflates again.
    ASSERT_OK(readSample(archive, 3));
    // The read of three children above skipped the other 197 when it left the outer record and
    // went on to 0x0301, so the archive now stands after the last record.
    ASSERT_OK(archive.seekToBegin());
    EXPECT_OK(readSample(archive, kSampleRecords));
    EXPECT_OK(archive.endDecompress());
    EXPECT_OK(archive.endDecompress());
}

TEST_F(RecordStream, ReadsAHeaderWithoutVectorWithTheDefaultOne)
{
    // Records compressed and encrypted under the installation's vector, behind a header of the oldest form.
    Bytes records;
    {
        KXRecordArchive plain(new kxtest::CapturedFile(&records), kSchema, 0);
        ASSERT_OK(writeSample(plain, 3));
    }
    KXMemFile* in = kxtest::memoryFileWith(records);
    // There is no sink: content() fetches the bytes while the file is alive. The test deletes both
    // files itself, since no archive takes them over.
    kxtest::CapturedFile* out = new kxtest::CapturedFile(nullptr);
    const Bytes header = hex("44 00 FF FF 06 00 00 01 00 00 01");
    ASSERT_OK(out->write(header.data(), static_cast<unsigned long>(header.size())));
    unsigned char key[16];
    document.getEncryptionKey(key);
    unsigned long compressedLength = 0;
    {
        KXZFileBufferCompressor compressor(in, out);
        ASSERT_OK(compressor.compress(compressedLength, TRUE, key, settings::kDefaultVector.data()));
    }
    const Bytes stream = out->content();
    delete in;
    delete out;

    KXRecordArchive archive(kxtest::memoryFileWith(stream), kSchema, 0);
    archive.setDocument(&document);
    ASSERT_OK(archive.loadStreamHeader());
    // FALSE although the body was encrypted above: these flags do not tell whether the body needs
    // the key.
    EXPECT_FALSE(document.isEncrypted());
    EXPECT_FALSE(archive.areChartStylesEncrypted());
    unsigned char iv[16];
    archive.getEncryptionIV(iv);
    EXPECT_EQ(Bytes(iv, iv + 16), Bytes(settings::kDefaultVector.begin(), settings::kDefaultVector.end()));
    EXPECT_OK(readSample(archive, 3));
}

TEST_F(RecordStream, LeavesNoTemporaryFileAndCompressesOnlyAfterAHeader)
{
    Bytes bytes;
    {
        KXRecordArchive archive(new kxtest::CapturedFile(&bytes), kSchema, 0);
        archive.setDocument(&document);
        ASSERT_OK(archive.startRecord(1, kSchema, 0));
        ASSERT_OK(archive.endRecord());
        // No stream header was stored, so compress has nothing to do and the record stays plain:
        // 00 01 is type 1 without a length field.
        EXPECT_OK(archive.compress());
        EXPECT_OK(archive.endDecompress());
    }
    EXPECT_EQ(bytes, hex("00 01"));

    {
        KXRecordArchive abandoned(new kxtest::CapturedFile(nullptr), kSchema, 0);
        abandoned.setDocument(&document);
        ASSERT_OK(abandoned.storeStreamHeader());
        ASSERT_OK(writeSample(abandoned, 2));
        // Writing, there is nothing to end.
        EXPECT_OK(abandoned.endDecompress());
        EXPECT_EQ(temporary.names().size(), 1u);
    }
    EXPECT_TRUE(temporary.names().empty());
}

TEST_F(RecordStream, ReportsWrongKeysAndDamage)
{
    const Bytes stream = writeStream(2);
    ASSERT_OK(readStream(stream, 2));
    unsigned char key[16];
    document.getEncryptionKey(key);
    // A key wrong in one bit must not give the sample back; which error comes is left open. The
    // same XOR below restores the key, which the damage loop needs.
    key[5] ^= 1;
    document.setEncryptionKey(key);
    EXPECT_NE(readStream(stream, 2), KXRNoError);
    key[5] ^= 1;
    document.setEncryptionKey(key);

    // A stream without a header.
    EXPECT_EQ(readStream(hex("40 09 00"), 2), KXRBadFormat);
    KXRecordArchive archive(kxtest::memoryFileWith(hex("40 65 00")), kSchema, 0);
    archive.setDocument(&document);
    EXPECT_EQ(archive.loadStreamHeader(), KXRNoMoreRecords);

    kxtest::forEachDamage(stream, [&](const Bytes& damaged) {
        const KXReturn status = readStream(damaged, 2);
        // A shortened copy must fail. One of full length may have its change where readSample does
        // not look, so there it is enough that the read returns.
        if (damaged.size() < stream.size())
            EXPECT_NE(status, KXRNoError) << "cut to " << damaged.size();
    });
}

TEST_F(RecordStream, ReportsADiskThatFillsAtAnyByte)
{
    const size_t full = writeStream(kSampleRecords).size();
    ASSERT_GT(full, 1000u);
    const auto save = [&]() -> KXReturn {
        KXFile* file = new KXFile;
        KX_RETURN_IF_FAILED(file->open(temporary / L"document.bin", CFile::modeCreate | CFile::modeReadWrite));
        KXRecordArchive archive(file, kSchema, 0);
        archive.setDocument(&document);
        KX_RETURN_IF_FAILED(archive.storeStreamHeader());
        for (int i = 0; i < 4; ++i) {
            // The temporary file of records is large enough for its own window to be written out several times.
            unsigned long written = 0;
            KX_RETURN_IF_FAILED(archive.startRecord(0x0400, kSchema, 4));
            // `written` counts bytes, four for each store. ZLibBufferSize is 64512, as the length
            // expected in PatchesALengthWhoseHeaderHasLeftTheWindow shows, so a record holds 48384
            // bytes and the four together 193536, three windows.
            for (; written < 3 * ZLibBufferSize / 4; written += 4)
                KX_RETURN_IF_FAILED(archive.store(written * 2654435761U));
            KX_RETURN_IF_FAILED(archive.endRecord());
        }
        return archive.compress();
    };
    ASSERT_OK(save());
    // The content of both files, without the 8 header bytes of each record in the temporary one. A
    // full save writes more than this, so the budgets below all fall short.
    const size_t whole = kxtest::readFile(temporary / L"document.bin").size() + 4 * 3 * ZLibBufferSize / 4;
    // Steps of 7 lead from 0 to 70, then 22 wide steps reach nearly the whole: 33 saves together.
    for (size_t budget = 0; budget < whole; budget += budget < 64 ? 7 : whole / 23) {
        KXReturn status = KXRNoError;
        {
            // Lives for the save alone, so the folder is listed after the disk limit is lifted.
            const kxtest::DiskFillsAt disk(budget);
            status = save();
        }
        EXPECT_EQ(status, FEDiskFull) << "at byte " << budget;
        const std::vector<CString> left = temporary.names();
        EXPECT_EQ(left, std::vector<CString>{L"document.bin"}) << "at byte " << budget;
    }
}

TEST_F(RecordStream, ExchangesStreamsWithAnOutsideReaderAndWriter)
{
    const auto toHex = [](const std::array<unsigned char, 16>& bytes) {
        std::string digits;
        for (const unsigned char byte : bytes) {
            char pair[3];
            snprintf(pair, sizeof pair, "%02x", byte);
            digits += pair;
        }
        return digits;
    };
    const std::string key = toHex(settings::kDefaultDocumentKey);
    const std::string vector = toHex(settings::kDefaultVector);
    const std::string script = kxtest::unixPath(kxtest::sourcePath(L"persistence/record_exchange.py"));
    const std::string count = std::to_string(kSampleRecords);
    const kxtest::TempFolder work;

    const Bytes ours = writeStream(kSampleRecords);
    kxtest::writeFile(work / L"ours.bin", ours);
    const kxtest::CommandResult read =
        kxtest::runShell(work, "python3 '" + script + "' read ours.bin " + key + " " + count);
    EXPECT_EQ(read.exitCode, 0) << read.output;
    // The test stops here if the output does not start with the word, since stoul below throws
    // where it finds no number.
    ASSERT_EQ(read.output.rfind("read ", 0), 0u) << read.output;
    EXPECT_GT(std::stoul(read.output.substr(5)), 200000u);

    // Both writes are one command joined by &&, so the exit code stands for the two; the vector is
    // passed to the second alone.
    const kxtest::CommandResult written =
        kxtest::runShell(work, "python3 '" + script + "' write theirs.bin " + key + " " + count + " && python3 '" +
                                   script + "' write old.bin " + key + " " + count + " " + vector);
    ASSERT_EQ(written.exitCode, 0) << written.output;
    EXPECT_OK(readStream(kxtest::readFile(work / L"theirs.bin"), kSampleRecords));
    EXPECT_OK(readStream(kxtest::readFile(work / L"old.bin"), kSampleRecords));
}

} // namespace

namespace {

TEST_F(RecordStream, RunsOutOfMemoryAnywhereWithAStatus)
{
    KXReturn written = KXRNoError, read = KXRNoError;
    int phase = 0;
    kxtest::forEachFailingAllocation(
        [&] {
            written = read = KXRNoError;
            Bytes bytes;
            {
                KXRecordArchive archive(new kxtest::CapturedFile(&bytes), kSchema, 0);
                archive.setDocument(&document);
                written = archive.storeStreamHeader();
                phase = 1;
                // The comma keeps both assignments under the if, so `phase` moves on only when the
                // step was run.
                if (written == KXRNoError)
                    written = writeSample(archive, 3), phase = 2;
                if (written == KXRNoError)
                    written = archive.compress(), phase = 3;
            }
            if (written != KXRNoError)
                return;
            // Allocations can fail here too, so a good write may be followed by a failed read.
            read = readStream(bytes, 3);
        },
        [&](bool failed) {
            if (!failed) {
                EXPECT_OK(written);
                EXPECT_OK(read);
            }
            // Records that were written whole read back whole, or fail for want of memory, never as other data.
            if (written == KXRNoError)
                EXPECT_NE(read, KXRBadFormat);
            for (const CString& name : temporary.names())
                ADD_FAILURE() << "left " << afx::narrow(name.View(), CP_UTF8) << " after " << written << "/" << read
                              << " in " << phase;
            // A file reported once is deleted, or the next run would be blamed for it as well.
            for (const CString& name : temporary.names())
                DeleteFileW(temporary / name);
        });
}

} // namespace
