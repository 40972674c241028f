// The decoders of each format, behind CAnyPicDecoder. Each replaces what `bitmap` held and throws CTextException.
#pragma once

#include <kximaging/kit.h>

namespace kximaging {

using Bytes = std::span<const std::uint8_t>;

/// The largest width, height or pixel count that a decoder takes: what a signed 32-bit value holds.
inline constexpr std::uint32_t kLargestDimension = 0x7FFFFFFF;

void decodeBmp(Bytes bytes, CWinBmp& bitmap);
void decodeJpeg(Bytes bytes, CWinBmp& bitmap);
void decodePng(Bytes bytes, CWinBmp& bitmap);
void decodeTiff(Bytes bytes, CWinBmp& bitmap);

/// Little-endian values at `offset`; the caller has checked the bounds.
inline std::uint16_t le16(Bytes b, std::size_t offset)
{
    return static_cast<std::uint16_t>(b[offset] | b[offset + 1] << 8);
}

inline std::uint32_t le32(Bytes b, std::size_t offset)
{
    return le16(b, offset) | std::uint32_t(le16(b, offset + 2)) << 16;
}

[[noreturn]] inline void damaged(const char* what)
{
    throw CTextException(errBadData, what);
}

} // namespace kximaging
