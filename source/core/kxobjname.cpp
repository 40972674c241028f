// Object names and their register.
#include <kxlib/kxobjname.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <mirtel.h>

namespace KXLib300 {

namespace {

WORD characterType(wchar_t ch)
{
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &ch, 1, &type) ? type : 0;
}

constexpr int kMaxNameSuffix = 99;

} // namespace

// The copy takes over name and manager but is not registered: the key stays with the original, and
// registerNamedObject would refuse a second object under it.
KXObjectName::KXObjectName(const KXObjectName& other) : m_name(other.m_name), nameMgr(other.nameMgr) {}

KXObjectName& KXObjectName::operator=(const KXObjectName& other)
{
    if (&other != this) {
        // The old name must leave the register before m_name changes, because
        // unregisterNamedObject builds the key from the current name.
        delist();
        m_name = other.m_name;
        nameMgr = other.nameMgr;
    }
    return *this;
}

KXObjectName::~KXObjectName()
{
    delist();
}

KXObjectNameManager* KXObjectName::manager()
{
    if (!nameMgr)
        nameMgr = getNameManager();
    return nameMgr;
}

const wchar_t* KXObjectName::getName()
{
    // A name is made on first request. It can still be empty afterwards, when there is no base
    // name or no manager.
    if (m_name.IsEmpty())
        initName();
    return m_name;
}

KXBool KXObjectName::setName(const wchar_t* name)
{
    if (!checkName(name))
        return FALSE;
    if (!m_name.IsEmpty())
        delist();
    m_name = name;
    return enlist();
}

KXBool KXObjectName::clearName()
{
    if (!m_name.IsEmpty()) {
        delist();
        m_name.Empty();
    }
    return TRUE;
}

KXBool KXObjectName::isNamed(KXString name) const
{
    return name.CompareNoCase(m_name, MirtelGetCompareLocale()) == 0;
}

KXBool KXObjectName::isValidFirstChar(wchar_t ch)
{
    return (characterType(ch) & C1_ALPHA) != 0;
}

KXBool KXObjectName::isValidChar(wchar_t ch)
{
    return ch == L'_' || (characterType(ch) & (C1_ALPHA | C1_DIGIT)) != 0;
}

// A null or empty name fails at its first character. `a_1` passes, while `_a` and `1a` fail, since
// only a letter may come first.
KXBool KXObjectName::isNameValid(const wchar_t* name) const
{
    if (!name || !isValidFirstChar(name[0]))
        return FALSE;
    for (const wchar_t* ch = name + 1; *ch; ++ch)
        if (!isValidChar(*ch))
            return FALSE;
    return TRUE;
}

KXBool KXObjectName::isNameUnique(const wchar_t* name)
{
    KXObjectNameManager* names = manager();
    if (!names)
        return TRUE;
    const KXObjectName* listed = names->lookupNamedObject(name);
    // The object's own listing does not count against it, so it may be given its present name
    // again.
    return !listed || listed == this;
}

void KXObjectName::setNameManager(KXObjectNameManager* manager)
{
    KX_ASSERT(!nameMgr);
    if (!nameMgr)
        nameMgr = manager;
}

KXBool KXObjectName::enlist(KXObjectNameManager* given)
{
    if (!nameMgr)
        nameMgr = given ? given : getNameManager();
    return nameMgr ? nameMgr->registerNamedObject(this) : TRUE;
}

KXBool KXObjectName::delist()
{
    // Without the test for an empty name, unregisterNamedObject would call getName and so make up
    // and register a name just to remove it.
    if (!nameMgr || m_name.IsEmpty())
        return TRUE;
    return nameMgr->unregisterNamedObject(this);
}

void KXObjectName::initName()
{
    KXObjectNameManager* names = manager();
    KXString baseName;
    getBaseName(baseName);
    const unsigned short typeId = getTypeID();
    if (baseName.IsEmpty() || !names)
        return;
    KXString candidate;
    unsigned long number = 0;
    do {
        // With a type ID the number comes from the manager's running count for that type; without
        // one it counts up from 1 in this call. In the second case, base `Box` with `box1` already
        // listed gives `Box2`.
        number = typeId != 0 ? names->getSerialNumber(typeId) : number + 1;
        candidate.Format(L"%s%lu", baseName.GetString(), number);
    } while (names->lookupNamedObject(candidate));
    // m_name must be set before enlist, because registration calls getName, which would come back
    // here for an empty name.
    m_name = candidate;
    enlist();
}

KXReturn KXObjectName::makeUniqueName(KXString& name)
{
    if (name.IsEmpty())
        return recordFailure(KXRProgrammingError);
    const KXString base = name;
    for (int suffix = 1; suffix <= kMaxNameSuffix; ++suffix) {
        // Each candidate is built from the saved base, so the suffixes do not pile up. After a
        // failure `name` holds the last candidate.
        name.Format(L"%s%d", base.GetString(), suffix);
        if (checkName(name))
            return KXRNoError;
    }
    return recordFailure(KXRProgrammingError);
}

KXReturn KXObjectName::fixName(KXString& name)
{
    if (name.IsEmpty())
        return recordFailure(KXRProgrammingError);
    for (int i = 0; i < name.GetLength(); ++i)
        if (!isValidChar(name[i]))
            name.SetAt(i, L'_');
    return isNameUnique(name) ? KXRNoError : makeUniqueName(name);
}

KXString KXObjectNameManager::KeyOf(const wchar_t* name)
{
    // Keys are in lower case, so names that differ only in case collide.
    KXString key(name);
    key.makeLower();
    return key;
}

KXObjectName* KXObjectNameManager::lookupNamedObject(const wchar_t* name) const
{
    void* object = nullptr;
    return m_names.Lookup(KeyOf(name), object) ? static_cast<KXObjectName*>(object) : nullptr;
}

KXBool KXObjectNameManager::registerNamedObject(KXObjectName* object)
{
    // getName may itself name and list an object that had no name. The lookup then finds this same
    // object and reports success.
    const KXString key = KeyOf(object->getName());
    void* listed = nullptr;
    if (m_names.Lookup(key, listed))
        return listed == object;
    return afx::succeeds([&] { m_names.SetAt(key, object); });
}

KXBool KXObjectNameManager::unregisterNamedObject(KXObjectName* object)
{
    const KXString key = KeyOf(object->getName());
    void* listed = nullptr;
    if (!m_names.Lookup(key, listed))
        return FALSE;
    // A copy of a listed object has the same name; its end must not take the original's listing.
    if (listed != object)
        return FALSE;
    return m_names.RemoveKey(key);
}

unsigned long KXObjectNameManager::getSerialNumber(unsigned short typeId)
{
    // Lookup leaves `next` alone when the type has no entry, so the first number of a type is 1.
    DWORD next = 1;
    m_serialNumbers.Lookup(typeId, next);
    afx::succeeds([&] { m_serialNumbers.SetAt(typeId, next + 1); });
    return next;
}

} // namespace KXLib300
