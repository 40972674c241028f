// Seeded changes of valid inputs, of the kinds that find faults in readers: flipped bits, boundary values in fields
// of one to four bytes, cut, repeated and spliced runs.
#pragma once

#include "fuzz/readers.h"

#include <random>

namespace kxfuzz {

/// No input grows beyond this.
inline constexpr size_t kMaxInputSize = 64 * 1024;

class Mutator
{
public:
    /// `seeds` must not be empty.
    Mutator(uint64_t seed, const std::vector<Bytes>& seeds);

    /// One to four changes of a seed, or of the last input, which stays in reach for a while.
    Bytes next();

private:
    void change(Bytes& input);
    size_t below(size_t bound) { return bound ? std::uniform_int_distribution<size_t>(0, bound - 1)(m_random) : 0; }
    uint32_t boundaryValue(const Bytes& input);

    std::mt19937_64 m_random;
    const std::vector<Bytes>& m_seeds;
    Bytes m_last;
};

} // namespace kxfuzz
