// The list of the web-folders view: filling, sorting, walking the folders, and the user's choices in it.
#include <kxlib/WebFolderListCtrl.h>

#include "dialogs/file_dialog_panel.h"
#include "system/key_state.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxwildcard.h>
#include <kxlib/winutil.h>

#include <mirtel.h>

namespace KXLib300 {

namespace {

/// The Web Folders namespace inside My Computer, where the system has no network-places folder for it.
constexpr wchar_t kWebFoldersName[] = L"::{BDEADF00-C265-11d0-BCED-00A0C90AB50F}";
constexpr int kNameColumnWidth = 130;
constexpr int kURLColumnWidth = 230;

bool atLeastWindows2000()
{
    return IsWindowsNT() && LOBYTE(LOWORD(::GetVersion())) >= 5;
}

/// The name and extension at the end of a URL.
KXString filePartOf(const KXString& url)
{
    const int slash = std::max(url.ReverseFind(L'/'), url.ReverseFind(L'\\'));
    return url.Mid(slash + 1);
}

int CALLBACK compareNodes(LPARAM first, LPARAM second, LPARAM list)
{
    const auto* owner = reinterpret_cast<const CWebFolderCollection*>(list);
    const CWebFolderCollection* a = owner->getChild(static_cast<int>(first));
    const CWebFolderCollection* b = owner->getChild(static_cast<int>(second));
    if (!a || !b)
        return 0;
    if (a->isFolder() != b->isFolder())
        return a->isFolder() ? -1 : 1;
    return static_cast<int>(
               KXCompareString(NORM_IGNORECASE, a->GetName(), -1, b->GetName(), -1, MirtelGetCompareLocale())) -
           CSTR_EQUAL;
}

} // namespace

BEGIN_MESSAGE_MAP(CWebFolderListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CWebFolderListCtrl::OnDblClick)
    ON_NOTIFY_REFLECT(NM_RETURN, &CWebFolderListCtrl::OnReturn)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CWebFolderListCtrl::OnItemChanged)
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CWebFolderListCtrl::CWebFolderListCtrl() = default;

CWebFolderListCtrl::~CWebFolderListCtrl()
{
    if (m_hWnd)
        DestroyWindow();
    m_pRootCollection.reset();
    if (m_desktop)
        m_desktop->Release();
}

void CWebFolderListCtrl::SetToolBar(CWnd* toolBar)
{
    m_toolBar = toolBar;
    if (!m_desktop && FAILED(SHGetDesktopFolder(&m_desktop)))
        m_desktop = nullptr;
    buildRoot();
    m_smallImages.DeleteImageList();
    m_smallImages.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 1);
    for (auto [icon, index] : {std::pair{IDI_PLACES_WEB_FOLDERS, &m_rootImage}, {IDI_WEB_FOLDER_ITEM, &m_lowerImage}}) {
        const HICON picture =
            static_cast<HICON>(::LoadImageW(filepanel::resourceModuleOf(icon, RT_GROUP_ICON), MAKEINTRESOURCEW(icon),
                                            IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        *index = picture ? m_smallImages.Add(picture) : -1;
        if (picture)
            ::DestroyIcon(picture);
    }
}

void CWebFolderListCtrl::buildRoot()
{
    m_pRootCollection.reset();
    m_current = nullptr;
    if (!m_desktop)
        return;
    ITEMIDLIST* items = nullptr;
    IShellFolder* folder = nullptr;
    if (atLeastWindows2000()) {
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETHOOD, &items)) && items &&
            FAILED(m_desktop->BindToObject(items, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
            folder = nullptr;
    } else if (IsWebFoldersAvailable()) {
        ITEMIDLIST* computerItems = nullptr;
        IShellFolder* computer = nullptr;
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerItems)) && computerItems &&
            SUCCEEDED(m_desktop->BindToObject(computerItems, nullptr, IID_IShellFolder,
                                              reinterpret_cast<void**>(&computer)))) {
            wchar_t name[std::size(kWebFoldersName)];
            wcscpy_s(name, kWebFoldersName);
            if (SUCCEEDED(computer->ParseDisplayName(nullptr, nullptr, name, nullptr, &items, nullptr)) && items &&
                FAILED(computer->BindToObject(items, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
                folder = nullptr;
            computer->Release();
        }
        CoTaskMemFree(computerItems);
    }
    if (!folder) {
        CoTaskMemFree(items);
        return;
    }
    m_pRootCollection = std::make_unique<CWebFolderCollection>(items, folder);
    m_current = m_pRootCollection.get();
}

void CWebFolderListCtrl::SetFilter(const wchar_t* filter, int filterIndex)
{
    m_filterIndex = filterIndex;
    m_patterns.clear();
    if (!filter)
        return;
    for (bool pattern = false; *filter; pattern = !pattern) {
        if (pattern)
            m_patterns.emplace_back(filter);
        filter += wcslen(filter) + 1;
    }
}

BOOL CWebFolderListCtrl::Create(const RECT& rect, CWnd* parent, DWORD style)
{
    m_parent = parent;
    if (!CListCtrl::Create(style | WS_TABSTOP | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL |
                               LVS_EDITLABELS | LVS_SHAREIMAGELISTS | LVS_SINGLESEL,
                           rect, parent, filepanel::kUnnumberedControl))
        return FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_INFOTIP);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    SetImageList(m_smallImages.GetSafeHandle(), LVSIL_SMALL);
    KXString heading;
    heading.LoadString(IDS_WEB_FOLDER_NAME_COLUMN);
    InsertColumn(0, heading, LVCFMT_LEFT, kNameColumnWidth);
    heading.LoadString(IDS_WEB_FOLDER_URL_COLUMN);
    InsertColumn(1, heading, LVCFMT_LEFT, kURLColumnWidth);
    ShowWindow(SW_SHOW);
    OpenCollection(m_pRootCollection.get());
    return TRUE;
}

BOOL CWebFolderListCtrl::OpenCollection(CWebFolderCollection* node)
{
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const bool opened = node && SUCCEEDED(node->Enumerate());
    ::SetCursor(previous);
    if (!opened)
        return FALSE;
    m_current = node;
    m_urlPath = node->GetURL();
    if (!m_urlPath.IsEmpty() && m_urlPath[m_urlPath.GetLength() - 1] != L'/')
        m_urlPath += L"/";
    FillList();
    return TRUE;
}

bool CWebFolderListCtrl::isShown(const CWebFolderCollection& child) const
{
    // Without patterns for the current type, nothing is filtered out.
    if (child.isFolder() || m_filterIndex < 0 || m_filterIndex >= static_cast<int>(m_patterns.size()))
        return true;
    const KXString file = filePartOf(child.GetURL());
    const KXString& patterns = m_patterns[m_filterIndex];
    for (int start = 0; start <= patterns.GetLength();) {
        int end = patterns.Find(L';', start);
        if (end < 0)
            end = patterns.GetLength();
        const KXString piece = patterns.Mid(start, end - start);
        if (!piece.IsEmpty() && MatchStringPattern(file, piece, FALSE))
            return true;
        start = end + 1;
    }
    return false;
}

void CWebFolderListCtrl::FillList()
{
    if (!m_hWnd)
        return;
    DeleteAllItems();
    if (!m_current)
        return;
    const int defaultImage = m_current == m_pRootCollection.get() ? m_rootImage : m_lowerImage;
    for (int index = 0; index < m_current->getChildCount(); ++index) {
        const CWebFolderCollection& child = *m_current->getChild(index);
        if (!isShown(child))
            continue;
        // Each refill adds the items' own icons again; the list is small and lives only as long as the dialog.
        const int image = child.getIcon() ? m_smallImages.Add(child.getIcon()) : defaultImage;
        const int item = InsertItem(GetItemCount(), child.GetName(), image);
        if (item < 0)
            continue;
        SetItemText(item, 1, child.GetURL());
        SetItemData(item, static_cast<DWORD_PTR>(index));
    }
    SortItems(&compareNodes, reinterpret_cast<DWORD_PTR>(m_current));
}

void CWebFolderListCtrl::Reset()
{
    m_current = m_pRootCollection.get();
    m_urlPath.Empty();
    FillList();
}

void CWebFolderListCtrl::SetFilterIndex(int index)
{
    m_filterIndex = index;
    FillList();
}

BOOL CWebFolderListCtrl::ViewUpLevel()
{
    if (!m_current || !OpenCollection(m_current->getParent()))
        return FALSE;
    if (!m_current->getParent())
        setUpLevelEnabled(false);
    return TRUE;
}

BOOL CWebFolderListCtrl::ViewDownLevel(KXString name)
{
    if (!name.IsEmpty() && (name[name.GetLength() - 1] == L'\\' || name[name.GetLength() - 1] == L'/'))
        name.Truncate(name.GetLength() - 1);
    if (!m_current || !OpenCollection(m_current->getChild(m_current->FindChild(name))))
        return FALSE;
    // Below the root there is a level to go up to, however the folder was opened (by a name typed, too).
    setUpLevelEnabled(true);
    return TRUE;
}

BOOL CWebFolderListCtrl::IsFileExist(const KXString& name) const
{
    return m_current && m_current->FindChild(name) != -1;
}

CWebFolderCollection* CWebFolderListCtrl::childOfItem(int item) const
{
    return item >= 0 && m_current ? m_current->getChild(static_cast<int>(GetItemData(item))) : nullptr;
}

void CWebFolderListCtrl::setUpLevelEnabled(bool enabled)
{
    if (m_toolBar && m_toolBar->GetSafeHwnd())
        m_toolBar->SendMessage(TB_ENABLEBUTTON, filepanel::kUpOneLevel, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void CWebFolderListCtrl::putIntoFileNameBox(const KXString& name)
{
    if (m_parent)
        if (HWND box = filepanel::fileNameBox(m_parent->GetSafeHwnd()))
            ::SetWindowTextW(box, name);
}

void CWebFolderListCtrl::activate(int item)
{
    CWebFolderCollection* child = childOfItem(item);
    if (!child)
        return;
    if (child->isFolder()) {
        if (OpenCollection(child))
            setUpLevelEnabled(true);
        return;
    }
    putIntoFileNameBox(child->GetName());
    if (m_parent)
        filepanel::clickButton(m_parent->GetSafeHwnd(), IDOK);
}

void CWebFolderListCtrl::OnDblClick(NMHDR* notice, LRESULT* result)
{
    activate(reinterpret_cast<NMITEMACTIVATE*>(notice)->iItem);
    *result = 0;
}

void CWebFolderListCtrl::OnReturn(NMHDR*, LRESULT* result)
{
    activate(GetNextItem(-1, LVNI_SELECTED));
    *result = 0;
}

void CWebFolderListCtrl::OnItemChanged(NMHDR* notice, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(notice);
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED)) {
        const CWebFolderCollection* child = childOfItem(change->iItem);
        if (child && !child->isFolder())
            putIntoFileNameBox(child->GetName());
    }
    *result = 0;
}

UINT CWebFolderListCtrl::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

void CWebFolderListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The list wants every key, Return included, so it moves the focus on Tab itself.
    if (key == VK_TAB && m_parent)
        m_parent->PostMessage(WM_NEXTDLGCTL, isKeyDown(VK_SHIFT) ? 1 : 0, 0);
    CListCtrl::OnKeyDown(key, repeat, flags);
}

} // namespace KXLib300
