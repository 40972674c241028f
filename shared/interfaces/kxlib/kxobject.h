// The root of the library's data classes.
#pragma once

#include <kxframe/object.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

class KXArchive;
class KXRecordArchive;

/// The base of the library's data classes: run-time class, equality, dependencies and the two stored forms. It is
/// not copyable itself and takes no lock; collections that hold it say whether they own it.
class KXLIB_API KXObject : public CObject
{
    DECLARE_DYNAMIC(KXObject)

    KXObject() = default;

    /// Calls serialize, and throws the matching framework exception when that fails.
    void Serialize(CArchive& archive) override;

    /// Hears of a change to an object that this one depends on.
    virtual void dependeeChanged(KXObject* from, unsigned short code, void* data);
    virtual KXBool isSortable() const;
    /// Identity, unless a subclass compares values.
    virtual KXBool isEqual(const KXObject* other) const;
    /// Stores or loads the object, as the archive's direction says. The defaults of both do nothing.
    virtual KXReturn serialize(KXArchive& archive);
    virtual KXReturn store(KXRecordArchive& archive) const;
};

/// An element of a sorted array.
class KXLIB_API KXSortableObject : public KXObject
{
    DECLARE_DYNAMIC(KXSortableObject)

    KXBool isSortable() const override;
    virtual KXBool isLessThan(const KXSortableObject* other) const = 0;
    virtual unsigned long getKey() const;
};

/// Receives the progress of a long operation; the defaults show nothing. Users share a sink by counting: each, its
/// creator included, calls usingStatusSink and later notUsingStatusSink.
class KXLIB_API KXStatusSink : public KXObject
{
    DECLARE_DYNAMIC(KXStatusSink)

    ~KXStatusSink() override;

    virtual void showIdleMessage();
    virtual void showPercentage(unsigned long done, unsigned long total, unsigned long records, short flags);
    virtual void clearStatusSink();
    virtual void usingStatusSink();
    /// The last user's call deletes the sink, and first clears `*holder` unless `holder` is null.
    void notUsingStatusSink(KXStatusSink** holder = nullptr);

protected:
    short nUses = 0;
};

} // namespace KXLib300
