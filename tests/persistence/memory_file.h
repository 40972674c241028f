// A memory file for the compressor tests: filled on construction, read back whole.
#pragma once

#include "support/host.h"

#include <kxlib/kxfile.h>

namespace kxtest {

/// A memory file holding `content`, positioned at its start.
struct MemFile : KXLib300::KXMemFile
{
    explicit MemFile(const std::vector<BYTE>& content = {})
    {
        if (!content.empty())
            EXPECT_OK(write(content.data(), static_cast<unsigned long>(content.size())));
        EXPECT_OK(seekToBegin());
    }

    /// Everything the file holds; the position ends at its end.
    std::vector<BYTE> content()
    {
        std::vector<BYTE> bytes(getLength());
        unsigned long got = 0;
        EXPECT_OK(seekToBegin());
        if (!bytes.empty())
            EXPECT_OK(read(bytes.data(), static_cast<unsigned long>(bytes.size()), got));
        return bytes;
    }
};

} // namespace kxtest
