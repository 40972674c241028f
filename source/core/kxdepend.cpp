// Dependency notification and named objects of a document.
#include <kxlib/kxarch.h>
#include <kxlib/kxdepend.h>
#include <kxlib/kxrecarc.h>

#include "core/document_names.h"
#include "core/failure.h"
#include "core/kxassert.h"

#include <algorithm>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXObjectWithDependencies, KXObject)
IMPLEMENT_DYNAMIC(KXObjectWithName, KXObjectWithDependencies)

namespace {

DocumentNameManager documentNameManager = nullptr;

} // namespace

void SetDocumentNameManager(DocumentNameManager find)
{
    documentNameManager = find;
}

KXObjectNameManager* NameManagerOf(KXDoc* document)
{
    return document && documentNameManager ? documentNameManager(document) : nullptr;
}

KXObjectWithDependencies::~KXObjectWithDependencies()
{
    KX_ASSERT(dependencyList.size() == 0);
}

KXBool KXObjectWithDependencies::addDependent(KXObject* dependent)
{
    KX_ASSERT(dependencyList.indexOf(dependent) == -1);
    return dependencyList.add(dependent);
}

void KXObjectWithDependencies::removeDependent(KXObject* dependent)
{
    const int index = dependencyList.indexOf(dependent);
    if (KX_VERIFY(index != -1))
        dependencyList.removeAt(index);
}

void KXObjectWithDependencies::changed(unsigned short code, void* data)
{
    unsigned long pending = dependencyList.size();
    while (pending != 0) {
        dependencyList[static_cast<int>(pending - 1)]->dependeeChanged(this, code, data);
        pending = std::min(pending - 1, dependencyList.size());
    }
}

KXObjectNameManager* KXObjectWithName::getNameManager()
{
    return NameManagerOf(getDocument());
}

KXReturn KXObjectWithName::adoptLoadedName(KXString name, KXObjectNameManager* document)
{
    if (!name.IsEmpty()) {
        if (document && !getNameManagerSet())
            setNameManager(document);
        if (!checkName(name)) {
            LogRuntimeInfo(
                __FILE_NAME__, __LINE__,
                CString::Formatted(L"An object with name '%s' already exists. Attempting to generate unique name.",
                                   name.GetString()),
                1);
            if (const KXReturn status = fixName(name); status != KXRNoError) {
                LogRuntimeInfo(__FILE_NAME__, __LINE__, L"Failed to generate a valid unique name", 1);
                return status;
            }
            LogRuntimeInfo(
                __FILE_NAME__, __LINE__,
                CString::Formatted(L"Successfully generated a valid unique name '%s' for object.", name.GetString()),
                1);
        }
    }
    // A name the object had before would otherwise stay listed for it, and dangle once the object goes.
    delist();
    internalSetName(name);
    if (!name.IsEmpty())
        enlist();
    return KXRNoError;
}

KXReturn KXObjectWithName::saveContentsIn(KXArchive& archive)
{
    return archive.store(CString(getName()));
}

KXReturn KXObjectWithName::loadFrom(KXArchive& archive)
{
    CString name;
    KX_RETURN_IF_FAILED(archive.load(name));
    // A name that is invalid or taken in the document is left unset; the object is still read.
    setName(name);
    return KXRNoError;
}

KXReturn KXObjectWithName::store(KXRecordArchive& archive) const
{
    // Storing gives an object without a name its generated one, as getName does.
    return archive.store(const_cast<KXObjectWithName*>(this)->getName());
}

KXReturn KXObjectWithName::load(KXRecordArchive& archive, unsigned long& counter)
{
    KXString name;
    KX_RETURN_IF_FAILED(archive.load(name, counter));
    return adoptLoadedName(name, NameManagerOf(archive.getDocument()));
}

} // namespace KXLib300
