// Memory files, and the helper that lends a caller a file of its own.
#include <kxlib/kxfile.h>

#include "core/kxassert.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXMemFile, KXFileImpl)
IMPLEMENT_DYNAMIC(KXSharedMemFile, KXFileImpl)

KXMemFile::KXMemFile(UINT growBytes) : m_file(growBytes) {}

KXSharedMemFile::KXSharedMemFile(UINT allocFlags, UINT growBytes) : m_file(allocFlags, growBytes) {}

HGLOBAL KXSharedMemFile::detach()
{
    const HGLOBAL block = m_file.Detach();
    // A block must reach its new owner unlocked, whoever locked it.
    if (block && (GlobalFlags(block) & GMEM_LOCKCOUNT) != 0)
        GlobalUnlock(block);
    return block;
}

struct KXCloneFileHelper::Shared
{
    KXFileBase* clone;
    long users;
};

KXCloneFileHelper::KXCloneFileHelper(KXFileBase* file, KXBool makeClone) : m_file(file), m_clone(nullptr)
{
    KX_ASSERT(file != nullptr);
    if (!file || !makeClone)
        return;
    KXFileBase* copy = nullptr;
    if (!KX_VERIFY(file->clone(copy, 0) == KXRNoError && copy != nullptr))
        return;
    try {
        m_clone = new Shared{copy, 1};
        m_file = copy;
    } catch (CException* thrown) {
        thrown->Delete();
        delete copy;
    }
}

// Copies share one clone, so that only the last of them deletes it.
KXCloneFileHelper::KXCloneFileHelper(const KXCloneFileHelper& other) : m_file(other.m_file), m_clone(other.m_clone)
{
    if (m_clone)
        ++m_clone->users;
}

KXCloneFileHelper& KXCloneFileHelper::operator=(const KXCloneFileHelper& other)
{
    if (this != &other) {
        KXCloneFileHelper keep(other);
        std::swap(m_file, keep.m_file);
        std::swap(m_clone, keep.m_clone);
    }
    return *this;
}

KXCloneFileHelper::~KXCloneFileHelper()
{
    if (m_clone && --m_clone->users == 0) {
        delete m_clone->clone;
        delete m_clone;
    }
}

} // namespace KXLib300
