// Where the parts of a packed DIB lie, shared by the bitmap and the images built on it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace KXLib300::dib_layout {

/// The colour table's entries: biClrUsed, else as the depth and compression say.
std::uint32_t colorEntries(const BITMAPINFOHEADER& header);
/// The bytes between the header and the rows: the entries, and the three masks ahead of them when a bit-field
/// bitmap also lists colours.
std::uint64_t tableBytes(const BITMAPINFOHEADER& header);
/// Rows of an uncompressed bitmap, padded to 4 bytes, in 64 bits.
std::uint64_t rowBytes(const BITMAPINFOHEADER& header);
/// Whether a block of `size` bytes holds the header, table and rows that its header announces.
bool fitsBlock(const void* block, std::uint64_t size);

} // namespace KXLib300::dib_layout
