// Object names: identifiers unique within a document, compared without regard to case.
#pragma once

#include <kxframe/map.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

class KXObjectNameManager;

/// The name part of a named object. A name is valid when it starts with a letter and goes on with letters, digits
/// and "_". While the object has both a name and a manager, the manager lists it under the name. Not locked: a
/// document and its objects are used by one thread at a time.
class KXLIB_API KXObjectName
{
public:
    KXObjectName() = default;
    /// A copy has the same name and manager, but is not listed.
    KXObjectName(const KXObjectName& other);
    /// The target gives up its own listing first.
    KXObjectName& operator=(const KXObjectName& other);
    /// Gives up the listing, when it is this object's.
    virtual ~KXObjectName();

    /// The name, generated first when it is empty.
    const wchar_t* getName();
    /// FALSE for an invalid name or one that another object of the manager has; the old name then stays.
    KXBool setName(const wchar_t* name);
    KXBool clearName();
    /// Compared without regard to case in the comparison locale.
    KXBool isNamed(KXString name) const;
    KXBool isNameValid(const wchar_t* name) const;
    /// TRUE also when there is no manager.
    KXBool isNameUnique(const wchar_t* name);
    KXBool checkName(const wchar_t* name) { return isNameValid(name) && isNameUnique(name); }

    /// The manager to use when none is set yet; null for none.
    virtual KXObjectNameManager* getNameManager() = 0;
    /// The start of generated names; empty for none.
    virtual void getBaseName(KXString& baseName) = 0;
    /// The type whose serial numbers generated names take; 0 for none.
    virtual unsigned short getTypeID() = 0;

protected:
    /// Stores a name without checking or listing it.
    void internalSetName(const wchar_t* name) { m_name = name; }
    const KXString& storedName() const { return m_name; }
    static KXBool isValidFirstChar(wchar_t ch);
    static KXBool isValidChar(wchar_t ch);
    /// Only while no manager is set.
    void setNameManager(KXObjectNameManager* manager);
    bool getNameManagerSet() const { return nameMgr != nullptr; }
    /// Lists the object with its manager, which `manager`, else getNameManager, becomes when none is set yet.
    /// TRUE without any manager.
    KXBool enlist(KXObjectNameManager* manager = nullptr);
    KXBool delist();
    void initName();
    /// Appends 1 to 99 to `name` until checkName takes it. KXRProgrammingError when none fits; `name` is then the
    /// last one tried.
    KXReturn makeUniqueName(KXString& name);
    /// Replaces every character but letters, digits and "_" by "_", and then, unless that is unique, numbers it as
    /// makeUniqueName does, with its result. An empty name gives KXRProgrammingError.
    KXReturn fixName(KXString& name);

private:
    KXObjectNameManager* manager();

    KXString m_name;
    KXObjectNameManager* nameMgr = nullptr;
};

/// The register of names, which every document is. It does not own the objects listed in it; they must give up
/// their listings (clearName, or their end) before the register goes.
class KXLIB_API KXObjectNameManager
{
public:
    KXObjectNameManager() = default;
    KXObjectNameManager(const KXObjectNameManager&) = delete;
    KXObjectNameManager& operator=(const KXObjectNameManager&) = delete;
    virtual ~KXObjectNameManager() = default;

    /// Null when no object has the name.
    KXObjectName* lookupNamedObject(const wchar_t* name) const;
    /// TRUE when the object is listed under its name, now or already; FALSE when another object has the name or
    /// memory runs out.
    KXBool registerNamedObject(KXObjectName* object);
    /// TRUE when the object was listed under its name; another object's listing stays.
    KXBool unregisterNamedObject(KXObjectName* object);
    /// The next serial number of a type, from 1; each call uses one up.
    unsigned long getSerialNumber(unsigned short typeId);

private:
    static KXString KeyOf(const wchar_t* name);

    CMapStringToPtr m_names{10};
    CMap<WORD, WORD, DWORD, DWORD> m_serialNumbers{10};
};

} // namespace KXLib300
