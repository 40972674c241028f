// The document file: the header of "Contents" in its archive and record forms, the main stream, and the children in
// their sub-storages.
#include <kxlib/diaglog.h>
#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>
#include <kxlib/kxsumminf.h>

#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <memory>

namespace KXLib300 {

namespace {

constexpr int kMainStreamBufferSize = 4096;
constexpr wchar_t kSummaryReadFailed[] = L"Failed to load the Summary Information stream. Attempting to reinitialize.";

/// Runs `action` and turns a framework exception into a status; one of an unknown class still fails.
template <class Action>
KXReturn statusOf(Action&& action)
{
    try {
        action();
        return KXRNoError;
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        const KXReturn status = KXRStoreException(exception.get());
        return status != KXRNoError ? status : KXRProgrammingError;
    }
}

// A missing stream is reported as a bad archive schema, since the storage then does not hold a
// document of this format. Other causes keep their cause and system error code.
[[noreturn]] void throwStreamFailure(const CFileException& error)
{
    if (error.m_cause == CFileException::fileNotFound)
        AfxThrowArchiveException(CArchiveException::badSchema);
    AfxThrowFileException(error.m_cause, error.m_lOsError);
}

} // namespace

// The archive form.

KXReturn KXDoc::serialize(KXArchive& archive, int loadFlags)
{
    // The archive holds the version, date, time, next stream ID and children, in that order, and
    // the loading half below must read them in the same order. The summary goes to the root
    // storage instead, so it takes no place in the archive.
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(KXDocumentVersion));
        if (isMainDocument() && summInfo) {
            // The summary's own result is not looked at; only an exception ends the store.
            KX_RETURN_IF_FAILED(statusOf([&] { summInfo->WriteToStorage(m_lpRootStg); }));
        }
        // Comes before nextStreamID is written, so that a value changed by the check is the one
        // that reaches the file.
        checkNextStreamID();
        KX_RETURN_IF_FAILED(archive.store(lastModificationDate));
        KX_RETURN_IF_FAILED(archive.store(lastModificationTime));
        KX_RETURN_IF_FAILED(archive.store(nextStreamID));
        return storeChildrenID(archive);
    }
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    // Only an exact match is accepted, and it is tested before the summary or another field is
    // read, so a foreign version changes none of the document's fields.
    if (version != KXDocumentVersion)
        return KXRStoreError(KXRBadFormat, __LINE__, __FILE_NAME__, KXRNoError, L"Contents has another version");
    if (isMainDocument())
        KX_RETURN_IF_FAILED(readSummary());
    KX_RETURN_IF_FAILED(archive.load(lastModificationDate));
    KX_RETURN_IF_FAILED(archive.load(lastModificationTime));
    KX_RETURN_IF_FAILED(archive.load(nextStreamID));
    return loadChildrenID(archive, loadFlags);
}

KXReturn KXDoc::readSummary()
{
    // A host need not have made the summary before opening.
    if (!summInfo)
        summInfo = new KXSummInfo;
    BOOL read = FALSE;
    // There are three outcomes: an exception ends the load with its status, TRUE means the summary
    // was read, and FALSE is logged and answered with a freshly initialized summary, so that a
    // document without a readable summary can still open.
    KX_RETURN_IF_FAILED(statusOf([&] { read = summInfo->ReadFromStorage(m_lpRootStg); }));
    if (read)
        return KXRNoError;
    LogRuntimeInfo(__FILE_NAME__, __LINE__, kSummaryReadFailed, 1);
    if (summInfo->initialize())
        return KXRNoError;
    return KXRStoreError(KXRBadFormat, __LINE__, __FILE_NAME__, KXRNoError, L"summary information");
}

KXReturn KXDoc::storeChildrenID(KXArchive& archive)
{
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(childList.size())));
    // Each ID is followed by a complete save of that child while this document's own stream is
    // still open. With children 3 and 7 the archive receives 2, 3, 7; their contents go to
    // sub-storages of the root storage. The child gets this document's two save flags, so the
    // whole tree makes the same kind of save.
    for (KXDoc* child : childrenOf(childList)) {
        KX_RETURN_IF_FAILED(archive.store(child->id));
        KX_RETURN_IF_FAILED(child->saveInSubstorage(m_lpRootStg, m_bSameAsLoad, m_bRemember, 0, 0));
    }
    return KXRNoError;
}

KXReturn KXDoc::loadChildrenID(KXArchive& archive, int loadFlags)
{
    short count = 0;
    KX_RETURN_IF_FAILED(archive.load(count));
    // A count of zero or less loads nothing. When a child fails, those already created stay in the
    // list; the cleanup in LoadFromStorage deletes them.
    for (short i = 0; i < count; ++i) {
        unsigned long childID = 0;
        KX_RETURN_IF_FAILED(archive.load(childID));
        KXDoc* child = createEmptyChild(childID);
        if (!child)
            return KXRStoreError(KXRMemoryFull, __LINE__, __FILE_NAME__, KXRNoError, L"createEmptyChild");
        KX_RETURN_IF_FAILED(child->loadFromSubstorage(m_lpRootStg, loadFlags));
    }
    return KXRNoError;
}

void KXDoc::Serialize(CArchive& archive)
{
    do_serialize(KXArchive::Of(archive), 0);
}

void KXDoc::do_serialize(KXArchive& archive, int loadFlags)
{
    const KXReturn status = serialize(archive, loadFlags);
    // A failure always ends the operation, also one that left no error behind.
    if (status != KXRNoError)
        KXRThrowException(status);
    // The framework's part follows the document's own fields in both directions, so it must stay
    // after serialize() for old and new data to line up.
    COleDocument::Serialize(archive.getCArchive());
}

// The record form.

KXReturn KXDoc::store(KXRecordArchive& archive)
{
    // Unlike the archive form, the record form writes only the children's IDs; their contents are
    // saved separately by storeChildren().
    if (isMainDocument() && summInfo)
        KX_RETURN_IF_FAILED(statusOf([&] { summInfo->WriteToStorage(m_lpRootStg); }));
    checkNextStreamID();
    KX_RETURN_IF_FAILED(archive.startRecord(KXDocumentRecord, KXDocumentRecordSchema, kTwoByteLength));
    KX_RETURN_IF_FAILED(archive.store(lastModificationDate));
    KX_RETURN_IF_FAILED(archive.store(lastModificationTime));
    KX_RETURN_IF_FAILED(archive.store(nextStreamID));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(childList.size())));
    for (KXDoc* child : childrenOf(childList))
        KX_RETURN_IF_FAILED(archive.store(child->id));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(saveThumbnail)));
    // The count of drill-through children, which this library never has.
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(0)));
    return archive.endRecord();
}

KXReturn KXDoc::load(KXRecordArchive& archive, unsigned long& count)
{
    if (isMainDocument())
        KX_RETURN_IF_FAILED(readSummary());
    unsigned short schema = KXDocumentRecordSchema;
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(KXDocumentRecord, schema, KXStopRecord, length, &count));
    unsigned long read = 0;
    short children = 0;
    KX_RETURN_IF_FAILED(archive.load(lastModificationDate, read));
    KX_RETURN_IF_FAILED(archive.load(lastModificationTime, read));
    KX_RETURN_IF_FAILED(archive.load(nextStreamID, read));
    KX_RETURN_IF_FAILED(archive.load(children, read));
    // The children are created empty, only to hold their IDs and places in the list.
    // loadChildren() fills them later from their sub-storages.
    for (short i = 0; i < children; ++i) {
        unsigned long childID = 0;
        KX_RETURN_IF_FAILED(archive.load(childID, read));
        if (!createEmptyChild(childID))
            return KXRStoreError(KXRMemoryFull, __LINE__, __FILE_NAME__, KXRNoError, L"createEmptyChild");
    }
    // Older writers end the record after the ids.
    if (archive.getNBytesLeftInRecord() != 0) {
        short thumbnail = 0;
        KX_RETURN_IF_FAILED(archive.load(thumbnail, read));
        saveThumbnail = thumbnail;
    }
    if (archive.getNBytesLeftInRecord() != 0) {
        short drillThrough = 0;
        KX_RETURN_IF_FAILED(archive.load(drillThrough, read));
        if (drillThrough != 0)
            return KXRStoreError(KXRBadFormat, __LINE__, __FILE_NAME__, KXRNoError, L"drill-through children");
    }
    // Fields after those known here are skipped, so a longer record still leaves the archive at
    // the start of what follows it.
    KX_RETURN_IF_FAILED(archive.skipRestOfRecord(read, length));
    count += length;
    return KXRNoError;
}

KXReturn KXDoc::storeChildren(unsigned long hostValue, short hostFlag)
{
    for (KXDoc* child : childrenOf(childList))
        KX_RETURN_IF_FAILED(child->saveInSubstorage(m_lpRootStg, m_bSameAsLoad, m_bRemember, hostValue, hostFlag));
    return KXRNoError;
}

KXReturn KXDoc::loadChildren(int loadFlags)
{
    // Returning before the logger exists keeps a document without children from logging an event.
    if (childList.size() == 0)
        return KXRNoError;
    // The event spans the loading, so that the time the log gives it is the children's.
    DiagnosticLogger logger;
    if (logger.isLoggingEnabled()) {
        logger.InitDiagnosticLogger(L"" __FILE_NAME__, __LINE__, L"Loading subreport documents", FALSE);
        logger.addInformation(L"" __FILE_NAME__, __LINE__, L"Number of subreports", childList.size());
    }
    for (KXDoc* child : childrenOf(childList))
        KX_RETURN_IF_FAILED(child->loadFromSubstorage(m_lpRootStg, loadFlags));
    return KXRNoError;
}

// The main stream.

void KXDoc::saveToStorage(unsigned long, short)
{
    if (!KX_VERIFY(m_lpRootStg != nullptr))
        AfxThrowOleException(E_UNEXPECTED);
    KXOleStreamFile stream;
    CFileException error;
    if (!stream.createStream(m_lpRootStg, KXContentsStreamName, kCreateStreamFlags, &error))
        throwStreamFailure(error);
    try {
        // Without bNoFlushOnDelete, an archive destroyed while an exception unwinds would try to
        // write its buffer into a stream that has already failed.
        KXMainArchive archive(&stream, CArchive::store | CArchive::bNoFlushOnDelete, kMainStreamBufferSize, nullptr);
        archive.getCArchive().m_pDocument = this;
        Serialize(archive.getCArchive());
        // The order matters: closing the archive flushes its buffer into the stream, then the
        // stream is closed, and only then does the commit publish the transacted storage. Children
        // commit earlier, inside Serialize, because a nested commit reaches only its parent's
        // transaction and needs the parent's later commit to take effect. STGC_ONLYIFCURRENT makes
        // the commit fail if someone else has committed changes since this storage was opened.
        archive.Close();
        if (const KXReturn closed = stream.close(); closed != KXRNoError)
            KXRThrowException(closed);
        if (const HRESULT committed = m_lpRootStg->Commit(STGC_ONLYIFCURRENT); FAILED(committed))
            AfxThrowOleException(committed);
    } catch (CException*) {
        stream.abort();
        CommitItems(FALSE);
        throw;
    }
}

void KXDoc::SaveToStorage(CObject* object)
{
    KX_ASSERT(object == nullptr);
    saveToStorage(0, 0);
}

void KXDoc::LoadFromStorage()
{
    if (!KX_VERIFY(m_lpRootStg != nullptr))
        AfxThrowOleException(E_UNEXPECTED);
    KXOleStreamFile stream;
    CFileException error;
    // A missing "Contents" opens as an empty document, also from a file opened for reading, which cannot take one.
    if (!stream.openStream(m_lpRootStg, KXContentsStreamName, kOpenStreamFlags, &error)) {
        // The cause of the failed open is remembered because the creation that follows has an
        // error of its own. If both fail, a stream that was missing means an empty document, and
        // otherwise the creation's error is thrown.
        const bool missing = error.m_cause == CFileException::fileNotFound;
        CFileException createError;
        if (!stream.createStream(m_lpRootStg, KXContentsStreamName, kCreateReadStreamFlags, &createError)) {
            if (missing)
                return;
            throwStreamFailure(createError);
        }
    }
    try {
        KXMainArchive archive(&stream, CArchive::load | CArchive::bNoFlushOnDelete, kMainStreamBufferSize, nullptr);
        archive.getCArchive().m_pDocument = this;
        // A stream just created has length 0 and is not parsed; reading a version number from it
        // would fail at the end of the data.
        if (stream.getLength() != 0)
            Serialize(archive.getCArchive());
        archive.Close();
        stream.close();
    } catch (CException*) {
        stream.abort();
        // The contents go first, then the children from the end of the list. The loop reads the
        // size anew each time and relies on a deleted child leaving the list.
        DeleteContents();
        // Children of a load that failed hold storages of a file that is not the document's.
        while (childList.size() != 0)
            delete childList[static_cast<int>(childList.size()) - 1];
        throw;
    }
}

// Children in their sub-storages.

KXReturn KXDoc::createStorage(IStorage* storage)
{
    KX_ASSERT(m_lpRootStg == nullptr);
    if (!KX_VERIFY(storage != nullptr))
        return KXRStoreError(KXRProgrammingError, __LINE__, __FILE_NAME__, KXRNoError, L"no parent storage");
    IStorage* created = nullptr;
    const HRESULT result = storage->CreateStorage(getStorageName(), kCreateSubstorage, 0, 0, &created);
    if (FAILED(result)) {
        COleException exception(result);
        return KXRStoreException(&exception);
    }
    // SetRootStorage holds a reference of its own, so the one that came with the creation is
    // released here. Omitting the release would keep the sub-storage open after the document lets
    // it go.
    SetRootStorage(created);
    created->Release();
    return KXRNoError;
}

void KXDoc::openSubStorage(IStorage* storage)
{
    if (!storage)
        AfxThrowOleException(E_UNEXPECTED);
    IStorage* opened = nullptr;
    const HRESULT result = storage->OpenStorage(getStorageName(), nullptr, kOpenSubstorage, nullptr, 0, &opened);
    if (FAILED(result))
        AfxThrowOleException(result);
    SetRootStorage(opened);
    opened->Release();
}

KXReturn KXDoc::loadFromSubstorage(IStorage* storage, int loadFlags)
{
    KX_ASSERT(m_lpRootStg == nullptr);
    // The document counts as modified while it loads and is marked unmodified only at the end, so
    // a failed load never passes for an unchanged document.
    SetModifiedFlag(TRUE, 0, FALSE);
    const KXReturn status = statusOf([&] {
        if (!m_lpRootStg)
            openSubStorage(storage);
        loadFromStorage(loadFlags);
    });
    if (status != KXRNoError) {
        DeleteContents();
        ReleaseRootStorage();
        return status;
    }
    SetModifiedFlag(FALSE, 0, TRUE);
    return KXRNoError;
}

// Three kinds of save meet here. With sameAsLoad the child writes into the storage it has. Without
// it a new sub-storage is made: with remember the child moves to it and the old one is staged, and
// without remember, as for a copy, the new one is released and the child returns to the old one.
KXReturn KXDoc::saveInSubstorage(IStorage* storage, BOOL sameAsLoad, BOOL remember, unsigned long hostValue,
                                 short hostFlag)
{
    m_bSameAsLoad = sameAsLoad;
    m_bRemember = remember;
    IStorage* setAside = nullptr;
    const KXReturn status = statusOf([&] {
        if (!sameAsLoad) {
            setAside = std::exchange(m_lpRootStg, nullptr);
            IStorage* created = nullptr;
            const HRESULT result =
                storage ? storage->CreateStorage(getStorageName(), kCreateSubstorage, 0, 0, &created) : E_UNEXPECTED;
            if (FAILED(result))
                AfxThrowOleException(result);
            // Plain assignment takes over the reference from the creation, with no extra AddRef,
            // which is why the ways back below release the root storage before `setAside` returns
            // to its place.
            m_lpRootStg = created;
        }
        saveToStorage(hostValue, hostFlag);
        // The client items adopt the new storage only when the child itself stays with it; after a
        // copy or a save in place they keep what they had.
        CommitItems(remember && !sameAsLoad);
    });
    if (status != KXRNoError) {
        if (!sameAsLoad) {
            ReleaseRootStorage();
            m_lpRootStg = setAside;
        }
        m_bSameAsLoad = m_bRemember = TRUE;
        return status;
    }
    if (remember)
        stageSaved();
    if (!sameAsLoad) {
        if (remember) {
            // The old storage stays open until the whole save succeeds, so that a failure can go back to it.
            stageStorage(setAside);
        } else {
            ReleaseRootStorage();
            m_lpRootStg = setAside;
        }
    }
    m_bSameAsLoad = m_bRemember = TRUE;
    return KXRNoError;
}

// A save of the tree changes the children only once it has succeeded: each child keeps what it had until then.

void KXDoc::stageSaved()
{
    // Only the first save of a run records the flag. A second one would find the FALSE set below
    // and lose the value to be put back after a failure.
    if (!saveStaged) {
        saveStaged = TRUE;
        modifiedBeforeSave = IsModified();
    }
    CDocument::SetModifiedFlag(FALSE);
}

void KXDoc::stageStorage(IStorage* previous)
{
    // For example, a child on storage S1 is saved to S2, which stages S1. Saved again to S3 in the
    // same run, it passes S2 here; S2 is released and S1 remains the one a failure returns to.
    if (storageStaged) {
        // A second save in one run keeps the first storage of all.
        if (previous)
            previous->Release();
        return;
    }
    storageBeforeSave = previous;
    // A flag of its own is needed because the staged storage may be null, for a child that had
    // none before the save.
    storageStaged = TRUE;
}

// Settles the staged state of the descendants, the deepest first, so that a child's storages are
// dealt with before its parent's is released. The document it is called on is left alone: its own
// storage and flags are the caller's business.
void KXDoc::finishTreeSave(bool succeeded)
{
    for (KXDoc* child : childrenOf(childList)) {
        child->finishTreeSave(succeeded);
        if (child->storageStaged) {
            if (succeeded) {
                if (child->storageBeforeSave)
                    child->storageBeforeSave->Release();
            } else {
                child->ReleaseRootStorage();
                child->m_lpRootStg = child->storageBeforeSave;
            }
            child->storageBeforeSave = nullptr;
            child->storageStaged = FALSE;
        }
        // After a success the flag simply stays FALSE, as stageSaved() set it.
        if (child->saveStaged && !succeeded)
            child->CDocument::SetModifiedFlag(child->modifiedBeforeSave);
        child->saveStaged = FALSE;
    }
}

KXDoc* KXDoc::createChild()
{
    KXDoc* child = createEmptyChild(0);
    if (!child)
        return nullptr;
    // The two failures are undone differently: without a sub-storage there is only the child to
    // delete, whereas after a failed initDocument the sub-storage exists too, and removeChild()
    // destroys both.
    if (const KXReturn status = child->createStorage(m_lpRootStg); status != KXRNoError) {
        recordError(status);
        deleteChild(child);
        return nullptr;
    }
    if (!child->initDocument()) {
        removeChild(child);
        return nullptr;
    }
    return child;
}

KXBool KXDoc::deleteChild(KXDoc* child)
{
    if (!child || childList.indexOf(child) < 0)
        return FALSE;
    // Views are disconnected first, because closing a framework document also closes the frames of
    // views still attached to it.
    if (child->GetViewCount() != 0)
        child->disconnectViews();
    child->COleDocument::OnCloseDocument();
    delete child;
    return TRUE;
}

KXBool KXDoc::removeChild(KXDoc* child)
{
    if (!child || childList.indexOf(child) < 0)
        return FALSE;
    // The name is copied now because the child is gone by the time the element is destroyed. The
    // child must go first, as it holds the sub-storage open exclusively. A failure to destroy the
    // element does not change the result.
    const KXString name = child->getStorageName();
    if (!deleteChild(child))
        return FALSE;
    if (m_lpRootStg)
        KX_VERIFY(SUCCEEDED(m_lpRootStg->DestroyElement(name)));
    return TRUE;
}

void KXDoc::SetPathName(const wchar_t* path, BOOL addToMRU)
{
    if (parent)
        addToMRU = FALSE;
    // A null path skips the document's own name but is still passed on to the children. If the
    // framework throws on a path, the children keep their old one.
    if (path && !afx::succeeds([&] { COleDocument::SetPathName(path, addToMRU); }))
        return;
    for (KXDoc* child : childrenOf(childList))
        child->SetPathName(path, FALSE);
}

} // namespace KXLib300
