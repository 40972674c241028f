// Both zlib compressors: the stream they append, read back in pieces and seeks, encrypted or not, judged by Python's
// zlib and the openssl command; and damaged, cut-off or cancelled input.
#include "memory_file.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include "persistence/cfbmode.h"
#include "persistence/kxzfcmps.h"
#include "persistence/zstream.h"

#include <kxlib/kxzfcmps.h>

#include <random>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

using kxtest::MemFile;

// Key and vector are repeated as literals in the openssl script further down; changing either here
// means changing it there too, or that check fails.
const Bytes kKey = hex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
const Bytes kVector = hex("00112233445566778899aabbccddeeff");

// Text-like input that depends only on `count` and `seed`: the generator starts afresh on each
// call, so a failure can be repeated with the same bytes.
Bytes textLike(size_t count, unsigned seed)
{
    static const char* const words[] = {"report ", "total ", "margin ", "page ", "2026 ", "\r\n", "Velmora "};
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < count) {
        std::string word = words[random() % std::size(words)];
        // One word in five on average gets a digit, which breaks up repetition so that the streams
        // stay long enough for the size checks in these tests.
        if (random() % 5 == 0)
            word += static_cast<char>('0' + random() % 10);
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    // The loop stops only at or past `count`, so the last word is usually cut; a count of 0 gives
    // no bytes.
    bytes.resize(count);
    return bytes;
}

struct Compressed
{
    KXReturn status;
    // Bytes of the stream alone, without the prefix: three prefix bytes and a stream of 100 make a
    // `file` of 103.
    unsigned long length;
    Bytes file;
};

/// Appends the compressed `input` to a file that already holds `prefix`.
Compressed compressBuffered(const Bytes& input, bool encrypt, const Bytes& prefix = {})
{
    MemFile in(input);
    MemFile out(prefix);
    KXZFileBufferCompressor compressor(&in, &out);
    Compressed result{};
    // The key and vector are handed over in the plain case too; only `encrypt` decides whether the
    // stream is ciphered.
    result.status = compressor.compress(result.length, encrypt, kKey.data(), kVector.data());
    result.file = out.content();
    return result;
}

/// Reads the whole stream from `offset` on in pieces of `piece` bytes; the status of the first failing read.
KXReturn readAll(const Bytes& file, unsigned long offset, bool encrypted, size_t piece, Bytes& data)
{
    MemFile in(file);
    KXZFileBufferCompressor reader(&in, offset);
    KX_RETURN_IF_FAILED(reader.beginDecompress());
    // Encryption is set between the start and the first read, because the very first bytes of the
    // stream are already ciphered.
    if (encrypted)
        KX_RETURN_IF_FAILED(reader.setEncryption(kKey.data(), kVector.data()));
    data.clear();
    Bytes chunk(piece);
    // The cap turns a reader that never gives a short read into a test failure instead of a hang.
    // `piece` must not be 0, since no count is below it.
    for (int rounds = 0; rounds < 1000000; ++rounds) {
        unsigned long got = 0;
        KX_RETURN_IF_FAILED(reader.read(chunk.data(), static_cast<unsigned long>(piece), got));
        // Data from earlier rounds stays in `data` when a later read fails, so callers compare it
        // only after a good status.
        data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // A short read marks the end. Data that is an exact multiple of `piece` takes one more
        // round: 193536 bytes in pieces of 64512 give three full reads and then one of 0.
        if (got < piece)
            return reader.endDecompress();
    }
    ADD_FAILURE() << "the reader does not reach the end";
    return KXRProgrammingError;
}

TEST(ZlibFileCompressor, AppendsOneStreamThatPythonReads)
{
    const Bytes input = textLike(600000, 1);
    const Bytes prefix = hex("01 02 03");
    const Compressed plain = compressBuffered(input, false, prefix);
    ASSERT_OK(plain.status);
    ASSERT_EQ(plain.file.size(), prefix.size() + plain.length);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), plain.file.begin()));
    EXPECT_GT(plain.length, 64512u); // several output pieces

    const kxtest::TempFolder folder;
    // Python gets the stream without its three prefix bytes. Its `eof` and empty `unused_data`
    // together show one finished stream with nothing after it.
    kxtest::writeFile(folder / L"stream", Bytes(plain.file.begin() + 3, plain.file.end()));
    kxtest::writeFile(folder / L"plain", input);
    const kxtest::CommandResult run = kxtest::runShell(
        folder, "python3 -c \"import zlib,sys; d=zlib.decompressobj(); out=d.decompress(open('stream','rb').read());"
                " sys.exit(0 if d.eof and not d.unused_data and out == open('plain','rb').read() else 1)\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;

    Bytes back;
    EXPECT_OK(readAll(plain.file, 3, false, 4096, back));
    EXPECT_EQ(back, input);
}

// The encrypted stream is the word-swapped standard CFB of the plain one, whatever the pieces it was written in.
TEST(ZlibFileCompressor, EncryptsTheWholeStreamAsOpenSslWould)
{
    const Bytes input = textLike(400000, 2);
    const Compressed plain = compressBuffered(input, false);
    const Compressed encrypted = compressBuffered(input, true);
    ASSERT_OK(plain.status);
    ASSERT_OK(encrypted.status);
    ASSERT_EQ(encrypted.length, plain.length);
    ASSERT_GT(plain.length, 64512u);

    const RijndaelEncryption cipher(kKey.data(), 16);
    // One call over the whole plain stream gives the reference. A cipher state that restarted or
    // lost its place between two output pieces would differ from it after the first piece.
    CFBMode whole(&cipher, kVector.data());
    Bytes expected = plain.file;
    whole.encrypt(expected.data(), expected.size());
    EXPECT_EQ(encrypted.file, expected);

    // The judge: pad to whole words, swap, decrypt with openssl, swap back, cut, and inflate.
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"ciphered", encrypted.file);
    kxtest::writeFile(folder / L"plain", input);
    // The library works on words of reversed byte order, so key, vector and data are each swapped
    // in groups of four: 0f1e2d3c becomes 3c2d1e0f. A stream of 10 bytes gets two zero bytes
    // first, because reversing a short last group would put its bytes in the wrong places. In CFB
    // a padding byte alters only its own plain byte, and those are cut off again. The quoted EOF
    // keeps the shell from expanding the script, and any Python exception also ends in a nonzero
    // exit code.
    const char* script = R"(python3 - <<'EOF'
import subprocess, sys, zlib
def swap(b):
    return b''.join(b[i:i+4][::-1] for i in range(0, len(b), 4))
data = open('ciphered', 'rb').read()
padded = data + bytes(-len(data) % 4)
key = swap(bytes.fromhex('0f1e2d3c4b5a69788796a5b4c3d2e1f0')).hex()
iv = swap(bytes.fromhex('00112233445566778899aabbccddeeff')).hex()
out = subprocess.run(['openssl', 'enc', '-d', '-aes-128-cfb', '-nopad', '-K', key, '-iv', iv],
                     input=swap(padded), capture_output=True, check=True).stdout
body = swap(out)[:len(data)]
sys.exit(0 if zlib.decompress(body) == open('plain', 'rb').read() else 1)
EOF)";
    const kxtest::CommandResult run = kxtest::runShell(folder, script);
    EXPECT_EQ(run.exitCode, 0) << run.output;

    Bytes back;
    // Here a single read asks for 70000 bytes, more than the 64512 of a full piece, so the reader
    // has to join pieces within one call.
    EXPECT_OK(readAll(encrypted.file, 0, true, 70000, back));
    EXPECT_EQ(back, input);
}

TEST(ZlibFileCompressor, HandlesEmptyAndWindowSizedInput)
{
    for (const bool encrypt : {false, true}) {
        const Compressed empty = compressBuffered({}, encrypt);
        ASSERT_OK(empty.status);
        EXPECT_EQ(empty.length, 8u);
        EXPECT_EQ(empty.file.size(), 8u);
        // One line covers both modes: the plain stream must equal these bytes, and the encrypted
        // one must not.
        EXPECT_EQ(empty.file == hex("78 5E 03 00 00 00 00 01"), !encrypt);
        // It starts with one byte in it, so that finding it empty shows the read really cleared it
        // and delivered nothing.
        Bytes back{1};
        EXPECT_OK(readAll(empty.file, 0, encrypt, 100, back));
        EXPECT_TRUE(back.empty());
    }
    // Exactly one window, one byte more, and exactly three windows. Read back in pieces of 64512,
    // the first and last end with a read of 0 bytes, the middle one with a read of 1.
    for (const size_t size : {size_t{64512}, size_t{64513}, size_t{3 * 64512}}) {
        const Bytes input = textLike(size, 3);
        const Compressed packed = compressBuffered(input, true);
        ASSERT_OK(packed.status);
        Bytes back;
        EXPECT_OK(readAll(packed.file, 0, true, 64512, back));
        EXPECT_EQ(back, input) << size;
    }
}

/// Counts the reader's returns to the start of the compressed stream, each a restart of the inflation.
struct CountingFile : MemFile
{
    using MemFile::MemFile;
    // Only absolute seeks to `start` count. The seek itself is passed on unchanged, so the reader
    // behaves as it would with a plain memory file.
    KXReturn seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition) override
    {
        if (from == CFile::begin && offset == start)
            ++restarts;
        return MemFile::seek(offset, from, newPosition);
    }
    // Must be set to the offset of the stream before the reader is made; with a prefix of two
    // bytes, the default 0 would miss the restarts.
    unsigned long start = 0;
    int restarts = 0;
};

// A seeded walk of reads, skips and seeks, checked against the bytes that were compressed.
TEST(ZlibFileCompressor, ReadsAndSeeksAnywhereLikeAByteVector)
{
    const Bytes input = textLike(200000, 4);
    for (const bool encrypt : {false, true}) {
        const Compressed packed = compressBuffered(input, encrypt, hex("AA BB"));
        ASSERT_OK(packed.status);
        CountingFile file(packed.file);
        file.start = 2;
        KXZFileBufferCompressor reader(&file, 2UL);
        ASSERT_OK(reader.beginDecompress());
        if (encrypt)
            ASSERT_OK(reader.setEncryption(kKey.data(), kVector.data()));
        std::mt19937 random(encrypt ? 5 : 6);
        // The position the reader should have in the expanded data. After each step it is compared
        // with the reader's own, so an error shows at the step that caused it.
        size_t model = 0;
        for (int step = 0; step < 400; ++step) {
            const unsigned kind = random() % 4;
            if (kind == 0) {
                const size_t wanted = random() % 70000;
                Bytes got(wanted);
                unsigned long n = 0;
                ASSERT_OK(reader.read(got.data(), static_cast<unsigned long>(wanted), n));
                // Near the end less is left than wanted: at position 190000 of 200000, a request
                // for 30000 must give 10000 and still succeed.
                const size_t expected = std::min(wanted, input.size() - model);
                ASSERT_EQ(n, expected);
                ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n),
                                       input.begin() + static_cast<std::ptrdiff_t>(model)));
                model += n;
            } else {
                // Any position before the end. Since the model may already stand at the end or far
                // along, many of these targets lie behind it and force a long way back.
                unsigned long target = random() % input.size();
                if (kind == 1 && model >= 100)
                    target = static_cast<unsigned long>(model - random() % 100); // within the look-back
                unsigned long landed = 0;
                // The distance is unsigned, so a relative seek is used only forwards; a target
                // behind the position goes by its absolute offset instead.
                const bool relative = kind == 3 && target >= model;
                const int restartsBefore = file.restarts;
                ASSERT_OK(reader.seekDecompressed(relative ? static_cast<unsigned long>(target - model) : target,
                                                  relative ? CFile::current : CFile::begin, landed));
                ASSERT_EQ(landed, target);
                // Holds for steps back of 1 to 100 bytes, whichever kind of seek chose the target.
                // From 5000, a seek to 4900 must not restart the inflation, while one to 4899 may.
                if (target + 100 >= model && model >= 100 && target < model)
                    EXPECT_EQ(file.restarts, restartsBefore); // the last 100 bytes are always at hand
                model = target;
            }
            ASSERT_EQ(reader.getDecompressedPosition(), model);
        }
        // Makes sure that the walk has really taken the costly way back, and not only seeks that
        // the look-back can serve.
        EXPECT_GT(file.restarts, 1);
        unsigned long landed = 0;
        EXPECT_EQ(reader.seekDecompressed(0, CFile::end, landed), KXRNotImplemented);
        // One byte more than the whole input, so the skip runs past the end wherever the walk has
        // stopped. Closing must still succeed after both refusals.
        EXPECT_EQ(reader.skip(static_cast<unsigned long>(input.size() + 1)), FEEndOfFile);
        EXPECT_OK(reader.endDecompress());
    }
}

// Every cut and every changed byte of a small stream gives a status, never a hang, and never other data.
TEST(ZlibFileCompressor, ReportsEveryCutAndChangedByte)
{
    const Bytes input = textLike(700, 7);
    for (const bool encrypt : {false, true}) {
        const Compressed packed = compressBuffered(input, encrypt);
        ASSERT_OK(packed.status);
        kxtest::forEachDamage(packed.file, [&](const Bytes& damaged) {
            Bytes back;
            // The piece of 256 is smaller than the 700 bytes of input, so a failure may come after
            // good data was delivered; what `back` then holds is not judged.
            const KXReturn status = readAll(damaged, 0, encrypt, 256, back);
            if (status != KXRNoError)
                EXPECT_EQ(status, KXRZStreamFailed);
            else
                EXPECT_EQ(back, input);
        });
    }
    // A stream that asks for a preset dictionary, and a stream read under another key.
    Bytes back;
    EXPECT_EQ(readAll(hex("78 20 00 00 00 01 4B 04 00"), 0, false, 256, back), KXRZStreamFailed);
    const Compressed packed = compressBuffered(input, true);
    MemFile file(packed.file);
    // The suffix picks the constructor that takes an offset; a plain 0 could also pass for a null
    // file pointer.
    KXZFileBufferCompressor reader(&file, 0UL);
    ASSERT_OK(reader.beginDecompress());
    // Only the key differs, the vector is the right one. The first read must already fail and
    // count no bytes, so no wrongly deciphered data reaches the caller.
    const Bytes otherKey = hex("00000000000000000000000000000001");
    ASSERT_OK(reader.setEncryption(otherKey.data(), kVector.data()));
    Bytes chunk(100);
    unsigned long got = 0;
    EXPECT_EQ(reader.read(chunk.data(), 100, got), KXRZStreamFailed);
    EXPECT_EQ(got, 0u);
}

/// A file that claims more bytes than it holds.
struct OverstatedFile : MemFile
{
    using MemFile::MemFile;
    unsigned long getLength() override { return MemFile::getLength() + 10; }
};

// A file that ends before its length fails the compression instead of waiting for the rest.
TEST(ZlibFileCompressor, FailsOnInputShorterThanItsLength)
{
    // The file runs dry at once, within its first 64512 bytes, or right after them, where the
    // missing part begins with a new window.
    for (const size_t size : {size_t{0}, size_t{100}, size_t{64512}}) {
        OverstatedFile in(textLike(size, 13));
        MemFile out;
        KXZFileBufferCompressor compressor(&in, &out);
        unsigned long length = 0;
        const KXReturn status = compressor.compress(length, FALSE, kKey.data(), kVector.data());
        // Either status will do: the test insists on a failure, not on whether the file or the
        // compressor notices the shortage.
        EXPECT_TRUE(status == KXRZStreamFailed || status == FEEndOfFile) << size << ' ' << status;
    }
}

/// A memory file whose writes fail once `limit` bytes are written.
struct FullDisk : MemFile
{
    explicit FullDisk(unsigned long bytes) : limit(bytes) {}
    // A write is taken whole or not at all. With 64511 left, a write of 64512 stores nothing and
    // leaves the limit as it is, so a smaller one could still succeed afterwards.
    KXReturn write(const void* data, unsigned long count) override
    {
        if (count > limit)
            return FEDiskFull;
        limit -= count;
        return MemFile::write(data, count);
    }
    // What may still be written; it shrinks with each good write, so it is not the size of the
    // disk once writing has begun.
    unsigned long limit;
};

// A disk that fills at any byte is reported by each writer of compressed or expanded data.
TEST(ZlibFileCompressor, ReportsADiskThatFillsAtAnyByte)
{
    const Bytes input = textLike(500000, 14);
    const Compressed whole = compressBuffered(input, true);
    ASSERT_OK(whole.status);
    // Each limit must stay below the length of the stream, or the compression would succeed. The
    // last one leaves room for all but the final byte, so the failure must come from the end of
    // the stream.
    for (const unsigned long limit : {0UL, 1UL, 64511UL, 64512UL, 64513UL, whole.length - 1}) {
        MemFile in(input);
        FullDisk out(limit);
        KXZFileBufferCompressor compressor(&in, &out);
        unsigned long length = 0;
        EXPECT_EQ(compressor.compress(length, TRUE, kKey.data(), kVector.data()), FEDiskFull) << limit;

        // The host compressor gets the same limits, which works because its stream is no shorter
        // than the file compressor's for this input.
        MemFile hostIn(input);
        FullDisk hostOut(limit);
        KXZCompressor host;
        EXPECT_EQ(host.compress(&hostIn, 0, static_cast<unsigned long>(input.size()), &hostOut, length, 0, kKey.data(),
                                kVector.data(), TRUE),
                  FEDiskFull)
            << limit;
    }
    // These limits are measured against the expanded data, up to one byte less than its 500000.
    for (const unsigned long limit : {0UL, 64511UL, 64512UL, 200000UL, static_cast<unsigned long>(input.size() - 1)}) {
        MemFile packed(whole.file);
        FullDisk expanded(limit);
        KXZCompressor host;
        unsigned long produced = 0;
        EXPECT_EQ(
            host.decompress(&packed, 0, whole.length, &expanded, produced, FALSE, 0, TRUE, kKey.data(), kVector.data()),
            FEDiskFull)
            << limit;
    }
}

TEST(ZlibFileCompressor, ReportsMemoryThatRunsOut)
{
    const Bytes input = textLike(100000, 8);
    MemFile in(input);
    MemFile out;
    // Lives outside both lambdas, because the second one judges what the first one left here.
    KXReturn status = KXRNoError;
    kxtest::forEachFailingAllocation(
        [&] {
            KXZFileBufferCompressor compressor(&in, &out);
            unsigned long length = 0;
            status = compressor.compress(length, TRUE, kKey.data(), kVector.data());
        },
        [&](bool failed) {
            // The buffer's own first window may fail and be made again by the compressor.
            if (status != KXRNoError) {
                // A bad status is accepted only in a round where an allocation was really made to
                // fail.
                EXPECT_TRUE(failed);
                EXPECT_EQ(status, KXRMemoryFull);
            } else {
                Bytes back;
                EXPECT_OK(readAll(out.content(), 0, true, 5000, back));
                EXPECT_EQ(back, input);
            }
            // The compressor appends, and the check reads from offset 0; without emptying the
            // file, the next round would be judged by the stream of this one.
            EXPECT_OK(out.setLength(0));
        });
}

/// A compressor whose input comes from its own read, with cancellation and progress seen.
class ScriptedCompressor : public KXZCompressor
{
public:
    using KXZCompressor::KXZCompressor;

    // Notes the flag before choosing the source, so `flags` has one entry for each call, including
    // those passed on to the base class. At the end of `source` it returns 0.
    unsigned short read(BYTE* buffer, unsigned short count, short flag) override
    {
        flags.push_back(flag);
        if (!source)
            return KXZCompressor::read(buffer, count, flag);
        const size_t n = std::min<size_t>(count, source->size() - given);
        std::copy_n(source->begin() + static_cast<std::ptrdiff_t>(given), n, buffer);
        given += n;
        return static_cast<unsigned short>(n);
    }
    unsigned long getInputLength() override
    {
        return source ? static_cast<unsigned long>(source->size()) : KXZCompressor::getInputLength();
    }
    // Cancels on the call that brings the count to 0: a start of 3 goes to 2, 1, 0 and stops at
    // the third check. The default of -1 only moves away from 0, so it does not cancel.
    KXBool checkForCancel() override { return --stepsBeforeCancel == 0; }

    // Not owned: the bytes must outlive the compression. Null means that input and length come
    // from the base class.
    const Bytes* source = nullptr;
    // Never set back, so an object hands out its source only once.
    size_t given = 0;
    std::vector<short> flags;
    int stepsBeforeCancel = -1;
};

class CountingSink : public KXStatusSink
{
public:
    void showPercentage(unsigned long done, unsigned long total, unsigned long records, short) override
    {
        // The tick is taken at the call itself, so that the spacing of the reports can be checked
        // afterwards.
        calls.push_back({done, total, records, GetTickCount()});
    }
    struct Call
    {
        unsigned long done, total, records, tick;
    };
    std::vector<Call> calls;
};

TEST(ZlibHostCompressor, CompressesAPartOfAFileAndAppendsItsExpansion)
{
    const Bytes input = textLike(250000, 9);
    // Foreign bytes on both sides of the input: a compressor that started too early or read too
    // far would bring them into the expansion.
    Bytes framed = hex("DE AD");
    framed.insert(framed.end(), input.begin(), input.end());
    framed.push_back(0xEF);
    MemFile in(framed);
    MemFile packed(hex("CC"));
    unsigned long ignored = 0;
    // Moves behind the byte already there, so that the stream begins at offset 1, where both
    // readers below look for it.
    ASSERT_OK(packed.seekToEnd(ignored));
    CountingSink sink;
    KXZCompressor compressor(&sink, 42);
    unsigned long outLength = 0;
    ASSERT_OK(compressor.compress(&in, 2, static_cast<unsigned long>(input.size()), &packed, outLength, 0, kKey.data(),
                                  kVector.data(), TRUE));
    EXPECT_EQ(packed.getLength(), outLength + 1);
    ASSERT_FALSE(sink.calls.empty());
    // The total is the length of the part, not that of the three bytes longer file, and the
    // records are the number given to the constructor.
    EXPECT_EQ(sink.calls[0].total, input.size());
    EXPECT_EQ(sink.calls[0].records, 42u);

    // The host's stream is the record archive's: the file compressor reads it.
    Bytes back;
    EXPECT_OK(readAll(packed.content(), 1, true, 9999, back));
    EXPECT_EQ(back, input);

    MemFile expanded(hex("77"));
    unsigned long produced = 0;
    for (const short preExtend : {FALSE, TRUE}) {
        ASSERT_OK(compressor.decompress(&packed, 1, outLength, &expanded, produced, preExtend, 1000, TRUE, kKey.data(),
                                        kVector.data()));
        // Counted anew by each call: the second expansion must report 250000 again, not 500000.
        EXPECT_EQ(produced, input.size());
    }
    Bytes expected = hex("77");
    expected.insert(expected.end(), input.begin(), input.end());
    expected.insert(expected.end(), input.begin(), input.end());
    EXPECT_EQ(expanded.content(), expected); // appended twice, cut to the data
}

TEST(ZlibHostCompressor, ReportsShortInputDamageAndCancellation)
{
    const Bytes input = textLike(150000, 10);
    MemFile in(input);
    MemFile packed;
    unsigned long outLength = 0;
    KXZCompressor compressor;
    // Input that ends before its announced length.
    EXPECT_EQ(compressor.compress(&in, 0, static_cast<unsigned long>(input.size() + 1), &packed, outLength, 0,
                                  kKey.data(), kVector.data(), FALSE),
              KXRZStreamFailed);
    // A fresh file, because the failed run may have left part of a stream in the first one.
    MemFile packedWell;
    ASSERT_OK(compressor.compress(&in, 0, static_cast<unsigned long>(input.size()), &packedWell, outLength, 0,
                                  kKey.data(), kVector.data(), FALSE));

    // A stream cut short, and one announced shorter than it is.
    const Bytes stream = packedWell.content();
    // The source file still holds the whole stream; only the announced length is short. The reader
    // must therefore keep to that length and not help itself to the bytes beyond it, even when
    // just one is missing.
    for (const unsigned long length : {outLength - 1, outLength / 2}) {
        MemFile source(stream);
        MemFile out;
        unsigned long produced = 0;
        EXPECT_EQ(
            compressor.decompress(&source, 0, length, &out, produced, TRUE, 0, FALSE, kKey.data(), kVector.data()),
            KXRZStreamFailed);
    }

    // Cancellation before the third step.
    ScriptedCompressor cancelling;
    cancelling.stepsBeforeCancel = 3;
    MemFile source(stream);
    MemFile out;
    unsigned long produced = 0;
    EXPECT_EQ(
        cancelling.decompress(&source, 0, outLength, &out, produced, FALSE, 0, FALSE, kKey.data(), kVector.data()),
        KXRUserCancelled);
    // When the third check cancels, exactly one piece of input has been asked for, with flag 1.
    EXPECT_EQ(cancelling.flags, std::vector<short>({1}));

    // Every cut and changed byte of a small stream.
    const Bytes small = textLike(500, 11);
    MemFile smallIn(small);
    MemFile smallPacked;
    ASSERT_OK(compressor.compress(&smallIn, 0, 500, &smallPacked, outLength, 0, kKey.data(), kVector.data(), TRUE));
    kxtest::forEachDamage(smallPacked.content(), [&](const Bytes& damaged) {
        MemFile damagedIn(damaged);
        MemFile damagedOut;
        unsigned long n = 0;
        // A cut stream is announced at its cut length, so the damage itself must be noticed and
        // not a mismatch with the file. On success the file must equal the 500 bytes, so space
        // reserved beyond them must be gone.
        const KXReturn status = compressor.decompress(&damagedIn, 0, static_cast<unsigned long>(damaged.size()),
                                                      &damagedOut, n, TRUE, 100000, TRUE, kKey.data(), kVector.data());
        if (status == KXRNoError)
            EXPECT_EQ(damagedOut.content(), small);
        else
            EXPECT_EQ(status, KXRZStreamFailed);
    });
}

TEST(ZlibHostCompressor, TakesInputFromASubclassAndReportsProgressSparingly)
{
    // Two full pieces and one of 17 bytes make three reads. The flags below show that no fourth
    // read is made to find the end, since the length is known beforehand.
    const Bytes input = textLike(64512 * 2 + 17, 12);
    ScriptedCompressor compressor;
    compressor.source = &input;
    CountingSink sink;
    compressor.setStatusSink(&sink);
    MemFile packed;
    unsigned long outLength = 0;
    const DWORD began = GetTickCount();
    // With no input file, offset or length given, everything comes from the overridden read and
    // getInputLength.
    ASSERT_OK(compressor.compress(nullptr, 0, 0, &packed, outLength, 7, kKey.data(), kVector.data(), FALSE));
    const DWORD elapsed = GetTickCount() - began;
    EXPECT_EQ(compressor.flags, std::vector<short>({7, 7, 7}));
    EXPECT_EQ(compressor.getCurrentInputBytesRead(), input.size());
    // Reports more than 500 ticks apart allow one at the start and one for each full 500 that
    // passed: 1200 ticks permit three, 400 only one. A fast run may therefore give a single report
    // or none.
    EXPECT_LE(sink.calls.size(), 1 + elapsed / 500);
    for (size_t i = 1; i < sink.calls.size(); ++i)
        EXPECT_GT(sink.calls[i].tick - sink.calls[i - 1].tick, 500u);

    // No input: no progress at all.
    const Bytes none;
    ScriptedCompressor empty;
    // An empty vector, not a null pointer, which would send the reads to the base class.
    empty.source = &none;
    empty.setStatusSink(&sink);
    sink.calls.clear();
    MemFile emptyPacked;
    ASSERT_OK(empty.compress(nullptr, 0, 0, &emptyPacked, outLength, 0, kKey.data(), kVector.data(), FALSE));
    EXPECT_EQ(outLength, 8u);
    EXPECT_TRUE(sink.calls.empty());
    // An offset has no meaning without a file, so this call is refused, although the one before,
    // with offset 0, was accepted.
    EXPECT_EQ(empty.compress(nullptr, 1, 0, &emptyPacked, outLength, 0, kKey.data(), kVector.data(), FALSE),
              KXRProgrammingError);
}

} // namespace
