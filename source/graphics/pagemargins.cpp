/*
 * Carries the four page edges through two archive forms, with left, right, top, bottom as the
 * order that writing and reading share. The KXArchive form starts with a version, and a load with
 * another version is refused; the record form has none and counts down the bytes left instead.
 */
#include <kxlib/pagemargins.h>

#include <kxlib/kxarch.h>
#include <kxlib/kxrecarc.h>

#include "core/failure.h"

namespace KXLib300 {

PageMargins::PageMargins(long left, long right, long top, long bottom)
    : left(left), right(right), top(top), bottom(bottom)
{}

// An edge that is unset in `other` keeps its value here: 1, 2, 3, 4 with only right given as 5
// becomes 1, 5, 3, 4.
PageMargins& PageMargins::deferTo(const PageMargins& other)
{
    for (auto edge : {&PageMargins::left, &PageMargins::right, &PageMargins::top, &PageMargins::bottom})
        if (other.*edge != unset)
            this->*edge = other.*edge;
    return *this;
}

KXReturn PageMargins::serialize(KXArchive& archive)
{
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(KXArchiveVersion));
        for (const long edge : {left, right, top, bottom})
            KX_RETURN_IF_FAILED(archive.store(edge));
        return KXRNoError;
    }
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    if (version != KXArchiveVersion)
        return recordFailure(KXRBadFormat);
    // Edges read before a failure stay overwritten.
    for (long* edge : {&left, &right, &top, &bottom})
        KX_RETURN_IF_FAILED(archive.load(*edge));
    return KXRNoError;
}

KXReturn PageMargins::store(KXRecordArchive& archive) const
{
    for (const long edge : {left, right, top, bottom})
        KX_RETURN_IF_FAILED(archive.store(edge));
    return KXRNoError;
}

KXReturn PageMargins::load(KXRecordArchive& archive, unsigned long& remaining)
{
    for (long* edge : {&left, &right, &top, &bottom}) {
        unsigned long consumed = 0;
        KX_RETURN_IF_FAILED(archive.load(*edge, consumed));
        remaining -= consumed;
    }
    return KXRNoError;
}

} // namespace KXLib300
