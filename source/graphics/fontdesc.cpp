// Partial font descriptions, as font pickers combine them.
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxprinter.h>

#include "core/kxassert.h"

namespace KXLib300 {
namespace {

/// The attributes in the order in which descriptions are compared and intersected.
constexpr unsigned long kAttributes[] = {KXFontFace,   KXFontSize,      KXFontWeight,
                                         KXFontItalic, KXFontUnderline, KXFontStrikeOut};

// The style attributes carry their value as the same bit in `style`. Face, size and weight have
// fields of their own, so the two kinds are compared by different methods.
constexpr bool isStyleBit(unsigned long attribute)
{
    return attribute == KXFontItalic || attribute == KXFontUnderline || attribute == KXFontStrikeOut;
}

} // namespace

KXFontDesc::KXFontDesc(unsigned long mask, const KXString& faceName, unsigned char pitchAndFamily,
                       unsigned long fontType, long size, unsigned long style, unsigned long weight)
    : mask(mask),
      faceName(faceName),
      pitchAndFamily(pitchAndFamily),
      fontType(fontType),
      size(size),
      style(style),
      weight(weight)
{}

// Also compares the values of attributes whose mask bit is clear. Two descriptions that set the
// same attributes are unequal if a value left behind in an unset one differs.
bool KXFontDesc::operator==(const KXFontDesc& other) const
{
    return mask == other.mask && faceName == other.faceName && pitchAndFamily == other.pitchAndFamily &&
           fontType == other.fontType && size == other.size && style == other.style && weight == other.weight;
}

// Attributes that `other` sets replace those here, and the rest stay as they are. Face name, pitch
// and family, and font type travel together under the one face bit.
void KXFontDesc::merge(const KXFontDesc& other)
{
    for (const unsigned long attribute : kAttributes) {
        if (!(other.mask & attribute))
            continue;
        mask |= attribute;
        if (attribute == KXFontFace) {
            faceName = other.faceName;
            pitchAndFamily = other.pitchAndFamily;
            fontType = other.fontType;
        } else if (attribute == KXFontSize) {
            size = other.size;
        } else if (attribute == KXFontWeight) {
            weight = other.weight;
        } else {
            // Clears the own bit first, so that an attribute which `other` sets to "off" also
            // turns it off here. With italic in both masks, on here and off in `other`, the result
            // is off.
            style = (style & ~attribute) | (other.style & attribute);
        }
    }
}

// Keeps only what both descriptions set to the same value. Applied over a run of text, it leaves
// the attributes that the whole run shares.
void KXFontDesc::intersect(const KXFontDesc& other)
{
    if (mask == 0)
        return;
    for (const unsigned long attribute : kAttributes) {
        if (isStyleBit(attribute)) {
            intersectBit(attribute, other);
        } else if ((mask & attribute) && isVarDiff(attribute, other)) {
            // A dropped attribute loses its value along with its mask bit, because operator==
            // compares the values whatever the mask says.
            mask &= ~attribute;
            if (attribute == KXFontFace) {
                faceName.Empty();
                pitchAndFamily = 0;
                fontType = 0;
            } else if (attribute == KXFontSize) {
                size = 0;
            } else {
                weight = 0;
            }
        }
    }
}

// Tells whether merging `other` would set an attribute anew or give it another value.
KXBool KXFontDesc::isChanged(const KXFontDesc& other) const
{
    if (other.mask == 0)
        return FALSE;
    for (const unsigned long attribute : kAttributes) {
        // isVarDiff also reports a difference when only this description sets the attribute. The
        // mask test rules that out, since merge leaves such an attribute alone: a size set here
        // and unset in `other` is no change.
        if (isStyleBit(attribute) ? isBitChanged(attribute, other)
                                  : isVarDiff(attribute, other) && (other.mask & attribute))
            return TRUE;
    }
    return FALSE;
}

/// Whether `other` leaves the attribute unset where this one sets it, or differs from this one in it; for the face
/// that is its name, compared case-sensitively.
KXBool KXFontDesc::isVarDiff(unsigned long attribute, const KXFontDesc& other) const
{
    // Past this test the attribute is set in both or in neither. In the latter case leftover
    // values are compared, so callers check the mask as well.
    if ((mask & attribute) != (other.mask & attribute))
        return TRUE;
    switch (attribute) {
    case KXFontFace:
        return faceName != other.faceName;
    case KXFontSize:
        return size != other.size;
    case KXFontWeight:
        return weight != other.weight;
    default:
        KX_ASSERT(!"not an attribute with a value");
        return FALSE;
    }
}

/// Whether `other` sets a style bit that this one does not set, or sets it to another value.
KXBool KXFontDesc::isBitChanged(unsigned long attribute, const KXFontDesc& other) const
{
    if (!isStyleBit(attribute)) {
        KX_ASSERT(!"not a style attribute");
        return FALSE;
    }
    if (!(other.mask & attribute))
        return FALSE;
    return !(mask & attribute) || (style & attribute) != (other.style & attribute);
}

void KXFontDesc::intersectBit(unsigned long attribute, const KXFontDesc& other)
{
    if (!isStyleBit(attribute)) {
        KX_ASSERT(!"not a style attribute");
        return;
    }
    // The bit survives only if both set it and agree on its value. Set here and unset in `other`
    // counts as a disagreement, and so does on against off.
    if ((mask & attribute) && (!(other.mask & attribute) || (style & attribute) != (other.style & attribute))) {
        mask &= ~attribute;
        style &= ~attribute;
    }
}

} // namespace KXLib300
