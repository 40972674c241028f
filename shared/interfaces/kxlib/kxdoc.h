// The document base class: an OLE container document in a compound file, main or child, with side streams and the
// encryption settings that record streams are written with.
//
// This is the document's data model, its child list, its stream numbering, its side streams and its encryption
// settings. A document belongs to the user-interface thread and takes no locks.
#pragma once

#include <kxframe/document.h>
#include <kxlib/kxdualobj.h>
#include <kxlib/kxobjname.h>
#include <kxlib/kxstring.h>
#include <kxlib/ordcltn.h>

#include <array>
#include <vector>

namespace KXLib300 {

class KXArchive;
class KXCommand;
class KXDoc;
class KXDWordArray;
class KXOleStreamFile;
class KXRecordArchive;
class KXStringArray;
class KXSummInfo;

/// The child documents of a document, in the order they were enlisted.
class KXLIB_API KXDocList : public KXObArray
{
public:
    /// Does not check the index.
    inline KXDoc* operator[](int index) const;
};

/// The performed and undone commands of a main document; see <kxlib/kxcmd.h>. Copies share the commands.
class KXLIB_API KXCommandList : public KXObjectArray
{
public:
    KXCommand* operator[](int index) const { return reinterpret_cast<KXCommand*>(KXObArray::operator[](index)); }
    KXCommand*& operator[](int index) { return reinterpret_cast<KXCommand*&>(KXObArray::operator[](index)); }
    /// The first command that isEqual `command`, else null.
    KXCommand* findMember(const KXCommand* command) const;
};

/// The hint object that views receive with a change of a document, a dual object that a host may hand to automation
/// clients. The library copies its two values and gives them no meaning: the host's views do. It is not
/// auto-deleting, so it may live on the stack.
class KXLIB_API KXChangeData : public KXDualObject
{
    DECLARE_DYNAMIC(KXChangeData)

public:
    KXChangeData() = default;
    /// Change data hold no document open.
    KXCOMObject* getDocumentProxy() override { return nullptr; }

    short hintValue = 0;
    short hintFlag = 1;
};

/// The hint a parent's views receive when a child tells its own views of a change.
class KXChildDocumentChangedData : public KXChangeData
{
public:
    long long childHint = 0;
    KXChangeData* childData = nullptr;
    short childHintValue = 0;
    short childHintFlag = 1;
};

/// Receives the errors recorded on a document and its children. Called on the document's thread.
class KXLIB_API KXErrorSink
{
public:
    virtual ~KXErrorSink() = default;
    /// The sink may OR bits of its own into `flags`.
    virtual void recordError(unsigned long code, short& flags) = 0;
    /// The document ignores the result.
    virtual short recordError(unsigned long code) = 0;
};

/// How a document was opened: 1 is the default, read-write; 2, 3 and 4 are read-only.
enum KXOpenDocAccessMode : long
{
    KXOpenDocDefault = 1,
    KXOpenDocReadOnly = 2,
    KXOpenDocReadOnlyShared = 3,
    KXOpenDocReadOnlyCopy = 4,
};

/// Side-stream numbers restart at 1 above this.
inline constexpr unsigned long KXMaxStreamID = 99999;
/// The side stream in which named objects keep their names and dispatch ids.
inline constexpr unsigned short KXNamedObjectsSlipStreamID = 257;
/// The encryption version of record stream headers.
inline constexpr unsigned short KXDefaultEncryptionVersion = 0x0100;
/// The base of side-stream names when none is given.
inline constexpr wchar_t KXDefaultStreamBaseName[] = L"Binary Data";
/// The document's main stream.
inline constexpr wchar_t KXContentsStreamName[] = L"Contents";
/// The word that "Contents" starts with.
inline constexpr unsigned short KXDocumentVersion = 0x0500;
/// The record of a document's header in the record form, and its schema.
inline constexpr unsigned short KXDocumentRecord = 0;
inline constexpr unsigned short KXDocumentRecordSchema = 0x700;
/// The hint a parent's views receive with a child's change (the data are a KXChildDocumentChangedData).
inline constexpr long long KXChildDocumentChangedHint = 3;
/// The view messages of the power-suspend protocol: a busy question (non-zero refuses), the suspend, a lost file.
inline constexpr UINT KXViewBusyQuery = 1330;
inline constexpr UINT KXViewSuspending = 1331;
inline constexpr UINT KXViewFileLost = 1332;

/// A main or child document. A main document owns its children (its KXDocList), its command stack, its summary
/// information and its root storage; a child owns its sub-storage and is deleted with its parent. The host derives
/// its document from this class and supplies saveToStorage, loadFromStorage, createEmptyChild, CDocument_SaveModified
/// and CDocument_DoSave. Operations that return a status have normally recorded a failure in the thread's error
/// chain; those that say they throw, throw the framework's exception by pointer, and leave the document as their
/// comment says.
class KXLIB_API KXDoc : public COleDocument, public KXObjectNameManager
{
    DECLARE_DYNAMIC(KXDoc)

public:
    /// Told of the document's events, on its thread. Not owned by the document.
    class EventListener
    {
    public:
        virtual ~EventListener() = default;
        /// After every change of the command stack.
        virtual void commandStackChanged(KXDoc* document) = 0;
        /// From the document's destructor.
        virtual void documentDestroyed(KXDoc* document) = 0;
    };

    /// No view may be attached and no error sink set. Deletes the commands, the summary information and the
    /// children, leaves the parent's list, deletes deleteOnCloseFile and tells the listeners.
    ~KXDoc() override;

    // Added operations, in this order; hosts override single steps.

    virtual KXBool setSaveThumbnail(short save);
    /// Sets this document's flag and, with the same first and third arguments, every parent's. A set flag with
    /// `noStamp` 0 and `stamp` non-zero stamps the modification date and time.
    virtual void SetModifiedFlag(int modified, short noStamp, short stamp);
    /// The framework's own: this document's flag alone.
    using COleDocument::SetModifiedFlag;
    /// Deletes the child and destroys its sub-storage; FALSE when it is not a child of this document.
    virtual KXBool removeChild(KXDoc* child);
    /// The slip stream `id` may be read. The base accepts only KXNamedObjectsSlipStreamID.
    virtual KXBool isValidSlipStreamID(unsigned short id);
    /// Gives the code to this document's sink and every parent's; `flags` collects their bits. TRUE when one had a
    /// sink.
    virtual KXBool recordError(unsigned long code, short& flags);
    virtual KXBool recordError(unsigned long code);
    virtual void onUpdateObjectVerbMenu(CView* view, CCmdUI* commandUI);
    virtual void purgeUndoStack();
    virtual void purgeRedoStack();
    /// Tells this document's views (a null `data` becomes a fresh KXChangeData), and a child's parent's views with
    /// KXChildDocumentChangedHint. Nothing while notifications are ignored.
    virtual void notifyAllViews(CView* sender, long long hint, KXChangeData* data);
    /// Tells the views of each direct child.
    virtual void notifyChildViews(CView* sender, long long hint, KXChangeData* data);
    /// The archive form of the document's header, and its children into their sub-storages.
    virtual KXReturn serialize(KXArchive& archive, int loadFlags);
    /// The record form of the document's header; the children follow with storeChildren.
    virtual KXReturn store(KXRecordArchive& archive);
    virtual void defaultSettingsChanged();
    virtual void defaultPrinterChanged();
    virtual BOOL canCloseAllViews();
    /// Makes `storage` the document's own and starts a new document in it (for a container that embeds it).
    virtual KXReturn createEmpty(IStorage* storage);
    /// Releases every storage of the tree: children, client items, then the root storage.
    virtual void handsOffStorage();
    /// Opens the storages again: a main document its file, a child its sub-storage; then its children, each of which
    /// does the same. Every document of the tree is tried; the first failure is then thrown, leaving the documents
    /// that failed without storage.
    virtual void handsOnStorage();
    /// Saves to `path`: a full save when it is the document's own file, else a save under that name.
    virtual KXBool onSaveDocument(const wchar_t* path, unsigned long hostValue, short hostFlag);
    virtual KXBool areAllStreamsDecompressed();
    virtual KXReturn decompressAllStreams();
    virtual void setSaveReportWithoutPrompting(short withoutPrompting);
    /// The path name; for a save under another name of an untitled document, a name made from its title (cut before
    /// a character that no file name holds) with the template's extension unless it ends in it already.
    virtual KXString getSaveAsFileName(short forSaveAs);
    /// The host's close question; the base fails an assertion and answers FALSE.
    virtual BOOL CDocument_SaveModified();
    /// The host's save; the base fails an assertion and answers FALSE.
    virtual BOOL CDocument_DoSave(const wchar_t* path, int replace, unsigned long hostValue, short hostFlag);
    /// The host reads its content here; the base reads nothing.
    virtual void loadFromStorage(int loadFlags);
    /// The host's open operation; the base does nothing.
    virtual KXReturn loadDocument(const wchar_t* path, KXOpenDocAccessMode mode, short hostFlag);
    /// A new child of the host's class with id `childID`; the base has none.
    virtual KXDoc* createEmptyChild(unsigned long childID);
    /// Run after a new document is initialised; FALSE refuses it.
    virtual KXBool initDocument();
    virtual BOOL onSaveModified();
    /// The file types offered by a save under another name.
    virtual void buildSaveFilter(KXString& filter, KXDWordArray& types, KXString& extension);
    /// Writes "Contents" into the root storage and commits it; throws on failure.
    virtual void saveToStorage(unsigned long hostValue, short hostFlag);

    // Reference counting for outside holders.

    /// While references are held the document survives the closing of its last view.
    void addRef();
    /// The last release closes a document that has no views left.
    void release();

    // Storage.

    IStorage* getIStorage() const { return m_lpRootStg; }
    /// KXRProgrammingError for a null `out`; else the root storage with a reference for the caller, or null.
    KXReturn queryStorage(IStorage** out);
    /// Creates a compound file and makes it the root storage; the system's result.
    HRESULT stgCreateDocFile(const wchar_t* name, unsigned long mode);
    KXBool doingSaveCopyAs() const { return !m_bRemember; }
    KXBool doingFullSave() const { return !m_bSameAsLoad; }
    DVTARGETDEVICE* getTargetDevice() const { return m_ptd; }

    // Side streams.

    /// The stream named "<name> <id>l" (the name KXDefaultStreamBaseName when null) in `storage`, else in the root
    /// storage; created when `mode` has CFile::modeCreate, else opened; `mode` goes on as framework file flags.
    /// Null when the name is too long or the stream cannot be had. The caller owns and deletes the file, which
    /// closes the stream. An id at or above the next stream id raises it to id + 1, unless the ids have wrapped.
    KXOleStreamFile* openStream(unsigned long id, unsigned int mode, const wchar_t* name = nullptr,
                                IStorage* storage = nullptr);
    /// Destroys that stream of the root storage; TRUE when the storage reports success. A name too long for openStream
    /// fails an assertion and gives FALSE.
    KXBool removeStream(unsigned long id, const wchar_t* name = nullptr);

    /// Hands out the next side-stream id, restarting at 1 above KXMaxStreamID.
    unsigned long assignStreamID();
    /// Only the restart.
    void checkNextStreamID();
    /// Raises the next client-item number past `number`.
    void fixupNextItemNumber(unsigned long number) { COleDocument::fixupNextItemNumber(number); }

    // The tree.

    KXDoc* getParent() const { return parent; }
    KXBool isMainDocument() const { return parent == nullptr; }
    KXDoc* getMainDocument();
    const KXDoc* getMainDocument() const;
    unsigned short getNChildren() const { return static_cast<unsigned short>(childList.size()); }
    KXDoc* getNthChild(unsigned short index) const;
    KXDoc* childFromID(unsigned long childID) const;
    unsigned long getID() const { return id; }
    /// "Subdocument " and the id.
    KXString getStorageName() const;
    /// A new child with a sub-storage of its own, owned by this document (deleted with it or by deleteChild); null
    /// when the host makes none or it cannot be set up, the failure then recorded on this document.
    KXDoc* createChild();
    /// Closes and deletes a child of this document; FALSE when it is not one.
    KXBool deleteChild(KXDoc* child);

    // State.

    KXOpenDocAccessMode getAccessMode() const { return accessMode; }
    KXBool isReadOnly() const;
    /// This document or, depth first, any child is modified.
    KXBool getModifiedFlag();
    KXSummInfo* getSummInfo() const { return summInfo; }
    KXBool getSaveThumbnail() const { return saveThumbnail; }
    void setSaveable(short value) { saveable = value; }
    long getLastModificationDate() const { return lastModificationDate; }
    void setLastModificationDate(long date) { lastModificationDate = date; }
    long getLastModificationTime() const { return lastModificationTime; }
    void setLastModificationTime(long time) { lastModificationTime = time; }
    KXBool getIgnoreViewNotifications() const { return ignoreViewNotifications; }
    void setIgnoreViewNotifications(short value) { ignoreViewNotifications = value; }
    KXBool isGoingToSleep() const { return getMainDocument()->goingToSleep; }

    // Summary information; a child has none.

    /// A new summary information, started as for a new document.
    void initSummInfo();
    KXString getDocumentTitle();
    KXBool setDocumentTitle(KXString title);
    KXString getDocumentComments();
    KXBool setDocumentComments(KXString comments);

    // Listeners and the error sink.

    /// A listener is registered once; null is refused.
    void addListener(EventListener* listener);
    void removeListener(EventListener* listener);
    /// `sink` must not be null; it is not owned, and must be reset before the document goes.
    void setErrorSink(KXErrorSink* sink);
    /// Clears the sink only when it is `sink`.
    void resetErrorSink(KXErrorSink* sink);

    // Encryption settings; the document keeps them and never reads them itself.

    KXBool isEncrypted() const { return encrypted; }
    void setIsEncrypted(short value) { encrypted = value; }
    KXBool useFixedEncryptionKey() const { return fixedEncryptionKey; }
    void setUseFixedEncryptionKey(short value) { fixedEncryptionKey = value; }
    unsigned short getEncryptionVersion() const { return encryptionVersion; }
    void setEncryptionVersion(unsigned short version) { encryptionVersion = version; }
    /// Copies the 16 bytes of the key.
    void getEncryptionKey(unsigned char* out) const;
    void setEncryptionKey(const unsigned char* in);
    KXBool isAlwaysEncrypt() const { return alwaysEncrypt; }

    // Serialisation.

    /// Treats `archive` as a KXMainArchive: serialize(archive, 0), which throws on failure, then the client items.
    void Serialize(CArchive& archive) override;
    /// As Serialize, with `loadFlags`.
    void do_serialize(KXArchive& archive, int loadFlags);
    /// Reads the record form; `count` grows by the record's length.
    KXReturn load(KXRecordArchive& archive, unsigned long& count);
    /// After store: each child into its sub-storage.
    KXReturn storeChildren(unsigned long hostValue, short hostFlag);
    /// After load: each child from its sub-storage.
    KXReturn loadChildren(int loadFlags);
    void SaveToStorage(CObject* object = nullptr) override;
    void LoadFromStorage() override;

    // Saving, opening and closing.

    BOOL OnNewDocument() override;
    BOOL OnSaveDocument(const wchar_t* path) override;
    /// Saves under the document's own name: a new file beside it, renamed over the old one.
    KXBool doFullSave(unsigned long hostValue);
    /// Saves a copy under `path` with the host's save: 0, FESharingViolation when the host's save answers FALSE, or
    /// the status of an exception.
    KXReturn doSaveCopyAs(const wchar_t* path, unsigned long hostValue, short hostFlag);
    BOOL DoSave(const wchar_t* path, BOOL replace = TRUE) override;
    BOOL DoFileSave() override;
    void SetPathName(const wchar_t* path, BOOL addToMRU = TRUE) override;
    void OnCloseDocument() override;
    BOOL SaveModified() override;
    void PreCloseFrame(CFrameWnd* frame) override;
    void ReportSaveLoadException(const wchar_t* path, CException* exception, BOOL saving, UINT defaultPrompt) override;
    /// A client item that is not static and reports itself modified marks the document modified.
    void UpdateModifiedFlag() override;
    /// Closes a main document when SaveModified allows it.
    void closeDocument();
    /// Closes the document's views one by one, first view first: TRUE once none is left, FALSE as soon as one stays
    /// (the views closed so far stay closed). The document survives its last view going, even when auto-deleting:
    /// deleting it is then the caller's call.
    KXBool closeAllViews();
    /// `name` when it is not empty; otherwise asks for a file name with the application's file prompt (save mode,
    /// title string `titleId`), proposing the path name, or for an untitled main document the first 8 letters of its
    /// title (up to a blank, full stop, "#", "%", ";" or slash) with the template's extension. Empty when the user
    /// cancels.
    KXString getFileName(const wchar_t* name, unsigned int titleId);

    // Embedding.

    KXReturn saveAs(IStorage* storage);
    KXReturn save(IStorage* storage, int sameAsLoad);
    void saveCompleted(IStorage* storage);

    // Commands, undo and redo: always on the main document's stack.

    /// Takes ownership of `command`.
    KXReturn performCommand(KXCommand* command);
    KXReturn performUndo();
    KXReturn performRedo();
    KXBool canUndo(KXString& description);
    KXBool canRedo(KXString& description);
    /// The descriptions, the next to undo (or redo) first; the array is emptied first.
    unsigned short getallUndoDescriptions(KXStringArray& descriptions);
    unsigned short getallRedoDescriptions(KXStringArray& descriptions);

    // After opening.

    /// Brings the automatic links of the tree up to date, once per main document; TRUE on a child or a second call.
    KXBool updateOleLinks();

    // The power-suspend protocol; each acts on the main document of the tree.

    /// Whether the computer may sleep now. A view that is busy, or a modified file on the network that is not
    /// available offline, refuses, unless `askUser` and the user allows it; `saveFirst` tells whether the user asked
    /// for a save first.
    KXBool canGoToSleep(short askUser, short& saveFirst);
    /// Saves first when `save` and the file needs it, decompresses the streams and tells the first view.
    KXReturn preparePowerSuspend(short save);
    /// Tells the user and the first view when the file went away during the suspend.
    void resumeFromSuspend();
    /// TRUE without a path name; else whether the shell keeps a whole copy of the file offline.
    KXBool isReportFileAvailableOffline();

    afx_msg void OnFileSave();
    afx_msg void OnFileClose() override;
    /// The convert dialog for the routing view's selected client item.
    afx_msg void OnEditConvert();

protected:
    /// A main document, in fixed-key mode with the installation's default key.
    KXDoc();
    /// A child of `parent` (not null), with id `childID`, or the next free one for 0. It copies the parent's key,
    /// encryption version, fixed-key flag and access mode once, now. Throws the memory exception when the parent
    /// cannot list it.
    KXDoc(KXDoc* parent, unsigned long childID);

    /// A child with id 0 takes the next free id; a child with an id at or above it raises the next free one past it.
    void enlistChild(KXDoc* child);
    void delistChild(KXDoc* child);
    void setID(unsigned long newID) { id = newID; }

    /// Creates this child's sub-storage in `storage` and makes it the root storage; a status.
    KXReturn createStorage(IStorage* storage);
    /// Opens this child's sub-storage in `storage`; throws on failure.
    void openSubStorage(IStorage* storage);
    KXReturn loadFromSubstorage(IStorage* storage, int loadFlags);
    KXReturn saveInSubstorage(IStorage* storage, BOOL sameAsLoad, BOOL remember, unsigned long hostValue,
                              short hostFlag);
    KXReturn storeChildrenID(KXArchive& archive);
    KXReturn loadChildrenID(KXArchive& archive, int loadFlags);
    /// Saves under `path`, or into the current storage when it is null (throwing then on failure).
    KXReturn saveHelper(const wchar_t* path, unsigned long hostValue, short hostFlag);
    BOOL COleDocument_SaveModified();
    void notifyCommandStackChanged();
    void notifyDestroy();
    /// Takes every view off the document, first view first; each view forgets the document.
    void disconnectViews();
    void setGoingToSleep(short value) { getMainDocument()->goingToSleep = value; }
    /// The path name names an existing file.
    KXBool reportFileExists();
    /// Whether to close although an object cannot be updated now: OK gives TRUE.
    BOOL askToDiscard();
    /// Brings this document's own automatic links up to date, silently or through the update-links dialog.
    KXBool updateOwnLinks();

    KXDoc* parent = nullptr;
    KXDocList childList;
    unsigned long id = 0;
    unsigned long nextChildID = 1;
    unsigned long nextStreamID = 1;
    long refCount = 0;
    KXCommandList undoRedoStack;
    /// Wide, so that a long history never wraps.
    long undoIndex = -1;
    KXSummInfo* summInfo = nullptr;
    KXBool linksUpdated = FALSE;
    KXBool saveable = TRUE;
    long lastModificationDate;
    long lastModificationTime;
    KXErrorSink* errorSink = nullptr;
    KXBool ignoreViewNotifications = FALSE;
    KXBool saveThumbnail = FALSE;
    KXBool streamIDsWrapped = FALSE;
    KXBool goingToSleep = FALSE;
    KXString deleteOnCloseFile;
    KXBool encrypted = FALSE;
    KXBool fixedEncryptionKey = TRUE;
    unsigned short encryptionVersion = KXDefaultEncryptionVersion;
    std::array<unsigned char, 16> encryptionKey;
    KXBool alwaysEncrypt = TRUE;
    KXOpenDocAccessMode accessMode = KXOpenDocDefault;
    std::vector<EventListener*> listeners;

    DECLARE_MESSAGE_MAP()

private:
    /// Creates the summary information when the host made none, and reads it from the root storage.
    KXReturn readSummary();
    /// A child saved during a save of its tree: its flag is cleared now, and put back should the save fail.
    void stageSaved();
    /// A child that took a new sub-storage keeps the old one until the save of its tree ends.
    void stageStorage(IStorage* previous);
    /// Ends a save of the tree: the children keep their new state, or go back to what they had.
    void finishTreeSave(bool succeeded);
    /// Saves the tree into `target` (into the root storage when null) and commits its items. Whatever happens, the
    /// root storage pointer and the same-as-load and remember flags are as before the call, and the tree's storages
    /// and flags are kept or put back by finishTreeSave; a failure is thrown on.
    void saveTreeInto(IStorage* target);
    /// The save that the full save runs once the temporary file exists.
    KXBool replaceFileWith(const KXString& temporaryPath);

    IStorage* storageBeforeSave = nullptr;
    KXBool storageStaged = FALSE;
    KXBool saveStaged = FALSE;
    KXBool modifiedBeforeSave = FALSE;
};

/// The message for a storage failure while saving (`saving`) or opening `path`: a framework prompt for the common
/// results, else the exception's own message, else the default prompt.
KXLIB_API CString GetOleExceptionMessage(COleException* exception, const wchar_t* path, short saving);

inline KXDoc* KXDocList::operator[](int index) const
{
    return static_cast<KXDoc*>(KXObArray::operator[](index));
}

} // namespace KXLib300
