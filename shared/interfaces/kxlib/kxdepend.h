// Objects that tell their dependents of their changes, and named objects of a document.
#pragma once

#include <kxlib/kxobjname.h>
#include <kxlib/ordcltn.h>

namespace KXLib300 {

class KXDoc;

/// Its dependents are not owned: each must be removed before either object is destroyed.
class KXLIB_API KXObjectWithDependencies : public KXObject
{
    DECLARE_DYNAMIC(KXObjectWithDependencies)

    /// The code of a change that names no particular aspect.
    static constexpr unsigned short anyChange = 0xFFFF;

    KXObjectWithDependencies() = default;
    ~KXObjectWithDependencies() override;

    /// FALSE when memory runs out; the list then stays as it was.
    KXBool addDependent(KXObject* dependent);
    void removeDependent(KXObject* dependent);

    /// Tells the dependents, the last added first, through dependeeChanged. A dependent may remove itself or one
    /// told before it meanwhile; those added meanwhile are not told.
    void changed(unsigned short code, void* data);
    void changed(unsigned short code) { changed(code, nullptr); }
    void changed() { changed(anyChange, nullptr); }

protected:
    KXObjectList dependencyList;
};

/// A part of a document with a name that is unique in it.
class KXLIB_API KXObjectWithName : public KXObjectWithDependencies, public KXObjectName
{
    DECLARE_DYNAMIC(KXObjectWithName)

    KXObjectWithName() = default;
    KXObjectWithName(const KXObjectWithName& other) : KXObjectWithDependencies(), KXObjectName(other) {}

    /// Stores the name, generated first when it is empty, as a string record value.
    KXReturn store(KXRecordArchive& archive) const override;
    /// The name as a string of the typed archive.
    virtual KXReturn saveContentsIn(KXArchive& archive);
    /// A name that is invalid or taken is left unset.
    virtual KXReturn loadFrom(KXArchive& archive);
    /// Loads a name stored by `store`, renaming it when it is invalid or taken in the archive's document.
    /// `counter` grows by the bytes read.
    virtual KXReturn load(KXRecordArchive& archive, unsigned long& counter);
    /// Null when the object belongs to no document.
    virtual KXDoc* getDocument() const = 0;

    /// The document's register.
    KXObjectNameManager* getNameManager() override;

protected:
    /// Takes a name read from a file of `document`'s register: a name that is invalid or taken there is repaired
    /// first (see fixName), and the runtime log hears of it. An empty name leaves the object unnamed. A name the
    /// object had before is no longer listed. The result is fixName's failure, if any.
    KXReturn adoptLoadedName(KXString name, KXObjectNameManager* document);
};

} // namespace KXLib300
