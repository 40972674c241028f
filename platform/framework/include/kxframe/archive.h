// Buffered binary archives.
#pragma once

#include <kxframe/exception.h>

class CDocument;
class CFile;

class KXFRAME_API CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    CArchive(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_file; }

    /// The document whose stream this is, if any.
    CDocument* m_pDocument = nullptr;

private:
    CFile* m_file;
    UINT m_mode;
};
