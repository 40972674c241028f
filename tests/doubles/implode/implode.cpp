// A stand-in for the outside implode library with its two entry points and callbacks. Its coding is its own and
// trivially reversible: the compression type and dictionary bits, the input's length as four little-endian bytes,
// then each input byte XOR 0x5A. Explode reads no further than its data, and refuses a header that does not fit
// or data shorter than its length. The tests make either entry
// point fail on request, and see which work buffer each thread was given.
#include <windows.h>

#include <atomic>
#include <vector>

namespace {

using ReadCallback = unsigned (*)(char* buffer, unsigned* size, void* parameter);
using WriteCallback = void (*)(char* buffer, unsigned* size, void* parameter);

constexpr unsigned kNoError = 0;
constexpr unsigned kInvalidDictionarySize = 1;
constexpr unsigned kInvalidMode = 2;
constexpr unsigned kBadData = 3;
constexpr unsigned kReadPiece = 4096; // the sizes the real library asks for and hands over
constexpr unsigned kWritePiece = 3000;
constexpr unsigned char kMask = 0x5A;

std::atomic<int> failing{0};
std::atomic<int> calls{0};
thread_local void* lastWorkBuffer = nullptr;

std::vector<char> readAll(ReadCallback read, void* parameter)
{
    std::vector<char> input;
    char piece[kReadPiece];
    for (;;) {
        unsigned size = kReadPiece;
        const unsigned got = read(piece, &size, parameter);
        if (got == 0)
            return input;
        input.insert(input.end(), piece, piece + got);
    }
}

/// Exactly `count` bytes, as far as there are any: explode stops reading at the end of its data, as the real one does.
std::vector<char> readExactly(ReadCallback read, void* parameter, size_t count)
{
    std::vector<char> input(count);
    size_t done = 0;
    while (done < count) {
        unsigned size = static_cast<unsigned>(count - done < kReadPiece ? count - done : kReadPiece);
        const unsigned got = read(input.data() + done, &size, parameter);
        if (got == 0)
            break;
        done += got;
    }
    input.resize(done);
    return input;
}

void writeAll(WriteCallback write, void* parameter, std::vector<char>& output)
{
    for (size_t done = 0; done < output.size();) {
        unsigned size = static_cast<unsigned>(output.size() - done < kWritePiece ? output.size() - done : kWritePiece);
        write(output.data() + done, &size, parameter);
        done += size;
    }
}

unsigned dictionaryBits(unsigned size)
{
    return size == 1024 ? 4 : size == 2048 ? 5 : size == 4096 ? 6 : 0;
}

} // namespace

extern "C" __declspec(dllexport) unsigned implode(ReadCallback read, WriteCallback write, char* work, void* parameter,
                                                  unsigned* type, unsigned* dictionarySize)
{
    ++calls;
    lastWorkBuffer = work;
    if (*type > 1)
        return kInvalidMode;
    const unsigned bits = dictionaryBits(*dictionarySize);
    if (bits == 0)
        return kInvalidDictionarySize;
    const std::vector<char> input = readAll(read, parameter);
    std::vector<char> output{static_cast<char>(*type), static_cast<char>(bits)};
    for (int shift = 0; shift < 32; shift += 8)
        output.push_back(static_cast<char>(input.size() >> shift));
    for (const char c : input)
        output.push_back(static_cast<char>(c ^ kMask));
    writeAll(write, parameter, output);
    return failing == 1 ? kBadData : kNoError;
}

extern "C" __declspec(dllexport) unsigned explode(ReadCallback read, WriteCallback write, char* work, void* parameter)
{
    ++calls;
    lastWorkBuffer = work;
    if (failing == 2)
        return kBadData;
    const std::vector<char> header = readExactly(read, parameter, 6);
    if (header.size() < 6 || header[0] > 1 || header[1] < 4 || header[1] > 6)
        return kInvalidDictionarySize;
    size_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<size_t>(static_cast<unsigned char>(header[2 + i])) << (8 * i);
    std::vector<char> output = readExactly(read, parameter, length);
    if (output.size() != length)
        return kBadData;
    for (char& c : output)
        c = static_cast<char>(c ^ kMask);
    writeAll(write, parameter, output);
    return kNoError;
}

/// 0: work; 1: implode fails after writing its output; 2: explode fails at once.
extern "C" __declspec(dllexport) void ImplodeDoubleFail(int which)
{
    failing = which;
}

extern "C" __declspec(dllexport) int ImplodeDoubleCalls()
{
    return calls;
}

/// The work buffer of the calling thread's last call.
extern "C" __declspec(dllexport) void* ImplodeDoubleLastWorkBuffer()
{
    return lastWorkBuffer;
}
