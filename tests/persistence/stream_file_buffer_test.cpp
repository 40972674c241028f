// The memory window over a file, against a byte vector that does the same work plainly.
#include <kxlib/kxfile.h>

#include "persistence/disk_full.h"
#include "support/host.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace KXLib300;

namespace {

using Bytes = std::vector<BYTE>;

/// A memory file that counts the calls that reach it.
class CountingFile : public KXMemFile
{
public:
    // Counts the call before passing it on, so a failing or empty read counts too. Tests use the
    // number to tell what was served from the window and what went to the file.
    KXReturn read(void* buffer, unsigned long count, unsigned long& bytesRead) override
    {
        ++reads;
        return KXMemFile::read(buffer, count, bytesRead);
    }
    KXReturn write(const void* buffer, unsigned long count) override
    {
        ++writes;
        return KXMemFile::write(buffer, count);
    }

    /// The file's bytes, read without moving anything the buffer relies on.
    Bytes content()
    {
        Bytes bytes(getLength());
        unsigned long got = 0, ignored = 0;
        EXPECT_EQ(seek(0, CFile::begin, ignored), KXRNoError);
        // The qualified call goes past the counter, so looking at the content does not change
        // `reads`. The file's own position is left at its end, and a test that goes on with a
        // buffer over this file depends on the buffer to place its next access itself.
        if (!bytes.empty())
            EXPECT_EQ(KXMemFile::read(bytes.data(), static_cast<unsigned long>(bytes.size()), got), KXRNoError);
        return bytes;
    }
    // Meant for a fresh file, as it writes at the current position. It goes past the write counter
    // and then rewinds, so a buffer set on the file afterwards starts at 0 with `writes` still 0.
    void fill(const Bytes& bytes)
    {
        EXPECT_EQ(KXMemFile::write(bytes.data(), static_cast<unsigned long>(bytes.size())), KXRNoError);
        EXPECT_EQ(seekToBegin(), KXRNoError);
    }

    int reads = 0;
    int writes = 0;
};

// The term i >> 8 keeps the sequence from repeating every 256 bytes: index 0 gives 0, index 256
// gives 1792 + 1, which is 1 modulo 256. Without it, data taken from a place 256 bytes off would
// pass as correct.
Bytes pattern(size_t size, BYTE seed = 0)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + seed + (i >> 8));
    return bytes;
}

// Returns only the bytes that arrived. A short read is still expected to succeed by default, so
// callers may ask for more than there is and compare the result, whose size then shows where the
// data ended.
Bytes readBytes(KXFileBuffer& buffer, unsigned long count, KXReturn expected = KXRNoError)
{
    Bytes bytes(count);
    unsigned long got = 0;
    EXPECT_EQ(buffer.read(bytes.data(), count, got), expected);
    bytes.resize(got);
    return bytes;
}

class StreamFileBuffer : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }

    CountingFile file;
};

TEST_F(StreamFileBuffer, SmallWritesStayInTheWindowUntilFlushed)
{
    KXFileBuffer buffer(&file, ZLibBufferSize);
    const Bytes written = pattern(10);
    ASSERT_EQ(buffer.write(written.data(), 10), KXRNoError);
    unsigned long position = 0;
    ASSERT_EQ(buffer.seek(2, CFile::begin, position), KXRNoError);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(readBytes(buffer, 4), Bytes(written.begin() + 2, written.begin() + 6));
    // The buffer's length includes bytes that are still only in the window: 10 here, while the
    // file itself has 0.
    EXPECT_EQ(buffer.getLength(), 10u);
    EXPECT_EQ(file.writes, 0);
    EXPECT_EQ(file.getLength(), 0u);

    // A read beyond the window's data flushes it and keeps the position: nothing between is lost.
    EXPECT_EQ(readBytes(buffer, 20), Bytes(written.begin() + 6, written.end()));
    EXPECT_EQ(file.content(), written);
    EXPECT_EQ(buffer.getPosition(), 10u);
}

TEST_F(StreamFileBuffer, AFlushKeepsThePosition)
{
    KXFileBuffer buffer(&file, ZLibBufferSize);
    const Bytes written = pattern(10);
    ASSERT_EQ(buffer.write(written.data(), 10), KXRNoError);
    unsigned long position = 0;
    ASSERT_EQ(buffer.seek(2, CFile::begin, position), KXRNoError);
    // The flush writes all ten bytes, which takes the file's own position to 10. The buffer's
    // position must stay at 2, so the read after it gets the eight bytes from there to the end.
    ASSERT_EQ(buffer.flushBuffer(), KXRNoError);
    EXPECT_EQ(buffer.getPosition(), 2u);
    EXPECT_EQ(readBytes(buffer, 20), Bytes(written.begin() + 2, written.end()));
}

TEST_F(StreamFileBuffer, AWriteLargerThanTheWindowGoesOnInTheNextOne)
{
    KXFileBuffer buffer(&file, ZLibBufferSize);
    const Bytes written = pattern(70000);
    ASSERT_EQ(buffer.write(written.data(), 70000), KXRNoError);
    // Crossing the window's edge once forces one write, that of the full first window. The
    // remaining 70000 - ZLibBufferSize bytes stay in memory until the close, yet the buffer's
    // length already counts them.
    EXPECT_EQ(file.writes, 1);
    EXPECT_EQ(file.getLength(), ZLibBufferSize);
    EXPECT_EQ(buffer.getLength(), 70000u);
    ASSERT_EQ(buffer.close(), KXRNoError);
    EXPECT_EQ(file.content(), written);
}

TEST_F(StreamFileBuffer, ALargeReadTakesWholeWindowsStraightFromTheFile)
{
    const Bytes stored = pattern(300000);
    file.fill(stored);
    KXFileBuffer buffer(&file, ZLibBufferSize);
    EXPECT_EQ(readBytes(buffer, 200000), Bytes(stored.begin(), stored.begin() + 200000));
    // One read of 193536 bytes, then one of a window at 193536.
    EXPECT_EQ(file.reads, 2);
    EXPECT_EQ(buffer.getPosition(), 200000u);

    // What the window held before the direct read is never served for another place.
    unsigned long position = 0;
    ASSERT_EQ(buffer.seek(10, CFile::begin, position), KXRNoError);
    EXPECT_EQ(readBytes(buffer, 5), Bytes(stored.begin() + 10, stored.begin() + 15));
    // Unlike the first large read, which began at a window's edge, this one begins inside the
    // window that the read at 10 needed. Its parts from memory and from the file must join without
    // a gap or a repeat.
    ASSERT_EQ(buffer.seek(100, CFile::begin, position), KXRNoError);
    EXPECT_EQ(readBytes(buffer, 150000), Bytes(stored.begin() + 100, stored.begin() + 150100));
    ASSERT_EQ(buffer.seek(50, CFile::begin, position), KXRNoError);
    EXPECT_EQ(readBytes(buffer, 5), Bytes(stored.begin() + 50, stored.begin() + 55));
}

TEST_F(StreamFileBuffer, ALargeReadWritesADirtyWindowFirst)
{
    file.fill(pattern(200000));
    KXFileBuffer buffer(&file, ZLibBufferSize);
    const Bytes changed = pattern(100, 99);
    // These 100 bytes are in the window only, and the file still holds the old ones. A large read
    // taken straight from the file would return 0 as its first byte instead of 99 if the window
    // were not written first.
    ASSERT_EQ(buffer.write(changed.data(), 100), KXRNoError);
    unsigned long position = 0;
    ASSERT_EQ(buffer.seek(0, CFile::begin, position), KXRNoError);
    Bytes expected = pattern(200000);
    std::copy(changed.begin(), changed.end(), expected.begin());
    EXPECT_EQ(readBytes(buffer, 200000), expected);
}

TEST_F(StreamFileBuffer, SeekingFromTheEndMovesBack)
{
    const Bytes stored = pattern(100);
    file.fill(stored);
    KXFileBuffer buffer(&file, ZLibBufferSize);
    unsigned long position = 0;
    // The offset is unsigned and counts backwards from the end, so 10 from the end of 100 bytes is
    // 90.
    ASSERT_EQ(buffer.seek(10, CFile::end, position), KXRNoError);
    EXPECT_EQ(position, 90u);
    EXPECT_EQ(readBytes(buffer, 20), Bytes(stored.begin() + 90, stored.end()));

    // The end of a dirty window beyond the file's end counts as the end.
    const Bytes more = pattern(50, 3);
    // The read before this stopped at 100, so the 50 bytes take the end to 150 in memory while the
    // file stays at 100. Going back 151 from there would land before the start and is refused.
    ASSERT_EQ(buffer.write(more.data(), 50), KXRNoError);
    ASSERT_EQ(buffer.seekToEnd(position), KXRNoError);
    EXPECT_EQ(position, 150u);
    EXPECT_EQ(file.getLength(), 100u);
    EXPECT_EQ(buffer.seek(151, CFile::end, position), FEBadSeek);
    EXPECT_EQ(buffer.getPosition(), 150u);
}

TEST_F(StreamFileBuffer, ASeekBeforeTheStartFailsAndKeepsThePosition)
{
    const Bytes stored = pattern(100);
    file.fill(stored);
    // With 0 there is no window and the file's own position is in use; with 7 the buffer keeps a
    // window. The refusal must leave both kinds at 30, which the two bytes read afterwards
    // confirm.
    for (const unsigned long window : {0ul, 7ul}) {
        SCOPED_TRACE(window);
        KXFileBuffer buffer(&file, window);
        unsigned long position = 0;
        ASSERT_EQ(buffer.seek(30, CFile::begin, position), KXRNoError);
        EXPECT_EQ(buffer.seek(101, CFile::end, position), FEBadSeek);
        EXPECT_EQ(buffer.getPosition(), 30u);
        EXPECT_EQ(readBytes(buffer, 2), Bytes(stored.begin() + 30, stored.begin() + 32));
    }
}

TEST_F(StreamFileBuffer, ReadingAtTheEndGivesNothingAndSuccess)
{
    file.fill(pattern(10));
    KXFileBuffer buffer(&file, 7);
    unsigned long position = 0;
    ASSERT_EQ(buffer.seekToEnd(position), KXRNoError);
    // Four bytes would fit in the window of 7 and forty would not, so both sizes of request are
    // tried at the end. Neither is an error here; the missing bytes show only in the count.
    EXPECT_EQ(readBytes(buffer, 4), Bytes());
    EXPECT_EQ(readBytes(buffer, 40), Bytes());
}

TEST_F(StreamFileBuffer, SetLengthIsNotOffered)
{
    KXFileBuffer buffer(&file, 7);
    EXPECT_EQ(buffer.setLength(3), KXRNotImplemented);
}

TEST_F(StreamFileBuffer, CopyToStopsAtTheSourcesEnd)
{
    const Bytes stored = pattern(100000);
    file.fill(stored);
    KXFileBuffer source(&file, 0);
    CountingFile target;
    KXFileBuffer destination(&target, ZLibBufferSize);
    unsigned long position = 0;
    ASSERT_EQ(source.seek(1000, CFile::begin, position), KXRNoError);
    // Only 99000 bytes follow position 1000. They are all copied before the end is reported, so
    // FEEndOfFile here does not mean that the destination is untouched.
    EXPECT_EQ(source.copyTo(&destination, 200000), FEEndOfFile);
    EXPECT_EQ(source.getPosition(), 100000u);
    // The tail of the copy can still be in the destination's window, so the target is compared
    // only after the close.
    ASSERT_EQ(destination.close(), KXRNoError);
    EXPECT_EQ(target.content(), Bytes(stored.begin() + 1000, stored.end()));

    CountingFile exact;
    KXFileBuffer exactDestination(&exact, 7);
    ASSERT_EQ(source.seek(10, CFile::begin, position), KXRNoError);
    // The count is met in full before the source ends, 10 + 70000 = 70010 of 100000, so the result
    // is success.
    EXPECT_EQ(source.copyTo(&exactDestination, 70000), KXRNoError);
    EXPECT_EQ(source.getPosition(), 70010u);
    ASSERT_EQ(exactDestination.close(), KXRNoError);
    EXPECT_EQ(exact.content(), Bytes(stored.begin() + 10, stored.begin() + 70010));
}

TEST_F(StreamFileBuffer, CopiesInStepsJoinUp)
{
    const Bytes stored = pattern(100000);
    file.fill(stored);
    for (const unsigned long window : {0ul, 7ul, ZLibBufferSize}) {
        SCOPED_TRACE(window);
        KXFileBuffer source(&file, window);
        unsigned long position = 0;
        ASSERT_EQ(source.seek(5, CFile::begin, position), KXRNoError);
        CountingFile target;
        KXFileBuffer destination(&target, 7);
        // Every step must start where the one before stopped, whatever the window had read ahead:
        // 5 + 1000 + 3 + 70000 + 20000 = 91008. The steps of 1000 and 3 leave the source at places
        // that are not on a window's edge.
        for (const unsigned long step : {1000ul, 3ul, 70000ul, 20000ul})
            ASSERT_EQ(source.copyTo(&destination, step), KXRNoError);
        EXPECT_EQ(source.getPosition(), 91008u);
        ASSERT_EQ(destination.close(), KXRNoError);
        EXPECT_EQ(target.content(), Bytes(stored.begin() + 5, stored.begin() + 91008));
    }
}

TEST_F(StreamFileBuffer, AFileThatFillsUpIsReportedWhateverItsSize)
{
    const Bytes data = pattern(100);
    for (unsigned long budget = 0; budget <= 100; ++budget) {
        SCOPED_TRACE(budget);
        kxtest::FailingFile target(budget);
        KXFileBuffer buffer(&target, 7);
        KXReturn status = KXRNoError;
        for (size_t at = 0; at < data.size() && status == KXRNoError; at += 13) {
            const unsigned long count = static_cast<unsigned long>(std::min<size_t>(13, data.size() - at));
            status = buffer.write(data.data() + at, count);
        }
        // The last bytes may not have been given to the file yet: 100 is 14 windows of 7 and 2
        // bytes over. For a budget that only just falls short, the failure can therefore appear as
        // late as the close, whose status has to be checked like that of a write.
        if (status == KXRNoError)
            status = buffer.close();
        EXPECT_EQ(status, budget < 100 ? FEDiskFull : KXRNoError);
    }
}

/// The same random reads, writes, seeks and flushes through a buffer and on a plain byte vector.
class StreamFileBufferModel : public testing::TestWithParam<unsigned long>
{
protected:
    void SetUp() override { kxtest::host(); }
};

TEST_P(StreamFileBufferModel, AgreesWithAByteVector)
{
    const unsigned long window = GetParam();
    // A large window gets blocks of up to three windows, a small one or none gets up to 40 bytes.
    // Either way single calls can cross several edges while many others stay inside one window.
    const unsigned long largest = window > 1000 ? 3 * window : 40;
    CountingFile file;
    KXFileBuffer buffer(&file, window);
    Bytes model;
    size_t position = 0;
    // The seed is fixed for each window size, so a failing step comes up again at the same number
    // in the next run.
    std::mt19937 random(static_cast<unsigned>(window) + 17);
    // The bound itself is included, so below(0) is valid and gives 0. Empty reads and writes occur
    // as well.
    const auto below = [&](size_t bound) { return static_cast<size_t>(random() % (bound + 1)); };

    for (int step = 0; step < (window > 1000 ? 300 : 3000); ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << ", position " << position);
        switch (random() % 6) {
        case 0:
        case 1: { // write
            const Bytes data = pattern(below(largest), static_cast<BYTE>(step));
            ASSERT_EQ(buffer.write(data.data(), static_cast<unsigned long>(data.size())), KXRNoError);
            // The model is touched only where it holds bytes: past its end not even an iterator may point.
            if (!data.empty()) {
                // A seek may have left the position past the end. The resize fills the gap with
                // zeros, and the buffer must do the same: with 10 bytes and position 13, a write
                // of 4 gives 17 bytes, of which 10 to 12 are zero.
                if (position + data.size() > model.size())
                    model.resize(position + data.size());
                std::copy(data.begin(), data.end(), model.begin() + static_cast<ptrdiff_t>(position));
            }
            position += data.size();
            break;
        }
        case 2: { // read
            const size_t count = below(largest);
            // The comparison comes first because the position may lie past the end, where the
            // unsigned subtraction would wrap round to a huge count.
            const size_t available = position < model.size() ? model.size() - position : 0;
            const size_t expected = std::min(count, available);
            // Without a window the file's own rule holds: a read that gets nothing is the end of the file.
            const KXReturn status = window == 0 && count != 0 && expected == 0 ? FEEndOfFile : KXRNoError;
            const Bytes got = readBytes(buffer, static_cast<unsigned long>(count), status);
            ASSERT_EQ(got.size(), expected);
            ASSERT_TRUE(expected == 0 ||
                        std::equal(got.begin(), got.end(), model.begin() + static_cast<ptrdiff_t>(position)));
            position += expected;
            break;
        }
        case 3: { // seek
            unsigned long reached = 0;
            const int from = static_cast<int>(random() % 3);
            if (from == 0) {
                // Goes up to five bytes past the end. Such a seek alone must not lengthen
                // anything, as the length check in the default case would show.
                const size_t target = below(model.size() + 5);
                ASSERT_EQ(buffer.seek(static_cast<unsigned long>(target), CFile::begin, reached), KXRNoError);
                position = target;
            } else if (from == 1) {
                const size_t offset = below(5);
                ASSERT_EQ(buffer.seek(static_cast<unsigned long>(offset), CFile::current, reached), KXRNoError);
                position += offset;
            } else {
                // Never more than the model's size, since a seek before the start is refused and
                // would stop the test.
                const size_t offset = below(model.size());
                ASSERT_EQ(buffer.seek(static_cast<unsigned long>(offset), CFile::end, reached), KXRNoError);
                position = model.size() - offset;
            }
            ASSERT_EQ(reached, position);
            break;
        }
        case 4: // flush
            ASSERT_EQ(buffer.flushBuffer(), KXRNoError);
            // The comparison takes in the whole file, so a flush must have written every change
            // made up to this step, not only the latest one.
            ASSERT_EQ(file.content(), model);
            break;
        default:
            ASSERT_EQ(buffer.getLength(), model.size());
            ASSERT_EQ(buffer.getPosition(), position);
            break;
        }
    }
    ASSERT_EQ(buffer.close(), KXRNoError);
    EXPECT_EQ(file.content(), model);
}

// No window, one smaller than most blocks, and one of ordinary size, each with its own run of
// steps.
INSTANTIATE_TEST_SUITE_P(Windows, StreamFileBufferModel, testing::Values(0ul, 7ul, ZLibBufferSize));

} // namespace
