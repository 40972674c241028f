// One value of the registry, read and written as a typed value, with an optional default.
#pragma once

#include <kxlib/kxstring.h>

#include <string>

namespace KXLib300 {

/// Where a value lies (a root key, the path of a key below it and the value's name, empty for the key's default
/// value) and the value to read when it cannot be read. Each kind converts between registry data and its type.
///
/// Nothing throws: get and set report every failure, memory too, as false. Each call opens and closes a key of its
/// own, so objects may be used on different threads; an object is not shared while init or assignment changes it.
/// The root key is not owned and must not be null. The template is built for bool, DWORD and KXString alone.
template <class T>
class KXRegValueBase
{
public:
    /// A path or a name longer than 255 units is refused (a failed check): the location is then one that cannot be
    /// read or written, so get gives the default and set fails.
    KXRegValueBase(HKEY root, const std::wstring& path, const std::wstring& name);
    KXRegValueBase(HKEY root, const std::wstring& path, const std::wstring& name, const T& defaultValue);
    KXRegValueBase(const KXRegValueBase& other);
    KXRegValueBase& operator=(const KXRegValueBase& other);
    virtual ~KXRegValueBase();

    /// The stored value, or else the default; false when neither is there, and then `*out` stays as it was. A
    /// missing key, a missing value and a value that this kind does not read all fall back to the default.
    bool get(T* out);
    /// Creates the missing keys of the path and writes the value.
    bool set(const T& value);

protected:
    /// Moves to another location, keeping the default; a path or name that does not fit is refused as by the
    /// constructors.
    void init(HKEY root, const std::wstring& path, const std::wstring& name);

    /// Turns stored data into a value; false for a type or size that this kind does not read. `data` holds `size`
    /// bytes.
    virtual bool _interpret(DWORD type, BYTE* data, DWORD size, T* out) = 0;
    /// Makes the data to store in `*buffer`, allocated with new[]; set frees it with delete[].
    virtual bool _generate(const T& value, DWORD* type, BYTE** buffer, DWORD* size) = 0;

    static constexpr size_t kNameUnits = 256;

    HKEY hBaseKey = nullptr;
    wchar_t keyPath[kNameUnits] = {};
    wchar_t valueName[kNameUnits] = {};
    bool hasDefault = false;
    T defaultValue{};

private:
    bool locationFits = false;
};

// Built in the library, for these types alone.
extern template class KXLIB_API KXRegValueBase<bool>;
extern template class KXLIB_API KXRegValueBase<DWORD>;
extern template class KXLIB_API KXRegValueBase<KXString>;

/// A truth value stored as a REG_DWORD: 1 or 0 when written, any value but 0 is true when read.
class KXLIB_API KXRegBoolean : public KXRegValueBase<bool>
{
public:
    KXRegBoolean(HKEY root, const wchar_t* path, const wchar_t* name);
    KXRegBoolean(HKEY root, const wchar_t* path, const wchar_t* name, const bool& defaultValue);

protected:
    bool _interpret(DWORD type, BYTE* data, DWORD size, bool* out) override;
    bool _generate(const bool& value, DWORD* type, BYTE** buffer, DWORD* size) override;
};

/// An unsigned 32-bit value stored as a REG_DWORD.
class KXLIB_API KXRegDWORD : public KXRegValueBase<DWORD>
{
public:
    KXRegDWORD(HKEY root, const wchar_t* path, const wchar_t* name);
    KXRegDWORD(HKEY root, const wchar_t* path, const wchar_t* name, const DWORD& defaultValue);

protected:
    bool _interpret(DWORD type, BYTE* data, DWORD size, DWORD* out) override;
    bool _generate(const DWORD& value, DWORD* type, BYTE** buffer, DWORD* size) override;
};

/// A text stored as a REG_SZ with its terminator. Read, it ends at its first zero unit or at its end.
class KXLIB_API KXRegString : public KXRegValueBase<KXString>
{
public:
    KXRegString(HKEY root, const wchar_t* path, const wchar_t* name);
    KXRegString(HKEY root, const wchar_t* path, const wchar_t* name, const KXString& defaultValue);

protected:
    bool _interpret(DWORD type, BYTE* data, DWORD size, KXString* out) override;
    bool _generate(const KXString& value, DWORD* type, BYTE** buffer, DWORD* size) override;
};

} // namespace KXLib300
