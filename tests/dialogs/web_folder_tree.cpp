// A made-up tree of web folders, behind the library's view of the desktop folder.
#include "dialogs/web_folder_tree.h"
#include "support/com_objects.h"

#include <shlwapi.h>

#include <cstring>

namespace kxtest {

namespace {

WebFolderTree* theTree = nullptr;

/// An item's identifier: the node's address, and for the offset form its ANSI name after it.
struct ItemData
{
    USHORT size;
    WebNode* node;
};

ITEMIDLIST* makeItem(WebNode* node)
{
    const std::string ansi(node->name.begin(), node->name.end());
    const size_t size = sizeof(ItemData) + ansi.size() + 1;
    auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(size + sizeof(USHORT)));
    ItemData data{static_cast<USHORT>(size), node};
    std::memcpy(bytes, &data, sizeof(data));
    std::memcpy(bytes + sizeof(ItemData), ansi.c_str(), ansi.size() + 1);
    std::memset(bytes + size, 0, sizeof(USHORT));
    return reinterpret_cast<ITEMIDLIST*>(bytes);
}

WebNode* nodeOf(PCUIDLIST_RELATIVE item)
{
    ItemData data;
    std::memcpy(&data, item, sizeof(data));
    return data.node;
}

template <class... Interfaces>
class Unknown : public kxtest::CountedObject<Interfaces...>
{
protected:
    template <class First>
    HRESULT answer(REFIID iid, void** out, const IID& firstIid)
    {
        if (iid == IID_IUnknown || iid == firstIid) {
            *out = static_cast<First*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
};

class Listing : public Unknown<IEnumIDList>
{
public:
    explicit Listing(WebNode* folder) : m_folder(folder) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return answer<IEnumIDList>(iid, out, IID_IEnumIDList);
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG, PITEMID_CHILD* items, ULONG* fetched) override
    {
        if (m_next >= m_folder->children.size()) {
            if (fetched)
                *fetched = 0;
            return S_FALSE;
        }
        items[0] = makeItem(m_folder->children[m_next++].get());
        if (fetched)
            *fetched = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        m_next += count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    WebNode* m_folder;
    size_t m_next = 0;
};

class Tip : public Unknown<IQueryInfo>
{
public:
    explicit Tip(std::wstring text) : m_text(std::move(text)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return answer<IQueryInfo>(iid, out, IID_IQueryInfo);
    }
    HRESULT STDMETHODCALLTYPE GetInfoTip(DWORD, LPWSTR* text) noexcept override
    {
        return SHStrDupW(m_text.c_str(), text);
    }
    HRESULT STDMETHODCALLTYPE GetInfoFlags(DWORD* flags) noexcept override
    {
        *flags = 0;
        return S_OK;
    }

private:
    std::wstring m_text;
};

/// Gives the system's own small and large folder icons.
class Icon : public Unknown<IExtractIconW>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return answer<IExtractIconW>(iid, out, IID_IExtractIconW);
    }
    HRESULT STDMETHODCALLTYPE GetIconLocation(UINT, LPWSTR file, UINT size, int* index, UINT* flags) noexcept override
    {
        wcscpy_s(file, size, L"shell32.dll");
        *index = 3;
        *flags = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Extract(LPCWSTR file, UINT index, HICON* large, HICON* small, UINT) noexcept override
    {
        return ::ExtractIconExW(file, static_cast<int>(index), large, small, 1) > 0 ? S_OK : E_FAIL;
    }
};

class Folder : public Unknown<IShellFolder>
{
public:
    explicit Folder(WebNode* node) : m_node(node) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return answer<IShellFolder>(iid, out, IID_IShellFolder);
    }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList** out) override
    {
        ++theTree->listings;
        if (m_node->failListing) {
            m_node->failListing = false;
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
        *out = new Listing(m_node);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE item, IBindCtx*, REFIID iid, void** out) override
    {
        WebNode* child = nodeOf(item);
        *out = nullptr;
        if (!child->folder || iid != IID_IShellFolder)
            return E_NOINTERFACE;
        *out = static_cast<IShellFolder*>(new Folder(child));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID iid, UINT*,
                                            void** out) override
    {
        *out = nullptr;
        if (count != 1)
            return E_INVALIDARG;
        WebNode* child = nodeOf(items[0]);
        if (iid == IID_IQueryInfo && !child->tip.empty()) {
            *out = static_cast<IQueryInfo*>(new Tip(child->tip));
            return S_OK;
        }
        if (iid == IID_IExtractIconW && child->folder) {
            *out = static_cast<IExtractIconW*>(new Icon);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF kind, STRRET* name) override
    {
        WebNode* child = nodeOf(item);
        if (child->unreadableName)
            return E_FAIL;
        const std::wstring& text = (kind & SHGDN_FORPARSING) ? child->parsingName : child->name;
        const NameForm form = (kind & SHGDN_FORPARSING) ? NameForm::wide : child->form;
        switch (form) {
        case NameForm::wide:
            name->uType = STRRET_WSTR;
            return SHStrDupW(text.c_str(), &name->pOleStr);
        case NameForm::ansi:
            name->uType = STRRET_CSTR;
            for (size_t index = 0; index <= text.size(); ++index)
                name->cStr[index] = static_cast<char>(index < text.size() ? text[index] : 0);
            return S_OK;
        case NameForm::offset:
            name->uType = STRRET_OFFSET;
            name->uOffset = sizeof(ItemData);
            return S_OK;
        }
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override
    {
        return E_NOTIMPL;
    }

private:
    WebNode* m_node;
};

/// The system's desktop folder, but for the network places, which are the tree's root.
class Desktop : public Unknown<IShellFolder>
{
public:
    explicit Desktop(IShellFolder* real) : m_real(real) {}
    ~Desktop() override { m_real->Release(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return answer<IShellFolder>(iid, out, IID_IShellFolder);
    }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND window, IBindCtx* context, LPWSTR name, ULONG* eaten,
                                               PIDLIST_RELATIVE* items, ULONG* attributes) override
    {
        return m_real->ParseDisplayName(window, context, name, eaten, items, attributes);
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND window, SHCONTF flags, IEnumIDList** out) override
    {
        return m_real->EnumObjects(window, flags, out);
    }
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE items, IBindCtx* context, REFIID iid, void** out) override
    {
        // Two lists of the same folder may differ in bytes that mean nothing; their paths do not.
        ITEMIDLIST* places = nullptr;
        wchar_t placesPath[MAX_PATH] = {}, askedPath[MAX_PATH] = {};
        const bool isPlaces = SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETHOOD, &places)) && places &&
                              SHGetPathFromIDListW(places, placesPath) &&
                              SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(items), askedPath) &&
                              _wcsicmp(placesPath, askedPath) == 0;
        CoTaskMemFree(places);
        if (!isPlaces)
            return m_real->BindToObject(items, context, iid, out);
        *out = static_cast<IShellFolder*>(new Folder(&theTree->root));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE items, IBindCtx* context, REFIID iid,
                                            void** out) override
    {
        return m_real->BindToStorage(items, context, iid, out);
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM how, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) override
    {
        return m_real->CompareIDs(how, a, b);
    }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND window, REFIID iid, void** out) override
    {
        return m_real->CreateViewObject(window, iid, out);
    }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override
    {
        return m_real->GetAttributesOf(count, items, attributes);
    }
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND window, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID iid,
                                            UINT* reserved, void** out) override
    {
        return m_real->GetUIObjectOf(window, count, items, iid, reserved, out);
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF kind, STRRET* name) override
    {
        return m_real->GetDisplayNameOf(item, kind, name);
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND window, PCUITEMID_CHILD item, LPCWSTR name, SHGDNF kind,
                                        PITEMID_CHILD* out) override
    {
        return m_real->SetNameOf(window, item, name, kind, out);
    }

private:
    IShellFolder* m_real;
};

HRESULT WINAPI desktopFolder(IShellFolder** out)
{
    IShellFolder* real = nullptr;
    const HRESULT got = SHGetDesktopFolder(&real);
    if (FAILED(got))
        return got;
    *out = new Desktop(real);
    return S_OK;
}

} // namespace

WebNode& WebNode::addFolder(const std::wstring& name, const std::wstring& url)
{
    auto node = std::make_unique<WebNode>();
    node->name = name;
    node->parsingName = url;
    node->folder = true;
    children.push_back(std::move(node));
    return *children.back();
}

WebNode& WebNode::addFile(const std::wstring& name, const std::wstring& url)
{
    WebNode& node = addFolder(name, url);
    node.folder = false;
    return node;
}

WebFolderTree::WebFolderTree()
{
    root.folder = true;
    theTree = this;
    m_patch = std::make_unique<ImportPatch>(kLibrary, "SHGetDesktopFolder", &desktopFolder);
}

WebFolderTree::~WebFolderTree()
{
    m_patch.reset();
    theTree = nullptr;
}

} // namespace kxtest
