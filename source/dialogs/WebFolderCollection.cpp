// The nodes of the web-folders namespace and their enumeration.
#include <kxlib/WebFolderCollection.h>

#include <kxlib/kxstrutil.h>
#include <kxlib/winutil.h>

#include <mirtel.h>
#include <shlwapi.h>

namespace KXLib300 {

namespace {

/// A COM pointer owned for one call.
template <class Interface>
struct Held
{
    Interface* pointer = nullptr;
    Held() = default;
    // A copy would release the same reference twice.
    Held(const Held&) = delete;
    ~Held()
    {
        // Covers each early return of a caller, and a query that left the pointer null.
        if (pointer)
            pointer->Release();
    }
    // For shell calls that hand back an interface through void**. Use it only while the pointer is
    // null, since a reference already held would be overwritten without a Release.
    void** out() { return reinterpret_cast<void**>(&pointer); }
};

/// A name of the item in the shell's string record, which may be wide, ANSI inside the record, or ANSI at an offset
/// into the item's identifier list. FALSE when the folder cannot give it.
bool displayName(IShellFolder* folder, const ITEMIDLIST* items, SHGDNF kind, KXString& name)
{
    STRRET record{};
    if (FAILED(folder->GetDisplayNameOf(items, kind, &record)))
        return false;
    wchar_t* text = nullptr;
    // StrRetToStrW frees a wide record's own text in every case.
    if (FAILED(StrRetToStrW(&record, items, &text)) || !text)
        return false;
    // Assigned before the buffer is freed on the next line.
    name = text;
    CoTaskMemFree(text);
    return true;
}

} // namespace

// Takes over the identifier list and the folder reference without a copy or an AddRef; the
// destructor frees both, so the caller must not.
CWebFolderCollection::CWebFolderCollection(ITEMIDLIST* items, IShellFolder* folder) : m_items(items), m_folder(folder)
{
    // Without the shell allocator, the destructor and makeChild fall back on CoTaskMemFree.
    if (FAILED(SHGetMalloc(&m_allocator)))
        m_allocator = nullptr;
}

CWebFolderCollection::CWebFolderCollection(ITEMIDLIST* items, IShellFolder* folder, CWebFolderCollection* parent,
                                           const KXString& name, const KXString& url, HICON icon)
    : CWebFolderCollection(items, folder)
{
    // The parent is only referred to, as it owns this node through its child list. The icon handle
    // is taken over and destroyed with the node.
    m_parent = parent;
    m_name = name;
    m_url = url;
    m_icon = icon;
}

CWebFolderCollection::~CWebFolderCollection()
{
    // The children go while this node, to which their parent pointers lead, is still whole. The
    // allocator is released last because it is needed to free the identifier list.
    DeleteChildren();
    if (m_folder)
        m_folder->Release();
    if (m_items) {
        if (m_allocator)
            m_allocator->Free(m_items);
        else
            CoTaskMemFree(m_items);
    }
    if (m_icon)
        ::DestroyIcon(m_icon);
    if (m_allocator)
        m_allocator->Release();
}

// Destroys the whole subtree, since each child clears its own children in turn; pointers obtained
// from getChild are invalid afterwards.
void CWebFolderCollection::DeleteChildren()
{
    m_children.clear();
}

CWebFolderCollection* CWebFolderCollection::getChild(int index) const
{
    return index >= 0 && index < getChildCount() ? m_children[index].get() : nullptr;
}

int CWebFolderCollection::FindChild(const KXString& name) const
{
    // Ignores case and returns the first match, so later children with the same name are not
    // reached.
    for (int index = 0; index < getChildCount(); ++index)
        if (KXCompareString(NORM_IGNORECASE, m_children[index]->m_name, -1, name, -1, MirtelGetCompareLocale()) ==
            CSTR_EQUAL)
            return index;
    return -1;
}

HRESULT CWebFolderCollection::Enumerate()
{
    // A node whose item could not be opened as a folder has none, and is reported as a failure,
    // not as an empty list.
    if (!m_folder)
        return E_FAIL;
    Held<IEnumIDList> items;
    const HRESULT asked = m_folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items.pointer);
    if (FAILED(asked))
        return asked;
    std::vector<std::unique_ptr<CWebFolderCollection>> children;
    // S_FALSE: the folder has nothing to list, and gives no enumerator.
    for (bool first = true; items.pointer; first = false) {
        ITEMIDLIST* item = nullptr;
        ULONG fetched = 0;
        const HRESULT next = items.pointer->Next(1, &item, &fetched);
        // E_FAIL on the very first request is treated as an empty folder; later on it is an error
        // like any other.
        if (next == E_FAIL && first)
            break;
        // The nodes gathered so far are destroyed with the local vector, and m_children stays as
        // it was.
        if (FAILED(next))
            return next;
        if (next != S_OK || fetched == 0 || !item)
            break;
        // The item now belongs to makeChild, which frees it or puts it into the node. Items
        // without a web address give null and are skipped.
        if (auto child = makeChild(item))
            children.push_back(std::move(child));
    }
    // Replaced only now: a failed query keeps the nodes that the list may still show.
    m_children = std::move(children);
    return S_OK;
}

// Owns items from the start: every refusal frees the list before returning null, and on success
// the new node takes it.
std::unique_ptr<CWebFolderCollection> CWebFolderCollection::makeChild(ITEMIDLIST* items)
{
    auto freeItems = [&] {
        if (m_allocator)
            m_allocator->Free(items);
        else
            CoTaskMemFree(items);
    };
    KXString name, parsingName;
    if (!displayName(m_folder, items, SHGDN_INFOLDER, name) ||
        !displayName(m_folder, items, SHGDN_FORPARSING, parsingName)) {
        freeItems();
        return nullptr;
    }
    const KXString url = webAddressOf(items, parsingName);
    if (url.IsEmpty()) {
        freeItems();
        return nullptr;
    }
    IShellFolder* folder = nullptr;
    // Failure is normal for an item that is not a folder. The node is still made, but Enumerate on
    // it returns E_FAIL.
    if (FAILED(m_folder->BindToObject(items, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
        folder = nullptr;
    const HICON icon = smallIconOf(items);
    return std::make_unique<CWebFolderCollection>(items, folder, this, name, url, icon);
}

// Tries the parsing name first and the item's info tip second. An empty result means that neither
// is a URL, and makeChild then drops the item.
KXString CWebFolderCollection::webAddressOf(const ITEMIDLIST* items, const KXString& parsingName)
{
    if (IsURLPathName(parsingName))
        return parsingName;
    Held<IQueryInfo> info;
    const ITEMIDLIST* one[] = {items};
    if (FAILED(m_folder->GetUIObjectOf(nullptr, 1, one, IID_IQueryInfo, nullptr, info.out())) || !info.pointer)
        return KXString();
    wchar_t* tip = nullptr;
    KXString address;
    if (SUCCEEDED(info.pointer->GetInfoTip(0, &tip)) && tip)
        address = tip;
    // Also reached with a null tip, which CoTaskMemFree accepts.
    CoTaskMemFree(tip);
    return IsURLPathName(address) ? address : KXString();
}

// The caller owns the returned handle. Null is a valid outcome at each step and only means that
// the node has no icon.
HICON CWebFolderCollection::smallIconOf(const ITEMIDLIST* items)
{
    Held<IExtractIconW> extractor;
    const ITEMIDLIST* one[] = {items};
    if (FAILED(m_folder->GetUIObjectOf(nullptr, 1, one, IID_IExtractIconW, nullptr, extractor.out())) ||
        !extractor.pointer)
        return nullptr;
    wchar_t location[MAX_PATH] = {};
    int index = 0;
    UINT flags = 0;
    if (FAILED(extractor.pointer->GetIconLocation(0, location, MAX_PATH, &index, &flags)))
        return nullptr;
    HICON large = nullptr, small = nullptr;
    // The low word asks for a large icon of 32 pixels, the high word for a small one of 16.
    if (FAILED(extractor.pointer->Extract(location, index, &large, &small, MAKELONG(32, 16))))
        return nullptr;
    // Only the small icon is kept; the large one would otherwise leak with each item listed.
    if (large)
        ::DestroyIcon(large);
    return small;
}

} // namespace KXLib300
