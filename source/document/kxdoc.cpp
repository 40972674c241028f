// The document's data model: the tree of documents, side streams and their numbering, the modified flag, views,
// listeners, the error sink, summary information and the encryption settings.
#include <kxlib/kxcmd.h>
#include <kxlib/kxdate.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxsumminf.h>

#include "core/document_names.h"
#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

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
IMPLEMENT_DYNAMIC(KXChangeData, KXDualObject)

KXCommand* KXCommandList::findMember(const KXCommand* command) const
{
    return reinterpret_cast<KXCommand*>(KXObjectArray::findMember(reinterpret_cast<const KXObject*>(command)));
}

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
    if (!parent->GetPathName().IsEmpty())
        CDocument::SetPathName(parent->GetPathName(), FALSE);
    // Last, so that a child whose construction fails is never listed.
    parent->enlistChild(this);
}

KXDoc::~KXDoc()
{
    KX_ASSERT(GetViewCount() == 0);
    KX_ASSERT(errorSink == nullptr);
    for (int i = 0; i < static_cast<int>(undoRedoStack.size()); ++i)
        delete undoRedoStack[i];
    undoRedoStack.removeAll();
    delete std::exchange(summInfo, nullptr);
    // Each child leaves this list as it goes.
    while (childList.size() != 0)
        delete childList[static_cast<int>(childList.size()) - 1];
    if (parent)
        parent->delistChild(this);
    if (!deleteOnCloseFile.IsEmpty()) {
        ReleaseRootStorage();
        DeleteFileW(deleteOnCloseFile);
    }
    notifyDestroy();
}

void KXDoc::addRef()
{
    ++refCount;
    m_bAutoDelete = FALSE;
}

void KXDoc::release()
{
    if (!KX_VERIFY(refCount > 0))
        return;
    KX_ASSERT(!m_bAutoDelete);
    if (--refCount == 0) {
        m_bAutoDelete = TRUE;
        OnChangedViewList();
    }
}

void KXDoc::enlistChild(KXDoc* child)
{
    // An id equal to the next free one must raise it too, or the next new child would take the same id.
    if (child->id == 0)
        child->id = nextChildID++;
    else if (nextChildID <= child->id)
        nextChildID = child->id + 1;
    // A child that is not listed would be neither saved nor deleted: without memory for it there is no child.
    if (!childList.add(child))
        AfxThrowMemoryException();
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

KXBool KXDoc::setSaveThumbnail(short save)
{
    saveThumbnail = save;
    return TRUE;
}

KXReturn KXDoc::queryStorage(IStorage** out)
{
    if (!out)
        return KXRProgrammingError;
    *out = m_lpRootStg;
    if (*out)
        (*out)->AddRef();
    return KXRNoError;
}

HRESULT KXDoc::stgCreateDocFile(const wchar_t* name, unsigned long mode)
{
    KX_ASSERT(m_lpRootStg == nullptr);
    IStorage* storage = nullptr;
    const HRESULT result = StgCreateDocfile(name, mode, 0, &storage);
    if (SUCCEEDED(result)) {
        SetRootStorage(storage);
        storage->Release();
    }
    return result;
}

// The modified flag.

void KXDoc::SetModifiedFlag(int modified, short noStamp, short stamp)
{
    CDocument::SetModifiedFlag(modified);
    if (parent)
        parent->SetModifiedFlag(modified, 0, stamp);
    if (modified && !noStamp && stamp) {
        lastModificationDate = GetTodayDate();
        lastModificationTime = GetThisTime();
    }
}

KXBool KXDoc::getModifiedFlag()
{
    if (IsModified())
        return TRUE;
    for (KXDoc* child : childrenOf(childList))
        if (child->getModifiedFlag())
            return TRUE;
    return FALSE;
}

void KXDoc::UpdateModifiedFlag()
{
    for (POSITION position = GetStartPosition(); position;) {
        CDocItem* item = GetNextItem(position);
        if (!item->IsBlank() && item->IsModified()) {
            SetModifiedFlag(TRUE, 0, TRUE);
            return;
        }
    }
}

// Views.

void KXDoc::notifyAllViews(CView* sender, long long hint, KXChangeData* data)
{
    if (ignoreViewNotifications)
        return;
    KXChangeData fresh;
    if (!data)
        data = &fresh;
    UpdateAllViews(sender, static_cast<LPARAM>(hint), data);
    if (!parent)
        return;
    KXChildDocumentChangedData childChange;
    childChange.childHint = hint;
    childChange.childData = data;
    childChange.childHintValue = data->hintValue;
    childChange.childHintFlag = data->hintFlag;
    parent->UpdateAllViews(sender, static_cast<LPARAM>(KXChildDocumentChangedHint), &childChange);
}

void KXDoc::notifyChildViews(CView* sender, long long hint, KXChangeData* data)
{
    for (KXDoc* child : childrenOf(childList))
        child->UpdateAllViews(sender, static_cast<LPARAM>(hint), data);
}

// Listeners.

void KXDoc::addListener(EventListener* listener)
{
    if (!KX_VERIFY(listener != nullptr))
        return;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void KXDoc::removeListener(EventListener* listener)
{
    std::erase(listeners, listener);
}

void KXDoc::notifyCommandStackChanged()
{
    // A copy, so that listeners may come and go while they are told.
    const std::vector<EventListener*> told = listeners;
    for (EventListener* listener : told)
        listener->commandStackChanged(this);
}

void KXDoc::notifyDestroy()
{
    const std::vector<EventListener*> told = listeners;
    for (EventListener* listener : told)
        listener->documentDestroyed(this);
    listeners.clear();
}

// The error sink.

void KXDoc::setErrorSink(KXErrorSink* sink)
{
    if (KX_VERIFY(sink != nullptr))
        errorSink = sink;
}

void KXDoc::resetErrorSink(KXErrorSink* sink)
{
    if (errorSink == sink)
        errorSink = nullptr;
}

KXBool KXDoc::recordError(unsigned long code, short& flags)
{
    short local = 0;
    bool told = false;
    if (errorSink) {
        errorSink->recordError(code, local);
        told = true;
    }
    if (parent && parent->recordError(code, flags))
        told = true;
    flags = static_cast<short>(flags | local);
    return told;
}

KXBool KXDoc::recordError(unsigned long code)
{
    bool told = false;
    if (errorSink) {
        errorSink->recordError(code);
        told = true;
    }
    if (parent && parent->recordError(code))
        told = true;
    return told;
}

// Summary information.

void KXDoc::initSummInfo()
{
    delete std::exchange(summInfo, nullptr);
    summInfo = new KXSummInfo;
    summInfo->OnNewDocument();
}

KXString KXDoc::getDocumentTitle()
{
    return KX_VERIFY(summInfo != nullptr) ? summInfo->GetTitle() : KXString();
}

KXBool KXDoc::setDocumentTitle(KXString title)
{
    return KX_VERIFY(summInfo != nullptr) ? static_cast<KXBool>(summInfo->SetTitle(title)) : FALSE;
}

KXString KXDoc::getDocumentComments()
{
    return KX_VERIFY(summInfo != nullptr) ? summInfo->GetComments() : KXString();
}

KXBool KXDoc::setDocumentComments(KXString comments)
{
    return KX_VERIFY(summInfo != nullptr) ? static_cast<KXBool>(summInfo->SetComments(comments)) : FALSE;
}

// Hooks whose base does nothing.

void KXDoc::defaultSettingsChanged() {}
void KXDoc::defaultPrinterChanged() {}
BOOL KXDoc::canCloseAllViews()
{
    return TRUE;
}
KXBool KXDoc::areAllStreamsDecompressed()
{
    return TRUE;
}
KXReturn KXDoc::decompressAllStreams()
{
    return KXRNoError;
}
void KXDoc::setSaveReportWithoutPrompting(short) {}
void KXDoc::loadFromStorage(int) {}
KXReturn KXDoc::loadDocument(const wchar_t*, KXOpenDocAccessMode, short)
{
    return KXRNoError;
}
KXDoc* KXDoc::createEmptyChild(unsigned long)
{
    return nullptr;
}
KXBool KXDoc::initDocument()
{
    return TRUE;
}

BOOL KXDoc::CDocument_SaveModified()
{
    KX_ASSERT(!"a host that lets documents close overrides CDocument_SaveModified");
    return FALSE;
}

BOOL KXDoc::CDocument_DoSave(const wchar_t*, int, unsigned long, short)
{
    KX_ASSERT(!"a host that saves overrides CDocument_DoSave");
    return FALSE;
}

void KXDoc::buildSaveFilter(KXString& filter, KXDWordArray& types, KXString&)
{
    filter = L"All Files|*.*|";
    types.add(0);
}

} // namespace KXLib300
