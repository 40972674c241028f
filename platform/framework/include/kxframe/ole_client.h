// OLE containers: the data objects that offer data to a container, and the client items through which a document
// holds embedded and linked OLE objects and static pictures.
//
// Everything here belongs to the user-interface thread of the item's document, which must have initialised OLE.
#pragma once

#include <kxframe/document.h>
#include <kxframe/geometry.h>

#include <oleidl.h>

#include <memory>
#include <vector>

class CDC;
class CFrameWnd;
class CView;
class CWnd;

/// A data object that a container reads from: one it was given, or the clipboard's.
class KXFRAME_API COleDataObject
{
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    /// Takes `data`; with `autoRelease` the wrapper releases it when it lets go of it. Any earlier one is let go of.
    void Attach(IDataObject* data, BOOL autoRelease = TRUE);
    /// Lets go of the data object.
    void Release();
    /// Takes the clipboard's data object; FALSE when there is none.
    BOOL AttachClipboard();

    /// The data object; with `addRef`, the caller gets a reference of its own.
    IDataObject* GetIDataObject(BOOL addRef) const;
    BOOL IsDataAvailable(CLIPFORMAT format, const FORMATETC* description = nullptr) const;
    /// The data of `format` in `medium`, which the caller releases (ReleaseStgMedium); FALSE when there is none.
    BOOL GetData(CLIPFORMAT format, STGMEDIUM* medium, const FORMATETC* description = nullptr) const;

private:
    IDataObject* m_data = nullptr;
    BOOL m_autoRelease = TRUE;
};

/// The states of a client item's object.
enum OLE_ITEMSTATE : UINT
{
    emptyState = 0,    ///< no object
    loadedState = 1,   ///< loaded, its server not running
    openState = 2,     ///< open in its server's own window
    activeState = 3,   ///< active in place
    activeUIState = 4, ///< active in place with its menus and tools
};

/// What an item's object told the container.
enum OLE_NOTIFICATION : UINT
{
    OLE_CHANGED,
    OLE_SAVED,
    OLE_CLOSED,
    OLE_RENAMED,
    OLE_CHANGED_STATE,
    OLE_CHANGED_ASPECT,
};

/// The kinds of object an item holds; stored files keep these values.
enum OLE_OBJTYPE : UINT
{
    OT_UNKNOWN = 0,
    OT_LINK = 1,
    OT_EMBEDDED = 2,
    OT_STATIC = 3,
};

/// An OLE object in a COleDocument. The item lives in its document's list, which deletes it; its object keeps its
/// state in the sub-storage GetItemName names in the document's root storage (or in memory when the document has
/// none). The item holds a reference on its object and on its storage.
///
/// Creation fills an empty item: it takes a new item number, creates the storage and makes the object; a failure
/// leaves the item empty, with the system's result in m_scLast. Operations that fail throw COleException* unless
/// they answer a truth value.
class KXFRAME_API COleClientItem : public CDocItem
{
    DECLARE_DYNAMIC(COleClientItem)

public:
    explicit COleClientItem(COleDocument* document = nullptr);
    /// Releases the object and the storage; the sub-storage stays in the document's file.
    ~COleClientItem() override;

    // Creation.

    /// A static picture of `data`: with OLERENDER_FORMAT, `format` (or `description`) says which form it keeps.
    BOOL CreateStaticFromData(COleDataObject& data, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0,
                              FORMATETC* description = nullptr);
    /// An embedded object made from `data`.
    BOOL CreateFromData(COleDataObject& data, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0,
                        FORMATETC* description = nullptr);
    /// A link to the source that `data` describes.
    BOOL CreateLinkFromData(COleDataObject& data, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0,
                            FORMATETC* description = nullptr);
    /// A new object of class `classId`.
    BOOL CreateNewItem(REFCLSID classId, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0,
                       FORMATETC* description = nullptr);
    /// An object embedding, or linking to, the file `path`.
    BOOL CreateFromFile(const wchar_t* path, REFCLSID classId = CLSID_NULL, OLERENDER render = OLERENDER_DRAW,
                        CLIPFORMAT format = 0, FORMATETC* description = nullptr);
    BOOL CreateLinkFromFile(const wchar_t* path, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0,
                            FORMATETC* description = nullptr);

    /// Whether the clipboard holds something an item can embed, or link to.
    static BOOL CanPaste();
    static BOOL CanPasteLink();

    // State.

    COleDocument* GetDocument() const;
    OLE_OBJTYPE GetType() const { return m_nItemType; }
    UINT GetItemState() const { return m_nItemState; }
    SCODE GetLastStatus() const { return m_scLast; }
    DVASPECT GetDrawAspect() const { return m_nDrawAspect; }
    /// Shows the object in `aspect` from now on.
    void SetDrawAspect(DVASPECT aspect);
    /// The object's picture as an icon: `metafile` is a METAFILEPICT block, which the caller keeps.
    BOOL SetIconicMetafile(HGLOBAL metafile);
    /// The name of the item's sub-storage.
    CString GetItemName() const { return COleDocument::GetItemStorageName(m_dwItemNumber); }
    BOOL IsInPlaceActive() const { return m_nItemState == activeState || m_nItemState == activeUIState; }
    BOOL IsOpen() const { return m_nItemState == openState; }
    BOOL IsRunning() const;
    /// The view in which the item is active in place; null otherwise.
    CView* GetActiveView() const { return m_pView; }
    /// The window of an object active in place; null otherwise.
    HWND GetInPlaceWindow() const;
    BOOL IsModified() override;
    BOOL IsBlank() const override { return m_nItemType == OT_STATIC; }
    /// The client site that the item gives its object, without a reference for the caller.
    IOleClientSite* GetClientSite() const;

    // Operations.

    /// Draws the object's `aspect` (-1: the item's draw aspect) into `rect`; FALSE when the object cannot draw.
    virtual BOOL Draw(CDC* dc, LPCRECT rect, DVASPECT aspect = static_cast<DVASPECT>(-1));
    /// Runs `verb` on the object in `view` (null: none); throws on failure.
    void Activate(LONG verb, CView* view, LPMSG message = nullptr);
    /// As Activate, reporting a failure to the user (ReportError); FALSE then.
    virtual BOOL DoVerb(LONG verb, CView* view, LPMSG message = nullptr);
    /// Brings a link's picture up to date from its source; FALSE with the result in m_scLast.
    BOOL UpdateLink();
    /// Closes the running object, which returns to the loaded state.
    void Close(OLECLOSE option = OLECLOSE_SAVEIFDIRTY);
    /// Ends in-place activation, and the user interface with it.
    void Deactivate();
    void DeactivateUI();
    /// Tells an object active in place its new position, by default that of OnGetItemPosition.
    BOOL SetItemRects(LPCRECT position = nullptr, LPCRECT clip = nullptr);
    /// Turns the object into one of class `classId`.
    BOOL ConvertTo(REFCLSID classId);
    /// Closes and releases the object, removes its sub-storage from the document's storage, and with `autoDelete`
    /// deletes the item.
    virtual void Delete(BOOL autoDelete = TRUE);
    /// Shows the message of `status` for the item; FALSE when there is none to show.
    virtual BOOL ReportError(SCODE status) const;

    /// Completes a save into a new storage: with `success` the item adopts the storage it was saved into, else drops
    /// it. An item that needs no commit is left alone.
    virtual void CommitItem(BOOL success);
    /// Writes or reads the item: its number, draw aspect and moniker flag in the archive, its object in its
    /// sub-storage.
    void Serialize(CArchive& archive) override;

    // Notifications from the object; the base keeps the document's views and flag in step.

    virtual void OnChange(OLE_NOTIFICATION notification, DWORD param);
    virtual BOOL CanActivate();
    virtual void OnActivate();
    virtual void OnActivateUI();
    virtual void OnDeactivateUI(BOOL undoable);
    virtual void OnDeactivate();
    /// The object's wish for a new place; the base takes it (SetItemRects) and answers TRUE.
    virtual BOOL OnChangeItemPosition(const CRect& position);
    /// The item's place in the view's client coordinates; the base gives an empty rectangle.
    virtual void OnGetItemPosition(CRect& position);
    /// Hides the frame's visible control bars while an object active in place asks for the container's tools to go
    /// (`show` FALSE), and shows again those it hid (`show` TRUE), once its interface goes. The status bar stays.
    virtual void OnShowControlBars(CFrameWnd* frame, BOOL show);

    // The item's state; derived items read and write it.

    IOleObject* m_lpObject = nullptr;
    DWORD m_dwItemNumber = 0;
    DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
    SCODE m_scLast = S_OK;
    IStorage* m_lpStorage = nullptr;
    ILockBytes* m_lpLockBytes = nullptr;
    /// During a save into another storage: the sub-storage written there.
    IStorage* m_lpNewStorage = nullptr;
    DWORD m_dwConnection = 0;
    BOOL m_bLinkUnavail = FALSE;
    BOOL m_bMoniker = FALSE;
    BOOL m_bNeedCommit = FALSE;
    OLE_OBJTYPE m_nItemType = OT_UNKNOWN;
    UINT m_nItemState = emptyState;
    CView* m_pView = nullptr;

protected:
    /// A new number from the document.
    DWORD GetNewItemNumber();
    /// Creates the item's storage: its sub-storage in the document's root storage, else one in memory.
    void GetItemStorage();
    /// Ends a creation whose system call gave `status`: on success the item learns its object's kind and listens to
    /// it; on failure it releases what it made. The result is whether it succeeded.
    BOOL FinishCreate(SCODE status);
    /// Throws COleException* for a failed `status`, keeping it in m_scLast.
    void CheckGeneral(SCODE status);
    /// Saves the object into its sub-storage (the document's m_bSameAsLoad says whether that is the one it was
    /// loaded from) and commits it; the system's result.
    HRESULT SaveObject();
    /// Opens the sub-storage of m_dwItemNumber and loads the object from it; the system's result. With
    /// `reassignMoniker` the object's relative moniker is assigned again.
    HRESULT LoadObject(BOOL reassignMoniker);
    /// Releases the object, its advise connection and its storages; the item is empty again.
    void ReleaseAll();
    /// The object has been told that its save is complete (IPersistStorage::SaveCompleted).
    void SaveCompletedElsewhere() { m_bSaveOpen = FALSE; }

private:
    class Sites;
    /// The object's save into its own storage when it asks for one; the system's result.
    HRESULT saveInPlace();
    HRESULT moniker(DWORD assign, DWORD which, IMoniker** result);
    void listen();
    IStorage* documentStorage() const;
    void updateViews();

    std::unique_ptr<Sites> m_sites;
    /// The object was saved and waits to be told that the save is complete.
    BOOL m_bSaveOpen = FALSE;
    /// The last save into another storage copied a clean object's storage instead of saving the object.
    BOOL m_bSavedByCopy = FALSE;
    /// The control bars OnShowControlBars hid, to show again.
    std::vector<HWND> m_hiddenBars;
};
