// Documents: a document's path, title, modified flag and views, and the compound file that an OLE document lives in.
#pragma once

#include <kxframe/command.h>
#include <kxframe/list.h>
#include <kxframe/string.h>

#include <objidl.h>

class CArchive;
class CDocItem;
class COleClientItem;
class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

namespace afx {

/// What a document asks of its views. The view module fills these in when it loads; until then a document's views
/// are only counted. Both run on the user-interface thread.
struct ViewCalls
{
    /// The view's OnUpdate.
    void (*update)(CView* view, CView* sender, LPARAM hint, CObject* hintObject) = nullptr;
    /// The view's OnInitialUpdate.
    void (*initialUpdate)(CView* view) = nullptr;
    /// The view forgets its document, which has taken it off its list.
    void (*detach)(CView* view) = nullptr;
    /// The view's window.
    HWND (*window)(CView* view) = nullptr;
};

KXFRAME_API ViewCalls& viewCalls();

} // namespace afx

/// A document that a host reads and writes. Not safe for concurrent use; it belongs to the user-interface thread.
class KXFRAME_API CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const wchar_t* title);
    const CString& GetPathName() const { return m_strPathName; }
    /// Takes the full form of `path` and its last part as the title; with `addToMRU`, the path also goes to the top of
    /// the application's recent-file list, when it keeps one.
    virtual void SetPathName(const wchar_t* path, BOOL addToMRU = TRUE);
    void ClearPathName();

    /// The template that made the document (CDocTemplate::AddDocument sets it); null for one made by hand.
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Views. The document does not own them; a view enlists itself and leaves before it goes.

    /// Appends `view` unless it is already listed, then calls OnChangedViewList.
    void AddView(CView* view);
    /// Removes `view` when listed (the view forgets the document), then calls OnChangedViewList, which may delete
    /// this document.
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& position) const { return m_viewList.GetNext(position); }
    int GetViewCount() const { return static_cast<int>(m_viewList.GetCount()); }
    /// Tells every view but `sender` of the change, in the order they were added.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    /// Gives every view its initial update.
    void SendInitialUpdate();
    /// Closes a document that has no views left and deletes itself.
    virtual void OnChangedViewList();

    /// Empties the document's data; the base has none.
    virtual void DeleteContents();
    /// Empties the document, forgets its path and clears its modified flag.
    virtual BOOL OnNewDocument();
    /// The base reads nothing and answers FALSE: documents that are files override it.
    virtual BOOL OnOpenDocument(const wchar_t* path);
    /// The base writes nothing and answers FALSE: documents that are files override it.
    virtual BOOL OnSaveDocument(const wchar_t* path);
    /// Destroys every frame that shows the document (each told first with PreCloseFrame), so that no view is left
    /// pointing at it, then empties the document and, when m_bAutoDelete is set, deletes it. Destroying the last view
    /// does not delete the document halfway: it is deleted here, once, at the end.
    virtual void OnCloseDocument();
    /// Whether the document may close. An unmodified one may. A modified one asks the user whether to save the
    /// changes: Yes saves (DoFileSave) and answers whether that worked, No answers TRUE, Cancel FALSE.
    virtual BOOL SaveModified();
    /// Saves to `path` and, with `replace`, takes it as the document's path. Without a path it asks for one with the
    /// application's file prompt, proposing the document's path or its title with the template's extension; FALSE
    /// when the user cancels or OnSaveDocument fails, and the path name is then unchanged.
    virtual BOOL DoSave(const wchar_t* path, BOOL replace = TRUE);
    /// Saves under the document's own path; an untitled document asks for one (DoSave).
    virtual BOOL DoFileSave();
    /// The file-close command: asks SaveModified and closes the document when it allows it.
    afx_msg virtual void OnFileClose();
    /// Shows the exception's message, else `defaultPrompt` with the path. Deletes nothing.
    virtual void ReportSaveLoadException(const wchar_t* path, CException* exception, BOOL saving, UINT defaultPrompt);
    /// Called before `frame` closes; the base does nothing.
    virtual void PreCloseFrame(CFrameWnd* frame);

    /// Whether the document deletes itself when it is closed.
    BOOL m_bAutoDelete = TRUE;
    /// Whether the document is embedded in another application's document.
    BOOL m_bEmbedded = FALSE;

    DECLARE_MESSAGE_MAP()

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CList<CView*> m_viewList;

private:
    friend class CDocTemplate;
    CDocTemplate* m_pDocTemplate = nullptr;
};

/// An item of a document: the base of its client items. The document owns its items and deletes them with itself.
class KXFRAME_API CDocItem : public CCmdTarget
{
    DECLARE_SERIAL(CDocItem)

    CDocItem() = default;
    ~CDocItem() override;

    CDocument* GetDocument() const { return m_pDocument; }
    /// Static items show a picture only; they are never modified.
    virtual BOOL IsBlank() const { return FALSE; }
    /// Whether the item changed since it was last saved; the base keeps nothing.
    virtual BOOL IsModified() { return FALSE; }

    CDocument* m_pDocument = nullptr;
};

/// A document kept in a compound file. It holds a reference on its root storage while it has one.
///
/// The client items follow the document's own data in the main stream: a 32-bit count, then each item through the
/// archive's object protocol.
class KXFRAME_API COleDocument : public CDocument
{
    DECLARE_DYNAMIC(COleDocument)

    COleDocument() = default;
    /// Deletes the items and releases the root storage.
    ~COleDocument() override;

    /// Makes the document keep its data in a compound file.
    void EnableCompoundFile(BOOL enable = TRUE) { m_bCompoundFile = enable; }
    BOOL HasCompoundFile() const { return m_bCompoundFile; }

    /// The root storage, without a reference for the caller; null when the document has none.
    IStorage* GetRootStorage() const { return m_lpRootStg; }
    /// Releases the root storage, if any, and takes `storage`, adding a reference of its own.
    void SetRootStorage(IStorage* storage);
    void ReleaseRootStorage();

    // Client items.

    /// The document takes `item`; an item of another document leaves that one first.
    void AddItem(CDocItem* item);
    /// The document lets go of `item` without deleting it.
    void RemoveItem(CDocItem* item);
    POSITION GetStartPosition() const { return m_docItemList.GetHeadPosition(); }
    CDocItem* GetNextItem(POSITION& position) const { return m_docItemList.GetNext(position); }
    int GetItemCount() const { return static_cast<int>(m_docItemList.GetCount()); }
    /// The next client item from `position` on, skipping items of other kinds; null at the end.
    COleClientItem* GetNextClientItem(POSITION& position) const;
    /// The client item that is active in place in `view`; null when there is none.
    COleClientItem* GetInPlaceActiveItem(CWnd* view) const;
    /// The one client item that `view` has selected; null when it has none or several.
    COleClientItem* GetPrimarySelectedItem(CView* view) const;
    /// Completes the items' save: each client item that needs it adopts the storage it was saved into (with
    /// `success`) or drops it. A save that never calls this leaves the items' flags stale, which is harmless.
    virtual void CommitItems(BOOL success);
    /// Raises the next item number past `number`.
    void fixupNextItemNumber(DWORD number);
    /// The sub-storage in which client item `itemNumber` keeps its object: "Item " and the number in decimal.
    static CString GetItemStorageName(DWORD itemNumber);
    /// Marks the document modified when an item that is not static reports a change.
    virtual void UpdateModifiedFlag();

    /// Writes or reads the client items: a 32-bit count, then each item as an object. Loading adds them.
    void Serialize(CArchive& archive) override;

    /// A new document gets a temporary root storage, which goes with its last release; an embedded one keeps the
    /// storage that its container gave it.
    BOOL OnNewDocument() override;
    /// Opens the compound file transacted and read-write, else read-only, and reads it with LoadFromStorage.
    /// A failure is reported (ReportSaveLoadException) and leaves the document empty without storage.
    BOOL OnOpenDocument(const wchar_t* path) override;
    /// Creates the compound file at `path` and writes the document into it with SaveToStorage.
    BOOL OnSaveDocument(const wchar_t* path) override;
    void OnCloseDocument() override;
    /// Deletes the client items.
    void DeleteContents() override;

    /// Reads the document from the root storage; throws on failure. The base reads nothing.
    virtual void LoadFromStorage();
    /// Writes the document, or `object` when it is not null, into the root storage; throws on failure.
    virtual void SaveToStorage(CObject* object = nullptr);

    // Object commands.

    /// The active view of the application's active frame when it shows this document; null otherwise.
    CView* GetRoutingView() const;
    /// Puts the verbs of `item` (commands ID_OLE_VERB_FIRST on) into the object entry of the menu, with a convert
    /// entry (ID_OLE_EDIT_CONVERT) when `convert` is set. Without an item, or for a static one, the entry is disabled.
    static void UpdateObjectVerbMenu(CCmdUI* commandUI, COleClientItem* item, BOOL convert);
    afx_msg void OnUpdateObjectVerbMenu(CCmdUI* commandUI);
    /// Runs verb `id` - ID_OLE_VERB_FIRST on the routing view's selected item; FALSE lets the command go on.
    afx_msg BOOL OnObjectVerb(UINT id);
    /// The links dialog for the document.
    afx_msg void OnEditLinks();

    IStorage* m_lpRootStg = nullptr;
    BOOL m_bCompoundFile = FALSE;
    /// During a save: the storage written is the one that was loaded.
    BOOL m_bSameAsLoad = TRUE;
    /// During a save: the document takes the new storage as its own.
    BOOL m_bRemember = TRUE;
    /// The next number for a client item.
    DWORD m_dwNextItemNumber = 1;
    /// The target device of the document's drawing; null for the screen. The document owns it (CoTaskMemFree).
    DVTARGETDEVICE* m_ptd = nullptr;

    DECLARE_MESSAGE_MAP()

protected:
    CList<CDocItem*> m_docItemList;
};
