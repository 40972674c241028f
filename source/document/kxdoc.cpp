// The document's data model: the tree of documents, side streams and their numbering, and the encryption settings.
#include <kxlib/kxdate.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>

#include "core/document_names.h"
#include "core/kxassert.h"

#include <kxsettings.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace KXLib300 {

namespace {

constexpr wchar_t kSubstorageName[] = L"Subdocument ";

/// Named objects find their register through this while the library is loaded.
const struct NameManagerInstaller
{
    NameManagerInstaller()
    {
        SetDocumentNameManager([](KXDoc* document) -> KXObjectNameManager* { return document; });
    }
} nameManagerInstaller;

/// The name of side stream `streamID`: the base name, a blank, the id and "l"; empty when it would be too long.
KXString streamName(unsigned long streamID, const wchar_t* name)
{
    // Stored files spell the name with a trailing l.
    CString full = CString::Formatted(L"%s %lul", name ? name : KXDefaultStreamBaseName, streamID);
    if (full.GetLength() > MaxStreamNameLength)
        full.Empty();
    return KXString(full);
}

} // namespace

IMPLEMENT_DYNAMIC(KXDoc, COleDocument)

KXDoc::KXDoc()
    : lastModificationDate(GetTodayDate()),
      lastModificationTime(GetThisTime()),
      encryptionKey(settings::kDefaultDocumentKey)
{
    EnableCompoundFile();
}

KXDoc::KXDoc(KXDoc* parentDocument, unsigned long childID)
    : parent(parentDocument),
      id(childID),
      lastModificationDate(GetTodayDate()),
      lastModificationTime(GetThisTime()),
      encryptionKey(settings::kDefaultDocumentKey)
{
    EnableCompoundFile();
    // A child is deleted by its parent, never by the framework when its last view closes.
    m_bAutoDelete = FALSE;
    if (!KX_VERIFY(parent != nullptr))
        return;
    fixedEncryptionKey = parent->fixedEncryptionKey;
    encryptionVersion = parent->encryptionVersion;
    encryptionKey = parent->encryptionKey;
    accessMode = parent->accessMode;
    parent->enlistChild(this);
    if (!parent->GetPathName().IsEmpty())
        CDocument::SetPathName(parent->GetPathName(), FALSE);
}

KXDoc::~KXDoc()
{
    // Each child leaves this list as it goes.
    while (childList.size() != 0)
        delete childList[static_cast<int>(childList.size()) - 1];
    if (parent)
        parent->delistChild(this);
    if (!deleteOnCloseFile.IsEmpty()) {
        ReleaseRootStorage();
        DeleteFileW(deleteOnCloseFile);
    }
}

void KXDoc::enlistChild(KXDoc* child)
{
    if (child->id == 0)
        child->id = nextChildID++;
    else if (nextChildID <= child->id)
        nextChildID = child->id + 1;
    childList.add(child);
}

void KXDoc::delistChild(KXDoc* child)
{
    childList.remove(child);
}

KXDoc* KXDoc::getMainDocument()
{
    KXDoc* document = this;
    while (document->parent)
        document = document->parent;
    return document;
}

const KXDoc* KXDoc::getMainDocument() const
{
    return const_cast<KXDoc*>(this)->getMainDocument();
}

KXDoc* KXDoc::getNthChild(unsigned short index) const
{
    KX_ASSERT(index < getNChildren());
    return index < getNChildren() ? childList[index] : nullptr;
}

KXDoc* KXDoc::childFromID(unsigned long childID) const
{
    for (int i = 0; i < static_cast<int>(childList.size()); ++i)
        if (childList[i]->id == childID)
            return childList[i];
    return nullptr;
}

KXString KXDoc::getStorageName() const
{
    return KXString(CString::Formatted(L"%s%lu", kSubstorageName, id));
}

KXBool KXDoc::isReadOnly() const
{
    return accessMode == KXOpenDocReadOnly || accessMode == KXOpenDocReadOnlyShared ||
           accessMode == KXOpenDocReadOnlyCopy;
}

void KXDoc::getEncryptionKey(unsigned char* out) const
{
    std::memcpy(out, encryptionKey.data(), encryptionKey.size());
}

void KXDoc::setEncryptionKey(const unsigned char* in)
{
    std::memcpy(encryptionKey.data(), in, encryptionKey.size());
}

KXBool KXDoc::isValidSlipStreamID(unsigned short streamID)
{
    return streamID == KXNamedObjectsSlipStreamID;
}

unsigned long KXDoc::assignStreamID()
{
    checkNextStreamID();
    return nextStreamID++;
}

void KXDoc::checkNextStreamID()
{
    if (nextStreamID > KXMaxStreamID) {
        nextStreamID = 1;
        streamIDsWrapped = TRUE;
    }
}

KXOleStreamFile* KXDoc::openStream(unsigned long streamID, unsigned int mode, const wchar_t* name, IStorage* storage)
{
    if (streamID >= nextStreamID && !streamIDsWrapped)
        nextStreamID = streamID + 1;
    const KXString fullName = streamName(streamID, name);
    if (!KX_VERIFY(!fullName.IsEmpty()))
        return nullptr;
    if (!storage)
        storage = m_lpRootStg;
    if (!storage)
        return nullptr;
    std::unique_ptr<KXOleStreamFile> stream;
    const bool opened = afx::succeeds([&] {
        stream = std::make_unique<KXOleStreamFile>();
        const bool created = (mode & CFile::modeCreate) != 0;
        if (!(created ? stream->createStream(storage, fullName, mode) : stream->openStream(storage, fullName, mode)))
            stream.reset();
    });
    return opened ? stream.release() : nullptr;
}

KXBool KXDoc::removeStream(unsigned long streamID, const wchar_t* name)
{
    const KXString fullName = streamName(streamID, name);
    if (!KX_VERIFY(!fullName.IsEmpty()) || !m_lpRootStg)
        return FALSE;
    return SUCCEEDED(m_lpRootStg->DestroyElement(fullName));
}

} // namespace KXLib300
