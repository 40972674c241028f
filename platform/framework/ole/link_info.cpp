// The link container of a document, for the system's link dialogs.
#include <kxframe/ole_dialogs.h>
#include <kxframe/scoped.h>

#include <cstring>
#include <cwchar>

namespace {

/// A copy of `text` that the system frees with CoTaskMemFree; null when memory runs out.
wchar_t* taskCopy(const wchar_t* text)
{
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (copy)
        std::memcpy(copy, text, bytes);
    return copy;
}

} // namespace

COleUILinkInfo::COleUILinkInfo(COleDocument* document, BOOL updateLinks, BOOL updateEmbeddings)
    : m_pDocument(document), m_bUpdateLinks(updateLinks), m_bUpdateEmbeddings(updateEmbeddings)
{}

bool COleUILinkInfo::offered(COleClientItem* item) const
{
    return item &&
           ((m_bUpdateLinks && item->GetType() == OT_LINK) || (m_bUpdateEmbeddings && item->GetType() == OT_EMBEDDED));
}

COleClientItem* COleUILinkInfo::ItemOf(DWORD link) const
{
    DWORD id = 0;
    for (POSITION position = m_pDocument ? m_pDocument->GetStartPosition() : nullptr; position;) {
        COleClientItem* item = m_pDocument->GetNextClientItem(position);
        if (item && ++id == link)
            return item;
    }
    return nullptr;
}

int COleUILinkInfo::CountLinks()
{
    int count = 0;
    for (DWORD link = GetNextLink(0); link; link = GetNextLink(link))
        ++count;
    return count;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::QueryInterface(REFIID, void** result) noexcept
{
    if (result)
        *result = nullptr;
    return E_NOTIMPL;
}

ULONG STDMETHODCALLTYPE COleUILinkInfo::AddRef() noexcept
{
    return 0;
}

ULONG STDMETHODCALLTYPE COleUILinkInfo::Release() noexcept
{
    return 0;
}

DWORD STDMETHODCALLTYPE COleUILinkInfo::GetNextLink(DWORD link) noexcept
{
    if (!m_pDocument)
        return 0;
    DWORD id = 0;
    for (POSITION position = m_pDocument->GetStartPosition(); position;) {
        COleClientItem* item = m_pDocument->GetNextClientItem(position);
        if (!item)
            break;
        if (++id > link && offered(item))
            return m_pos = id;
    }
    return m_pos = 0;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::SetLinkUpdateOptions(DWORD link, DWORD options) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item)
        return E_POINTER;
    const auto ole = afx::queryInterface<IOleLink>(item->m_lpObject);
    return ole ? ole->SetUpdateOptions(options) : E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::GetLinkUpdateOptions(DWORD link, DWORD* options) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item || !options)
        return E_POINTER;
    if (item->GetType() == OT_EMBEDDED) {
        *options = OLEUPDATE_ALWAYS; // an embedded object is always kept up to date
        return S_OK;
    }
    const auto ole = afx::queryInterface<IOleLink>(item->m_lpObject);
    return ole ? ole->GetUpdateOptions(options) : E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::SetLinkSource(DWORD link, LPWSTR displayName, ULONG, ULONG* eaten,
                                                        BOOL validate) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item || !displayName)
        return E_POINTER;
    if (eaten)
        *eaten = 0;
    const auto ole = afx::queryInterface<IOleLink>(item->m_lpObject);
    if (!ole)
        return E_NOINTERFACE;
    HRESULT result = ole->SetSourceDisplayName(displayName);
    if (SUCCEEDED(result) && eaten)
        *eaten = static_cast<ULONG>(std::wcslen(displayName));
    if (SUCCEEDED(result) && validate) {
        result = ole->BindToSource(0, nullptr);
        item->m_bLinkUnavail = FAILED(result);
        result = S_OK; // an unreachable source is still the one the user named
    }
    return result;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::GetLinkSource(DWORD link, LPWSTR* displayName, ULONG* fileNameLength,
                                                        LPWSTR* fullType, LPWSTR* shortType, BOOL* selected,
                                                        BOOL* preselected) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item)
        return E_POINTER;
    for (LPWSTR* out : {displayName, fullType, shortType})
        if (out)
            *out = nullptr;
    const auto ole = afx::queryInterface<IOleLink>(item->m_lpObject);
    if (!ole)
        return E_NOINTERFACE;
    wchar_t* name = nullptr;
    if (const HRESULT result = ole->GetSourceDisplayName(&name); FAILED(result))
        return result;
    if (fileNameLength) {
        const wchar_t* bang = std::wcschr(name, L'!');
        *fileNameLength = static_cast<ULONG>(bang ? bang - name : std::wcslen(name));
    }
    if (displayName)
        *displayName = name;
    else
        CoTaskMemFree(name);
    CLSID id = CLSID_NULL;
    item->m_lpObject->GetUserClassID(&id);
    for (const auto& [out, form] :
         {std::pair{fullType, USERCLASSTYPE_FULL}, std::pair{shortType, USERCLASSTYPE_SHORT}}) {
        if (out && FAILED(OleRegGetUserType(id, form, out)))
            *out = taskCopy(L"");
    }
    if (selected)
        *selected = item == m_pSelectedItem;
    if (preselected)
        *preselected = FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::OpenLinkSource(DWORD link) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item)
        return E_POINTER;
    return item->DoVerb(OLEIVERB_SHOW, nullptr) ? S_OK : item->GetLastStatus();
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::UpdateLink(DWORD link, BOOL, BOOL) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item)
        return E_POINTER;
    return item->UpdateLink() ? S_OK : item->GetLastStatus();
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::CancelLink(DWORD link) noexcept
{
    COleClientItem* item = ItemOf(link);
    if (!item)
        return E_POINTER;
    const auto ole = afx::queryInterface<IOleLink>(item->m_lpObject);
    if (!ole)
        return E_NOINTERFACE;
    const HRESULT result = ole->SetSourceMoniker(nullptr, CLSID_NULL);
    if (SUCCEEDED(result))
        ole->SetUpdateOptions(OLEUPDATE_ONCALL);
    return result;
}

HRESULT STDMETHODCALLTYPE COleUILinkInfo::GetLastUpdate(DWORD link, FILETIME*) noexcept
{
    return ItemOf(link) ? E_NOTIMPL : E_POINTER;
}
