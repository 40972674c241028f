/*
 * Makes inputs for a reader by changing valid ones, repeatably for a given seed. next() starts
 * from its last result or from a seed input, applies change() one to four times, trims the result
 * and keeps it for the following call. Every choice draws from one generator through below(), so
 * one draw more or less alters all later inputs. The seed inputs are held by reference and must
 * outlive the object.
 */
#include "fuzz/driver/mutator.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kxfuzz {

Mutator::Mutator(uint64_t seed, const std::vector<Bytes>& seeds) : m_random(seed), m_seeds(seeds) {}

Bytes Mutator::next()
{
    // Building on the last input reaches changes that need several steps; going back to a seed keeps the input
    // near the format.
    constexpr size_t kStayWithLast = 3;
    // The first call, or one after an empty result, goes to the seeds; otherwise three in four
    // build on the last input.
    Bytes input = !m_last.empty() && below(4) < kStayWithLast ? m_last : m_seeds[below(m_seeds.size())];
    const size_t changes = 1 + below(4);
    for (size_t step = 0; step < changes; ++step)
        change(input);
    // Single changes may grow the input past the limit; it is cut once, at the end.
    if (input.size() > kMaxInputSize)
        input.resize(kMaxInputSize);
    m_last = input;
    return input;
}

uint32_t Mutator::boundaryValue(const Bytes& input)
{
    const std::array<uint32_t, 12> values = {0,          1,          0x7F,       0x80,
                                             0xFF,       0x7FFF,     0x8000,     0xFFFF,
                                             0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, static_cast<uint32_t>(input.size())};
    return values[below(values.size())];
}

void Mutator::change(Bytes& input)
{
    enum Kind
    {
        kFlipBit,
        kSetByte,
        kSetWord,
        kAddToByte,
        kCut,
        kRepeat,
        kInsertRandom,
        kTruncate,
        kSplice,
        kKinds
    };
    // Indexing needs at least one byte, so an empty input gets one and the step is used up.
    if (input.empty()) {
        input.push_back(static_cast<unsigned char>(below(256)));
        return;
    }
    const size_t at = below(input.size());
    switch (below(kKinds)) {
    case kFlipBit:
        input[at] ^= static_cast<unsigned char>(1u << below(8));
        break;
    case kSetByte:
        input[at] = static_cast<unsigned char>(below(2) ? boundaryValue(input) : below(256));
        break;
    case kSetWord: {
        const size_t width = below(2) ? 2 : 4;
        // Adds -1, 0 or 1, wrapping: 0 can become 0xFFFFFFFF. The low byte is stored first, and
        // bytes past the end are dropped.
        const uint32_t value = boundaryValue(input) + static_cast<uint32_t>(below(3)) - 1;
        for (size_t byte = 0; byte < width && at + byte < input.size(); ++byte)
            input[at + byte] = static_cast<unsigned char>(value >> (8 * byte));
        break;
    }
    case kAddToByte:
        // Shifts by -16 to 16, modulo 256: 5 less 16 gives 245.
        input[at] = static_cast<unsigned char>(input[at] + below(33) - 16);
        break;
    case kCut:
        input.erase(input.begin() + static_cast<ptrdiff_t>(at),
                    input.begin() + static_cast<ptrdiff_t>(std::min(input.size(), at + 1 + below(16))));
        break;
    case kRepeat: {
        const size_t length = std::min(input.size() - at, 1 + below(32));
        // Copied first, since a vector cannot insert a range of itself.
        const Bytes run(input.begin() + static_cast<ptrdiff_t>(at),
                        input.begin() + static_cast<ptrdiff_t>(at + length));
        input.insert(input.begin() + static_cast<ptrdiff_t>(below(input.size() + 1)), run.begin(), run.end());
        break;
    }
    case kInsertRandom: {
        Bytes run(1 + below(8));
        for (unsigned char& byte : run)
            byte = static_cast<unsigned char>(below(256));
        input.insert(input.begin() + static_cast<ptrdiff_t>(at), run.begin(), run.end());
        break;
    }
    case kTruncate:
        input.resize(at);
        break;
    case kSplice: {
        const Bytes& other = m_seeds[below(m_seeds.size())];
        if (other.empty())
            break;
        const size_t from = below(other.size());
        const size_t length = std::min(other.size() - from, 1 + below(64));
        const size_t to = std::min(at, input.size());
        // Overwrites, growing only as needed: 5 bytes at 8 make 10 bytes 13.
        input.resize(std::max(input.size(), to + length));
        std::memcpy(input.data() + to, other.data() + from, length);
        break;
    }
    }
}

} // namespace kxfuzz
