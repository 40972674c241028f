// The image family's root: sharing, and recognising what a block of memory holds.
#include <kxlib/kximage.h>

#include "core/kxassert.h"
#include "graphics/gdiutil.h"
#include "graphics/global_block.h"
#include "graphics/image_kinds.h"

#include <cstring>
#include <vector>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXImage, KXObject)

namespace {

// Stored low byte first, so a placeable metafile begins with the bytes D7 CD C6 9A.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEnhancedSignature = 0x464D4520; // " EMF"
// In an enhanced metafile's header the type and size (4 bytes each) and two rectangles (16 each)
// come before the signature: 4 + 4 + 16 + 16 = 40.
constexpr std::size_t kEnhancedSignatureOffset = 40;
// A Windows metafile on disk, with a header of 9 words; only version 0x0100 is taken for one.
constexpr std::uint16_t kMetafileType = 1;
constexpr std::uint16_t kMetafileHeaderWords = 9;
constexpr std::uint16_t kMetafileVersion = 0x0100;
constexpr std::uint16_t kLaterMetafileVersion = 0x0300;
constexpr std::size_t kBmpFileHeader = 14;
constexpr unsigned char kOleObjectMark[] = {0x15, 0x1C};

// Copied rather than read through a cast pointer, because the bytes may start at any address. The
// value takes the machine's byte order, which is little-endian on Windows.
std::uint32_t le32(const unsigned char* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint16_t le16(const unsigned char* bytes)
{
    std::uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

enum class Kind
{
    none,
    dib,
    bmpFile,
    metafile,
    oleObject,
    decoded,
};

// The size test must stay first: it ensures 14 + 40 = 54 bytes, so that the two letters and the
// bitmap header behind the file header can be read.
bool isBmpFile(const unsigned char* bytes, std::size_t size)
{
    return size >= kBmpFileHeader + sizeof(BITMAPINFOHEADER) && bytes[0] == 'B' && bytes[1] == 'M' &&
           KXDIB::IsDIBData(bytes + kBmpFileHeader);
}

// Recognition, first match wins; nothing is converted or decoded.
Kind kindOf(HGLOBAL block, const LockedBlock& bytes)
{
    if (!bytes)
        return Kind::none;
    const auto size = static_cast<unsigned long>(bytes.size());
    if (KXDIB::IsDIB(block))
        return Kind::dib;
    if (isBmpFile(bytes.data(), size))
        return Kind::bmpFile;
    if (KXImage::IsAPM(size, bytes.data()) || KXImage::IsEMF(size, bytes.data()) || KXImage::IsWMF(size, bytes.data()))
        return Kind::metafile;
    if (size >= 2 && std::memcmp(bytes.data(), kOleObjectMark, 2) == 0)
        return Kind::oleObject;
    // The decoder is asked last, only about bytes that no earlier test has claimed.
    if (kximaging::CAnyPicDecoder::recognises({bytes.data(), bytes.size()}))
        return Kind::decoded;
    return Kind::none;
}

// The image gets a block of its own; the caller's is only read. With a file header, a 1078-byte
// block gives 1064 copied bytes, and the last 14 of the copy hold no picture data.
KXImage* createDibImage(const LockedBlock& bytes, bool fileHeader)
{
    OwnedBlock copy(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    {
        // The inner scope ends this lock before the block is handed to the image.
        const LockedBlock target(copy.get());
        if (!target)
            return nullptr;
        // A BMP file's contents move down over its file header; the block keeps its size.
        const std::size_t skip = fileHeader ? kBmpFileHeader : 0;
        std::memcpy(target.data(), bytes.data() + skip, bytes.size() - skip);
    }
    auto image = std::make_unique<KXDIBImage>();
    if (!image->attach(copy.get()))
        return nullptr;
    // Only after a successful attach does the block belong to the image. Released earlier, it
    // would leak when attach fails; not released, it would be freed under the image.
    copy.release();
    return image.release();
}

// Some GDIs take only metafiles of version 0x0300. Its records are a superset of version 0x0100's, so the same
// records read as the later version mean the same on any system.
HMETAFILE asLaterVersion(const unsigned char* bytes, unsigned long size)
{
    if (!KXImage::IsWMF(size, bytes))
        return nullptr;
    std::vector<unsigned char> relabelled(bytes, bytes + size);
    // The version is the third 16-bit word, so bytes 4 and 5 become 00 and 03. The change is made
    // in a copy, as the source bytes belong to the caller.
    relabelled[4] = static_cast<unsigned char>(kLaterMetafileVersion);
    relabelled[5] = static_cast<unsigned char>(kLaterMetafileVersion >> 8);
    return SetMetaFileBitsEx(size, relabelled.data());
}

// Tries each reading in turn: placeable, enhanced, Windows metafile as it stands, then the same
// relabelled as the later version. GDI's refusal of one form leads on to the next. The caller owns
// the handle returned.
HENHMETAFILE enhancedMetafileOf(const unsigned char* bytes, unsigned long size)
{
    if (KXImage::IsAPM(size, bytes))
        return ConvertAPMToEMF(bytes, size);
    if (HENHMETAFILE enhanced = SetEnhMetaFileBits(size, bytes))
        return enhanced;
    HMETAFILE windows = SetMetaFileBitsEx(size, bytes);
    if (!windows)
        windows = asLaterVersion(bytes, size);
    if (!windows)
        return nullptr;
    HENHMETAFILE enhanced = KXImage::ConvertWMFToEMF(windows);
    // ConvertWMFToEMF leaves its argument alone, so the Windows metafile is deleted here whether
    // or not the conversion worked.
    DeleteMetaFile(windows);
    return enhanced;
}

KXImage* createMetafileImage(const LockedBlock& bytes)
{
    HENHMETAFILE metafile = enhancedMetafileOf(bytes.data(), static_cast<unsigned long>(bytes.size()));
    // The image takes the handle over and deletes it in its destructor.
    return metafile ? new KXMetafileImage(metafile) : nullptr;
}

KXImage* createDecodedImage(const LockedBlock& bytes)
{
    auto image = std::make_unique<KXDecodedImage>();
    try {
        image->decode(bytes.data(), bytes.size());
    } catch (const kximaging::CTextException&) {
        // Only the decoder's own failure ends here, and the unfinished image goes with its
        // unique_ptr. Running out of memory passes on to CreateImage.
        return nullptr;
    }
    return image.release();
}

} // namespace

KXImage::~KXImage()
{
    KX_ASSERT(referenceCount == 0);
}

KXBool KXImage::isMetafileImage()
{
    return FALSE;
}

HENHMETAFILE KXImage::getMetafileHandle()
{
    return nullptr;
}

// Each call must be paired with one notUsingImage, which deletes the image when the count returns
// to zero.
void KXImage::usingImage()
{
    ++referenceCount;
}

void KXImage::notUsingImage()
{
    KX_ASSERT(referenceCount > 0);
    // After the last holder lets go the object is gone, so neither this method nor its caller may
    // touch it again. This also requires that the image was made with new.
    if (--referenceCount == 0)
        delete this;
}

// The block stays the caller's and is locked only during the call. Null means an empty handle,
// unrecognised contents, or recognised contents that could not be turned into an image.
KXImage* KXImage::CreateImage(void* h)
{
    if (!h)
        return nullptr;
    const LockedBlock bytes(h);
    try {
        switch (kindOf(h, bytes)) {
        case Kind::dib:
            return createDibImage(bytes, false);
        case Kind::bmpFile:
            return createDibImage(bytes, true);
        case Kind::metafile:
            return createMetafileImage(bytes);
        case Kind::oleObject:
            return createOleImage(bytes.data(), bytes.size());
        case Kind::decoded:
            return createDecodedImage(bytes);
        case Kind::none:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Swallowed: a picture too large for memory gives no image.
    }
    return nullptr;
}

// Uses the same recognition as CreateImage but builds nothing, so TRUE does not promise that
// CreateImage will succeed.
KXBool KXImage::IsImage(void* h)
{
    if (!h)
        return FALSE;
    const LockedBlock bytes(h);
    return kindOf(h, bytes) != Kind::none;
}

KXBool KXImage::IsAPM(unsigned long size, const unsigned char* bytes)
{
    return bytes && size > 4 && le32(bytes) == kPlaceableKey;
}

KXBool KXImage::IsEMF(unsigned long size, const unsigned char* bytes)
{
    return bytes && size > kEnhancedSignatureOffset + 4 && le32(bytes + kEnhancedSignatureOffset) == kEnhancedSignature;
}

KXBool KXImage::IsWMF(unsigned long size, const unsigned char* bytes)
{
    // The header's 9 words take 18 bytes, so at least one byte must follow it.
    return bytes && size > 18 && le16(bytes) == kMetafileType && le16(bytes + 2) == kMetafileHeaderWords &&
           le16(bytes + 4) == kMetafileVersion;
}

// Plays the records into a recording context and returns what was recorded. The caller keeps the
// metafile passed in and owns the result.
HENHMETAFILE KXImage::ConvertWMFToEMF(HMETAFILE metafile)
{
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!recorder)
        return nullptr;
    const BOOL played = PlayMetaFile(recorder, metafile);
    // Closing comes before the check on playing, because it is what ends the recording context; a
    // partly played result is then deleted.
    HENHMETAFILE enhanced = CloseEnhMetaFile(recorder);
    if (!played && enhanced) {
        DeleteEnhMetaFile(enhanced);
        return nullptr;
    }
    return enhanced;
}

} // namespace KXLib300
