// One node of the user's web folders: a folder or a file of the shell's namespace, with its web address.
#pragma once

#include <kxlib/kxstring.h>

#include <shlobj.h>

#include <memory>
#include <vector>

namespace KXLib300 {

/// A folder or a file among the web folders. A node owns its identifier list, its folder, its icon and its
/// children; deleting it deletes them. User-interface thread only; COM must be initialised on it.
class CWebFolderCollection
{
public:
    /// The root: `items` is absolute; both are taken over (the folder's one reference included).
    CWebFolderCollection(ITEMIDLIST* items, IShellFolder* folder);
    /// A child of `parent`: `items` relative to the parent's folder; `folder` null for a file; all are taken over.
    CWebFolderCollection(ITEMIDLIST* items, IShellFolder* folder, CWebFolderCollection* parent, const KXString& name,
                         const KXString& url, HICON icon);
    CWebFolderCollection(const CWebFolderCollection&) = delete;
    CWebFolderCollection& operator=(const CWebFolderCollection&) = delete;
    ~CWebFolderCollection();

    /// Asks the shell afresh for the folder's items and keeps those that have a name and a web address. The children
    /// are replaced only when the query succeeds, so a failure leaves them, and every pointer to them, as they were.
    /// E_FAIL for a file; an empty folder (the first item failing with E_FAIL) is a success.
    HRESULT Enumerate();
    /// The index of the first child of that name, without regard to case, or -1.
    int FindChild(const KXString& name) const;
    void DeleteChildren();

    const KXString& GetName() const { return m_name; }
    const KXString& GetURL() const { return m_url; }
    bool isFolder() const { return m_folder != nullptr; }
    CWebFolderCollection* getParent() const { return m_parent; }
    HICON getIcon() const { return m_icon; }
    int getChildCount() const { return static_cast<int>(m_children.size()); }
    /// Null for an index out of range.
    CWebFolderCollection* getChild(int index) const;

private:
    /// One item of this folder as a child node, or null when it has no name or no web address.
    std::unique_ptr<CWebFolderCollection> makeChild(ITEMIDLIST* items);
    KXString webAddressOf(const ITEMIDLIST* items, const KXString& parsingName);
    HICON smallIconOf(const ITEMIDLIST* items);

    IMalloc* m_allocator = nullptr;
    ITEMIDLIST* m_items = nullptr;
    IShellFolder* m_folder = nullptr;
    CWebFolderCollection* m_parent = nullptr;
    KXString m_name;
    KXString m_url;
    HICON m_icon = nullptr;
    std::vector<std::unique_ptr<CWebFolderCollection>> m_children;
};

} // namespace KXLib300
