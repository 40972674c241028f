// The list of recently used files, kept in the application's profile and shown in a menu.
#pragma once

#include <kxframe/string.h>

#include <vector>

class CCmdUI;

/// The newest file first, each once (compared without regard to case, after making the path full), at most
/// `capacity` of them. Stored in the profile section as "File1", "File2"...
class KXFRAME_API CRecentFileList
{
public:
    CRecentFileList(UINT firstCommand, const wchar_t* section, const wchar_t* entryFormat, int capacity);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_capacity; }
    /// Empty past the last file.
    const CString& operator[](int index) const;

    /// Puts `path` at the top; a file that is on the list moves up.
    virtual void Add(const wchar_t* path);
    virtual void Remove(int index);
    /// Replaces the update's menu item by one item a file, "&1 name" with the command firstCommand + index, or a
    /// disabled item when the list is empty.
    virtual void UpdateMenu(CCmdUI* update);
    virtual void ReadList();
    virtual void WriteList();

    UINT firstCommand() const { return m_firstCommand; }

private:
    std::vector<CString> m_files;
    CString m_section;
    CString m_entryFormat;
    UINT m_firstCommand;
    int m_capacity;
};
