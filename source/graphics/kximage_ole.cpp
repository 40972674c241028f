// Embedded OLE 1 objects: converted into a compound file in memory, loaded, and shown through their view.
#include "graphics/image_kinds.h"
#include "graphics/ole_conversion.h"

#include <wrl/client.h>

#include <cstring>

namespace KXLib300 {

using Microsoft::WRL::ComPtr;

namespace {

// The OLE object header: two 16-bit lengths at these offsets add up to its size. The block ends in 4 bytes that are
// not the object's.
constexpr std::size_t kFirstLengthOffset = 10;
// The second length fills bytes 14 and 15, which is why createOleImage wants at least 16 bytes
// before it reads either.
constexpr std::size_t kSecondLengthOffset = 14;
constexpr std::size_t kTrailerBytes = 4;
constexpr int kContentIndex = -1;

std::uint16_t le16(const unsigned char* bytes)
{
    std::uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// An OLE 1 stream that reads from a stream and writes nothing.
struct ReadingOleStream : OLESTREAM
{
    // The base's table pointer refers to this object's own member, so a copy would still point
    // into the original. The source is held without a reference and must outlive this object.
    explicit ReadingOleStream(IStream* source) : source(source) { lpstbl = &table; }

    // A short read reports the bytes that did arrive; a failed one reports 0, which tells OLE that
    // it got nothing.
    static DWORD CALLBACK get(LPOLESTREAM self, void* buffer, DWORD count)
    {
        ULONG read = 0;
        return SUCCEEDED(static_cast<ReadingOleStream*>(self)->source->Read(buffer, count, &read)) ? read : 0;
    }

    static DWORD CALLBACK put(LPOLESTREAM, const void*, DWORD) { return 0; }

    IStream* source;
    OLESTREAMVTBL table{get, put};
};

/// The object's bytes in a stream that frees its memory when released.
ComPtr<IStream> streamOver(const unsigned char* bytes, std::size_t count)
{
    // A moveable block of zero bytes would come back discarded and could not be locked, so an
    // empty object still gets one byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, count ? count : 1);
    if (!block)
        return nullptr;
    if (void* target = GlobalLock(block)) {
        std::memcpy(target, bytes, count);
        GlobalUnlock(block);
    }
    ComPtr<IStream> stream;
    // TRUE makes the stream the owner of the block, but only once it exists; on failure the block
    // must be freed here.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
}

// The null handle lets OLE allocate the memory itself, and TRUE frees it with the last reference.
// The storage holds its own reference to the byte array, so the local pointer may go.
ComPtr<IStorage> storageInMemory()
{
    ComPtr<ILockBytes> lockBytes;
    ComPtr<IStorage> storage;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes)) ||
        FAILED(StgCreateDocfileOnILockBytes(lockBytes.Get(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                            &storage)))
        return nullptr;
    return storage;
}

// A static inside the function is set up on first use, so the default is in place even for a call
// made during another file's static initialisation.
OleStreamConversion& conversionInForce()
{
    static OleStreamConversion conversion = OleConvertOLESTREAMToIStorage;
    return conversion;
}

} // namespace

OleStreamConversion oleStreamConversion()
{
    return conversionInForce();
}

// The choice holds for every later conversion in the process. The previous one is returned so that
// a caller can put it back, and null restores OLE's own function.
OleStreamConversion SetOleStreamConversion(OleStreamConversion conversion)
{
    const OleStreamConversion previous = conversionInForce();
    conversionInForce() = conversion ? conversion : OleConvertOLESTREAMToIStorage;
    return previous;
}

KXImage* createOleImage(const unsigned char* bytes, std::size_t size)
{
    // A header that claims more than the block holds is refused, not read past.
    if (size < kSecondLengthOffset + 2)
        return nullptr;
    const std::uint16_t headerLength =
        static_cast<std::uint16_t>(le16(bytes + kFirstLengthOffset) + le16(bytes + kSecondLengthOffset));
    // Keeps the subtraction below from wrapping round. With lengths 20 and 12 the header takes 32
    // bytes, and a 500-byte block gives a stream of 500 - 32 - 4 = 464 bytes; a 36-byte block
    // passes with an empty one.
    if (headerLength == 0 || std::size_t(headerLength) + kTrailerBytes > size)
        return nullptr;
    const ComPtr<IStream> stream = streamOver(bytes + headerLength, size - headerLength - kTrailerBytes);
    const ComPtr<IStorage> storage = stream ? storageInMemory() : nullptr;
    if (!storage)
        return nullptr;
    ReadingOleStream oleStream(stream.Get());
    ComPtr<IOleObject> object;
    if (FAILED(oleStreamConversion()(&oleStream, storage.Get(), nullptr)) ||
        FAILED(OleLoad(storage.Get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(object.GetAddressOf()))))
        return nullptr;
    ComPtr<IViewObject> view;
    if (FAILED(object.As(&view)))
        return nullptr;
    // Detach hands over the view's reference, which the image's destructor releases. The
    // references held by the local pointers end with this call.
    return new KXOleImage(view.Detach());
}

KXOleImage::~KXOleImage()
{
    if (viewObject)
        viewObject->Release();
}

KXBool KXOleImage::getSize(TwipSize& size)
{
    ComPtr<IViewObject2> view;
    SIZEL extent{};
    if (FAILED(viewObject->QueryInterface(IID_PPV_ARGS(&view))) ||
        FAILED(view->GetExtent(DVASPECT_CONTENT, kContentIndex, nullptr, &extent))) {
        // An object that cannot tell its extent, such as a blank one, leaves a zero size rather
        // than the caller's old values.
        size = {};
        return FALSE;
    }
    size.cx = MulDiv(extent.cx, TwipsPerCentimetre, HimetricPerCentimetre);
    size.cy = MulDiv(extent.cy, TwipsPerCentimetre, HimetricPerCentimetre);
    return TRUE;
}

void* KXOleImage::cloneDIB()
{
    ComPtr<IDataObject> data;
    if (FAILED(viewObject->QueryInterface(IID_PPV_ARGS(&data))))
        return nullptr;
    FORMATETC format{CF_DIB, nullptr, DVASPECT_CONTENT, kContentIndex, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)))
        return nullptr;
    // With no pUnkForRelease the memory already belongs to the receiver, so it goes to the caller
    // uncopied, who must free it.
    if (medium.tymed == TYMED_HGLOBAL && !medium.pUnkForRelease)
        return medium.hGlobal;
    // Memory that the object keeps for itself is copied for the caller.
    void* copy = nullptr;
    if (medium.tymed == TYMED_HGLOBAL)
        copy = OleDuplicateData(medium.hGlobal, CF_DIB, GMEM_MOVEABLE | GMEM_SHARE);
    // Needed even when the object answered with another kind of medium, which would otherwise
    // leak.
    ReleaseStgMedium(&medium);
    return copy;
}

KXBool KXOleImage::isVectorImage()
{
    ComPtr<IDataObject> data;
    if (FAILED(viewObject->QueryInterface(IID_PPV_ARGS(&data))))
        return FALSE;
    FORMATETC enhanced{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, kContentIndex, TYMED_ENHMF};
    FORMATETC picture{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, kContentIndex, TYMED_MFPICT};
    // Asks only whether a metafile is on offer; nothing is rendered. The test is for S_OK because
    // S_FALSE, a refusal, would pass SUCCEEDED.
    return data->QueryGetData(&enhanced) == S_OK || data->QueryGetData(&picture) == S_OK;
}

} // namespace KXLib300
