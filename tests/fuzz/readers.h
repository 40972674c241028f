// The library's readers of outside bytes, each with valid inputs to start from, for the mutation loop and for the
// tests that read its kept findings.
#pragma once

#include "support/files.h"

#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace kxfuzz {

using kxtest::Bytes;

struct Reader
{
    const char* name;
    /// Valid inputs, which the loop changes.
    std::vector<Bytes> (*seeds)();
    /// Reads the input through the library as a host would, and uses what came of it. It must neither crash, hang,
    /// nor leave memory or handles behind, whatever the bytes are.
    void (*read)(const Bytes& input);

    friend void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }
};

std::span<const Reader> readers();

/// Null for an unknown name.
const Reader* findReader(std::string_view name);

} // namespace kxfuzz
