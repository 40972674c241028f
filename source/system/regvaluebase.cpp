// One value of the registry, read and written as a typed value.
#include <kxlib/regvaluebase.h>

#include "core/kxassert.h"
#include "system/registry_text.h"

#include <kxframe/exception.h>
#include <kxframe/scoped.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace KXLib300 {
namespace {

/// The type and bytes of a value as they are stored; nothing when the key or the value is missing, or the value
/// changed size while it was read.
struct StoredValue
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

std::optional<StoredValue> readValue(HKEY root, const wchar_t* path, const wchar_t* name)
{
    afx::UniqueKey key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue stored;
    stored.data.resize(size);
    // An empty value is still read, through a buffer of its own: a null one asks for the size alone.
    BYTE none = 0;
    BYTE* buffer = size ? stored.data.data() : &none;
    if (RegQueryValueExW(key.get(), name, nullptr, &stored.type, buffer, &size) != ERROR_SUCCESS ||
        size != stored.data.size())
        return std::nullopt;
    return stored;
}

/// The text and its terminator, when both fit.
template <size_t units>
bool copyWithin(wchar_t (&target)[units], const std::wstring& text)
{
    if (!KX_VERIFY(text.size() < std::size(target)))
        return false;
    std::wmemcpy(target, text.c_str(), text.size() + 1);
    return true;
}

/// Four bytes of a REG_DWORD; more are ignored, and were not meant to be there.
std::optional<DWORD> numberOf(DWORD type, const BYTE* data, DWORD size)
{
    if (type != REG_DWORD || size < sizeof(DWORD))
        return std::nullopt;
    KX_ASSERT(size == sizeof(DWORD));
    DWORD number = 0;
    std::memcpy(&number, data, sizeof number);
    return number;
}

bool generateNumber(DWORD number, DWORD* type, BYTE** buffer, DWORD* size)
{
    *buffer = new BYTE[sizeof number];
    std::memcpy(*buffer, &number, sizeof number);
    *type = REG_DWORD;
    *size = sizeof number;
    return true;
}

std::wstring orEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

} // namespace

template <class T>
KXRegValueBase<T>::KXRegValueBase(HKEY root, const std::wstring& path, const std::wstring& name)
{
    init(root, path, name);
}

template <class T>
KXRegValueBase<T>::KXRegValueBase(HKEY root, const std::wstring& path, const std::wstring& name, const T& defaultValue)
    : hasDefault(true), defaultValue(defaultValue)
{
    init(root, path, name);
}

template <class T>
KXRegValueBase<T>::KXRegValueBase(const KXRegValueBase& other) = default;

template <class T>
KXRegValueBase<T>& KXRegValueBase<T>::operator=(const KXRegValueBase& other) = default;

template <class T>
KXRegValueBase<T>::~KXRegValueBase() = default;

template <class T>
void KXRegValueBase<T>::init(HKEY root, const std::wstring& path, const std::wstring& name)
{
    KX_ASSERT(root != nullptr);
    hBaseKey = root;
    locationFits = copyWithin(keyPath, path) && copyWithin(valueName, name);
    if (!locationFits)
        keyPath[0] = valueName[0] = L'\0';
}

template <class T>
bool KXRegValueBase<T>::get(T* out)
{
    KX_ASSERT(hBaseKey != nullptr && out != nullptr);
    if (!out)
        return false;
    bool read = false;
    if (locationFits && hBaseKey)
        afx::succeeds([&] {
            std::optional<StoredValue> stored = readValue(hBaseKey, keyPath, valueName);
            T value{};
            read = stored &&
                   _interpret(stored->type, stored->data.data(), static_cast<DWORD>(stored->data.size()), &value);
            if (read)
                *out = std::move(value);
        });
    if (read)
        return true;
    if (!hasDefault)
        return false;
    *out = defaultValue;
    return true;
}

template <class T>
bool KXRegValueBase<T>::set(const T& value)
{
    KX_ASSERT(hBaseKey != nullptr);
    if (!locationFits || !hBaseKey)
        return false;
    afx::UniqueKey key;
    if (RegCreateKeyExW(hBaseKey, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    BYTE* buffer = nullptr;
    DWORD size = 0;
    bool generated = false;
    afx::succeeds([&] { generated = _generate(value, &type, &buffer, &size); });
    const std::unique_ptr<BYTE[]> owned(buffer);
    return generated && RegSetValueExW(key.get(), valueName, 0, type, buffer, size) == ERROR_SUCCESS;
}

template class KXRegValueBase<bool>;
template class KXRegValueBase<DWORD>;
template class KXRegValueBase<KXString>;

KXRegBoolean::KXRegBoolean(HKEY root, const wchar_t* path, const wchar_t* name)
    : KXRegValueBase(root, orEmpty(path), orEmpty(name))
{}

KXRegBoolean::KXRegBoolean(HKEY root, const wchar_t* path, const wchar_t* name, const bool& defaultValue)
    : KXRegValueBase(root, orEmpty(path), orEmpty(name), defaultValue)
{}

bool KXRegBoolean::_interpret(DWORD type, BYTE* data, DWORD size, bool* out)
{
    const std::optional<DWORD> number = numberOf(type, data, size);
    if (number)
        *out = *number != 0;
    return number.has_value();
}

bool KXRegBoolean::_generate(const bool& value, DWORD* type, BYTE** buffer, DWORD* size)
{
    return generateNumber(value ? 1 : 0, type, buffer, size);
}

KXRegDWORD::KXRegDWORD(HKEY root, const wchar_t* path, const wchar_t* name)
    : KXRegValueBase(root, orEmpty(path), orEmpty(name))
{}

KXRegDWORD::KXRegDWORD(HKEY root, const wchar_t* path, const wchar_t* name, const DWORD& defaultValue)
    : KXRegValueBase(root, orEmpty(path), orEmpty(name), defaultValue)
{}

bool KXRegDWORD::_interpret(DWORD type, BYTE* data, DWORD size, DWORD* out)
{
    const std::optional<DWORD> number = numberOf(type, data, size);
    if (number)
        *out = *number;
    return number.has_value();
}

bool KXRegDWORD::_generate(const DWORD& value, DWORD* type, BYTE** buffer, DWORD* size)
{
    return generateNumber(value, type, buffer, size);
}

KXRegString::KXRegString(HKEY root, const wchar_t* path, const wchar_t* name)
    : KXRegValueBase(root, orEmpty(path), orEmpty(name))
{}

KXRegString::KXRegString(HKEY root, const wchar_t* path, const wchar_t* name, const KXString& defaultValue)
    : KXRegValueBase(root, orEmpty(path), orEmpty(name), defaultValue)
{}

bool KXRegString::_interpret(DWORD type, BYTE* data, DWORD size, KXString* out)
{
    if (type != REG_SZ)
        return false;
    *out = registryText(data, size);
    return true;
}

bool KXRegString::_generate(const KXString& value, DWORD* type, BYTE** buffer, DWORD* size)
{
    const auto bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    *buffer = new BYTE[bytes];
    std::memcpy(*buffer, value.GetString(), bytes);
    *type = REG_SZ;
    *size = bytes;
    return true;
}

} // namespace KXLib300
