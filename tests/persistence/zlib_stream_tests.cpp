// The 16-bit zlib steps: the stream they write, the counts they insist on, and damaged input.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include "persistence/zstream.h"

#include <random>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

/// Text-like bytes: words from a small vocabulary, so that deflate has something to find.
Bytes textLike(size_t count, unsigned seed)
{
    static const char* const words[] = {"report ", "total ", "margin ", "page ", "2026 ", "\r\n", "Velmora "};
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < count) {
        const std::string_view word = words[random() % std::size(words)];
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    bytes.resize(count);
    return bytes;
}

/// Deflates `input` at level 3, handing it over and taking the output in pieces of the given sizes.
Bytes deflatePieces(const Bytes& input, unsigned short inPiece, unsigned short outPiece)
{
    ZStream* stream = nullptr;
    EXPECT_EQ(ZStreamDeflateInit(stream, 3), ZStreamOK);
    Bytes out;
    std::vector<BYTE> window(outPiece);
    size_t given = 0;
    unsigned short inCount = 0;
    unsigned short outCount = outPiece;
    int result = ZStreamOK;
    while (result == ZStreamOK) {
        if (inCount == 0) {
            inCount = static_cast<unsigned short>(std::min<size_t>(inPiece, input.size() - given));
            given += inCount;
        }
        const BYTE* in = input.data() + given - inCount;
        result = ZStreamDeflate(stream, given == input.size(), in, inCount, window.data(), outCount);
        if (result == ZStreamError)
            break;
        if (outCount == 0 || result == ZStreamEnd) {
            out.insert(out.end(), window.begin(), window.begin() + (outPiece - outCount));
            outCount = outPiece;
        }
    }
    EXPECT_EQ(result, ZStreamEnd);
    unsigned long totalIn = 0, totalOut = 0;
    EXPECT_EQ(ZStreamTotals(stream, totalIn, totalOut), ZStreamOK);
    EXPECT_EQ(totalIn, input.size());
    EXPECT_EQ(totalOut, out.size());
    EXPECT_EQ(ZStreamDeflateEnd(stream), ZStreamOK);
    return out;
}

struct Inflated
{
    int result;
    Bytes output;
};

/// Inflates `input` in pieces until the stream ends or a step fails. Every step must make progress or end.
Inflated inflatePieces(const Bytes& input, unsigned short inPiece, unsigned short outPiece)
{
    ZStream* stream = nullptr;
    EXPECT_EQ(ZStreamInflateInit(stream), ZStreamOK);
    Inflated got{ZStreamOK, {}};
    std::vector<BYTE> window(outPiece);
    size_t given = 0;
    unsigned short inCount = 0;
    unsigned short outCount = outPiece;
    for (int steps = 0; got.result == ZStreamOK; ++steps) {
        if (steps > 1000000) {
            ADD_FAILURE() << "inflation does not end";
            break;
        }
        if (inCount == 0) {
            inCount = static_cast<unsigned short>(std::min<size_t>(inPiece, input.size() - given));
            given += inCount;
        }
        got.result = ZStreamInflate(stream, input.data() + given - inCount, inCount, window.data(), outCount);
        if (got.result != ZStreamError && (outCount == 0 || got.result == ZStreamEnd)) {
            got.output.insert(got.output.end(), window.begin(), window.begin() + (outPiece - outCount));
            outCount = outPiece;
        }
    }
    ZStreamInflateEnd(stream);
    return got;
}

// One zlib stream at level 3 whatever the piece sizes, which Python's zlib reads back whole.
TEST(ZlibStream, WritesOneStandardStreamInAnyPieces)
{
    const Bytes input = textLike(300000, 1);
    const Bytes reference = deflatePieces(input, 64512, 64512);
    ASSERT_GE(reference.size(), 2u);
    EXPECT_EQ(reference[0], 0x78);
    EXPECT_EQ(reference[1], 0x5E); // level 3 is "fast" in the header
    EXPECT_EQ(deflatePieces(input, 1000, 7), reference);
    EXPECT_EQ(deflatePieces(input, 65535, 300), reference);
    EXPECT_EQ(inflatePieces(reference, 13, 64512).output, input);
    EXPECT_EQ(inflatePieces(reference, 64512, 7).output, input);
    EXPECT_EQ(inflatePieces(deflatePieces(textLike(3000, 5), 64512, 64512), 1, 1).output, textLike(3000, 5));

    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"stream", reference);
    kxtest::writeFile(folder / L"plain", input);
    const kxtest::CommandResult run = kxtest::runShell(
        folder, "python3 -c \"import zlib,sys; d=zlib.decompressobj(); out=d.decompress(open('stream','rb').read());"
                " sys.exit(0 if d.eof and not d.unused_data and out == open('plain','rb').read() else 1)\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;

    const Bytes empty = deflatePieces({}, 64512, 64512);
    EXPECT_EQ(empty, hex("78 5E 03 00 00 00 00 01"));
    const Inflated emptyBack = inflatePieces(empty, 64512, 64512);
    EXPECT_EQ(emptyBack.result, ZStreamEnd);
    EXPECT_TRUE(emptyBack.output.empty());
}

TEST(ZlibStream, RefusesBadArgumentsAndChangedCounts)
{
    ZStream* stream = nullptr;
    EXPECT_EQ(ZStreamDeflateInit(stream, 10), ZStreamError);
    EXPECT_EQ(ZStreamDeflateInit(stream, -2), ZStreamError);
    EXPECT_EQ(stream, nullptr);
    ASSERT_EQ(ZStreamDeflateInit(stream, -1), ZStreamOK);
    // Random bytes, so that deflate fills its output before it has taken all input.
    Bytes input(60000);
    std::mt19937 random(2);
    for (BYTE& b : input)
        b = static_cast<BYTE>(random());
    BYTE out[64];
    unsigned short inCount = 60000;
    unsigned short outCount = 0;
    EXPECT_EQ(ZStreamDeflate(stream, false, input.data(), inCount, out, outCount), ZStreamError);
    for (int round = 0; round < 10 && (round == 0 || inCount == 0); ++round) {
        if (inCount == 0)
            inCount = 60000;
        outCount = 64;
        EXPECT_EQ(ZStreamDeflate(stream, false, input.data(), inCount, out, outCount), ZStreamOK);
    }
    EXPECT_EQ(outCount, 0);
    ASSERT_GT(inCount, 0);
    // The input count must come back as the step left it.
    unsigned short wrongIn = static_cast<unsigned short>(inCount - 1);
    outCount = 64;
    EXPECT_EQ(ZStreamDeflate(stream, false, input.data(), wrongIn, out, outCount), ZStreamError);
    EXPECT_EQ(ZStreamDeflateEnd(stream), ZStreamError); // ended before its end
    EXPECT_EQ(ZStreamDeflate(nullptr, true, input.data(), inCount, out, outCount), ZStreamError);
}

// Damage of every kind ends with a failure, never with a loop or with other data than was stored.
TEST(ZlibStream, ReportsEveryCutAndChangedByte)
{
    const Bytes input = textLike(600, 3);
    const Bytes valid = deflatePieces(input, 64512, 64512);
    int damaged = 0;
    kxtest::forEachDamage(valid, [&](const Bytes& bytes) {
        const Inflated got = inflatePieces(bytes, 64512, 64512);
        if (got.result == ZStreamError)
            ++damaged;
        else
            EXPECT_TRUE(got.result == ZStreamEnd && got.output == input) << bytes.size();
    });
    EXPECT_GT(damaged, 0);

    // A stream that asks for a preset dictionary (78 20) cannot be the library's: it fails instead of waiting.
    EXPECT_EQ(inflatePieces(hex("78 20 00 00 00 01 4B 04 00"), 64512, 64512).result, ZStreamError);
    // Reading on after the end gives the end again, and nothing.
    ZStream* stream = nullptr;
    ASSERT_EQ(ZStreamInflateInit(stream), ZStreamOK);
    BYTE out[700];
    unsigned short inCount = static_cast<unsigned short>(valid.size());
    unsigned short outCount = sizeof out;
    EXPECT_EQ(ZStreamInflate(stream, valid.data(), inCount, out, outCount), ZStreamEnd);
    EXPECT_EQ(outCount, sizeof out - input.size());
    EXPECT_EQ(ZStreamInflate(stream, valid.data(), inCount, out, outCount), ZStreamEnd);
    EXPECT_EQ(outCount, sizeof out - input.size());
    EXPECT_EQ(ZStreamInflateEnd(stream), ZStreamOK);
}

// zlib's own allocations go through the library's heap; when they fail, the start fails and nothing leaks.
TEST(ZlibStream, ReportsMemoryThatRunsOut)
{
    int result = ZStreamOK;
    kxtest::forEachFailingAllocation(
        [&] {
            ZStream* stream = nullptr;
            result = ZStreamInflateInit(stream);
            ZStreamInflateEnd(stream);
        },
        [&](bool failed) {
            // Our object, or zlib's state inside it.
            if (failed)
                EXPECT_TRUE(result == ZStreamNoMemory || result == ZStreamError) << result;
            else
                EXPECT_EQ(result, ZStreamOK);
        });
}

} // namespace
