// The four margins of a page, any of which may be left to a more general setting.
#pragma once

#include <kxlib/kxdefs.h>

#include <climits>

namespace KXLib300 {

class KXArchive;
class KXRecordArchive;

/// Margins in twips. A value equal to PageMargins::unset is not set, and lets another setting show through deferTo.
struct KXLIB_API PageMargins
{
    static constexpr long unset = LONG_MIN;

    long left = unset;
    long right = unset;
    long top = unset;
    long bottom = unset;

    PageMargins() = default;
    PageMargins(long left, long right, long top, long bottom);
    PageMargins(const PageMargins&) = default;
    PageMargins& operator=(const PageMargins&) = default;

    /// Every value that `other` sets replaces this one's. Returns this object.
    PageMargins& deferTo(const PageMargins& other);

    /// The archive form: the version word, then left, right, top, bottom; an unknown version reads nothing more.
    KXReturn serialize(KXArchive& archive);
    /// The four values inside the record the owner has open.
    KXReturn store(KXRecordArchive& archive) const;
    /// `remaining` is the owner record's count of unread bytes, which this lowers.
    KXReturn load(KXRecordArchive& archive, unsigned long& remaining);
};

} // namespace KXLib300
