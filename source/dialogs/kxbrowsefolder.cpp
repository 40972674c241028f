// Asking the user for a folder with the shell's folder browser.
#include <kxlib/kxbrowsefolder.h>

#include <wrl/client.h>

namespace KXLib300 {

KXBrowseFolder::KXBrowseFolder(const wchar_t* initialFolder, const wchar_t* title, CWnd* parent)
    : m_initialFolder(initialFolder ? initialFolder : L""), m_title(title ? title : L"")
{
    m_browseInfo.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    m_browseInfo.ulFlags = kBrowseFlags;
    m_browseInfo.lpfn = &BrowseCallbackProc;
    m_browseInfo.lParam = reinterpret_cast<LPARAM>(this);
}

KXBool KXBrowseFolder::doModal()
{
    Microsoft::WRL::ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(&allocator)))
        return FALSE;
    m_browseInfo.lpszTitle = m_title.GetString();
    m_browseInfo.pszDisplayName = m_selectedFolder;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&m_browseInfo);
    if (!chosen)
        return FALSE;
    const BOOL havePath = SHGetPathFromIDListW(chosen, m_selectedFolder);
    allocator->Free(chosen);
    return havePath ? TRUE : FALSE;
}

int CALLBACK KXBrowseFolder::BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data)
{
    const auto* self = reinterpret_cast<const KXBrowseFolder*>(data);
    if (message == BFFM_INITIALIZED) {
        ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->m_initialFolder.GetString()));
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH];
        if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            ::SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace KXLib300
