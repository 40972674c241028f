// Data offered to OLE through IDataObject: global memory blocks cached by format.
#pragma once

#include <kxframe/command.h>

#include <objidl.h>

#include <memory>
#include <vector>

/// Holds data, one per format and medium, and offers them through its IDataObject. The object's C++
/// owner decides its life: the interface's references do not keep it, so no reference may outlive it. One thread at a
/// time uses it.
class KXFRAME_API COleDataSource : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDataSource)

    COleDataSource();
    ~COleDataSource() override;

    /// Takes `block` for `format` (TYMED_HGLOBAL, the whole content, when `description` is null), replacing and
    /// freeing what that format held. The source frees the block when it is emptied or destroyed.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, const FORMATETC* description = nullptr);
    /// Takes `medium` for `format` in the medium's own form (an HGLOBAL, a METAFILEPICT block, an enhanced metafile
    /// or a bitmap), as CacheGlobalData does. The source releases it (ReleaseStgMedium).
    void CacheData(CLIPFORMAT format, STGMEDIUM* medium, const FORMATETC* description = nullptr);
    /// Frees every cached block.
    void Empty();

    /// The source's IDataObject, with a reference the caller releases. A GetData copies the block for the caller.
    IDataObject* GetDataObject();

private:
    class DataObject;
    struct Entry
    {
        FORMATETC format;
        STGMEDIUM medium;
    };
    const Entry* find(const FORMATETC& wanted) const;

    std::vector<Entry> m_entries;
    std::unique_ptr<DataObject> m_object;
};
