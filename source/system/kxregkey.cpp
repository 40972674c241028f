// An open key of the registry.
#include <kxlib/kxregkey.h>

#include "core/kxassert.h"
#include "system/registry_text.h"

#include <kxframe/exception.h>
#include <kxframe/scoped.h>

#include <algorithm>
#include <vector>

namespace KXLib300 {
namespace {

constexpr REGSAM kReadAccess = KEY_READ;
constexpr REGSAM kWriteAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
/// The longest sub-key or value name that the recursive delete reads.
constexpr DWORD kLongestName = 255;
constexpr int kDefaultValueUnits = 1024;

/// The system adds a terminator to a string value whose last counted unit is not zero but whose next one is. For a
/// one-byte value the "last counted unit" lies in front of the data, so the data gets a zero unit in front.
constexpr wchar_t kOneZeroByte[] = {L'\0', L'\0'};

void closeKey(HKEY key)
{
    const afx::KeepLastError keep;
    RegCloseKey(key);
}

/// Null when the registry refuses.
HKEY createOrOpen(HKEY parent, const wchar_t* path, REGSAM access)
{
    HKEY key = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(parent, path ? path : L"", 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    return status == ERROR_SUCCESS ? key : nullptr;
}

/// Shares a key that was just opened. When the owner cannot be allocated, the key is closed before the memory
/// exception leaves.
std::shared_ptr<HKEY__> share(HKEY key)
{
    return key ? std::shared_ptr<HKEY__>(key, closeKey) : nullptr;
}

/// Runs an operation that reports failure as false; an exception that leaves it (memory) is one more failure.
template <class Operation>
bool quietly(Operation&& operation) noexcept
{
    try {
        return operation();
    } catch (CException* thrown) {
        afx::CaughtException(thrown).reset();
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace

KXRegKey::KXRegKey(HKEY parent, const wchar_t* path) : m_path(path), m_parent(SharedKey(), parent)
{
    m_key = share(createOrOpen(parent, path, kReadAccess));
    if (!m_key)
        throw E_FAIL;
}

KXRegKey::KXRegKey(const KXRegKey& parentKey, const wchar_t* path) : m_path(path), m_parent(parentKey.m_key)
{
    m_key = share(createOrOpen(m_parent.get(), path, kReadAccess));
    if (!m_key)
        throw E_FAIL;
}

KXRegKey::KXRegKey(const KXRegKey& other) = default;

KXRegKey& KXRegKey::operator=(const KXRegKey& other) = default;

KXRegKey::~KXRegKey() = default;

int KXRegKey::getNumValues() const
{
    DWORD count = 0;
    if (RegQueryInfoKeyW(m_key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        throw E_FAIL;
    return static_cast<int>(count);
}

bool KXRegKey::deleteValue(const wchar_t* name)
{
    return RegDeleteValueW(m_key.get(), name) == ERROR_SUCCESS;
}

bool KXRegKey::addValue(const wchar_t* name, const KXString& text)
{
    const bool empty = text.IsEmpty();
    const wchar_t* data = empty ? kOneZeroByte + 1 : text.GetString();
    const DWORD size = empty ? 1 : static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t));
    return RegSetValueExW(m_key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool KXRegKey::unlock()
{
    m_key.reset();
    return quietly([&] {
        m_key = share(createOrOpen(m_parent.get(), m_path, kWriteAccess));
        return m_key != nullptr;
    });
}

bool KXRegKey::getValue(int index, KXString* name, KXString* data) const
{
    return quietly([&] {
        DWORD count = 0;
        DWORD longestName = 0;
        DWORD longestData = 0;
        if (RegQueryInfoKeyW(m_key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                             &longestData, nullptr, nullptr) != ERROR_SUCCESS ||
            index < 0 || static_cast<DWORD>(index) >= count)
            return false;
        std::vector<wchar_t> nameBuffer(2 * longestName + 2);
        // Never empty: the system reads a null buffer as a request for the size alone.
        std::vector<BYTE> dataBuffer(std::max<DWORD>(longestData, sizeof(wchar_t)));
        auto nameUnits = static_cast<DWORD>(nameBuffer.size());
        auto dataSize = static_cast<DWORD>(dataBuffer.size());
        DWORD type = REG_NONE;
        if (RegEnumValueW(m_key.get(), static_cast<DWORD>(index), nameBuffer.data(), &nameUnits, nullptr, &type,
                          dataBuffer.data(), &dataSize) != ERROR_SUCCESS)
            return false;
        if (data && type != REG_SZ)
            return false;
        // Both are made before either output changes.
        KXString foundName(nameBuffer.data(), static_cast<int>(nameUnits));
        KXString foundData = data ? registryText(dataBuffer.data(), dataSize) : KXString();
        if (data)
            *data = std::move(foundData);
        if (name)
            *name = std::move(foundName);
        return true;
    });
}

bool KXRegKey::getValueData(const wchar_t* subKey, KXString* text) const
{
    KX_ASSERT(text != nullptr);
    wchar_t buffer[kDefaultValueUnits];
    LONG size = sizeof buffer;
    if (!text || RegQueryValueW(m_key.get(), subKey, buffer, &size) != ERROR_SUCCESS)
        return false;
    return quietly([&] {
        *text = registryText(reinterpret_cast<const BYTE*>(buffer), static_cast<DWORD>(size));
        return true;
    });
}

bool KXRegKey::deleteSubKey(const wchar_t* name)
{
    // An empty name would name this key itself.
    if (!name || !*name)
        return false;
    return quietly([&] {
        const CString path = m_path.IsEmpty() ? CString(name) : m_path + L'\\' + name;
        unlock();
        _deleteSubKey(path);
        return RegDeleteKeyW(m_key.get(), name) == ERROR_SUCCESS;
    });
}

void KXRegKey::_deleteSubKey(const wchar_t* path)
{
    const afx::UniqueKey key(createOrOpen(m_parent.get(), path, kWriteAccess));
    if (!key)
        return;
    const CString below = CString(path) + L'\\';
    wchar_t name[kLongestName + 1];
    // A deleted entry's place is taken by the next one, so the index moves on only past an entry that stays.
    for (DWORD index = 0;;) {
        DWORD units = kLongestName + 1;
        if (RegEnumKeyExW(key.get(), index, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        _deleteSubKey(below + name);
        if (RegDeleteKeyW(key.get(), name) != ERROR_SUCCESS)
            ++index;
    }
    for (DWORD index = 0;;) {
        DWORD units = kLongestName + 1;
        if (RegEnumValueW(key.get(), index, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (RegDeleteValueW(key.get(), name) != ERROR_SUCCESS)
            ++index;
    }
}

} // namespace KXLib300
