// Arrays that several threads share under a reader/writer lock.
#pragma once

#include <kxframe/array.h>
#include <kxlib/kxevent.h>

namespace KXLib300 {

class KXThreadSafeDLL;

/// An array of values that threads add, remove and look up at once. Each operation takes the array's lock for its
/// own length (a write lock to change, a read lock to look), but only while the current module is in thread-safe mode
/// or there is no module object; elsewhere it takes none. Values are compared with ==. The array must be empty when
/// it is destroyed. It is made for the two kinds that the thread-safe DLLs keep, thread ids and DLLs.
template <class TYPE, class ARG_TYPE>
class KXMTArray : public CObject
{
public:
    /// Throws the framework's memory exception when the lock cannot be made.
    KXMTArray();
    ~KXMTArray() override;

    /// Appends `value` unless an equal one is there, and sets `*pbExisted` to say which. FALSE when the lock could not
    /// be taken or memory ran out; nothing is added then.
    BOOL mt_add(ARG_TYPE value, BOOL* pbExisted);
    /// Removes the first equal value; FALSE when there was none.
    BOOL mt_remove(ARG_TYPE value);
    BOOL mt_find(ARG_TYPE value);

protected:
    /// Walks the elements under the lock for the thread's uninitialisation.
    friend class KXThreadSafeDLL;

    KXRWLock m_rwLock;
    /// Equal to the number of elements.
    int m_nElements = 0;
    CArray<TYPE, ARG_TYPE> m_elements;
};

extern template class KXLIB_API KXMTArray<DWORD, DWORD>;
extern template class KXLIB_API KXMTArray<KXThreadSafeDLL*, KXThreadSafeDLL*>;

/// The module's list of the loaded DLLs that declare themselves thread-safe.
class KXLIB_API KXThreadSafeDLLArray : public KXMTArray<KXThreadSafeDLL*, KXThreadSafeDLL*>
{};

} // namespace KXLib300
