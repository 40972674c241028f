// OLE 1 objects in a document's picture blocks: recognised, loaded through OLE into an object of an in-process
// picture class of the test's own, and then measured, drawn and copied through that object's view.
#include <kxlib/kximage.h>
#include <kxlib/kxport.h>

#include "dib_blocks.h"
#include "graphics/ole_conversion.h"
#include "held_image.h"
#include "support/com_objects.h"
#include "support/host.h"
#include "support/ui.h"

#include <cstring>

using namespace KXLib300;
using kxtest::Bytes;

namespace {

// {6B0C3C52-7A4E-4D35-9A61-2F7C1E0B5D11}
constexpr CLSID kPictureClass = {0x6b0c3c52, 0x7a4e, 0x4d35, {0x9a, 0x61, 0x2f, 0x7c, 0x1e, 0x0b, 0x5d, 0x11}};
constexpr COLORREF kWhite = RGB(255, 255, 255);
// convertToPicture writes this stream and PictureObject::Load reads it back, so both must use the
// same name.
constexpr wchar_t kContentsStream[] = L"Contents";

/// What an object of the picture class holds, carried as the OLE 1 object's native data.
struct Contents
{
    SIZEL extent;       // hundredths of a millimetre; 0 wide means the object cannot tell
    HRESULT drawn;      // what Draw answers; it paints only when that succeeds
    COLORREF colour;    // what it paints, and the colour of its bitmap copy
    BOOL offersDib;     // whether its data object gives CF_DIB
    BOOL offersPicture; // whether its data object gives CF_METAFILEPICT
};

// What the objects of the class saw; reset by each test.
int g_liveObjects = 0;
// The arguments of the latest Draw. SetUp clears them to 0, which differs from both expected
// values (DVASPECT_CONTENT is 1, the index -1), so a test that expects them fails if Draw was
// never reached.
DWORD g_drawAspect = 0;
LONG g_drawIndex = 0;

/// A 2 x 1 24-bit DIB of `colour`.
HGLOBAL dibOf(COLORREF colour)
{
    // A DIB stores blue, green, red and pads each row to a multiple of 4 bytes: 2 pixels take 6
    // bytes, so two zeros follow.
    const Bytes rows = {GetBValue(colour),
                        GetGValue(colour),
                        GetRValue(colour),
                        GetBValue(colour),
                        GetGValue(colour),
                        GetRValue(colour),
                        0,
                        0};
    return kxtest::globalWith(kxtest::dibBytes({2, 1, 24}, {}, rows));
}

/// An object of the picture class: it persists in a storage, and draws, measures and copies what it loaded.
class PictureObject final : public kxtest::CountedObject<IOleObject, IViewObject2, IDataObject, IPersistStorage>
{
public:
    // Construction and destruction are counted, so a test can tell that an image created the
    // object and later let go of its last reference.
    PictureObject() { ++g_liveObjects; }
    ~PictureObject() override { --g_liveObjects; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // Every interface base brings its own IUnknown. COM identity requires one fixed pointer
        // for IID_IUnknown, so it is always the IOleObject base; each other cast picks the base
        // whose method table the caller expects.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *out = static_cast<IOleObject*>(this);
        else if (iid == IID_IViewObject || iid == IID_IViewObject2)
            *out = static_cast<IViewObject2*>(this);
        else if (iid == IID_IDataObject)
            *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IPersist || iid == IID_IPersistStorage)
            *out = static_cast<IPersistStorage*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return S_OK;
    }

    // IPersistStorage
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        *id = kPictureClass;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override
    {
        // Reads the Contents that convertToPicture stored. After this, Draw, both GetExtent
        // methods and the data object answer from that copy, and the storage is not kept.
        IStream* stream = nullptr;
        // Compound files demand exclusive sharing for a stream, even when it is opened for
        // reading.
        HRESULT result = storage->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(result))
            return result;
        ULONG read = 0;
        result = stream->Read(&m_contents, sizeof m_contents, &read);
        stream->Release();
        // Read can succeed with fewer bytes than asked for, so the count is checked as well; a
        // short stream makes the load fail.
        return SUCCEEDED(result) && read == sizeof m_contents ? S_OK : STG_E_READFAULT;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage*, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                   LPCRECTL, WINBOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        g_drawAspect = aspect;
        g_drawIndex = index;
        // With a failure code nothing is painted, so the surface keeps its background and the test
        // can check both the answer and the pixels.
        if (SUCCEEDED(m_contents.drawn)) {
            HBRUSH brush = CreateSolidBrush(m_contents.colour);
            // FillRect leaves out the right and bottom edges, so the fill covers exactly the
            // bounds it was given.
            const RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        }
        return m_contents.drawn;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL extent) override
    {
        // A width of 0 stands for an object that has not been measured; the height is not looked
        // at. Aspects other than the content are refused too.
        if (aspect != DVASPECT_CONTENT || m_contents.extent.cx == 0)
            return E_FAIL;
        *extent = m_contents.extent;
        return S_OK;
    }

    // IDataObject
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // CF_METAFILEPICT can pass QueryGetData and is still refused here: the object announces a
        // metafile but delivers data for CF_DIB alone.
        if (QueryGetData(format) != S_OK || format->cfFormat != CF_DIB)
            return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = dibOf(m_contents.colour);
        // With no release object the receiver owns the memory and frees it, so each call builds a
        // new block.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        // tymed is a set of bits: a caller may accept several media at once, so the wanted one is
        // tested with a mask, not by equality.
        const bool dib = format->cfFormat == CF_DIB && m_contents.offersDib && (format->tymed & TYMED_HGLOBAL);
        const bool picture =
            format->cfFormat == CF_METAFILEPICT && m_contents.offersPicture && (format->tymed & TYMED_MFPICT);
        return dib || picture ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override
    {
        *site = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, WINBOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override { return GetClassID(id); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* extent) override
    {
        // Forwards to the view's GetExtent with index -1, the whole object, so both interfaces
        // always report the same size.
        return GetExtent(aspect, -1, nullptr, extent);
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    // Zeroed until Load fills it: an object that was never loaded has no extent and offers no
    // data.
    Contents m_contents{};
};

/// It lives as long as the test program.
kxtest::StaticFactory<PictureObject> g_factory;

/// Takes the OLE 1 object's native data through the stream's get operation, as the system's conversion does, and
/// makes the storage an object of the picture class. The data must arrive whole and alone: the object header and the
/// block's last 4 bytes are not the object's.
HRESULT WINAPI convertToPicture(LPOLESTREAM stream, LPSTORAGE storage, const DVTARGETDEVICE*)
{
    Contents contents{};
    unsigned char beyond = 0;
    // Get returns the number of bytes it delivered. The first call must yield the whole structure,
    // and the second must find nothing left; one byte more means the header or the closing bytes
    // were passed on as data.
    if (stream->lpstbl->Get(stream, &contents, sizeof contents) != sizeof contents ||
        stream->lpstbl->Get(stream, &beyond, 1) != 0)
        return CONVERT10_E_OLESTREAM_FMT;
    // Loading an object from a storage starts from the class id stored there; it leads OLE to the
    // factory registered in SetUp.
    HRESULT result = WriteClassStg(storage, kPictureClass);
    IStream* saved = nullptr;
    if (SUCCEEDED(result))
        result = storage->CreateStream(kContentsStream, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &saved);
    if (SUCCEEDED(result)) {
        result = saved->Write(&contents, sizeof contents, nullptr);
        // The stream is released whether or not the write succeeded; the result of the write is
        // what gets returned.
        saved->Release();
    }
    return result;
}

/// A picture block: the OLE object header, whose two length words (at 10 and 14) add up to its 20 bytes, the
/// object's data, and 4 closing bytes.
Bytes oleBlock(const Contents& contents)
{
    // The finished block is 20 bytes of header, 24 of Contents and 4 at the end, 48 in all.
    Bytes block(20, 0);
    // These two bytes are enough for recognition: image_test.cpp expects even a 4-byte block that
    // begins with them to count as an image.
    block[0] = 0x15;
    block[1] = 0x1C;
    // The low bytes of two little-endian words; their high bytes, at 11 and 15, stay 0.
    block[10] = 12;
    block[14] = 8;
    // The structure is copied byte by byte and read back with the same layout, so it must stay
    // free of pointers and of members that need constructing.
    const auto* data = reinterpret_cast<const unsigned char*>(&contents);
    block.insert(block.end(), data, data + sizeof contents);
    // Not zero, and not part of the object: if they reached convertToPicture, its extra one-byte
    // read would succeed and the conversion would fail.
    block.insert(block.end(), {0xEE, 0xEE, 0xEE, 0xEE});
    return block;
}

using Held = kxtest::HeldImage;

// 2540 x 1270 hundredths of a millimetre is 1 x 0.5 inch, hence the 1440 x 720 twips expected
// below.
constexpr Contents kRedPicture{{2540, 1270}, S_OK, RGB(255, 0, 0), TRUE, TRUE};

// Surrounds each test with a registered picture class and with convertToPicture in place of the
// stream conversion. Both are process-wide, so TearDown has to put them back.
class OleImage : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        // OleInitialize also succeeds when OLE is already initialised on this thread, and each
        // success needs its own OleUninitialize; a failure must have none.
        m_initialised = SUCCEEDED(OleInitialize(nullptr));
        ASSERT_EQ(
            CoRegisterClassObject(kPictureClass, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_registration),
            S_OK);
        // The call returns the conversion that was in force, kept so that TearDown can restore it.
        m_previous = SetOleStreamConversion(convertToPicture);
        g_liveObjects = 0;
        g_drawAspect = 0;
        g_drawIndex = 0;
    }
    void TearDown() override
    {
        SetOleStreamConversion(m_previous);
        // The class is revoked while OLE is still running, thus before OleUninitialize.
        CoRevokeClassObject(m_registration);
        if (m_initialised)
            OleUninitialize();
    }

private:
    bool m_initialised = false;
    DWORD m_registration = 0;
    OleStreamConversion m_previous = nullptr;
};

} // namespace

TEST_F(OleImage, LoadsTheObjectAndMeasuresItInTwips)
{
    {
        // The inner scope ends the image's life before the count of live objects is checked again.
        const Held image(oleBlock(kRedPicture));
        ASSERT_TRUE(image);
        EXPECT_EQ(g_liveObjects, 1);
        TwipSize size;
        EXPECT_TRUE(image->getSize(size));
        EXPECT_EQ(size, (TwipSize{1440, 720}));
        // The object offers CF_METAFILEPICT, yet its image is not a metafile image and gives out
        // no handle.
        EXPECT_FALSE(image->isMetafileImage());
        EXPECT_EQ(image->getMetafileHandle(), nullptr);
    }
    // The image held the object's only reference.
    EXPECT_EQ(g_liveObjects, 0);

    Contents unmeasured = kRedPicture;
    unmeasured.extent = {0, 0};
    const Held image(oleBlock(unmeasured));
    ASSERT_TRUE(image);
    // Starts at values that are not 0, so the check below shows that a failing getSize clears the
    // size rather than leaving it alone.
    TwipSize size{5, 5};
    EXPECT_FALSE(image->getSize(size));
    EXPECT_EQ(size, (TwipSize{0, 0}));
}

TEST_F(OleImage, DrawsThroughTheViewIntoTheDeviceRectangle)
{
    const Held image(oleBlock(kRedPicture));
    ASSERT_TRUE(image);
    // At 96 dpi a pixel is 15 twips: 300 / 15 = 20, 1200 / 15 = 80, 150 / 15 = 10 and 750 / 15 =
    // 50. That leaves a margin of 20 pixels at the sides and 10 above and below.
    kxtest::Picture picture(100, 60);
    KXPort port(picture.dc());
    // 20 to 80 pixels across and 10 to 50 down, at the picture's 96 dpi.
    EXPECT_TRUE(image->draw(&port, TwipRect{300, 150, 1200, 750}));
    picture.save(L"image_ole_object");
    EXPECT_EQ(g_drawAspect, DWORD(DVASPECT_CONTENT));
    // Index -1 asks the view for the whole object.
    EXPECT_EQ(g_drawIndex, -1);
    EXPECT_EQ(picture.pixel(50, 30), RGB(255, 0, 0));
    // One point in each margin, left, right, above and below, proves that the painting stays
    // inside the rectangle.
    for (const auto& [x, y] : {std::pair{10, 30}, {90, 30}, {50, 5}, {50, 55}})
        EXPECT_EQ(picture.pixel(x, y), kWhite) << x << ", " << y;
}

TEST_F(OleImage, ObjectWithoutDataDrawsNothingAndSucceedsOtherFailuresFail)
{
    struct Case
    {
        HRESULT drawn;
        KXBool expected;
    };
    // OLE_E_BLANK says that the object has nothing to show, which draw counts as success; any
    // other failure listed here comes back as FALSE. In all three cases the surface stays white.
    for (const Case c : {Case{OLE_E_BLANK, TRUE}, Case{E_FAIL, FALSE}, Case{DV_E_DVASPECT, FALSE}}) {
        SCOPED_TRACE(c.drawn);
        Contents contents = kRedPicture;
        contents.drawn = c.drawn;
        const Held image(oleBlock(contents));
        ASSERT_TRUE(image);
        kxtest::Picture picture(40, 40);
        KXPort port(picture.dc());
        // 600 twips are 40 pixels, the whole surface, so the middle pixel would be red had the
        // object painted.
        EXPECT_EQ(image->draw(&port, TwipRect{0, 0, 600, 600}), c.expected);
        EXPECT_EQ(picture.pixel(20, 20), kWhite);
    }
    // A port without a device context. The object itself would draw successfully, so the failure
    // can come only from the port.
    KXPort unattached;
    const Held image(oleBlock(kRedPicture));
    EXPECT_FALSE(image->draw(&unattached, TwipRect{0, 0, 600, 600}));
}

TEST_F(OleImage, CopiesTheObjectsBitmapAndTellsWhetherItHasAMetafile)
{
    const Held image(oleBlock(kRedPicture));
    ASSERT_TRUE(image);
    // The answer follows what the data object offers: TRUE here with CF_METAFILEPICT, FALSE for
    // the bare object below.
    EXPECT_TRUE(image->isVectorImage());
    HGLOBAL copy = image->cloneDIB();
    ASSERT_NE(copy, nullptr);
    // Two red pixels in red, green, blue order, without the row padding that dibOf added.
    EXPECT_EQ(kxtest::dibRgb(copy), kxtest::hex("FF 00 00  FF 00 00"));
    // The copy belongs to the caller, who must free it.
    GlobalFree(copy);

    Contents bare = kRedPicture;
    // With neither format on offer the object still loads and gives an image; it just has no
    // bitmap to copy and is not a vector image.
    bare.offersDib = FALSE;
    bare.offersPicture = FALSE;
    const Held plain(oleBlock(bare));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isVectorImage());
    EXPECT_EQ(plain->cloneDIB(), nullptr);
}

TEST_F(OleImage, HeadersThatDoNotFitAndObjectsThatDoNotLoadGiveNoImage)
{
    // Each block keeps its first two bytes, so all four are recognised, and each is spoiled in its
    // length words alone. Here the header length is 0.
    Bytes noHeader = oleBlock(kRedPicture);
    noHeader[10] = 0;
    noHeader[14] = 0;
    Bytes longHeader = oleBlock(kRedPicture);
    longHeader[11] = 0x40; // 0x400C + 8 bytes: more than the block holds
    // Two length words whose 16-bit sum wraps to 0.
    Bytes wrapped = oleBlock(kRedPicture);
    // 0x8000 + 0x8000 = 0x10000, which is 0 in 16 bits; summed in a wider type it is 65536, far
    // beyond the 48 bytes of the block. Neither reading may give an image.
    wrapped[10] = 0x00;
    wrapped[11] = 0x80;
    wrapped[14] = 0x00;
    wrapped[15] = 0x80;
    // Header lengths that leave the object's data misaligned: the conversion refuses it.
    Bytes shifted = oleBlock(kRedPicture);
    // 12 + 9 = 21, one byte into the data. Of the 48 bytes, 48 - 21 - 4 = 23 remain for the
    // object, one fewer than convertToPicture asks for.
    shifted[14] = 9;
    for (const Bytes& block : {noHeader, longHeader, wrapped, shifted}) {
        HGLOBAL handle = kxtest::globalWith(block);
        // Recognition looks less closely than creation, so IsImage may accept a block from which
        // CreateImage makes nothing.
        EXPECT_TRUE(KXImage::IsImage(handle));
        EXPECT_EQ(KXImage::CreateImage(handle), nullptr);
        // A failed creation leaves the block with the caller.
        GlobalFree(handle);
    }
    // No failed attempt may leave an object behind.
    EXPECT_EQ(g_liveObjects, 0);
}
