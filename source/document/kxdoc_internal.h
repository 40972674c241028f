// What the document's source files share.
#pragma once

#include <kxlib/kxdoc.h>
#include <kxlib/kxoleitm.h>

#include <vector>

namespace KXLib300 {

/// A copy of the child list, so that a walk survives children that leave it.
inline std::vector<KXDoc*> childrenOf(const KXDocList& list)
{
    std::vector<KXDoc*> children;
    children.reserve(list.size());
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        children.push_back(list[i]);
    return children;
}

/// The document's client items that hold an object, copied, so that a walk survives items that leave.
inline std::vector<KXOleItem*> oleItemsOf(const COleDocument& document)
{
    std::vector<KXOleItem*> items;
    for (POSITION position = document.GetStartPosition(); position;) {
        auto* item = dynamic_cast<KXOleItem*>(document.GetNextClientItem(position));
        if (item && item->m_lpObject)
            items.push_back(item);
    }
    return items;
}

/// The structured-storage modes of the document's files.
inline constexpr DWORD kCreateSubstorage = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
inline constexpr DWORD kOpenSubstorage = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
inline constexpr DWORD kCreateNamedFile = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
inline constexpr DWORD kCreateTemporaryFile = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
inline constexpr DWORD kReopenFile = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
inline constexpr DWORD kReopenReadOnly = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READ;

/// Framework file flags of the main stream.
inline constexpr UINT kCreateStreamFlags = 0x1012; // create, share-exclusive, read-write
inline constexpr UINT kOpenStreamFlags = 0x10;     // read, share-exclusive
inline constexpr UINT kCreateReadStreamFlags = 0x1010;

} // namespace KXLib300
