// Buffered binary archives and their object protocol.
#include <kxframe/archive.h>
#include <kxframe/file.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

namespace {

// Tags are 16 bits: 0 is null, 0xFFFF announces a class record, the top bit marks a class index,
// and 0x7FFF says that a 32-bit index follows, whose own top bit marks a class.
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTagBit = 0x8000;
constexpr std::uint16_t kWideTag = 0x7FFF;
constexpr std::uint32_t kWideClassBit = 0x80000000;
/// The largest index a tag can carry; more classes and objects than this cannot be written.
constexpr std::uint32_t kMaxIndex = 0x7FFFFFFE;

/// Stored files carry class names of at most this many bytes; a longer one is damage.
constexpr std::uint16_t kMaxClassNameLength = 255;

/// Objects read inside objects nest no deeper than this: a damaged stream could otherwise nest until the stack ends.
/// Stored documents nest a few levels.
constexpr UINT kMaxObjectNesting = 512;

/// Strings are read in steps of this many units, so that a damaged length never sizes an allocation.
constexpr UINT kStringStep = 32768;

// A string length starts as one byte and widens to 16, 32 and then 64 bits, the largest value of a
// width passing on to the next. After the first 0xFF, the word 0xFFFE marks wide characters, and
// the length then starts again at one byte.
constexpr std::uint8_t kLengthEscape8 = 0xFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kLengthEscape16 = 0xFFFF;
constexpr std::uint32_t kLengthEscape32 = 0xFFFFFFFF;

constexpr int kDefaultBufferSize = 4096;

/// Names are stored without the namespace that a class record may carry.
std::string_view storedName(const CRuntimeClass* runtimeClass)
{
    // A view built from a null pointer is undefined, so a record without a name gives an empty
    // one.
    std::string_view name = runtimeClass->m_lpszClassName ? runtimeClass->m_lpszClassName : "";
    // The last "::" counts: "a::b::CItem" is cut to "CItem". The view still points into the
    // record's own string.
    if (const size_t colons = name.rfind("::"); colons != std::string_view::npos)
        name.remove_prefix(colons + 2);
    return name;
}

} // namespace

// The caller's buffer is used, and stays the caller's, when bufferSize is positive; otherwise the
// archive allocates and frees its own.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_file(file), m_mode(mode), m_ownsBuffer(buffer == nullptr || bufferSize <= 0)
{
    if (!file)
        AfxThrowInvalidArgException();
    m_bufferSize = static_cast<UINT>(bufferSize > 0 ? bufferSize : kDefaultBufferSize);
    m_buffer = m_ownsBuffer ? new BYTE[m_bufferSize] : static_cast<BYTE*>(buffer);
    // Index 0 means null in a tag, so a placeholder fills that slot and the first class loaded
    // gets index 1, as registerStored numbers it.
    m_loaded.push_back({nullptr, nullptr, 0, false});
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete set, an archive that was not closed drops its buffered bytes here.
    if (m_file && !(m_mode & bNoFlushOnDelete))
        afx::succeeds([this] { Close(); });
    Abort();
    if (m_ownsBuffer)
        delete[] m_buffer;
}

void CArchive::Close()
{
    if (!m_file)
        return;
    // The file pointer is cleared even when Flush throws, so a second Close or the destructor does
    // not try again. Flush needs the pointer, hence the clearing on scope exit and not before.
    struct Release
    {
        CFile*& file;
        ~Release() { file = nullptr; }
    } release{m_file};
    Flush();
}

void CArchive::Abort()
{
    m_file = nullptr;
    m_next = m_limit = 0;
}

void CArchive::Flush()
{
    if (!m_file)
        return;
    if (IsStoring()) {
        writeBuffer();
        return;
    }
    // Loading reads ahead, so the file is moved back to the first byte not yet consumed: with 4096
    // bytes buffered and 100 used, it seeks by -3996. The cast comes before the minus because
    // negating a UINT would wrap to a large positive offset.
    if (const UINT unread = m_limit - m_next; unread != 0)
        m_file->Seek(-static_cast<LONGLONG>(unread), CFile::current);
    m_next = m_limit = 0;
}

void CArchive::requireLoading() const
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    if (!m_file)
        AfxThrowArchiveException(CArchiveException::genericException);
}

void CArchive::requireStoring() const
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly);
    if (!m_file)
        AfxThrowArchiveException(CArchiveException::genericException);
}

// Returns fewer bytes than asked when the file yields none; readExactly turns that into an
// endOfFile exception.
UINT CArchive::Read(void* data, UINT count)
{
    requireLoading();
    auto* out = static_cast<BYTE*>(data);
    UINT done = 0;
    while (done < count) {
        if (m_next == m_limit) {
            const UINT wanted = count - done;
            if (wanted >= m_bufferSize) {
                // A large block goes straight from the file, without a copy through the buffer.
                const UINT got = m_file->Read(out + done, wanted);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            m_next = 0;
            m_limit = m_file->Read(m_buffer, m_bufferSize);
            if (m_limit == 0)
                break;
        }
        const UINT take = std::min(m_limit - m_next, count - done);
        std::memcpy(out + done, m_buffer + m_next, take);
        m_next += take;
        done += take;
    }
    return done;
}

void CArchive::readExactly(void* data, UINT count)
{
    if (Read(data, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(const void* data, UINT count)
{
    requireStoring();
    const auto* in = static_cast<const BYTE*>(data);
    while (count != 0) {
        // A large block may bypass the buffer when nothing is waiting in it, or the bytes would
        // land out of order. With a 4096-byte buffer holding 4000, a write of 5000 first tops it
        // up with 96 and writes it out, then sends the other 4904 directly.
        if (m_next == 0 && count >= m_bufferSize) {
            m_file->Write(in, count);
            return;
        }
        const UINT take = std::min(m_bufferSize - m_next, count);
        std::memcpy(m_buffer + m_next, in, take);
        m_next += take;
        in += take;
        count -= take;
        if (m_next == m_bufferSize)
            writeBuffer();
    }
}

void CArchive::writeBuffer()
{
    if (m_next == 0)
        return;
    // The count is reset before the write, so bytes whose write throws are not sent again by a
    // later Flush or Close.
    const UINT count = std::exchange(m_next, 0);
    m_file->Write(m_buffer, count);
}

// Strings.

CArchive& CArchive::operator<<(const CString& text)
{
    // The length counts wchar_t units, not bytes. 5 units are stored as FF, FFFE, 05; 300 units as
    // FF, FFFE, FF and then 300 in 16 bits.
    const auto length = static_cast<std::uint32_t>(text.GetLength());
    *this << kLengthEscape8 << kUnicodeMarker;
    if (length < kLengthEscape8) {
        *this << static_cast<std::uint8_t>(length);
    } else {
        *this << kLengthEscape8;
        // Lengths from 0xFFFE up take the 32-bit form, which keeps the marker and the escape from
        // appearing as a 16-bit length.
        if (length < kUnicodeMarker)
            *this << static_cast<std::uint16_t>(length);
        else
            *this << kLengthEscape16 << length;
    }
    Write(text.GetString(), length * sizeof(wchar_t));
    return *this;
}

// Returns the length in units and sets unitSize to the bytes per unit: 1 for a string without the
// marker, sizeof(wchar_t) with it.
ULONGLONG CArchive::readStringLength(UINT& unitSize)
{
    unitSize = 1;
    std::uint8_t byteLength = 0;
    *this >> byteLength;
    if (byteLength < kLengthEscape8)
        return byteLength;
    std::uint16_t wordLength = 0;
    *this >> wordLength;
    if (wordLength == kUnicodeMarker) {
        unitSize = sizeof(wchar_t);
        *this >> byteLength;
        if (byteLength < kLengthEscape8)
            return byteLength;
        *this >> wordLength;
    }
    if (wordLength < kLengthEscape16)
        return wordLength;
    std::uint32_t longLength = 0;
    *this >> longLength;
    if (longLength < kLengthEscape32)
        return longLength;
    ULONGLONG length = 0;
    *this >> length;
    return length;
}

CArchive& CArchive::operator>>(CString& text)
{
    UINT unitSize = 1;
    const ULONGLONG length = readStringLength(unitSize);
    // This bound keeps the multiplication by unitSize from overflowing and lets the length fit the
    // int passed to CString.
    if (length > static_cast<ULONGLONG>(INT_MAX))
        AfxThrowArchiveException(CArchiveException::genericException);

    // The text grows as its bytes arrive: a damaged length ends at the end of the data, not in a huge allocation.
    std::string bytes;
    ULONGLONG remaining = length * unitSize;
    while (remaining != 0) {
        const UINT step = static_cast<UINT>(std::min<ULONGLONG>(remaining, kStringStep * sizeof(wchar_t)));
        const size_t at = bytes.size();
        bytes.resize(at + step);
        readExactly(bytes.data() + at, step);
        remaining -= step;
    }
    // The target is assigned after the last byte has arrived, so a read that throws leaves it as
    // it was. Single-byte text is converted from the system's ANSI code page.
    if (unitSize == 1)
        text = afx::widen(bytes, CP_ACP);
    else
        text = CString(reinterpret_cast<const wchar_t*>(bytes.data()), static_cast<int>(length));
    return *this;
}

// Classes and objects.

void CArchive::WriteClassRecord(const CRuntimeClass* runtimeClass)
{
    if (!runtimeClass)
        AfxThrowInvalidArgException();
    const std::string_view name = storedName(runtimeClass);
    if (name.size() > kMaxClassNameLength)
        AfxThrowArchiveException(CArchiveException::badClass);
    *this << static_cast<std::uint16_t>(runtimeClass->m_wSchema) << static_cast<std::uint16_t>(name.size());
    Write(name.data(), static_cast<UINT>(name.size()));
}

CRuntimeClass* CArchive::ReadClassRecord(UINT* schema)
{
    std::uint16_t storedSchema = 0;
    std::uint16_t length = 0;
    *this >> storedSchema >> length;
    if (length > kMaxClassNameLength)
        AfxThrowArchiveException(CArchiveException::badClass);
    // The extra zeroed byte terminates even a name of 255 bytes, as the stream holds no
    // terminator.
    char name[kMaxClassNameLength + 1] = {};
    readExactly(name, length);
    if (schema)
        *schema = storedSchema;
    return CRuntimeClass::FromName(name);
}

// Classes and objects share one numbering from 1: the first class gets 1, its first object 2, a
// second object of that class 3. Loading must register in the same order or later tags point at
// the wrong entry. Keys are addresses, so a stored object must stay alive until the archive is
// done.
std::uint32_t CArchive::registerStored(const void* key)
{
    if (m_storedIndex.size() >= kMaxIndex)
        AfxThrowArchiveException(CArchiveException::badIndex);
    const auto index = static_cast<std::uint32_t>(m_storedIndex.size() + 1);
    m_storedIndex.emplace(key, index);
    return index;
}

void CArchive::writeTag(std::uint32_t index, bool isClass)
{
    // Class 1 becomes 0x8001 and object 2 becomes 0x0002. Index 0x7FFF must already go wide: it is
    // the wide mark itself, and with the class bit it would read as 0xFFFF, a new class. Class
    // 40000 is written as 0x7FFF, then 0x80009C40.
    if (index < kWideTag)
        *this << static_cast<std::uint16_t>(isClass ? (kClassTagBit | index) : index);
    else
        *this << kWideTag << (isClass ? (kWideClassBit | index) : index);
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass)
{
    requireStoring();
    if (!runtimeClass)
        AfxThrowInvalidArgException();
    // A class that cannot be created from its name could never be read back.
    if (runtimeClass->m_wSchema == CRuntimeClass::kNotSerializable || !runtimeClass->m_pfnCreateObject)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (const auto known = m_storedIndex.find(runtimeClass); known != m_storedIndex.end()) {
        writeTag(known->second, true);
        return;
    }
    *this << kNewClassTag;
    WriteClassRecord(runtimeClass);
    registerStored(runtimeClass);
}

void CArchive::WriteObject(const CObject* object)
{
    requireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    if (const auto known = m_storedIndex.find(object); known != m_storedIndex.end()) {
        writeTag(known->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Registering before Serialize lets an object that refers back to itself, directly or through
    // others, be written as a tag instead of recursing without end.
    registerStored(object);
    const_cast<CObject*>(object)->Serialize(*this);
}

CArchive::Tag CArchive::readTag()
{
    std::uint16_t tag = 0;
    *this >> tag;
    // This test must precede the masking below, which would turn 0xFFFF into class index 0x7FFF.
    if (tag == kNewClassTag)
        return {0, true, true};
    if (tag != kWideTag)
        return {static_cast<std::uint32_t>(tag & ~kClassTagBit), (tag & kClassTagBit) != 0, false};
    std::uint32_t wide = 0;
    *this >> wide;
    return {wide & ~kWideClassBit, (wide & kWideClassBit) != 0, false};
}

// The reference points into m_loaded and is invalid once another entry is added.
CArchive::LoadedEntry& CArchive::classOf(const Tag& tag)
{
    if (tag.isNew) {
        UINT schema = 0;
        CRuntimeClass* runtimeClass = ReadClassRecord(&schema);
        if (!runtimeClass || runtimeClass->m_wSchema == CRuntimeClass::kNotSerializable ||
            !runtimeClass->m_pfnCreateObject)
            AfxThrowArchiveException(CArchiveException::badClass);
        // The stored schema must equal the one the program's class has now; an older or newer one
        // is refused.
        if (runtimeClass->m_wSchema != schema)
            AfxThrowArchiveException(CArchiveException::badSchema);
        return registerLoaded({runtimeClass, nullptr, schema, true});
    }
    if (tag.index == 0 || tag.index >= m_loaded.size() || !m_loaded[tag.index].isClass)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return m_loaded[tag.index];
}

CArchive::LoadedEntry& CArchive::registerLoaded(const LoadedEntry& entry)
{
    if (m_loaded.size() > kMaxIndex)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_loaded.push_back(entry);
    return m_loaded.back();
}

CObject* CArchive::ReadObject(const CRuntimeClass* expectedClass)
{
    requireLoading();
    const Tag tag = readTag();
    if (!tag.isClass) {
        if (tag.index == 0)
            return nullptr;
        // The object pointer is null for an entry whose loading failed.
        if (tag.index >= m_loaded.size() || m_loaded[tag.index].isClass || !m_loaded[tag.index].object)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Repeated references give the same pointer, so a caller must not treat each result as a
        // separate object to delete.
        CObject* object = m_loaded[tag.index].object;
        if (expectedClass && !object->IsKindOf(expectedClass))
            AfxThrowArchiveException(CArchiveException::badClass);
        return object;
    }
    // A copy, because registering the object below may reallocate m_loaded.
    const LoadedEntry entry = classOf(tag);
    // The type is checked before anything is created, so a mismatch leaves nothing to delete.
    if (expectedClass && !entry.runtimeClass->IsDerivedFrom(expectedClass))
        AfxThrowArchiveException(CArchiveException::badClass);
    CObject* object = entry.runtimeClass->CreateObject();
    if (!object)
        AfxThrowArchiveException(CArchiveException::badClass);
    // The slot the object is about to take. It is kept as an index since nested objects can move
    // the entries, and it still equals the size if registration was never reached.
    const size_t index = m_loaded.size();
    struct Nesting
    {
        UINT& depth;
        ~Nesting() { --depth; }
    } nesting{++m_nesting};
    try {
        // Thrown inside the try block, so the object just created is deleted; the guard outside it
        // lowers the depth on return and on exception alike.
        if (m_nesting > kMaxObjectNesting)
            AfxThrowArchiveException(CArchiveException::genericException);
        // Registered before Serialize, as WriteObject does, so that references back to this object
        // resolve and the numbering matches.
        registerLoaded({entry.runtimeClass, object, entry.schema, false});
        object->Serialize(*this);
    } catch (...) {
        // The caller never sees the object, so it goes; a later reference to it is damage.
        if (index < m_loaded.size())
            m_loaded[index].object = nullptr;
        delete object;
        throw;
    }
    return object;
}
