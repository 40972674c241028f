// The record archive against the plain work it does: 32-bit values against buffered fwrite and fread, and compressed
// streams against bare deflate and inflate. Notes: long simple-form strings read from a compressed stream, and the
// memory a 256 MB stream takes while it is written and read.
#include "bench.h"

#include <kxlib/kxdoc.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include <psapi.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace KXLib300;

constexpr unsigned short kSchema = 0x0700;
constexpr unsigned long kValues = 2000000;
constexpr size_t kStreamBytes = 32 << 20;
constexpr unsigned long kBlock = 65536;
constexpr unsigned short kValueRecord = 0x0400;

class BenchDoc : public KXDoc
{};

// GetTempPathW ends the folder with a backslash, so the name is appended without a separator.
std::wstring tempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// Returns a heap object that each caller hands straight to an archive, which deletes it. A failed
// open ends the process, so callers get no null to check.
KXFile* openFile(const std::wstring& path, unsigned int flags)
{
    auto* file = new KXFile;
    if (file->open(path.c_str(), flags) != KXRNoError) {
        std::fprintf(stderr, "error: cannot open %ls\n", path.c_str());
        std::abort();
    }
    return file;
}

// Spreads the index over all 32 bits. unsigned long is 32 bits on Windows and the product wraps: 1
// gives 2654435761 and 2 gives 1013904226. The multiplier is odd, so no two indices below 2^32
// share a value.
unsigned long valueAt(unsigned long i)
{
    return i * 2654435761U;
}

// 32-bit values.

void storeRecords(benchmark::State& state)
{
    const std::wstring path = tempPath(L"kxbench-store.bin");
    for (auto _ : state) {
        // The archive is made inside the loop, so opening the file and closing it count towards
        // the time, as _wfopen and fclose do in `fwriteValues`.
        KXRecordArchive archive(openFile(path, CFile::modeCreate | CFile::modeWrite), kSchema, 0);
        archive.startRecord(kValueRecord, kSchema, 4);
        for (unsigned long i = 0; i < kValues; ++i)
            archive.store(valueAt(i));
        archive.endRecord();
        benchmark::DoNotOptimize(archive.flushBuffer());
    }
}

void fwriteValues(benchmark::State& state)
{
    const std::wstring path = tempPath(L"kxbench-fwrite.bin");
    for (auto _ : state) {
        FILE* file = _wfopen(path.c_str(), L"wb");
        setvbuf(file, nullptr, _IOFBF, ZLibBufferSize);
        const unsigned char header[8] = {0xC4, 0, 0x04, 0, 0, 0x0C, 0x35, 0};
        fwrite(header, 1, sizeof header, file);
        for (unsigned long i = 0; i < kValues; ++i) {
            // Values go to the file with the high byte first. For i = 1 the value is 0x9E3779B1,
            // and after the swap the little-endian write puts down 9E 37 79 B1.
            const unsigned long value = _byteswap_ulong(valueAt(i));
            fwrite(&value, sizeof value, 1, file);
        }
        benchmark::DoNotOptimize(fclose(file));
    }
}

/// The file both reading rows read, written once by the library.
const std::wstring& recordsFile()
{
    // The initializer runs on the first call only. Its archive is destroyed when the lambda
    // returns, so the writing is over before a caller gets the path to open.
    static const std::wstring path = [] {
        const std::wstring made = tempPath(L"kxbench-records.bin");
        KXRecordArchive archive(openFile(made, CFile::modeCreate | CFile::modeWrite), kSchema, 0);
        archive.startRecord(kValueRecord, kSchema, 4);
        for (unsigned long i = 0; i < kValues; ++i)
            archive.store(valueAt(i));
        archive.endRecord();
        return made;
    }();
    return path;
}

void loadRecords(benchmark::State& state)
{
    // Fetched ahead of the loop, so that writing the file on first use is not timed.
    const std::wstring& path = recordsFile();
    for (auto _ : state) {
        KXRecordArchive archive(openFile(path, CFile::modeRead), kSchema, 0);
        // Passed by reference to the header call, so they are set afresh for each pass. The sum
        // may wrap; it is there to make every loaded value count, so that the loads cannot be
        // optimized away.
        unsigned short schema = kSchema;
        unsigned long length = 0, sum = 0;
        archive.loadNextRecordHeader(kValueRecord, schema, KXStopRecord, length);
        for (unsigned long i = 0; i < kValues; ++i) {
            unsigned long value = 0;
            archive.load(value);
            sum += value;
        }
        archive.skipRestOfRecord();
        benchmark::DoNotOptimize(sum);
    }
}

void freadValues(benchmark::State& state)
{
    const std::wstring& path = recordsFile();
    for (auto _ : state) {
        FILE* file = _wfopen(path.c_str(), L"rb");
        setvbuf(file, nullptr, _IOFBF, ZLibBufferSize);
        unsigned char header[8];
        // Steps over the eight bytes ahead of the first value. The swap below then undoes the
        // stored byte order, so the sum is made of the same numbers as in `loadRecords`.
        fread(header, 1, sizeof header, file);
        unsigned long sum = 0;
        for (unsigned long i = 0; i < kValues; ++i) {
            unsigned long value = 0;
            fread(&value, sizeof value, 1, file);
            sum += _byteswap_ulong(value);
        }
        fclose(file);
        benchmark::DoNotOptimize(sum);
    }
}

// Compressed streams.

const std::vector<BYTE>& textLike()
{
    // The seed is fixed and the generator's sequence is set by the C++ standard, so each run
    // compresses the same bytes. Library distributions could differ between implementations; the
    // plain remainders do not.
    static const std::vector<BYTE> bytes = [] {
        static const char* const words[] = {"report ", "total ", "margin ", "page ", "2026 ", "\r\n", "Velmora "};
        std::mt19937 random(7);
        std::vector<BYTE> made;
        // The last append starts below kStreamBytes and adds at most 9 bytes, an 8-character word
        // and a digit, so 16 spare bytes rule out a reallocation. The resize below cuts the
        // excess.
        made.reserve(kStreamBytes + 16);
        while (made.size() < kStreamBytes) {
            std::string word = words[random() % std::size(words)];
            if (random() % 5 == 0)
                word += static_cast<char>('0' + random() % 10);
            made.insert(made.end(), word.begin(), word.end());
        }
        made.resize(kStreamBytes);
        return made;
    }();
    return bytes;
}

/// The records of a stream: blocks of the text, one record each.
void storeBlocks(KXRecordArchive& archive, const BYTE* data, size_t size)
{
    // The last record takes what is left: 100000 bytes become records of 65536 and 34464. A size
    // of 0 stores no record.
    for (size_t done = 0; done < size; done += kBlock) {
        const auto piece = static_cast<unsigned long>(std::min<size_t>(kBlock, size - done));
        archive.startRecord(kValueRecord, kSchema, 4);
        archive.storeBlock(data + done, piece);
        archive.endRecord();
    }
}

/// A compressed stream of `size` bytes of text in `file`, which the archive deletes; the first failure.
KXReturn writeStream(KXFileBase* file, BenchDoc& document, size_t size)
{
    // The archive is local, so `file` is already deleted when the caller gets the result and must
    // not be touched again. The document is set before the stream header is stored, and `compress`
    // comes last, after all records have ended.
    KXRecordArchive archive(file, kSchema, 0);
    archive.setDocument(&document);
    KX_RETURN_IF_FAILED(archive.storeStreamHeader());
    const std::vector<BYTE>& text = textLike();
    // The 32 MB text is repeated until `size` is reached: 256 MB takes eight rounds, and 40 MB
    // would take one full round and one of 8 MB.
    for (size_t done = 0; done < size; done += text.size())
        storeBlocks(archive, text.data(), std::min(text.size(), size - done));
    return archive.compress();
}

/// Reads such a stream back; the first failure.
KXReturn readStream(KXFileBase* file, BenchDoc& document, std::vector<BYTE>& block)
{
    KXRecordArchive archive(file, kSchema, 0);
    archive.setDocument(&document);
    KX_RETURN_IF_FAILED(archive.loadStreamHeader());
    // Holds the largest record `storeBlocks` makes, since both use kBlock; `loadBlock` writes
    // `length` bytes here. The caller owns the vector, so later passes reuse its memory.
    block.resize(kBlock);
    while (true) {
        unsigned short schema = kSchema;
        unsigned long length = 0;
        const KXReturn status = archive.loadNextRecordHeader(kValueRecord, schema, KXStopRecord, length);
        // Running out of records is the normal way out of the loop, so this status is not returned
        // as a failure. Any other one leaves through the checks below.
        if (status == FEEndOfFile)
            break;
        KX_RETURN_IF_FAILED(status);
        KX_RETURN_IF_FAILED(archive.loadBlock(block.data(), length));
        KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    }
    KXRIgnoreError();
    return archive.endDecompress();
}

/// The memory file of the last stream written by the row, kept for the reading row.
std::vector<BYTE>& writtenStream()
{
    // Replaced whenever a `KeptFile` is destroyed, whichever function made it, so it holds the
    // latest stream only. Whoever needs a stream for longer must copy it, as
    // `stringNanosecondsPerByte` does.
    static std::vector<BYTE> bytes;
    return bytes;
}

std::vector<BYTE> contentOf(KXFileBase& file)
{
    std::vector<BYTE> bytes(file.getLength());
    unsigned long got = 0;
    // Reading starts at the current position, which the writing has moved, so it is set back to
    // the start first.
    file.seekToBegin();
    file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got);
    return bytes;
}

/// A memory file that keeps its bytes for the reading row when the archive deletes it.
class KeptFile : public KXMemFile
{
public:
    KeptFile() : KXMemFile(1 << 20) {}
    // A derived destructor runs before that of its base, so the memory file is still intact and
    // readable here. The archive's delete through a base pointer gets here because the destructor
    // is virtual.
    ~KeptFile() override { writtenStream() = contentOf(*this); }
};

void compressStream(benchmark::State& state)
{
    BenchDoc document;
    for (auto _ : state) {
        // The file is deleted inside `writeStream`, so the copy that `KeptFile` makes on its way
        // out is part of each timed pass.
        if (writeStream(new KeptFile, document, kStreamBytes) != KXRNoError)
            state.SkipWithError("the stream could not be written");
    }
}

std::vector<BYTE> deflated(const std::vector<BYTE>& input)
{
    // compressBound gives the worst-case size, which lets a single deflate call with Z_FINISH take
    // the whole input. The vector is then cut to the bytes really produced.
    std::vector<BYTE> output(compressBound(static_cast<uLong>(input.size())));
    // Zeroed because zlib reads the allocator fields in deflateInit, and null there selects its
    // default allocators.
    z_stream stream{};
    deflateInit(&stream, 3);
    stream.next_in = const_cast<BYTE*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

void bareDeflate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(deflated(textLike()).size());
}

void decompressStream(benchmark::State& state)
{
    // The writing row fills this stream. When it has not run, one is written here, before the
    // timed loop.
    if (writtenStream().empty()) {
        BenchDoc writer;
        writeStream(new KeptFile, writer, kStreamBytes);
    }
    BenchDoc document;
    std::vector<BYTE> block;
    for (auto _ : state) {
        // A new file for each pass, since the archive in `readStream` deletes the one it is given.
        auto* file = new KXMemFile;
        file->attach(writtenStream().data(), static_cast<UINT>(writtenStream().size()));
        if (readStream(file, document, block) != KXRNoError)
            state.SkipWithError("the stream could not be read");
    }
}

void bareInflate(benchmark::State& state)
{
    static const std::vector<BYTE> compressed = deflated(textLike());
    std::vector<BYTE> output(kBlock);
    for (auto _ : state) {
        z_stream stream{};
        inflateInit(&stream);
        stream.next_in = const_cast<BYTE*>(compressed.data());
        stream.avail_in = static_cast<uInt>(compressed.size());
        int result = Z_OK;
        // Each round overwrites the same 64 KB, so 32 MB of output needs at least 512 rounds.
        // inflate returns Z_OK while there is more to do; Z_STREAM_END or an error ends the loop.
        while (result == Z_OK) {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            result = inflate(&stream, Z_NO_FLUSH);
        }
        benchmark::DoNotOptimize(stream.total_out);
        inflateEnd(&stream);
    }
}

const kxbench::Row storeRow("record-store", 0.5, storeRecords, fwriteValues);
const kxbench::Row loadRow("record-load", 0.5, loadRecords, freadValues);
const kxbench::Row writeRow("stream-write", 1.3, compressStream, bareDeflate);
const kxbench::Row readRow("stream-read", 2.0, decompressStream, bareInflate);

// Notes.

/// Nanoseconds per byte for reading one simple-form string of `size` bytes from a compressed stream.
double stringNanosecondsPerByte(size_t size)
{
    BenchDoc document;
    std::vector<BYTE> stream;
    {
        auto* file = new KeptFile;
        KXRecordArchive archive(file, kSchema, 0);
        archive.setDocument(&document);
        archive.storeStreamHeader();
        std::wstring text(size, L'a');
        // Varies every 97th letter: index 97 gives 97 % 26 = 19, a 't', and 194 gives 12, an 'm'.
        // No unit is ever zero, so the store through `c_str` does not end early.
        for (size_t i = 0; i < size; i += 97)
            text[i] = static_cast<wchar_t>(L'a' + i % 26);
        archive.startRecord(kValueRecord, kSchema, 4);
        archive.store(text.c_str());
        archive.endRecord();
        archive.compress();
    }
    stream = writtenStream();
    auto* file = new KXMemFile;
    file->attach(stream.data(), static_cast<UINT>(stream.size()));
    KXRecordArchive archive(file, kSchema, 0);
    archive.setDocument(&document);
    archive.loadStreamHeader();
    unsigned short schema = kSchema;
    unsigned long length = 0;
    archive.loadNextRecordHeader(kValueRecord, schema, KXStopRecord, length);
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceFrequency(&frequency);
    // The clock starts once the record header has been read, so building the stream and opening it
    // stay out of the figure.
    QueryPerformanceCounter(&start);
    KXString text;
    archive.load(text);
    QueryPerformanceCounter(&end);
    if (static_cast<size_t>(text.GetLength()) != size)
        std::printf("  error: read %d of %zu units\n", text.GetLength(), size);
    // Ticks over frequency are seconds. With 10,000,000 ticks a second, 100,000 ticks are 0.01 s
    // or 10,000,000 ns, which over 1,048,576 bytes is about 9.54 ns per byte.
    return 1e9 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart) /
           static_cast<double>(size);
}

void reportStringReading()
{
    // Two lengths show how the cost grows. Reading in linear time gives about the same figure for
    // both, while quadratic time would make the second about eight times the first.
    for (const size_t size : {size_t{1} << 20, size_t{8} << 20})
        std::printf("  a simple string of %zu MB: %.2f ns per byte\n", size >> 20, stringNanosecondsPerByte(size));
}

size_t privateBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // For a process this is the memory it has committed, which counts private pages whether or not
    // they are resident.
    return counters.PagefileUsage;
}

void reportStreamMemory()
{
    // Sampled, for the process's peak already holds the rows' buffers. The text written is made first.
    textLike();
    const size_t before = privateBytes();
    std::atomic<bool> running = true;
    // Starts at `before` and only ever rises, so the unsigned subtraction for `growth` cannot
    // wrap.
    std::atomic<size_t> highest = before;
    std::thread sampler([&] {
        while (running) {
            // The load and the store are separate steps, which is enough because the sampler alone
            // writes `highest` once it runs.
            highest = std::max(highest.load(), privateBytes());
            Sleep(1);
        }
    });
    const std::wstring path = tempPath(L"kxbench-256.bin");
    BenchDoc document;
    const KXReturn written =
        writeStream(openFile(path, CFile::modeCreate | CFile::modeReadWrite), document, size_t{256} << 20);
    std::vector<BYTE> block;
    const KXReturn read = readStream(openFile(path, CFile::modeRead), document, block);
    // The flag has to be cleared before the join, or the sampler would never end. After the join
    // `highest` is final.
    running = false;
    sampler.join();
    KXFile::Remove(path.c_str());
    if (written != KXRNoError || read != KXRNoError)
        std::printf("  error: the stream could not be written (%lu) or read (%lu)\n", written, read);
    const double growth = static_cast<double>(highest - before) / (1 << 20);
    std::printf("  writing and reading a 256 MB stream grew the private memory by %.1f MB (limit 16 MB): %s\n", growth,
                growth < 16 ? "pass" : "FAIL");
}

const kxbench::Note stringNote("record strings from a compressed stream", reportStringReading);
const kxbench::Note memoryNote("record stream memory", reportStreamMemory);

} // namespace
