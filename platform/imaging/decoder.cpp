/*
 * Picks a decoder by the first bytes of the data; the source's name serves only the error message.
 * Both public methods rest on the same classification, so bytes that one does not recognise make
 * the other throw errUnknownFileType. Being recognised promises nothing about the rest of the
 * data, which the chosen decoder may still refuse. A DOS EPS file is handled by cutting out its
 * TIFF preview and decoding that alone.
 */
#include "decoders.h"

#include <algorithm>
#include <initializer_list>

namespace kximaging {

namespace {

enum class Format
{
    none,
    bmp,
    tiff,
    jpeg,
    png,
    eps,
};

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> prefix)
{
    // The size test comes first, since std::equal would read past the end of a shorter span.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// A DOS EPS file's header: the magic, then offset and length of the PostScript, the metafile preview and the TIFF
// preview, each 32 bits.
constexpr std::size_t epsHeaderSize = 30;
constexpr std::size_t epsTiffOffset = 20;
constexpr std::size_t epsTiffLength = 24;

bool isDosEps(Bytes bytes)
{
    if (!startsWith(bytes, {0xC5, 0xD0, 0xD3, 0xC6}) && !startsWith(bytes, {0xC6, 0xD3, 0xD0, 0xC5}))
        return false;
    // The size is tested first because le32 checks no bounds. An EPS file without a TIFF preview
    // counts as unrecognised.
    return bytes.size() >= epsHeaderSize && le32(bytes, epsTiffOffset) != 0 && le32(bytes, epsTiffLength) != 0;
}

Format formatOf(Bytes bytes)
{
    if (startsWith(bytes, {'B', 'M'}))
        return Format::bmp;
    if (startsWith(bytes, {0x49, 0x49, 0x2A, 0x00}) || startsWith(bytes, {0x4D, 0x4D, 0x00, 0x2A}))
        return Format::tiff;
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return Format::jpeg;
    if (startsWith(bytes, {0x89, 0x50, 0x4E, 0x47}))
        return Format::png;
    if (isDosEps(bytes))
        return Format::eps;
    return Format::none;
}

// The TIFF preview of a DOS EPS file, which must lie inside the file.
Bytes epsPreview(Bytes bytes)
{
    // Widened to 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits
    // and pass the test.
    const std::uint64_t offset = le32(bytes, epsTiffOffset);
    const std::uint64_t length = le32(bytes, epsTiffLength);
    if (offset + length > bytes.size())
        damaged("the preview lies beyond the end of the file");
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

} // namespace

bool CAnyPicDecoder::recognises(std::span<const std::uint8_t> bytes)
{
    return formatOf(bytes) != Format::none;
}

void CAnyPicDecoder::MakeBmp(const CDataSource& source, CWinBmp& bitmap)
{
    const Bytes bytes = source.bytes();
    switch (formatOf(bytes)) {
    case Format::bmp:
        return decodeBmp(bytes, bitmap);
    case Format::tiff:
        return decodeTiff(bytes, bitmap);
    case Format::jpeg:
        return decodeJpeg(bytes, bitmap);
    case Format::png:
        return decodePng(bytes, bitmap);
    case Format::eps:
        return decodeTiff(epsPreview(bytes), bitmap);
    case Format::none:
        break;
    }
    throw CTextException(errUnknownFileType, "unknown file type: " + source.name());
}

} // namespace kximaging
