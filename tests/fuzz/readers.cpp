// The readers: documents, typed archives, record streams, property sets, TLV records, images and metafiles, XML, URL
// escapes and time-zone descriptions.
#include "fuzz/readers.h"

#include "document/doc_fixture.h"
#include "persistence/record_support.h"

#include <kxlib/kxdib.h>
#include <kxlib/kxdom.h>
#include <kxlib/kximage.h>
#include <kxlib/kxpropset.h>
#include <kxlib/kxtimezone.h>
#include <kxlib/kxurl.h>
#include <kxlib/ordcltn.h>
#include <kxlib/tlvio.h>

#include <kxframe/scoped.h>

#include <cstring>
#include <set>

using namespace KXLib300;

namespace kxfuzz {
namespace {

// Reading may fail in any way that the library reports; only what it does besides reporting is judged.
template <class Action>
void tolerating(Action&& action)
{
    try {
        // Library failures arrive as CException pointers and end here. Any other C++ exception
        // passes through to the caller, so it is not mistaken for a refusal.
        action();
    } catch (CException* thrown) {
        // The exception is caught by pointer, so it has to be released with its own Delete, which
        // leaves one that was not made on the heap alone.
        thrown->Delete();
    }
}

/// A scratch folder of the process, for the readers that take a path.
const kxtest::TempFolder& scratch()
{
    // Made on first use and kept until the process ends, so later inputs reuse the folder and
    // overwrite its files instead of making a new one each time.
    static const kxtest::TempFolder folder;
    return folder;
}

Bytes textBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

/// A text whose every byte is one character, as a host hands over a text from outside.
KXString textOf(const Bytes& input)
{
    // Each byte is widened by itself, with no code page: 0xE9 becomes U+00E9. Because c_str()
    // passes only a pointer, a zero byte in the input ends the text there.
    std::wstring text(input.begin(), input.end());
    return KXString(text.c_str());
}

Bytes contentOf(IStream* stream)
{
    STATSTG status{};
    // STATFLAG_NONAME leaves the name out of the answer, so there is no string to free afterwards.
    stream->Stat(&status, STATFLAG_NONAME);
    Bytes bytes(static_cast<size_t>(status.cbSize.QuadPart));
    // Writing leaves the stream's position at the end; without this step the read would get
    // nothing.
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    bytes.resize(got);
    return bytes;
}

// ---- Documents
//
// The whole file is changed, the compound file's own structure with the document's streams: a file whose chains or
// directory loop must be refused, not followed for ever.

std::vector<Bytes> documentSeeds()
{
    const CString path = scratch() / L"seed.kxd";
    {
        // The document is destroyed at the end of this block, before the saved file is read back.
        std::unique_ptr<doctest::TestDoc> document(doctest::newDocument());
        document->texts = {L"one", L"two \x00E9"};
        document->note = L"note";
        document->addChild()->texts = {L"child"};
        document->OnSaveDocument(path);
    }
    return {kxtest::readFile(path)};
}

void readDocument(const Bytes& input)
{
    const CString path = scratch() / L"input.kxd";
    // Written outside tolerating, so that a failure to put the input on disk is not swallowed as
    // if the reader had refused it.
    kxtest::writeFile(path, input);
    tolerating([&] {
        if (doctest::TestDoc* document = doctest::openDocument(path))
            doctest::closeDocument(document);
    });
}

// ---- Typed archives of objects

Bytes archived(const std::function<void(KXArchive&)>& write)
{
    KXMemFile file;
    {
        // The archive's life ends before the file is measured, so whatever it still writes on
        // closing is counted.
        KXArchive archive(&file, CArchive::store);
        write(archive);
    }
    Bytes bytes(file.getLength());
    unsigned long got = 0;
    file.seekToBegin();
    file.read(bytes.data(), static_cast<unsigned long>(bytes.size()), got);
    bytes.resize(got);
    return bytes;
}

std::vector<Bytes> archiveSeeds()
{
    KXObArray inner, empty;
    inner.add(&empty);
    KXObArray outer;
    outer.add(&inner);
    outer.add(nullptr);
    outer.add(&empty); // a reference back to an object already stored
    // Text, object graph, long: readArchive loads the same three in the same order, so a change
    // here has to be made there too.
    return {archived([&](KXArchive& archive) {
        archive.store(CString(L"head"));
        archive.storeObject(&outer);
        archive.store(static_cast<long>(-7));
    })};
}

/// Deletes a loaded graph once each, arrays with what they hold.
void deleteGraph(CObject* object, std::set<CObject*>& deleted)
{
    // An object goes into the set before its elements are visited, so a cycle ends, and one that
    // is shared is deleted once. In the seed's graph `empty` is deleted through `inner`; when
    // `outer` offers it again, insert reports a duplicate and the freed object is not touched.
    if (!object || !deleted.insert(object).second)
        return;
    if (auto* array = dynamic_cast<KXObArray*>(object)) {
        for (CObject* element : *array)
            deleteGraph(element, deleted);
        // The elements are deleted by now, so the array drops its pointers to them before it goes
        // itself.
        array->removeAll();
    }
    delete object;
}

void readArchive(const Bytes& input)
{
    KXMemFile file;
    if (!input.empty())
        file.write(input.data(), static_cast<unsigned long>(input.size()));
    file.seekToBegin();
    KXArchive archive(&file, CArchive::load);
    tolerating([&] {
        CString head;
        if (archive.load(head) != KXRNoError)
            return;
        CObject* root = nullptr;
        const KXReturn status = archive.loadObject(root);
        std::set<CObject*> deleted;
        // Done whatever the status says, so that objects handed back by a load that then failed
        // are freed as well. Only the read of the tail depends on success.
        deleteGraph(root, deleted);
        long tail = 0;
        if (status == KXRNoError)
            archive.load(tail);
    });
}

// ---- Record streams

std::vector<Bytes> recordSeeds()
{
    kxtest::RecordDoc document;
    Bytes plain = kxtest::recordBytes([](KXRecordArchive& archive) {
        archive.startRecord(0x0200, kxtest::kSchema, 4);
        archive.store(static_cast<unsigned long>(0x12345678));
        archive.store(L"text \x00FC");
        // This record starts inside the 0x0200 one, which gives the loop a nested stream to
        // change. The two endRecord calls close the inner record first, then the outer.
        archive.startRecord(0x0300, kxtest::kSchema, 1);
        archive.storeCompressed(static_cast<long>(-1440));
        archive.endRecord();
        archive.endRecord();
    });
    Bytes compressed;
    {
        // The block ends the archive before `compressed` is returned, and `document` is declared
        // earlier so that it outlives the archive.
        KXRecordArchive archive(new kxtest::CapturedFile(&compressed), kxtest::kSchema, 0);
        archive.setDocument(&document);
        archive.storeStreamHeader();
        archive.setUseSimpleEncryption(TRUE);
        archive.startRecord(0x0200, kxtest::kSchema, 2);
        archive.store(L"masked");
        archive.endRecord();
        archive.compress();
    }
    return {plain, compressed};
}

/// Reads records, nested, as a reader that knows none of their types does.
void readRecords(KXRecordArchive& archive, int depth)
{
    // Bounds the work on damaged input: at most 64 records a level, at depths 0 to 4, since only a
    // depth below 4 goes further down.
    for (int record = 0; record < 64; ++record) {
        unsigned short type = 0;
        unsigned short schema = 0;
        unsigned long length = 0;
        if (archive.loadTSLVHeader(type, schema, length) != KXRNoError)
            return;
        unsigned long number = 0;
        KXString text;
        long twip = 0;
        // The three loads ignore their status on purpose of the reading: the record's type is
        // unknown, so its content may fit none of them.
        archive.load(number);
        archive.load(text);
        archive.loadTwip(twip);
        if (depth < 4)
            readRecords(archive, depth + 1);
        // However much the loads and the nested call consumed, this moves on to the next header. A
        // failure ends this level only; the level above then tries to skip its own record.
        if (archive.skipRestOfRecord() != KXRNoError)
            return;
    }
}

void readRecordStream(const Bytes& input)
{
    // Declared before the lambda runs, so the folder outlasts the archive, and it is new for each
    // input, so no temporary file is shared between two of them.
    const kxtest::TempFolder temporary;
    kxtest::host().setTempFilePath(temporary.path());
    kxtest::RecordDoc document;
    tolerating([&] {
        // Living inside the lambda, the archive is gone, by return or by throw, before the host's
        // temporary path is reset below.
        KXRecordArchive archive(kxtest::memoryFileWith(input), kxtest::kSchema, 0);
        archive.setDocument(&document);
        short compressed = FALSE;
        if (archive.isCompressed(compressed) == KXRNoError && compressed) {
            if (archive.loadStreamHeader() != KXRNoError)
                return;
            readRecords(archive, 0);
            archive.endDecompress();
        } else {
            readRecords(archive, 0);
        }
    });
    kxtest::host().setTempFilePath(L"");
}

// ---- Property sets

constexpr GUID kSection = {0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};

afx::ComPtr<IStream> streamWith(const Bytes& content)
{
    afx::ComPtr<IStream> stream;
    // With a null handle and TRUE the stream allocates its own global block and frees it on the
    // last release.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return nullptr;
    ULONG written = 0;
    if (!content.empty())
        stream->Write(content.data(), static_cast<ULONG>(content.size()), &written);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::vector<Bytes> propertySeeds()
{
    KXPropertySet set;
    const LONG number = -3;
    set.Set(kSection, 2, L"ab", VT_LPWSTR);
    set.Set(kSection, 3, &number, VT_I4);
    set.Set(kSection, 4, L"c", VT_BSTR);
    set.GetSection(kSection)->SetName(3, L"n");
    const afx::ComPtr<IStream> stream = streamWith({});
    set.WriteToStream(stream.Get());
    return {contentOf(stream.Get())};
}

void readPropertySet(const Bytes& input)
{
    tolerating([&] {
        KXPropertySet set;
        const afx::ComPtr<IStream> stream = streamWith(input);
        if (!stream || !set.ReadFromStream(stream.Get()) || !set.GetSection(kSection))
            return;
        // The seed holds 2, 3 and 4; 5 also tries an identifier that it lacks.
        for (const DWORD id : {2, 3, 4, 5})
            set.Get(kSection, id);
        // What was read is written out again, so values that loaded from damaged bytes pass
        // through the writer too.
        const afx::ComPtr<IStream> again = streamWith({});
        set.WriteToStream(again.Get());
    });
}

// ---- TLV records

std::vector<Bytes> tlvSeeds()
{
    return {kxtest::hex("07 00 03 00 01 02 03  09 00 00 00  05 00 02 00 AA BB")};
}

void readTlv(const Bytes& input)
{
    MemoryHandle block;
    if (!block.allocate(static_cast<unsigned long>(input.size())))
        return;
    if (!input.empty())
        std::memcpy(block.lock(), input.data(), input.size());
    TLVDescriptor* records = nullptr;
    if (OpenTLVBlock(block, records) == KXRNoError) {
        for (int record = 0; record < 256; ++record) {
            unsigned short tag = 0;
            unsigned short length = 0;
            MemoryHandle value;
            const KXReturn status = ReadTLV(records, tag, length, value);
            // Freed before the status is looked at, so a value left by a failed read is released
            // as well.
            value.free();
            if (status != KXRNoError)
                break;
        }
        unsigned long at = 0;
        // The loop stops wherever the records ended or broke, so the position is set from the
        // beginning again before the search by tag.
        SeekToTLV(records, CFile::begin, 0, at);
        SeekTLV(records, 0x0005);
        CloseTLV(records);
    }
    block.free();
}

// ---- Images and metafiles

std::vector<Bytes> seedFiles(std::initializer_list<const wchar_t*> names)
{
    std::vector<Bytes> seeds;
    for (const wchar_t* name : names)
        seeds.push_back(kxtest::readFile(kxtest::sourcePath(CString(L"fuzz\\seeds\\") + name)));
    return seeds;
}

Bytes enhancedMetafile()
{
    const RECT frame{0, 0, 200, 100};
    // No file name, so the metafile is recorded in memory. The frame is in hundredths of a
    // millimetre: 200 by 100 is 2 mm by 1 mm.
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT fill{0, 0, 40, 20};
    FillRect(recorder, &fill, red);
    DeleteObject(red);
    TextOutW(recorder, 2, 2, L"ab", 2);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    // The first call, with no buffer, only returns the size; the second copies the bits, after
    // which the metafile can be deleted.
    Bytes bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

std::vector<Bytes> imageSeeds()
{
    std::vector<Bytes> seeds = seedFiles({L"small.png", L"small.bmp", L"rgb.png"});
    seeds.push_back(enhancedMetafile());
    return seeds;
}

/// The block as an image: recognised, measured, drawn into a small bitmap and copied.
void readImage(const Bytes& input)
{
    // A movable block of zero bytes has no memory to lock and copy into, so empty input stops
    // here.
    if (input.empty())
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, input.size());
    if (!block)
        return;
    std::memcpy(GlobalLock(block), input.data(), input.size());
    GlobalUnlock(block);
    tolerating([&] {
        KXImage::IsImage(block);
        KXImage* image = KXImage::CreateImage(block);
        if (!image)
            return;
        image->usingImage();
        TwipSize size;
        image->getSize(size);
        // The clone is a separate block that belongs to this function, unlike `block`, which is
        // freed after the lambda on every path.
        if (HGLOBAL copy = image->cloneDIB())
            GlobalFree(copy);
        image->notUsingImage();
    });
    GlobalFree(block);
}

std::vector<Bytes> pictureFileSeeds()
{
    return seedFiles({L"small.bmp", L"small.png", L"small.jpg", L"small.tif", L"rgb.tif"});
}

/// A picture file decoded into a device-independent bitmap.
void readPictureFile(const Bytes& input)
{
    // One name for every format, so the extension tells the decoder nothing about the content.
    const CString path = scratch() / L"input.picture";
    kxtest::writeFile(path, input);
    tolerating([&] {
        KXDIB dib;
        dib.loadImageFromFile(KXString(static_cast<const wchar_t*>(path)));
    });
}

// ---- XML

std::vector<Bytes> xmlSeeds()
{
    // The first text has attributes in both kinds of quotes, a predefined entity, an empty element
    // and a comment; the second an entity declared in the document and a CDATA section.
    return {textBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\"><b>t&amp;</b><c y='2'/><!-- n --></a>"),
            textBytes("<!DOCTYPE r [<!ENTITY e \"v\">]><r><s>&e;</s><![CDATA[x]]></r>")};
}

void walk(KXDom& dom, int depth)
{
    // At most 32 siblings a level and depths 0 to 8, which bounds the walk. outOfElem follows only
    // a successful intoElem, so the search goes on among the same siblings.
    for (int sibling = 0; sibling < 32 && dom.findElem(nullptr); ++sibling) {
        dom.getData();
        dom.getAttributeData(const_cast<wchar_t*>(L"x"));
        if (depth < 8 && dom.intoElem()) {
            walk(dom, depth + 1);
            dom.outOfElem();
        }
    }
}

void readXml(const Bytes& input)
{
    // The XML library stays initialised for the rest of the process.
    static const bool initialised = KXDom::Init();
    if (!initialised)
        return;
    tolerating([&] {
        KXDom dom;
        if (!dom.parseBytes(input.data(), static_cast<unsigned>(input.size()), L"input"))
            return;
        walk(dom, 0);
        dom.getDocString();
    });
}

// ---- URL escapes

std::vector<Bytes> urlSeeds()
{
    return {textBytes("https://example.test/a%20b/%E2%82%AC?q=%41+b&r=%7e#f"), textBytes("%82%A0%93%FA+%96%7B")};
}

void readUrl(const Bytes& input)
{
    const KXString text = textOf(input);
    // Three code pages by two forms make six round trips for an input. The error values are not
    // examined: whatever text decoding gives, even after an error, is encoded again.
    for (const int codePage : {KXURLUTF8, KXURLWindows1252, KXURLShiftJIS}) {
        for (const int form : {0, 1}) {
            DecodingErrorType error = KXURLDecodeOK;
            const KXString decoded = URLDecode(text, form, codePage, &error);
            EncodingErrorType back = KXURLEncodeOK;
            URLEncode(decoded, form ? KXURLSafeForm : KXURLSafeReserved, codePage, L"/", L"%", &back);
        }
    }
}

// ---- Time-zone descriptions

std::vector<Bytes> timeZoneSeeds()
{
    return {textBytes("Eastern Standard Time,300,Eastern Daylight Time,-60;3.2.0/02:00,11.1.0/02:00"),
            textBytes("AUS Eastern,-600,AUS Daylight;10.1.0,4.1.0/03:00"), textBytes("UTC,0")};
}

void readTimeZone(const Bytes& input)
{
    const KXString description = textOf(input);
    for (const int year : {1999, 2007, 2038}) {
        // Cleared for each year, so nothing found for one year is carried into the next.
        TZOffsetInfo info{};
        DateTime start, end;
        GetOffsetInformation(description, info, year, start, end);
    }
    // An empty description still goes through the loop above; only this call is spared it.
    if (!description.IsEmpty()) {
        long offset = 0;
        GetOffsetToUTC(description, DateTime(), offset);
    }
}

// The names are the keys of findReader, which returns the first match, so each must stay unique.
constexpr Reader kReaders[] = {
    {"document", documentSeeds, readDocument},
    {"archive", archiveSeeds, readArchive},
    {"record-stream", recordSeeds, readRecordStream},
    {"property-set", propertySeeds, readPropertySet},
    {"tlv", tlvSeeds, readTlv},
    {"image", imageSeeds, readImage},
    {"picture-file", pictureFileSeeds, readPictureFile},
    {"xml", xmlSeeds, readXml},
    {"url", urlSeeds, readUrl},
    {"time-zone", timeZoneSeeds, readTimeZone},
};

} // namespace

std::span<const Reader> readers()
{
    // The table has static storage, so the span, and the pointers that findReader gives out, stay
    // valid for the whole run.
    return kReaders;
}

const Reader* findReader(std::string_view name)
{
    // string_view compares the characters, not the pointers, so the match is exact and case
    // counts: "tlv" is found, "TLV" is not.
    for (const Reader& reader : kReaders) {
        if (name == reader.name)
            return &reader;
    }
    return nullptr;
}

} // namespace kxfuzz
