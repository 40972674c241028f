// Documents: a document's path, title and modified flag, and the compound file that an OLE document lives in.
#pragma once

#include <kxframe/command.h>
#include <kxframe/string.h>

#include <objidl.h>

class CDocTemplate;

/// A document that a host reads and writes. Not safe for concurrent use; it belongs to the user-interface thread.
class KXFRAME_API CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const wchar_t* title);
    const CString& GetPathName() const { return m_strPathName; }
    /// Takes the full form of `path` and its last part as the title. `addToMRU` is for hosts that keep such a list.
    virtual void SetPathName(const wchar_t* path, BOOL addToMRU = TRUE);
    void ClearPathName();

    /// The template that made the document (CDocTemplate::AddDocument sets it); null for one made by hand.
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    /// Empties the document's data; the base has none.
    virtual void DeleteContents();
    /// Empties the document, forgets its path and clears its modified flag.
    virtual BOOL OnNewDocument();
    /// Empties the document and, when m_bAutoDelete is set, deletes it.
    virtual void OnCloseDocument();

    /// Whether the document deletes itself when it is closed.
    BOOL m_bAutoDelete = TRUE;
    /// Whether the document is embedded in another application's document.
    BOOL m_bEmbedded = FALSE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;

private:
    friend class CDocTemplate;
    CDocTemplate* m_pDocTemplate = nullptr;
};

/// A document kept in a compound file. It holds a reference on its root storage while it has one.
class KXFRAME_API COleDocument : public CDocument
{
    DECLARE_DYNAMIC(COleDocument)

    COleDocument() = default;
    /// Releases the root storage.
    ~COleDocument() override;

    /// Makes the document keep its data in a compound file.
    void EnableCompoundFile(BOOL enable = TRUE) { m_bCompoundFile = enable; }
    BOOL HasCompoundFile() const { return m_bCompoundFile; }

    /// The root storage, without a reference for the caller; null when the document has none.
    IStorage* GetRootStorage() const { return m_lpRootStg; }
    /// Releases the root storage, if any, and takes `storage`, adding a reference of its own.
    void SetRootStorage(IStorage* storage);
    void ReleaseRootStorage();

    void OnCloseDocument() override;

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
};
