// An open key of the registry.
#pragma once

#include <kxlib/kxstring.h>

#include <memory>

namespace KXLib300 {

/// One open key, below a parent: a predefined root such as HKEY_CURRENT_USER, or another KXRegKey's key. Every open
/// creates the key when it is missing, even one for reading.
///
/// It is the library's one class that throws for a failure: its constructors and getNumValues throw the HRESULT
/// E_FAIL (catch (HRESULT)) when the registry refuses, and the system's own code is dropped. Its other operations
/// return false and throw nothing.
///
/// Copies share the open key, and a key opened below another KXRegKey shares that one's; each handle is closed once,
/// when the last object that uses it goes, so a copy or a child may outlive the object it came from. One thread at a
/// time uses an object and its copies.
class KXLIB_API KXRegKey
{
public:
    /// Opens parent\path for reading.
    KXRegKey(HKEY parent, const wchar_t* path);
    KXRegKey(const KXRegKey& parentKey, const wchar_t* path);
    KXRegKey(const KXRegKey& other);
    KXRegKey& operator=(const KXRegKey& other);
    virtual ~KXRegKey();

    /// The number of values of this key; throws E_FAIL when the registry cannot tell (no key is held).
    int getNumValues() const;
    /// Deletes one value of this key (null or empty: its default value); false when there was none to delete or the
    /// key is open for reading only.
    bool deleteValue(const wchar_t* name);
    /// A REG_SZ value with its terminator; an empty text is stored as a single zero byte.
    bool addValue(const wchar_t* name, const KXString& text);
    /// Opens the key again, to read, to set values and to create sub-keys. After a failure the object holds no key,
    /// and every operation but the destructor fails (the constructors of children and getNumValues throw).
    bool unlock();
    /// The value at an enumeration index. With `data`, only a REG_SZ value counts, and its text ends at its first
    /// zero unit or at its end; without, any value. Neither output changes on failure.
    bool getValue(int index, KXString* name, KXString* data) const;
    /// The default value of the sub-key `subKey` (null: of this key), at most 1023 units.
    bool getValueData(const wchar_t* subKey, KXString* text) const;
    /// Deletes the sub-key with everything below it; reopens this key as unlock does first. Names are read in 255
    /// units, so a value with a longer name is not deleted on its own, but only with its key. A missing sub-key
    /// counts as deleted where it could be created. An empty name fails.
    bool deleteSubKey(const wchar_t* name);

private:
    using SharedKey = std::shared_ptr<HKEY__>;

    void _deleteSubKey(const wchar_t* path);

    CString m_path;
    SharedKey m_key;
    SharedKey m_parent;
};

} // namespace KXLib300
