// The list of the web-folders view: the folders and documents of one web folder, filtered by the file dialog's types.
#pragma once

#include <kxlib/WebFolderCollection.h>

#include <kxframe/imagelist.h>
#include <kxframe/listctrl.h>

#include <memory>
#include <vector>

namespace KXLib300 {

/// Shows the children of the current node of the web folders: folders first, then the documents that the current
/// file type's patterns accept, each by name with its URL beside it. Opening a node asks the shell afresh. Activating
/// a document puts its name into the parent's file-name box and presses the parent's OK. Used through
/// CWebFolderCtrlMgr only; user-interface thread only.
class CWebFolderListCtrl : public CListCtrl
{
public:
    CWebFolderListCtrl();
    ~CWebFolderListCtrl() override;

    /// Remembers the file dialog's toolbar, builds the root of the namespace and the small images.
    void SetToolBar(CWnd* toolBar);
    /// `filter`: pairs of description and patterns, each ended by a null, the list by a second one; may be null.
    void SetFilter(const wchar_t* filter, int filterIndex);
    using CListCtrl::Create;
    /// Creates the list in `parent` with the view style `style` (LVS_LIST or LVS_REPORT) and opens the root.
    BOOL Create(const RECT& rect, CWnd* parent, DWORD style);

    /// Makes `node` the current one when the shell lists it; FALSE, with nothing changed, otherwise.
    BOOL OpenCollection(CWebFolderCollection* node);
    void FillList();
    /// Back to the root, without asking the shell again.
    void Reset();
    void SetFilterIndex(int index);
    BOOL ViewUpLevel();
    /// Opens the sub-folder of that name; one slash or backslash at its end is ignored. FALSE for a file.
    BOOL ViewDownLevel(KXString name);
    BOOL IsFileExist(const KXString& name) const;

    /// The current folder's URL with one "/" at its end; empty at the root.
    const KXString& getURLPath() const { return m_urlPath; }

protected:
    afx_msg void OnDblClick(NMHDR* notice, LRESULT* result);
    afx_msg void OnReturn(NMHDR* notice, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    void buildRoot();
    bool isShown(const CWebFolderCollection& child) const;
    void activate(int item);
    void setUpLevelEnabled(bool enabled);
    void putIntoFileNameBox(const KXString& name);
    CWebFolderCollection* childOfItem(int item) const;

    CWnd* m_parent = nullptr;
    IShellFolder* m_desktop = nullptr;
    CWnd* m_toolBar = nullptr;
    CImageList m_smallImages;
    std::unique_ptr<CWebFolderCollection> m_pRootCollection;
    CWebFolderCollection* m_current = nullptr;
    KXString m_urlPath;
    int m_filterIndex = 0;
    std::vector<KXString> m_patterns;
    int m_rootImage = -1;
    int m_lowerImage = -1;
};

} // namespace KXLib300
