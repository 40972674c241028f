// Property sets and their sections, in memory and in the property-set layout.
#include <kxlib/kxpropset.h>

#include "persistence/propset_codec.h"

#include <kxframe/exception.h>

#include <algorithm>
#include <memory>

namespace KXLib300 {

IMPLEMENT_DYNCREATE(KXPropertySection, KXObject)
IMPLEMENT_DYNCREATE(KXPropertySet, KXObject)

using namespace propset;

namespace {

/// The property that stands for the dictionary.
constexpr DWORD kDictionaryId = 0;
/// The header of a set and an entry of its section table.
constexpr size_t kSetHeaderSize = 28;
constexpr size_t kSectionEntrySize = 20;
/// The header of a section and an entry of its property table.
constexpr size_t kSectionHeaderSize = 8;
constexpr size_t kPropertyEntrySize = 8;
/// What a stored dictionary name may hold, its NUL included; longer names are refused when read.
constexpr std::uint32_t kMaxStoredNameLength = 256;
/// What the writer gives a name at most, its NUL included.
constexpr size_t kMaxWrittenNameLength = 255;
/// What the padding of a value may add beyond the data, when a stream ends without it.
constexpr size_t kPaddingSlack = 4;
/// The kind of system in the OS version field.
constexpr DWORD kOsKindWin32 = 2;

CString lowered(const wchar_t* name)
{
    CString text(name ? name : L"");
    text.MakeLower();
    return text;
}

/// A name as the dictionary stores it: ANSI bytes and a NUL, cut to what a length of 255 allows.
std::string storedName(const CString& name)
{
    std::string ansi = toAnsi(name.GetString(), static_cast<size_t>(name.GetLength()));
    if (ansi.size() > kMaxWrittenNameLength - 1) {
        size_t cut = kMaxWrittenNameLength - 1;
        // Never leave half of a double-byte character before the NUL.
        size_t lead = 0;
        while (lead < cut)
            lead += IsDBCSLeadByte(static_cast<BYTE>(ansi[lead])) ? 2 : 1;
        if (lead > cut)
            cut -= 1;
        ansi.resize(cut);
    }
    ansi.push_back('\0');
    return ansi;
}

template <class T, class Predicate>
POSITION findIn(const CObList& list, Predicate matches)
{
    for (POSITION position = list.GetHeadPosition(); position;) {
        const POSITION here = position;
        if (matches(static_cast<T*>(list.GetNext(position))))
            return here;
    }
    return nullptr;
}

} // namespace

// Sections.

KXPropertySection::~KXPropertySection()
{
    RemoveAll();
}

KXProperty* KXPropertySection::GetProperty(DWORD propertyId)
{
    const POSITION at = findIn<KXProperty>(m_properties, [&](KXProperty* p) { return p->GetID() == propertyId; });
    return at ? static_cast<KXProperty*>(m_properties.GetAt(at)) : nullptr;
}

void* KXPropertySection::Get(DWORD propertyId, DWORD* size)
{
    KXProperty* property = GetProperty(propertyId);
    return property ? property->Get(size) : nullptr;
}

BOOL KXPropertySection::Set(DWORD propertyId, const void* value)
{
    KXProperty* property = GetProperty(propertyId);
    if (!property || property->GetType() == VT_EMPTY)
        return FALSE;
    return property->Set(value);
}

BOOL KXPropertySection::Set(DWORD propertyId, const void* value, DWORD type)
{
    if (KXProperty* property = GetProperty(propertyId))
        return property->Set(value, type);
    std::unique_ptr<KXProperty> added;
    if (!afx::succeeds([&] { added = std::make_unique<KXProperty>(); }) || !added->Set(propertyId, value, type))
        return FALSE;
    if (!afx::succeeds([&] { m_properties.AddTail(added.get()); }))
        return FALSE;
    static_cast<void>(added.release()); // the section owns the property now
    return TRUE;
}

void KXPropertySection::AddProperty(KXProperty* property)
{
    m_properties.AddTail(property);
}

void KXPropertySection::Remove(DWORD propertyId)
{
    if (const POSITION at = findIn<KXProperty>(m_properties, [&](KXProperty* p) { return p->GetID() == propertyId; })) {
        delete m_properties.GetAt(at);
        m_properties.RemoveAt(at);
    }
}

void KXPropertySection::RemoveAll()
{
    while (!m_properties.IsEmpty())
        delete m_properties.RemoveHead();
}

BOOL KXPropertySection::SetName(DWORD propertyId, const wchar_t* name)
{
    CString key = lowered(name);
    if (m_nameIndex.contains(key.GetString()))
        return FALSE;
    // Room first, so that running out of memory leaves both records as they were.
    return afx::succeeds([&] {
        if (m_names.size() == m_names.capacity())
            m_names.reserve(std::max<size_t>(16, 2 * m_names.size()));
        m_nameIndex.emplace(key.GetString(), propertyId);
        m_names.emplace_back(std::move(key), propertyId);
    });
}

BOOL KXPropertySection::GetIDFromName(const wchar_t* name, DWORD& propertyId) const
{
    const auto found = m_nameIndex.find(lowered(name).GetString());
    if (found == m_nameIndex.end())
        return FALSE;
    propertyId = found->second;
    return TRUE;
}

void KXPropertySection::encodeDictionary(std::vector<BYTE>& out) const
{
    putU32(out, static_cast<std::uint32_t>(m_names.size() + 1));
    // Stored files have no padding between entries, nor after the last.
    const auto entry = [&](DWORD id, const CString& name) {
        const std::string stored = storedName(name);
        putU32(out, id);
        putU32(out, static_cast<std::uint32_t>(stored.size()));
        putBytes(out, stored.data(), stored.size());
    };
    entry(kDictionaryId, m_sectionName);
    for (const auto& [name, id] : m_names)
        entry(id, name);
}

BOOL KXPropertySection::decodeDictionary(const BYTE* data, size_t size, size_t offset, size_t& end)
{
    Reader stored(data, size, offset);
    const auto count = stored.u32();
    if (!count || *count > stored.left() / kPropertyEntrySize)
        return FALSE;
    for (std::uint32_t entry = 0; entry < *count; ++entry) {
        const auto id = stored.u32();
        const auto length = stored.u32();
        if (!id || !length || *length > kMaxStoredNameLength)
            return FALSE;
        const char* text = reinterpret_cast<const char*>(stored.bytes(*length));
        if (!text)
            return FALSE;
        const size_t used = std::find(text, text + *length, '\0') - text;
        const std::wstring name = fromAnsi(text, used);
        if (*id == kDictionaryId)
            m_sectionName = name.c_str();
        else
            SetName(*id, name.c_str()); // a name given twice keeps its first id
    }
    end = stored.offset();
    return TRUE;
}

BOOL KXPropertySection::encode(std::vector<BYTE>& out)
{
    if (!GetProperty(kDictionaryId) && !Set(kDictionaryId, nullptr, VT_EMPTY))
        return FALSE;
    const size_t start = out.size();
    const size_t count = static_cast<size_t>(m_properties.GetCount());
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>(count));
    const size_t table = out.size();
    out.resize(table + count * kPropertyEntrySize, 0);
    size_t entry = table;
    for (POSITION position = m_properties.GetHeadPosition(); position; entry += kPropertyEntrySize) {
        auto* property = static_cast<KXProperty*>(m_properties.GetNext(position));
        patchU32(out, entry, property->GetID());
        patchU32(out, entry + 4, static_cast<std::uint32_t>(out.size() - start));
        if (property->GetID() == kDictionaryId)
            encodeDictionary(out);
        else if (!property->encode(out))
            return FALSE;
    }
    m_size = static_cast<DWORD>(out.size() - start);
    m_propertyCount = static_cast<DWORD>(count);
    patchU32(out, start, m_size);
    return TRUE;
}

BOOL KXPropertySection::decode(const BYTE* data, size_t size, size_t offset, size_t& budget)
{
    RemoveAll();
    m_names.clear();
    m_nameIndex.clear();
    m_sectionName.Empty();
    Reader header(data, size, offset);
    if (!header.has(kSectionHeaderSize))
        return FALSE;
    m_size = header.vouchedU32();
    m_propertyCount = header.vouchedU32();
    if (m_propertyCount > header.left() / kPropertyEntrySize)
        return FALSE;
    budget += kPaddingSlack * m_propertyCount;
    for (std::uint32_t entry = 0; entry < m_propertyCount; ++entry) {
        const std::uint32_t id = header.vouchedU32();
        const size_t at = offset + header.vouchedU32();
        if (at >= size)
            return FALSE;
        size_t end = 0;
        if (id == kDictionaryId) {
            if (!decodeDictionary(data, size, at, end))
                return FALSE;
        } else {
            auto property = std::make_unique<KXProperty>();
            property->SetID(id);
            if (!property->decode(data, size, at, end))
                return FALSE;
            m_properties.AddTail(property.release());
        }
        if (end - at > budget)
            return FALSE;
        budget -= end - at;
    }
    return TRUE;
}

BOOL KXPropertySection::WriteToStream(IStream* stream)
{
    std::vector<BYTE> bytes;
    BOOL encoded = FALSE;
    return afx::succeeds([&] { encoded = encode(bytes); }) && encoded && writeAll(stream, bytes);
}

BOOL KXPropertySection::ReadFromStream(IStream* stream, ULONGLONG start)
{
    const auto here = positionOf(stream);
    std::vector<BYTE> bytes;
    if (!here || *here < start || !readFrom(stream, start, bytes))
        return FALSE;
    BOOL decoded = FALSE;
    const size_t offset = static_cast<size_t>(*here - start);
    size_t budget = bytes.size() - std::min(offset, bytes.size());
    if (!afx::succeeds([&] { decoded = decode(bytes.data(), bytes.size(), offset, budget); }))
        return FALSE;
    return decoded && seekTo(stream, *here + m_size);
}

// Sets.

KXPropertySet::KXPropertySet() : m_osVersion(LOWORD(GetVersion()) | kOsKindWin32 << 16) {}

KXPropertySet::KXPropertySet(GUID classId) : KXPropertySet()
{
    m_classId = classId;
}

KXPropertySet::~KXPropertySet()
{
    RemoveAll();
}

KXPropertySection* KXPropertySet::GetSection(GUID formatId)
{
    const POSITION at = findIn<KXPropertySection>(m_sections, [&](KXPropertySection* s) {
        return std::memcmp(&s->GetFormatID(), &formatId, sizeof formatId) == 0;
    });
    return at ? static_cast<KXPropertySection*>(m_sections.GetAt(at)) : nullptr;
}

void KXPropertySet::AddSection(KXPropertySection* section)
{
    m_sections.AddTail(section);
}

KXPropertySection* KXPropertySet::AddSection(GUID formatId)
{
    if (KXPropertySection* section = GetSection(formatId))
        return section;
    KXPropertySection* added = nullptr;
    if (!afx::succeeds([&] {
            std::unique_ptr<KXPropertySection> made = std::make_unique<KXPropertySection>(formatId);
            m_sections.AddTail(made.get());
            added = made.release();
        }))
        return nullptr;
    return added;
}

void KXPropertySet::Remove(GUID formatId)
{
    if (KXPropertySection* section = GetSection(formatId)) {
        m_sections.RemoveAt(m_sections.Find(section));
        delete section;
    }
}

void KXPropertySet::RemoveAll()
{
    while (!m_sections.IsEmpty())
        delete m_sections.RemoveHead();
}

KXProperty* KXPropertySet::GetProperty(GUID formatId, DWORD propertyId)
{
    KXPropertySection* section = GetSection(formatId);
    return section ? section->GetProperty(propertyId) : nullptr;
}

void KXPropertySet::AddProperty(GUID formatId, KXProperty* property)
{
    if (KXPropertySection* section = GetSection(formatId))
        section->AddProperty(property);
}

void* KXPropertySet::Get(GUID formatId, DWORD propertyId, DWORD* size)
{
    KXPropertySection* section = GetSection(formatId);
    return section ? section->Get(propertyId, size) : nullptr;
}

BOOL KXPropertySet::Set(GUID formatId, DWORD propertyId, const void* value)
{
    KXPropertySection* section = GetSection(formatId);
    return section && section->Set(propertyId, value);
}

BOOL KXPropertySet::Set(GUID formatId, DWORD propertyId, const void* value, DWORD type)
{
    KXPropertySection* section = AddSection(formatId);
    return section && section->Set(propertyId, value, type);
}

void KXPropertySet::Remove(GUID formatId, DWORD propertyId)
{
    if (KXPropertySection* section = GetSection(formatId))
        section->Remove(propertyId);
}

BOOL KXPropertySet::WriteToStream(IStream* stream)
{
    std::vector<BYTE> bytes;
    const auto encode = [&] {
        m_sectionCount = static_cast<DWORD>(m_sections.GetCount());
        putBytes(bytes, &m_byteOrder, 2);
        putBytes(bytes, &m_formatVersion, 2);
        putU32(bytes, m_osVersion);
        putBytes(bytes, &m_classId, sizeof m_classId);
        putU32(bytes, m_sectionCount);
        size_t entry = bytes.size();
        bytes.resize(entry + m_sectionCount * kSectionEntrySize, 0);
        for (POSITION position = m_sections.GetHeadPosition(); position; entry += kSectionEntrySize) {
            auto* section = static_cast<KXPropertySection*>(m_sections.GetNext(position));
            std::memcpy(bytes.data() + entry, &section->GetFormatID(), sizeof(GUID));
            patchU32(bytes, entry + sizeof(GUID), static_cast<std::uint32_t>(bytes.size()));
            if (!section->encode(bytes))
                return false;
        }
        return true;
    };
    bool encoded = false;
    if (!stream || !afx::succeeds([&] { encoded = encode(); }) || !encoded)
        return FALSE;
    return seekTo(stream, 0) && writeAll(stream, bytes);
}

BOOL KXPropertySet::ReadFromStream(IStream* stream)
{
    RemoveAll();
    const auto start = positionOf(stream);
    std::vector<BYTE> bytes;
    if (!start || !readFrom(stream, *start, bytes))
        return FALSE;
    Reader header(bytes.data(), bytes.size(), 0);
    if (!header.has(kSetHeaderSize))
        return FALSE;
    std::memcpy(&m_byteOrder, header.bytes(2), 2);
    std::memcpy(&m_formatVersion, header.bytes(2), 2);
    m_osVersion = header.vouchedU32();
    std::memcpy(&m_classId, header.bytes(sizeof m_classId), sizeof m_classId);
    m_sectionCount = header.vouchedU32();
    if (m_sectionCount > header.left() / kSectionEntrySize)
        return FALSE;
    // Values of a sound set do not overlap, so together they span no more than the stream (and the padding of its
    // last value). Offsets that all point at one large value would otherwise make a small stream cost any memory.
    size_t budget = bytes.size();
    const auto readSections = [&] {
        for (DWORD index = 0; index < m_sectionCount; ++index) {
            GUID formatId;
            std::memcpy(&formatId, header.bytes(sizeof formatId), sizeof formatId);
            const size_t offset = header.vouchedU32();
            auto section = std::make_unique<KXPropertySection>(formatId);
            if (offset >= bytes.size() || !section->decode(bytes.data(), bytes.size(), offset, budget))
                return false;
            m_sections.AddTail(section.release());
        }
        return true;
    };
    bool read = false;
    return afx::succeeds([&] { read = readSections(); }) && read;
}

} // namespace KXLib300
