// Arrays that several threads share under a reader/writer lock.
#include <kxlib/thrdsafe/mtarray.h>

#include "system/kxsync.h"

namespace KXLib300 {

template <class TYPE, class ARG_TYPE>
KXMTArray<TYPE, ARG_TYPE>::KXMTArray()
{
    // An array whose lock is not made would refuse every operation.
    if (!KX_VERIFY(m_rwLock.createLock()))
        AfxThrowMemoryException();
}

template <class TYPE, class ARG_TYPE>
KXMTArray<TYPE, ARG_TYPE>::~KXMTArray()
{
    KX_ASSERT(m_nElements == 0);
}

template <class TYPE, class ARG_TYPE>
BOOL KXMTArray<TYPE, ARG_TYPE>::mt_add(ARG_TYPE value, BOOL* pbExisted)
{
    KX_ASSERT(pbExisted != nullptr);
    KXRWLocker locker(&m_rwLock);
    if (!locker.writeLock(INFINITE))
        return FALSE;
    const TYPE* begin = m_elements.GetData();
    const bool existed = std::find(begin, begin + m_elements.GetSize(), value) != begin + m_elements.GetSize();
    if (pbExisted)
        *pbExisted = existed;
    if (existed)
        return TRUE;
    if (!afx::succeeds([&] { m_elements.Add(value); }))
        return FALSE;
    ++m_nElements;
    return TRUE;
}

template <class TYPE, class ARG_TYPE>
BOOL KXMTArray<TYPE, ARG_TYPE>::mt_remove(ARG_TYPE value)
{
    KXRWLocker locker(&m_rwLock);
    if (!locker.writeLock(INFINITE))
        return FALSE;
    for (INT_PTR index = 0; index < m_elements.GetSize(); ++index)
        if (m_elements[index] == value) {
            m_elements.RemoveAt(index);
            --m_nElements;
            return TRUE;
        }
    return FALSE;
}

template <class TYPE, class ARG_TYPE>
BOOL KXMTArray<TYPE, ARG_TYPE>::mt_find(ARG_TYPE value)
{
    KXRWLocker locker(&m_rwLock);
    if (!locker.readLock(INFINITE))
        return FALSE;
    const TYPE* begin = m_elements.GetData();
    return std::find(begin, begin + m_elements.GetSize(), value) != begin + m_elements.GetSize();
}

template class KXMTArray<DWORD, DWORD>;
template class KXMTArray<KXThreadSafeDLL*, KXThreadSafeDLL*>;

} // namespace KXLib300
