// The recent-file list.
#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/menu.h>
#include <kxframe/recent_files.h>

#include <algorithm>

// A negative capacity becomes 0, with which Add and ReadList put nothing in the list.
CRecentFileList::CRecentFileList(UINT firstCommand, const wchar_t* section, const wchar_t* entryFormat, int capacity)
    : m_section(section), m_entryFormat(entryFormat), m_firstCommand(firstCommand), m_capacity(std::max(capacity, 0))
{}

// An index out of range gives a shared empty string instead of failing. The reference to an entry
// holds only until the list changes, so copy it before calling Add or Remove.
const CString& CRecentFileList::operator[](int index) const
{
    static const CString none;
    return index >= 0 && index < static_cast<int>(m_files.size()) ? m_files[static_cast<size_t>(index)] : none;
}

void CRecentFileList::Add(const wchar_t* path)
{
    if (!path || !*path || m_capacity == 0)
        return;
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(path, MAX_PATH, full, nullptr);
    // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small; in
    // both cases the path is kept as given.
    const CString file = length != 0 && length < MAX_PATH ? CString(full) : CString(path);
    // Removing an equal path before inserting moves it to the front without a duplicate. With
    // capacity 3 and A, B, C listed, adding C gives C, A, B, and adding D then gives D, C, A.
    std::erase_if(m_files, [&](const CString& listed) { return AfxComparePath(listed, file); });
    m_files.insert(m_files.begin(), file);
    if (static_cast<int>(m_files.size()) > m_capacity)
        m_files.resize(static_cast<size_t>(m_capacity));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_files.size()))
        m_files.erase(m_files.begin() + index);
}

namespace {

/// A menu shows "&" as a mnemonic; a path shows it as itself.
CString menuText(int number, const CString& path)
{
    // The path is escaped before the number's own "&" is added. Number 1 with C:\R&D\a.txt gives
    // "&1 C:\R&&D\a.txt"; from 10 on there is no mnemonic, as it would repeat a digit.
    CString escaped = path;
    escaped.Replace(L"&", L"&&");
    return CString::Formatted(number < 10 ? L"&%d %s" : L"%d %s", number, escaped.GetString());
}

} // namespace

void CRecentFileList::UpdateMenu(CCmdUI* update)
{
    CMenu* menu = update->m_pMenu;
    if (!menu) {
        update->Enable(!m_files.empty());
        return;
    }
    // The items of the last update go, all but the one that stands for the list.
    for (int index = 1; index < m_capacity; ++index)
        menu->DeleteMenu(m_firstCommand + static_cast<UINT>(index), MF_BYCOMMAND);
    if (m_files.empty()) {
        update->Enable(FALSE);
        return;
    }
    // The first entry overwrites the remaining item at this position, and the others are inserted
    // right after it in list order.
    const UINT at = update->m_nIndex;
    for (size_t index = 0; index < m_files.size(); ++index) {
        const CString text = menuText(static_cast<int>(index) + 1, m_files[index]);
        const UINT command = m_firstCommand + static_cast<UINT>(index);
        if (index == 0)
            menu->ModifyMenu(at, MF_BYPOSITION | MF_STRING, command, text);
        else
            menu->InsertMenu(at + static_cast<UINT>(index), MF_BYPOSITION | MF_STRING, command, text);
    }
    update->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    m_files.clear();
    for (int index = 1; app && index <= m_capacity; ++index) {
        const CString file = app->GetProfileString(m_section, CString::Formatted(m_entryFormat, index), L"");
        // A gap in the numbering is skipped, so the entries behind it move up.
        if (!file.IsEmpty())
            m_files.push_back(file);
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Entries of a longer list that was written before go too.
    app->WriteProfileString(m_section, nullptr, nullptr);
    // Numbering starts at 1, as ReadList expects. An empty list writes nothing, and the section
    // stays removed.
    for (size_t index = 0; index < m_files.size(); ++index)
        app->WriteProfileString(m_section, CString::Formatted(m_entryFormat, static_cast<int>(index) + 1),
                                m_files[index]);
}
