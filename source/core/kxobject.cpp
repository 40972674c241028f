// The object root, sortable objects and status sinks.
#include <kxlib/kxarch.h>
#include <kxlib/kxobject.h>

#include "core/failure.h"
#include "core/kxassert.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXObject, CObject)
IMPLEMENT_DYNAMIC(KXSortableObject, KXObject)
IMPLEMENT_DYNAMIC(KXStatusSink, KXObject)

void KXObject::Serialize(CArchive& archive)
{
    // A failure that left no record in the chain (no thread state, no module) must still throw, so that a failed
    // save is never taken for a good one.
    throwIfFailed(serialize(KXArchive::Of(archive)));
}

void KXObject::dependeeChanged(KXObject*, unsigned short, void*) {}

KXBool KXObject::isSortable() const
{
    return FALSE;
}

KXBool KXObject::isEqual(const KXObject* other) const
{
    return other == this;
}

KXReturn KXObject::serialize(KXArchive&)
{
    return KXRNoError;
}

KXReturn KXObject::store(KXRecordArchive&) const
{
    return KXRNoError;
}

KXBool KXSortableObject::isSortable() const
{
    return TRUE;
}

unsigned long KXSortableObject::getKey() const
{
    return 0;
}

KXStatusSink::~KXStatusSink()
{
    KX_ASSERT(nUses == 0);
}

void KXStatusSink::showIdleMessage() {}

void KXStatusSink::showPercentage(unsigned long, unsigned long, unsigned long, short) {}

void KXStatusSink::clearStatusSink() {}

void KXStatusSink::usingStatusSink()
{
    ++nUses;
}

void KXStatusSink::notUsingStatusSink(KXStatusSink** holder)
{
    if (--nUses != 0)
        return;
    if (holder)
        *holder = nullptr;
    delete this;
}

} // namespace KXLib300
