// Packed DIBs built in global memory, for the bitmap and image tests.
#pragma once

#include "support/files.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace kxtest {

struct DibShape
{
    long width = 1;
    long height = 1;
    WORD bitCount = 8;
    DWORD compression = BI_RGB;
    DWORD colorsUsed = 0;
    long ppm = 3780;
    DWORD headerSize = sizeof(BITMAPINFOHEADER);
};

inline DWORD dibStride(long width, WORD bitCount)
{
    return (static_cast<DWORD>(width) * bitCount + 31) / 32 * 4;
}

/// The header, then `table` and `rows` as they are.
inline Bytes dibBytes(const DibShape& shape, const Bytes& table, const Bytes& rows)
{
    BITMAPINFOHEADER header{};
    header.biSize = shape.headerSize;
    header.biWidth = shape.width;
    header.biHeight = shape.height;
    header.biPlanes = 1;
    header.biBitCount = shape.bitCount;
    header.biCompression = shape.compression;
    header.biClrUsed = shape.colorsUsed;
    header.biXPelsPerMeter = header.biYPelsPerMeter = shape.ppm;
    Bytes bytes(reinterpret_cast<const BYTE*>(&header), reinterpret_cast<const BYTE*>(&header) + sizeof header);
    bytes.resize(std::max<std::size_t>(shape.headerSize, sizeof header));
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

/// A grey palette of `count` entries.
inline Bytes greyTable(int count)
{
    Bytes table;
    for (int i = 0; i < count; ++i)
        table.insert(table.end(), {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0});
    return table;
}

/// A movable global block holding `bytes`; the caller owns it.
inline HGLOBAL globalWith(const Bytes& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

inline Bytes globalBytes(HGLOBAL block)
{
    const auto* data = static_cast<const BYTE*>(GlobalLock(block));
    Bytes bytes(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

/// An 8-bit bitmap whose rows are `rows` (each padded to 4 bytes), bottom row first, with a grey palette.
inline Bytes eightBitDib(long width, const std::vector<Bytes>& rows)
{
    Bytes pixels;
    for (const Bytes& row : rows) {
        Bytes padded = row;
        padded.resize(dibStride(width, 8));
        pixels.insert(pixels.end(), padded.begin(), padded.end());
    }
    return dibBytes({width, static_cast<long>(rows.size()), 8}, greyTable(256), pixels);
}

} // namespace kxtest

namespace kxtest {

/// The pixels of an uncompressed bottom-up DIB as red, green, blue bytes, top row first.
inline Bytes dibRgb(HGLOBAL block)
{
    const Bytes bytes = globalBytes(block);
    const auto& h = *reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
    const DWORD entries = h.biClrUsed ? h.biClrUsed : h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
    const BYTE* table = bytes.data() + h.biSize;
    const BYTE* bits = table + 4 * entries;
    const DWORD stride = dibStride(h.biWidth, h.biBitCount);
    Bytes rgb;
    for (long y = h.biHeight - 1; y >= 0; --y) {
        const BYTE* row = bits + stride * y;
        for (long x = 0; x < h.biWidth; ++x) {
            const BYTE* colour = nullptr;
            if (h.biBitCount <= 8) {
                const int perByte = 8 / h.biBitCount;
                const int index =
                    row[x / perByte] >> (8 - h.biBitCount * (x % perByte + 1)) & ((1 << h.biBitCount) - 1);
                colour = table + 4 * index;
            } else {
                colour = row + x * (h.biBitCount / 8);
            }
            rgb.insert(rgb.end(), {colour[2], colour[1], colour[0]});
        }
    }
    return rgb;
}

} // namespace kxtest
