// Saving a document: the full save under its own name, saves under other names and of copies, and the storages that
// are let go and taken back around them.
#include <kxlib/ids/document.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxstorage.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxsumminf.h>

#include "core/alerts.h"
#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <kxframe/app.h>
#include <kxframe/resource_ids.h>

namespace KXLib300 {

namespace {

/// The temporary file is made with these framework file flags, to which making it adds create.
constexpr UINT kTemporaryFileFlags = 0x12; // share-exclusive, read-write

/// The folder of `path`, with its trailing separator; empty when it has none.
KXString folderOf(const KXString& path)
{
    const int separator = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return separator < 0 ? KXString() : KXString(path.Left(separator + 1));
}

/// The status of a caught exception; never 0.
KXReturn failureOf(CException* exception)
{
    const KXReturn status = KXRStoreException(exception);
    return status != KXRNoError ? status : KXRProgrammingError;
}

/// The framework's modified flag of each document of a tree, to be put back after a failure.
class TreeFlags
{
public:
    explicit TreeFlags(KXDoc& document) { collect(document); }

    void restore() const
    {
        for (const auto& [document, modified] : m_flags)
            document->CDocument::SetModifiedFlag(modified);
    }

private:
    void collect(KXDoc& document)
    {
        m_flags.emplace_back(&document, document.IsModified());
        for (unsigned short i = 0; i < document.getNChildren(); ++i)
            collect(*document.getNthChild(i));
    }

    std::vector<std::pair<KXDoc*, BOOL>> m_flags;
};

/// The two save flags go back to TRUE however a save ends.
class SaveFlagsReset
{
public:
    explicit SaveFlagsReset(COleDocument& document) : m_document(document) {}
    SaveFlagsReset(const SaveFlagsReset&) = delete;
    ~SaveFlagsReset() { m_document.m_bSameAsLoad = m_document.m_bRemember = TRUE; }

private:
    COleDocument& m_document;
};

} // namespace

BOOL KXDoc::OnSaveDocument(const wchar_t* path)
{
    return onSaveDocument(path, 0, 0);
}

KXBool KXDoc::onSaveDocument(const wchar_t* path, unsigned long hostValue, short hostFlag)
{
    if (summInfo)
        summInfo->OnSaveDocument();
    if (path && EquivalentFilePaths(path, GetPathName()))
        return doFullSave(hostValue);
    const KXReturn status = saveHelper(path, hostValue, hostFlag);
    if (status == KXRNoError)
        return TRUE;
    recordError(status);
    return FALSE;
}

KXBool KXDoc::doFullSave(unsigned long hostValue)
{
    const KXString target = GetPathName();
    if (isReadOnly()) {
        COleException refused(STG_E_LOCKVIOLATION);
        ReportSaveLoadException(target, &refused, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    const SaveFlagsReset reset(*this);
    const TreeFlags flags(*this);
    m_bSameAsLoad = FALSE;
    IStorage* setAside = std::exchange(m_lpRootStg, nullptr);

    KXString temporaryPath;
    try {
        // The new file is made beside the old one, so that it can be renamed over it.
        KXFile temporary;
        if (temporary.makeTempFile(folderOf(target), kTemporaryFileFlags) != KXRNoError) {
            m_lpRootStg = setAside;
            return FALSE;
        }
        temporaryPath = temporary.getFileName();
        temporary.close();
        IStorage* created = nullptr;
        const HRESULT result = StgCreateDocfile(temporaryPath, kCreateTemporaryFile, 0, &created);
        if (FAILED(result))
            AfxThrowOleException(result);
        m_lpRootStg = created;
        KX_ASSERT(m_bRemember);
        saveToStorage(hostValue, 0);
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        ReleaseRootStorage();
        m_lpRootStg = setAside;
        finishTreeSave(false);
        afx::succeeds([&] { ReportSaveLoadException(target, exception.get(), TRUE, AFX_IDP_FAILED_TO_SAVE_DOC); });
        // The temporary file is left where it is.
        return FALSE;
    }
    finishTreeSave(true);
    if (setAside)
        setAside->Release();
    const KXBool replaced = replaceFileWith(temporaryPath);
    // A silent failure keeps the old file, the document under its name, and the changes to save again.
    if (!replaced && IsRunningSilent())
        flags.restore();
    return replaced;
}

/// The document is whole in the temporary file; the old file is still there. It is replaced by a rename, which leaves
/// the old file or the new one whole whatever happens meanwhile.
KXBool KXDoc::replaceFileWith(const KXString& temporaryPath)
{
    KXString target;
    KXBool result = FALSE;
    try {
        target = GetPathName();
        handsOffStorage();
        KXFileInfo info;
        const bool haveInfo = info.getInfo(target) == KXRNoError;
        if (MoveFileExW(temporaryPath, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            if (haveInfo)
                info.setInfo(target);
            result = TRUE;
        } else if (KXFile::CopyFileW(temporaryPath, target)) {
            // Another program holds the old file open: its content is replaced in place.
            if (haveInfo)
                info.setInfo(target);
            // The copy is good even when the temporary file cannot go.
            KXFile::Remove(temporaryPath);
            result = TRUE;
        } else if (!IsRunningSilent()) {
            // The old file stays as it was; the new document lives on under the temporary name.
            SetPathName(temporaryPath, TRUE);
            KXAlert(IDS_SAVE_KEPT_AS_TEMPORARY_TITLE, IDS_SAVE_KEPT_AS_TEMPORARY, MB_ICONEXCLAMATION,
                    static_cast<const wchar_t*>(target), static_cast<const wchar_t*>(temporaryPath));
        }
        handsOnStorage();
        SetModifiedFlag(FALSE, 0, TRUE);
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        // Whatever failed, the tree takes its storages back from the file that its path names now.
        afx::succeeds([&] { handsOnStorage(); });
        afx::succeeds([&] { ReportSaveLoadException(target, exception.get(), TRUE, AFX_IDP_FAILED_TO_SAVE_DOC); });
        return FALSE;
    }
    return result;
}

KXReturn KXDoc::saveHelper(const wchar_t* path, unsigned long hostValue, short hostFlag)
{
    if (!m_bCompoundFile && !m_lpRootStg) {
        KX_ASSERT(path != nullptr);
        // A document in a plain file is saved as the framework saves one, without the compound file's storage.
        return CDocument::OnSaveDocument(path) ? KXRNoError : KXRMemoryFull; // NOLINT(bugprone-parent-virtual-call)
    }
    const SaveFlagsReset reset(*this);
    if (path)
        m_bSameAsLoad = EquivalentFilePaths(path, GetPathName());
    const bool otherFile = path && !m_bSameAsLoad;
    IStorage* setAside = nullptr;
    try {
        if (otherFile) {
            setAside = std::exchange(m_lpRootStg, nullptr);
            IStorage* created = nullptr;
            const HRESULT result = StgCreateDocfile(path, kCreateNamedFile, 0, &created);
            if (FAILED(result))
                AfxThrowOleException(result);
            m_lpRootStg = created;
        }
        saveToStorage(hostValue, hostFlag);
    } catch (CException* thrown) {
        afx::CaughtException exception(thrown);
        if (otherFile) {
            ReleaseRootStorage();
            m_lpRootStg = setAside;
        }
        finishTreeSave(false);
        if (!path)
            throw exception.release();
        afx::succeeds([&] { ReportSaveLoadException(path, exception.get(), TRUE, AFX_IDP_FAILED_TO_SAVE_DOC); });
        return failureOf(exception.get());
    }
    finishTreeSave(true);
    if (path) {
        CommitItems(m_bRemember && !m_bSameAsLoad);
        if (m_bRemember)
            SetModifiedFlag(FALSE, 0, TRUE);
        if (otherFile) {
            if (m_bRemember) {
                if (setAside)
                    setAside->Release();
            } else {
                ReleaseRootStorage();
                m_lpRootStg = setAside;
            }
        }
    }
    return KXRNoError;
}

KXReturn KXDoc::doSaveCopyAs(const wchar_t* path, unsigned long hostValue, short hostFlag)
{
    m_bRemember = EquivalentFilePaths(path, GetPathName());
    BOOL saved = FALSE;
    KXReturn status = KXRNoError;
    try {
        saved = CDocument_DoSave(path, m_bRemember, hostValue, hostFlag);
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        status = failureOf(exception.get());
    }
    m_bRemember = TRUE;
    if (status != KXRNoError)
        return status;
    return saved ? KXRNoError : FESharingViolation;
}

BOOL KXDoc::DoSave(const wchar_t* path, BOOL replace)
{
    return CDocument_DoSave(path, replace, 0, 0);
}

BOOL KXDoc::DoFileSave()
{
    if (isReadOnly())
        return DoSave(nullptr, TRUE);
    return COleDocument::DoFileSave();
}

void KXDoc::OnFileSave()
{
    KX_ASSERT(isMainDocument());
    getMainDocument()->DoFileSave();
}

void KXDoc::OnFileClose()
{
    KXDoc* main = getMainDocument();
    main->SetModifiedFlag(main->getModifiedFlag(), 0, TRUE);
    main->CDocument::OnFileClose();
}

// Storages around a save.

void KXDoc::handsOffStorage()
{
    KX_ASSERT(m_lpRootStg != nullptr);
    for (KXDoc* child : childrenOf(childList))
        child->handsOffStorage();
    for (KXOleItem* item : oleItemsOf(*this))
        item->handsOffStorage();
    ReleaseRootStorage();
}

void KXDoc::handsOnStorage()
{
    if (!m_lpRootStg) {
        if (parent) {
            openSubStorage(parent->m_lpRootStg);
        } else {
            IStorage* opened = nullptr;
            HRESULT result = KXStgOpenStorage(GetPathName(), nullptr, kReopenFile, nullptr, 0, &opened);
            // A file that another program keeps from being written is still the document's, read-only.
            if (result == STG_E_SHAREVIOLATION || result == STG_E_LOCKVIOLATION || result == STG_E_ACCESSDENIED)
                result = KXStgOpenStorage(GetPathName(), nullptr, kReopenReadOnly, nullptr, 0, &opened);
            if (FAILED(result))
                AfxThrowOleException(result);
            SetRootStorage(opened);
            opened->Release();
        }
    }
    // Every child and grandchild, and every client item, gets its storage back, even when one of them cannot; the
    // first failure is thrown once all have been tried.
    afx::CaughtException first;
    const auto attempt = [&](auto&& handsOn) {
        try {
            handsOn();
        } catch (CException* thrown) {
            afx::CaughtException exception(thrown);
            if (!first)
                first = std::move(exception);
        }
    };
    for (KXDoc* child : childrenOf(childList))
        attempt([&] { child->handsOnStorage(); });
    for (KXOleItem* item : oleItemsOf(*this))
        attempt([&] { item->handsOnStorage(); });
    if (first)
        throw first.release();
}

// Embedding in a container.

KXReturn KXDoc::createEmpty(IStorage* storage)
{
    KXReturn status = KXRNoError;
    try {
        DeleteContents();
        SetRootStorage(storage);
        ClearPathName();
        m_bEmbedded = TRUE;
        if (!OnNewDocument())
            AfxThrowMemoryException();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        status = failureOf(exception.get());
    }
    SetModifiedFlag(TRUE, 0, TRUE);
    SendInitialUpdate();
    return status;
}

void KXDoc::saveTreeInto(IStorage* target)
{
    IStorage* previous = m_lpRootStg;
    try {
        if (target)
            m_lpRootStg = target;
        SaveToStorage();
        CommitItems(m_bRemember && !m_bSameAsLoad);
    } catch (CException*) {
        m_lpRootStg = previous;
        finishTreeSave(false);
        m_bSameAsLoad = m_bRemember = TRUE;
        throw;
    }
    finishTreeSave(true);
    m_bSameAsLoad = m_bRemember = TRUE;
    m_lpRootStg = previous;
}

KXReturn KXDoc::saveAs(IStorage* storage)
{
    KX_ASSERT(m_lpRootStg != nullptr && m_bRemember);
    m_bSameAsLoad = FALSE;
    saveTreeInto(storage);
    SetRootStorage(storage);
    SetModifiedFlag(FALSE, 0, TRUE);
    return KXRNoError;
}

KXReturn KXDoc::save(IStorage* storage, int sameAsLoad)
{
    m_bRemember = FALSE;
    m_bSameAsLoad = sameAsLoad;
    saveTreeInto(sameAsLoad ? nullptr : storage);
    if (sameAsLoad)
        SetModifiedFlag(FALSE, 0, TRUE);
    return KXRNoError;
}

void KXDoc::saveCompleted(IStorage* storage)
{
    CommitItems(storage != nullptr);
    if (!storage)
        return;
    SetRootStorage(storage);
    ClearPathName();
    m_bEmbedded = TRUE;
    SetModifiedFlag(FALSE, 0, TRUE);
    handsOnStorage();
}

// Messages.

CString GetOleExceptionMessage(COleException* exception, const wchar_t* path, short saving)
{
    const wchar_t* const file = path ? path : L"";
    UINT prompt = 0;
    switch (exception ? exception->m_sc : E_FAIL) {
    case STG_E_FILENOTFOUND:
    case STG_E_PATHNOTFOUND:
        prompt = AFX_IDP_FAILED_INVALID_PATH;
        break;
    case STG_E_ACCESSDENIED:
    case STG_E_SHAREVIOLATION:
    case STG_E_LOCKVIOLATION:
        prompt = saving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
        break;
    case STG_E_MEDIUMFULL:
        prompt = AFX_IDP_FAILED_DISK_FULL;
        break;
    case STG_E_READFAULT:
        prompt = AFX_IDP_FAILED_IO_ERROR_READ;
        break;
    case STG_E_WRITEFAULT:
        prompt = AFX_IDP_FAILED_IO_ERROR_WRITE;
        break;
    default:
        break;
    }
    CString message;
    if (prompt == 0 && exception) {
        wchar_t text[256] = {};
        if (exception->GetErrorMessage(text, 255))
            message = text;
        if (!message.IsEmpty())
            return message;
    }
    if (prompt == 0)
        prompt = saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC;
    AfxFormatString1(message, prompt, file);
    return message;
}

void KXDoc::ReportSaveLoadException(const wchar_t* path, CException* exception, BOOL saving, UINT defaultPrompt)
{
    CString message;
    if (auto* oleException = dynamic_cast<COleException*>(exception)) {
        message = GetOleExceptionMessage(oleException, path, static_cast<short>(saving));
    } else {
        wchar_t text[256] = {};
        if (exception && exception->GetErrorMessage(text, 255))
            message = text;
        if (message.IsEmpty())
            AfxFormatString1(message, defaultPrompt, path ? path : L"");
    }
    // Shown through the library's alert box, which a silent module keeps quiet.
    KXAlertBox(nullptr, message, AfxGetAppName(), MB_ICONEXCLAMATION | MB_OK);
}

} // namespace KXLib300
