/*
 * Holds a packed DIB in one movable global block (header, colour table or masks, then rows) and
 * reads, checks, copies, loads and saves it. The layout functions come first and work out in 64
 * bits where each part lies and how long it is. Blocks from a decoded file or a DIB section go
 * through Attach, which takes a block only after IsDIB has measured its contents against its real
 * size. The getters lock the block for the length of a call and read it through infoHeader, whose
 * null, for no block or a core header, becomes a zero or screen-based answer. calculateImageSize
 * stores a missing image size in the header, so even a getter may write to the block.
 */
#include <kxlib/kxdib.h>

#include "core/kxassert.h"
#include "graphics/dib_layout.h"
#include "graphics/global_block.h"

#include <kximaging/kit.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace KXLib300 {

namespace dib_layout {

// A count in biClrUsed wins over the depth. With BI_BITFIELDS and no such count, the three colour
// masks are counted as entries, since each takes four bytes like a colour.
std::uint32_t colorEntries(const BITMAPINFOHEADER& header)
{
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 16:
    case 32:
        return header.biCompression == BI_BITFIELDS ? 3 : 0;
    default:
        return 0;
    }
}

// Bytes between the header and the rows. A BI_BITFIELDS header with biClrUsed 0 gives 3 entries,
// 12 bytes of masks; with biClrUsed 5 the entries are the colours alone, so the masks are added:
// 20 + 12 = 32.
std::uint64_t tableBytes(const BITMAPINFOHEADER& header)
{
    const bool masksAhead = header.biCompression == BI_BITFIELDS && header.biClrUsed != 0;
    return 4ull * colorEntries(header) + (masksAhead ? 12 : 0);
}

// Each row is padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
// 4 words, 16 bytes. The height is widened before it is negated, as the lowest 32-bit value has no
// positive counterpart.
std::uint64_t rowBytes(const BITMAPINFOHEADER& header)
{
    const std::uint64_t height = header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight;
    return (std::uint64_t(header.biBitCount) * std::uint32_t(header.biWidth) + 31) / 32 * 4 * height;
}

// The sums are made in 64 bits so that large header fields cannot wrap round to a small total that
// seems to fit.
bool fitsBlock(const void* block, std::uint64_t size)
{
    if (size < sizeof(BITMAPCOREHEADER))
        return false;
    const auto& core = *static_cast<const BITMAPCOREHEADER*>(block);
    if (core.bcSize == sizeof(BITMAPCOREHEADER)) {
        // A core header is followed by 3-byte colours, not 4-byte ones: at 8 bits the table is 256
        // * 3 = 768 bytes.
        const std::uint64_t entries = core.bcBitCount <= 8 ? 1u << core.bcBitCount : 0;
        const std::uint64_t rows = (std::uint64_t(core.bcBitCount) * core.bcWidth + 31) / 32 * 4 * core.bcHeight;
        return sizeof(BITMAPCOREHEADER) + 3 * entries + rows <= size;
    }
    if (size < sizeof(BITMAPINFOHEADER))
        return false;
    const auto& header = *static_cast<const BITMAPINFOHEADER*>(block);
    const bool compressed = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    // A compressed bitmap must say how long it is; an uncompressed one needs its full rows, however short its
    // header says they are.
    if (compressed && header.biSizeImage == 0)
        return false;
    const std::uint64_t rows =
        compressed ? header.biSizeImage : std::max<std::uint64_t>(rowBytes(header), header.biSizeImage);
    return header.biSize + tableBytes(header) + rows <= size;
}

} // namespace dib_layout

namespace {

// The factor that stored resolutions were converted with; not quite metres per inch.
constexpr double metresPerInch = 0.025403;
// Attach and getResolution take a lower value, 0 included, as not given and use the screen's
// resolution in its place.
constexpr long lowestResolution = 72;

// Half up, as stored bitmaps were measured; a damaged negative resolution keeps the same arithmetic.
long dotsPerInch(long pixelsPerMetre)
{
    return static_cast<long>(pixelsPerMetre * metresPerInch + 0.5); // NOLINT(bugprone-incorrect-roundings)
}

/// A damaged header may give more pixels than an int holds in twips; the size is then the largest that one holds.
long pixelsToTwips(long pixels, long dotsPerInch)
{
    // The product is made in 64 bits because long has 32 on Windows: 2,000,000 pixels times 1440
    // is past its range, though the result at 96 dpi, 30,000,000 twips, fits.
    const long long twips = static_cast<long long>(pixels) * TwipsPerInch / dotsPerInch;
    return static_cast<long>(
        std::clamp<long long>(twips, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Inverse of dotsPerInch, so a resolution stored by Attach reads back unchanged: 96 dpi becomes
// 3779 pixels per metre, and 3779 * 0.025403 + 0.5 truncates to 96.
long pixelsPerMetre(long dotsPerInch)
{
    return static_cast<long>(dotsPerInch / metresPerInch + 0.5); // NOLINT(bugprone-incorrect-roundings)
}

// Read once, on first need, and never refreshed.
CSize screenResolution()
{
    static bool read = false;
    static CSize resolution;
    if (!read) {
        HDC screen = GetDC(nullptr);
        resolution = CSize(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        read = true;
    }
    return resolution;
}

// Null for a failed lock, a short block or a header of another size, which callers take as having
// no information. The pointer holds only while `block` stays locked.
BITMAPINFOHEADER* infoHeader(const LockedBlock& block)
{
    if (!block || block.size() < sizeof(BITMAPINFOHEADER))
        return nullptr;
    auto* header = block.as<BITMAPINFOHEADER>();
    return header->biSize == sizeof(BITMAPINFOHEADER) ? header : nullptr;
}

bool isPermittedDepth(unsigned depth, std::initializer_list<unsigned> depths)
{
    return std::find(depths.begin(), depths.end(), depth) != depths.end();
}

// Run-length and mask compressions are tied to their depths, because colorEntries and the row
// sizes are worked out from the two together.
bool compressionFits(const BITMAPINFOHEADER& h)
{
    switch (h.biCompression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return h.biBitCount == 8;
    case BI_RLE4:
        return h.biBitCount == 4;
    case BI_BITFIELDS:
        return h.biBitCount == 16 || h.biBitCount == 32;
    default:
        return false;
    }
}

DIBError kitFailure(int code)
{
    switch (code) {
    case kximaging::errPathNotFound:
        return FEBadPath;
    case kximaging::errFileOpen:
    case kximaging::errAccessDenied:
        return FEFileNotFound;
    case kximaging::errTooLarge:
    case kximaging::errNoMemory:
        return KXRMemoryFull;
    default:
        return KXRImageLoadFailed;
    }
}

} // namespace

KXDIB::~KXDIB()
{
    // GlobalFree returns null when it succeeds, hence the comparison.
    if (hDIB)
        KX_VERIFY(GlobalFree(hDIB) == nullptr);
}

// No length is passed in, so the caller must ensure that the whole header, 12 or 40 bytes by its
// own first field, can be read. A negative height, a top-down bitmap, is accepted; a negative
// width is not.
KXBool KXDIB::IsDIBData(const void* p)
{
    if (!p)
        return FALSE;
    // The header may lie inside a bitmap file, at an offset of 14 bytes: it is copied, not read in place.
    DWORD size = 0;
    std::memcpy(&size, p, sizeof size);
    if (size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, p, sizeof h);
        return h.bcWidth != 0 && h.bcHeight != 0 && h.bcPlanes == 1 && isPermittedDepth(h.bcBitCount, {1, 4, 8, 24});
    }
    if (size != sizeof(BITMAPINFOHEADER))
        return FALSE;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    return h.biWidth > 0 && h.biHeight != 0 && h.biPlanes == 1 &&
           isPermittedDepth(h.biBitCount, {1, 4, 8, 16, 24, 32}) && compressionFits(h);
}

KXBool KXDIB::IsDIB(void* h)
{
    KX_ASSERT(h != nullptr);
    const LockedBlock block(h);
    if (!block || block.size() < sizeof(DWORD))
        return FALSE;
    const DWORD headerSize = *block.as<DWORD>();
    // Must come before IsDIBData, which copies as many bytes as the header claims to have.
    if (block.size() < headerSize)
        return FALSE;
    return IsDIBData(block.data()) && dib_layout::fitsBlock(block.data(), block.size());
}

// On FALSE the caller still owns `h` and the bitmap held before is untouched, because the check
// comes before the free. On TRUE this object owns `h`.
KXBool KXDIB::Attach(void* h)
{
    if (!h || !IsDIB(h))
        return FALSE;
    // Attaching the block it holds already must not free it.
    if (hDIB && hDIB != h)
        KX_VERIFY(GlobalFree(hDIB) == nullptr);
    hDIB = h;
    const LockedBlock block(hDIB);
    // The replacement resolution is written into the block itself, so copies and saved files carry
    // it too.
    if (BITMAPINFOHEADER* header = infoHeader(block)) {
        const CSize screen = screenResolution();
        if (dotsPerInch(header->biXPelsPerMeter) < lowestResolution)
            header->biXPelsPerMeter = pixelsPerMetre(screen.cx);
        if (dotsPerInch(header->biYPelsPerMeter) < lowestResolution)
            header->biYPelsPerMeter = pixelsPerMetre(screen.cy);
    }
    return TRUE;
}

// Ownership passes to the caller; the member becomes null so that the destructor does not free the
// block.
void* KXDIB::Detach()
{
    return std::exchange(hDIB, nullptr);
}

// With no block or a core header both values are the screen's. Neither value taken from the header
// is below 72, so getSize does not divide by a stored zero.
CSize KXDIB::getResolution()
{
    const CSize screen = screenResolution();
    const LockedBlock block(hDIB);
    const BITMAPINFOHEADER* header = infoHeader(block);
    if (!header)
        return screen;
    const long x = dotsPerInch(header->biXPelsPerMeter), y = dotsPerInch(header->biYPelsPerMeter);
    return CSize(x < lowestResolution ? screen.cx : x, y < lowestResolution ? screen.cy : y);
}

// The height keeps its sign, negative for a top-down bitmap, and getSize carries that sign into
// twips.
CSize KXDIB::getPelSize()
{
    const LockedBlock block(hDIB);
    const BITMAPINFOHEADER* header = infoHeader(block);
    return header ? CSize(header->biWidth, header->biHeight) : CSize(0, 0);
}

unsigned short KXDIB::getBitsPerPixel()
{
    const LockedBlock block(hDIB);
    if (!block || block.size() < sizeof(BITMAPCOREHEADER))
        return 0;
    // A core header is answered here because infoHeader would reject it.
    if (*block.as<DWORD>() == sizeof(BITMAPCOREHEADER))
        return block.as<BITMAPCOREHEADER>()->bcBitCount;
    const BITMAPINFOHEADER* header = infoHeader(block);
    return header ? header->biBitCount : 0;
}

unsigned long KXDIB::getImageSize()
{
    const LockedBlock block(hDIB);
    BITMAPINFOHEADER* header = infoHeader(block);
    return header ? calculateImageSize(header) : 0;
}

// Copies raw bytes from just after the header, at most `len` and no further than the block's end;
// the rest of `dst` is left as it was.
void KXDIB::fillColorTable(unsigned char* dst, unsigned long len)
{
    const LockedBlock block(hDIB);
    const BITMAPINFOHEADER* header = infoHeader(block);
    if (!header || len == 0)
        return;
    const std::size_t available = block.size() - header->biSize;
    std::memcpy(dst, block.data() + header->biSize, std::min<std::size_t>(len, available));
}

unsigned long KXDIB::getColorsUsed()
{
    const LockedBlock block(hDIB);
    BITMAPINFOHEADER* header = infoHeader(block);
    return header ? DIBitmapColors(reinterpret_cast<BITMAPINFO*>(header)) : 0;
}

TwipSize KXDIB::getSize()
{
    const CSize pixels = getPelSize();
    if (pixels.cx == 0 && pixels.cy == 0)
        return {};
    const CSize dpi = getResolution();
    return {pixelsToTwips(pixels.cx, dpi.cx), pixelsToTwips(pixels.cy, dpi.cy)};
}

// Copies the whole block, resolution changes included. The caller owns the copy and must free it;
// null means no block or no memory.
void* KXDIB::clone()
{
    const LockedBlock block(hDIB);
    if (!block || block.size() == 0)
        return nullptr;
    OwnedBlock copy(GMEM_MOVEABLE | GMEM_ZEROINIT, block.size());
    const LockedBlock target(copy.get());
    if (!target)
        return nullptr;
    std::memcpy(target.data(), block.data(), block.size());
    return copy.release();
}

void KXDIB::saveToFile(wchar_t* path)
{
    const LockedBlock block(hDIB);
    BITMAPINFOHEADER* header = infoHeader(block);
    if (!path || !header)
        return;
    const HANDLE file =
        CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const DWORD table = static_cast<DWORD>(dib_layout::tableBytes(*header));
    // Has to run before the header is written, since it fills in a zero biSizeImage.
    const DWORD image = calculateImageSize(header);
    const DWORD offset = table + header->biSize + sizeof(BITMAPFILEHEADER);
    const DWORD fileSize = image + offset;
    const WORD reserved = 0;
    // The first five parts are the 14-byte file header, written field by field so that no
    // structure padding gets into it. For 256 colours the pixel offset is 14 + 40 + 1024 = 1078.
    const struct
    {
        const void* data;
        DWORD size;
    } parts[] = {{"BM", 2},
                 {&fileSize, 4},
                 {&reserved, 2},
                 {&reserved, 2},
                 {&offset, 4},
                 {header, header->biSize + table},
                 {block.data() + header->biSize + table, image}};
    for (const auto& part : parts) {
        DWORD written = 0;
        if (!WriteFile(file, part.data, part.size, &written, nullptr) || written != part.size)
            break;
    }
    CloseHandle(file);
}

// Decoding ends before Attach is called, so a failure of either leaves the bitmap held before in
// place.
DIBError KXDIB::loadImageFromFile(KXString path)
{
    kximaging::CWinBmp bitmap;
    try {
        const kximaging::CFileSource source(path);
        kximaging::CAnyPicDecoder().MakeBmp(source, bitmap);
    } catch (const kximaging::CTextException& failure) {
        return kitFailure(failure.GetCode());
    }
    // The kit's block is a packed DIB in movable memory already, and is taken as it is.
    HGLOBAL block = bitmap.detach();
    if (!Attach(block)) {
        GlobalFree(block);
        return KXRImageLoadFailed;
    }
    return KXRNoError;
}

unsigned long KXDIB::createFromDIBSection(CBitmap& bitmap)
{
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as one; for a device-dependent
    // bitmap it returns a smaller size, and there are no bits to copy.
    if (GetObjectW(static_cast<HGDIOBJ>(bitmap), sizeof section, &section) != sizeof section || !section.dsBm.bmBits)
        return KXRProgrammingError;
    BITMAPINFOHEADER header = section.dsBmih;
    const unsigned long image = calculateImageSize(&header);
    // The header alone is no BITMAPINFO, which is larger: it is counted as itself.
    const unsigned long entries = dib_layout::colorEntries(header);
    const std::uint64_t table = dib_layout::tableBytes(header);
    OwnedBlock block(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + table + image);
    const LockedBlock target(block.get());
    if (!target)
        return KXRMemoryFull;
    std::memcpy(target.data(), &header, sizeof header);
    unsigned char* colors = target.data() + sizeof header;
    if (entries > 0) {
        if (header.biCompression == BI_BITFIELDS) {
            std::memcpy(colors, section.dsBitfields, sizeof section.dsBitfields);
        } else {
            // GetDIBColorTable reads the table of the bitmap selected into a context, so a
            // temporary one is made, and the old object is put back before it is deleted.
            HDC memory = CreateCompatibleDC(nullptr);
            const HGDIOBJ old = SelectObject(memory, static_cast<HGDIOBJ>(bitmap));
            const UINT read = GetDIBColorTable(memory, 0, entries, reinterpret_cast<RGBQUAD*>(colors));
            SelectObject(memory, old);
            DeleteDC(memory);
            if (read < entries)
                return KXRProgrammingError;
        }
    }
    std::memcpy(target.data() + sizeof header + table, section.dsBm.bmBits, image);
    if (!Attach(block.get()))
        return KXRProgrammingError;
    // Attach has taken the block; without the release `block` would free it a second time. On the
    // failing returns above `block` still owns it and frees it.
    block.release();
    return KXRNoError;
}

unsigned long KXDIB::DIBitmapColors(BITMAPINFO* info)
{
    return dib_layout::colorEntries(info->bmiHeader);
}

// `info` must start with an info header, not a core header, as the table size is read from its
// fields.
unsigned char* KXDIB::DIBitmapBits(BITMAPINFO* info)
{
    return reinterpret_cast<unsigned char*>(info) + info->bmiHeader.biSize + dib_layout::tableBytes(info->bmiHeader);
}

// A size already in the header is trusted as it stands, which a compressed bitmap needs because
// its length does not follow from its dimensions.
unsigned long KXDIB::calculateImageSize(BITMAPINFOHEADER* header)
{
    if (header->biSizeImage == 0)
        header->biSizeImage = static_cast<DWORD>(dib_layout::rowBytes(*header));
    KX_ASSERT(header->biSizeImage != 0);
    return header->biSizeImage;
}

} // namespace KXLib300
