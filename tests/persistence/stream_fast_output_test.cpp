// The appender that extends its file ahead of the data and cuts it back at the end.
#include "persistence/kxfaststream.h"

#include "persistence/disk_full.h"
#include "support/host.h"

#include <algorithm>
#include <vector>

using namespace KXLib300;

namespace {

using Bytes = std::vector<BYTE>;

// Byte i is i * 13 + seed modulo 256. Neighbours differ, the sequence repeats after 256 bytes, and
// another seed shifts every value, so blocks written one after the other can be told apart.
Bytes pattern(size_t size, BYTE seed = 0)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 13 + seed);
    return bytes;
}

// Rewinds and reads as many bytes as the file's length says, so comparing the result also checks
// the length. An empty file is not read, since a read that gets nothing may answer with an
// end-of-file status.
Bytes contentOf(KXFileBase& file)
{
    Bytes bytes(file.getLength());
    unsigned long got = 0;
    EXPECT_EQ(file.seekToBegin(), KXRNoError);
    if (!bytes.empty())
        EXPECT_EQ(file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got), KXRNoError);
    return bytes;
}

/// A file that keeps only its length and position, so that it can be almost 4 GiB long.
class LengthOnlyFile : public KXFileBase
{
public:
    explicit LengthOnlyFile(unsigned long length) : length(length) {}

    KXReturn read(void*, unsigned long, unsigned long& bytesRead) override
    {
        bytesRead = 0;
        return FEEndOfFile;
    }
    // The bytes themselves are dropped. A write inside a part that was extended ahead moves only
    // the position; the length grows only when the write ends beyond it.
    KXReturn write(const void*, unsigned long count) override
    {
        position += count;
        length = std::max(length, position);
        return KXRNoError;
    }
    KXReturn close() override { return KXRNoError; }
    void abort() override {}
    KXReturn seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition) override
    {
        position = from == CFile::begin ? offset : from == CFile::current ? position + offset : length + offset;
        newPosition = position;
        return KXRNoError;
    }
    KXReturn seekToBegin() override { return KXRNoError; }
    KXReturn seekToEnd(unsigned long& newPosition) override { return seek(0, CFile::end, newPosition); }
    unsigned long getPosition() override { return position; }
    unsigned long getLength() override { return length; }
    // Serves both for extending and for cutting back, and leaves the position where it is.
    KXReturn setLength(unsigned long newLength) override
    {
        length = newLength;
        return KXRNoError;
    }
    KXBool lock() override { return TRUE; }
    KXBool unlock() override { return TRUE; }

    unsigned long length;
    unsigned long position = 0;
};

class StreamFastOutput : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }

    KXMemFile file;
};

TEST_F(StreamFastOutput, GrowsInGeometricStepsAndCutsBackAtTheEnd)
{
    const Bytes first = pattern(300000);
    const Bytes second = pattern(30000, 5);
    {
        // One step of 131072 cannot hold 300000 bytes, so a second one, half as large again,
        // follows: 131072 + 196608 = 327680. The next 30000 bytes reach 330000 and call for 294912
        // more, again 1.5 times the step before.
        KXFastStreamOutput output(&file, 0, 0, 131072, TRUE, 10485760);
        ASSERT_EQ(output.write(first.data(), 300000), KXRNoError);
        EXPECT_EQ(file.getLength(), 131072u + 196608u);
        ASSERT_EQ(output.write(second.data(), 30000), KXRNoError);
        EXPECT_EQ(file.getLength(), 327680u + 294912u);
    }
    // The output has been destroyed by now and has cut the file from 622592 back to the 330000
    // bytes written.
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(contentOf(file), expected);
}

TEST_F(StreamFastOutput, AnIncrementBelow4096Becomes4096)
{
    const BYTE one = 0x5A;
    {
        KXFastStreamOutput output(&file, 0, 0, 1000, FALSE, 0);
        ASSERT_EQ(output.write(&one, 1), KXRNoError);
        EXPECT_EQ(file.getLength(), 4096u);
    }
    EXPECT_EQ(contentOf(file), Bytes{one});
}

TEST_F(StreamFastOutput, AnInitialExtensionIsCutBackWithoutIncrements)
{
    const Bytes data = pattern(100);
    {
        KXFastStreamOutput output(&file, 16, 5000, 0, FALSE, 0);
        ASSERT_EQ(output.write(data.data(), 100), KXRNoError);
        EXPECT_EQ(file.getLength(), 5000u);
    }
    EXPECT_EQ(contentOf(file), data);
}

TEST_F(StreamFastOutput, AppendsAtTheEndWhereverThePositionWas)
{
    const Bytes existing = pattern(100, 1);
    ASSERT_EQ(file.write(existing.data(), 100), KXRNoError);
    // If the output wrote at the file's current position, it would now replace the first 50 of the
    // existing bytes.
    ASSERT_EQ(file.seekToBegin(), KXRNoError);
    const Bytes data = pattern(50, 2);
    {
        KXFastStreamOutput output(&file, 0, 0, 4096, FALSE, 0);
        ASSERT_EQ(output.write(data.data(), 50), KXRNoError);
    }
    Bytes expected = existing;
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(contentOf(file), expected);
}

TEST_F(StreamFastOutput, ALargeWriteAfterSmallOnesKeepsTheOrder)
{
    Bytes expected;
    {
        KXFastStreamOutput output(&file, 64, 0, 4096, TRUE, 65536);
        // The first three blocks add up to 60 bytes, which a buffer of 64 can still hold when the
        // block of 64 arrives. Held bytes must reach the file before any block that passes the
        // buffer by, such as the one of 200.
        for (const size_t size : {10, 20, 30, 64, 5, 200, 1, 63}) {
            const Bytes data = pattern(size, static_cast<BYTE>(size));
            ASSERT_EQ(output.write(data.data(), static_cast<unsigned long>(size)), KXRNoError);
            expected.insert(expected.end(), data.begin(), data.end());
        }
    }
    EXPECT_EQ(contentOf(file), expected);
}

TEST_F(StreamFastOutput, AFileThatFillsUpIsReportedOrShowsInItsLength)
{
    const Bytes data = pattern(300, 9);
    for (const unsigned long budget : {0ul, 1ul, 63ul, 64ul, 150ul, 299ul, 300ul}) {
        SCOPED_TRACE(budget);
        kxtest::FailingFile target(budget);
        bool reported = false;
        {
            KXFastStreamOutput output(&target, 64, 0, 4096, FALSE, 0);
            for (size_t at = 0; at < data.size() && !reported; at += 25)
                reported = output.write(data.data() + at, 25) != KXRNoError;
        }
        // What was extended ahead and never written is cut off: the file holds a prefix of the data and no more.
        const Bytes content = contentOf(target);
        ASSERT_LE(content.size(), data.size());
        EXPECT_TRUE(std::equal(content.begin(), content.end(), data.begin()));
        // A destructor returns no status, so a failure in the last flush shows only in content
        // shorter than 300 bytes. Below a budget of 300 at least one of the two signs must appear,
        // at 300 neither.
        EXPECT_EQ(reported || content.size() != data.size(), budget < 300);
    }
}

TEST_F(StreamFastOutput, GrowthStopsAtTheLargestLength)
{
    // This is 1 MiB below 4 GiB. A full step of 10485760 would not fit in 32 bits, so the
    // extension stops at 0xFFFFFFFE. The data fills that exactly, 0xFFF00000 + 0xFFFFE, and one
    // byte more is refused.
    LengthOnlyFile large(0xFFF00000);
    const Bytes data(0xFFFFE);
    {
        KXFastStreamOutput output(&large, 0, 0, 10485760, TRUE, 10485760);
        ASSERT_EQ(output.write(data.data(), 0xFFFFE), KXRNoError);
        EXPECT_EQ(large.length, 0xFFFFFFFEu);
        const BYTE more = 1;
        EXPECT_EQ(output.write(&more, 1), FEDiskFull);
    }
    EXPECT_EQ(large.length, 0xFFFFFFFEu);
}

} // namespace
