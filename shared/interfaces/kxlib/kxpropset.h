// OLE property sets in memory: sections named by a format id, each a list of typed properties and a dictionary of
// property names, read from and written to a stream in the property-set layout.
//
// A value is held in its memory form. For the string types (VT_LPSTR, VT_LPWSTR, VT_BSTR and the stream and storage
// names) that is a 32-bit count followed by the text with its terminator; Set takes the bare NUL-terminated text and
// Get gives it back, its byte size through `size`. Blocks (VT_BLOB, VT_BLOB_OBJECT, VT_CF) and vectors are taken as
// a 32-bit count and what it counts. A variant (VT_VARIANT, mostly in vectors) is held as it is stored: the type word
// of one plain value, then that value, counted types unpadded. A property set belongs to one thread at a time; failures
// are FALSE or null and are not recorded in the error chain.
#pragma once

#include <kxframe/list.h>
#include <kxframe/map.h>
#include <kxframe/string.h>
#include <kxlib/kxobject.h>

#include <objidl.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace KXLib300 {

/// One typed property. The value belongs to the property.
class KXLIB_API KXProperty : public KXObject
{
    DECLARE_DYNCREATE(KXProperty)

    KXProperty() = default;
    KXProperty(DWORD propertyId, const void* value, DWORD type);

    DWORD GetID() const { return m_id; }
    void SetID(DWORD propertyId) { m_id = propertyId; }
    DWORD GetType() const { return m_type; }
    void SetType(DWORD type) { m_type = type; }

    /// Replace the value; a null value or VT_EMPTY leaves none. FALSE for a type that has no memory form, or when
    /// memory runs out: the old value then stays.
    BOOL Set(const void* value);
    BOOL Set(const void* value, DWORD type);
    BOOL Set(DWORD propertyId, const void* value, DWORD type);
    /// The value as the type's Get form, owned by the property; null for none and for vectors.
    void* Get(DWORD* size);
    void* Get() { return Get(nullptr); }
    /// The memory form as it stands, or null.
    void* GetRawValue() { return m_value.empty() ? nullptr : m_value.data(); }

    /// Type, value in its stream form, and padding to a multiple of 4. FALSE for a short write.
    BOOL WriteToStream(IStream* stream);
    /// Reads the type and value at the stream's position; the value is bounded by what the stream holds.
    BOOL ReadFromStream(IStream* stream);

private:
    friend class KXPropertySection;

    /// The property as it is stored, appended to `out`.
    BOOL encode(std::vector<BYTE>& out) const;
    /// The property stored at `offset` of the `size` bytes of `data`; `end` receives where it ends, padding included.
    BOOL decode(const BYTE* data, size_t size, size_t offset, size_t& end);
    BOOL assign(std::vector<BYTE> memoryForm, DWORD type);

    DWORD m_id = 0;
    DWORD m_type = VT_EMPTY;
    /// The memory form, followed by two zero bytes that keep a text terminated whatever was read.
    std::vector<BYTE> m_value;
};

/// One section: a format id, its properties and its dictionary. Owns its properties.
class KXLIB_API KXPropertySection : public KXObject
{
    DECLARE_DYNCREATE(KXPropertySection)

    KXPropertySection() = default;
    explicit KXPropertySection(const GUID& formatId) : m_formatId(formatId) {}
    ~KXPropertySection() override;

    const GUID& GetFormatID() const { return m_formatId; }
    void SetFormatID(const GUID& formatId) { m_formatId = formatId; }

    void* Get(DWORD propertyId, DWORD* size);
    void* Get(DWORD propertyId) { return Get(propertyId, nullptr); }
    /// Sets an existing property, keeping its type; FALSE when it is missing or of type VT_EMPTY.
    BOOL Set(DWORD propertyId, const void* value);
    /// Sets type and value, appending a new property when the id is new.
    BOOL Set(DWORD propertyId, const void* value, DWORD type);
    KXProperty* GetProperty(DWORD propertyId);
    /// Appends `property`, which the section then owns.
    void AddProperty(KXProperty* property);
    void Remove(DWORD propertyId);
    void RemoveAll();

    /// The size in bytes as last read or written.
    DWORD GetSize() const { return m_size; }
    /// The number of properties in the list.
    DWORD GetCount() const { return static_cast<DWORD>(m_properties.GetCount()); }
    CObList& GetList() { return m_properties; }

    void SetSectionName(const wchar_t* name) { m_sectionName = name; }
    CString GetSectionName() const { return m_sectionName; }
    /// Names the property; names are kept lower-cased. FALSE when the name is taken.
    BOOL SetName(DWORD propertyId, const wchar_t* name);
    BOOL GetIDFromName(const wchar_t* name, DWORD& propertyId) const;

    /// Writes the section at the stream's position; offsets inside it count from there.
    BOOL WriteToStream(IStream* stream);
    /// Reads the section at the stream's position; `start` is where the property set begins.
    BOOL ReadFromStream(IStream* stream, ULONGLONG start);

private:
    friend class KXPropertySet;

    /// The section as it is stored, appended to `out`. A dictionary property (id 0) is added when missing.
    BOOL encode(std::vector<BYTE>& out);
    /// The section stored at `offset` of the `size` bytes of `data`. Its values may span at most `budget` bytes,
    /// which is reduced by what they span.
    BOOL decode(const BYTE* data, size_t size, size_t offset, size_t& budget);
    void encodeDictionary(std::vector<BYTE>& out) const;
    /// `end` receives where the dictionary ends.
    BOOL decodeDictionary(const BYTE* data, size_t size, size_t offset, size_t& end);

    GUID m_formatId{};
    DWORD m_size = 0;
    DWORD m_propertyCount = 0;
    CObList m_properties;
    /// Lower-cased name to property id, in the order the names were given, and the same names for look-up.
    std::vector<std::pair<CString, DWORD>> m_names;
    std::unordered_map<std::wstring, DWORD> m_nameIndex;
    CString m_sectionName;
};

/// A property set: its header and its sections, which it owns.
class KXLIB_API KXPropertySet : public KXObject
{
    DECLARE_DYNCREATE(KXPropertySet)

    KXPropertySet();
    explicit KXPropertySet(GUID classId);
    KXPropertySet(const KXPropertySet&) = delete;
    KXPropertySet& operator=(const KXPropertySet&) = delete;
    ~KXPropertySet() override;

    WORD GetByteOrder() const { return m_byteOrder; }
    WORD GetFormatVersion() const { return m_formatVersion; }
    void SetFormatVersion(WORD version) { m_formatVersion = version; }
    DWORD GetOSVersion() const { return m_osVersion; }
    void SetOSVersion(DWORD version) { m_osVersion = version; }
    GUID GetClassID() const { return m_classId; }
    void SetClassID(GUID classId) { m_classId = classId; }

    DWORD GetCount() const { return static_cast<DWORD>(m_sections.GetCount()); }
    CObList& GetList() { return m_sections; }

    KXPropertySection* GetSection(GUID formatId);
    /// Appends `section`, which the set then owns.
    void AddSection(KXPropertySection* section);
    /// The section with that format id, a new empty one when there is none; null when memory runs out.
    KXPropertySection* AddSection(GUID formatId);
    void Remove(GUID formatId);
    void RemoveAll();

    KXProperty* GetProperty(GUID formatId, DWORD propertyId);
    /// Appends `property` to the section when there is one; otherwise the property stays the caller's.
    void AddProperty(GUID formatId, KXProperty* property);
    void* Get(GUID formatId, DWORD propertyId, DWORD* size);
    void* Get(GUID formatId, DWORD propertyId) { return Get(formatId, propertyId, nullptr); }
    /// Sets an existing property, keeping its type.
    BOOL Set(GUID formatId, DWORD propertyId, const void* value);
    /// Creates the section and the property as needed. FALSE when memory runs out or the type is unknown.
    BOOL Set(GUID formatId, DWORD propertyId, const void* value, DWORD type);
    void Remove(GUID formatId, DWORD propertyId);

    /// Writes the set at the start of the stream. FALSE when a value cannot be stored or a write falls short.
    BOOL WriteToStream(IStream* stream);
    /// Reads a set from the stream's position. Sections read before a failure stay.
    BOOL ReadFromStream(IStream* stream);

private:
    WORD m_byteOrder = 0xFFFE;
    WORD m_formatVersion = 0;
    DWORD m_osVersion;
    GUID m_classId{};
    DWORD m_sectionCount = 0;
    CObList m_sections;
};

} // namespace KXLib300
