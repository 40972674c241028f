// Partial font descriptions as font pickers combine them.
#include <kxlib/kxfontmanager.h>

#include "support/host.h"

using namespace KXLib300;

namespace {

// The arguments are the mask of described attributes, the face, its pitch and family, the font
// type, the size, the style bits and the weight. Sizes are twentieths of a point: 240 is 12
// points.
const KXFontDesc kArial12Bold(KXFontComplete, L"Arial", 0x22, 4, 240, KXFontItalic, 700);

TEST(FontDescriptions, IntersectingKeepsOnlyWhatBothDescribeAlike)
{
    KXFontDesc same = kArial12Bold;
    same.intersect(kArial12Bold);
    EXPECT_EQ(same, kArial12Bold);

    KXFontDesc other = kArial12Bold;
    other.size = 200;
    other.style = 0;
    KXFontDesc both = kArial12Bold;
    both.intersect(other);
    // An attribute on which the two disagree leaves the mask, and its value is cleared as well, so
    // no stale size or style bit remains behind a mask that disowns it.
    EXPECT_EQ(both.mask, KXFontComplete & ~(KXFontSize | KXFontItalic));
    EXPECT_EQ(both.size, 0);
    EXPECT_EQ(both.style, 0u);
    EXPECT_EQ(both.faceName, L"Arial");
    EXPECT_EQ(both.weight, 700u);

    // Faces differ in letter case: no face is left.
    KXFontDesc lower = kArial12Bold;
    lower.faceName = L"arial";
    KXFontDesc faces = kArial12Bold;
    faces.intersect(lower);
    EXPECT_EQ(faces.mask & KXFontFace, 0u);
    EXPECT_EQ(faces.faceName, L"");
    // Pitch and family belong to the face and are cleared together with it.
    EXPECT_EQ(faces.pitchAndFamily, 0);
}

TEST(FontDescriptions, MergingTakesWhatTheOtherSetsAndOnlyThat)
{
    KXFontDesc desc(KXFontUnderline | KXFontStrikeOut, L"", 0, 0, 0, KXFontUnderline, 0);
    // The mask names italic alone, so the face, the size of 999 and the strike-out bit must be
    // ignored. Underline stays as it was, and strike-out stays described as off.
    desc.merge(KXFontDesc(KXFontItalic, L"Ignored", 0, 0, 999, KXFontItalic | KXFontStrikeOut, 0));
    EXPECT_EQ(desc.mask, KXFontItalic | KXFontUnderline | KXFontStrikeOut);
    EXPECT_EQ(desc.style, KXFontItalic | KXFontUnderline);
    EXPECT_EQ(desc.size, 0);
    EXPECT_EQ(desc.faceName, L"");

    desc.merge(kArial12Bold);
    EXPECT_EQ(desc.mask, KXFontComplete);
    // The complete description covers underline too and has it off, so the underline set earlier
    // goes.
    EXPECT_EQ(desc.style, KXFontItalic);
    EXPECT_EQ(desc.fontType, 4u);
}

TEST(FontDescriptions, AChangeIsAnAttributeTheOtherSetsDifferently)
{
    struct ChangeCase
    {
        const char* what;
        KXFontDesc other;
        bool changed;
    };
    // The mask decides what is compared, and an attribute described as off counts: "italic off"
    // has no style bit but names italic in its mask, so it differs from the italic font.
    const ChangeCase cases[] = {
        {"nothing set", KXFontDesc(), false},
        {"the same", kArial12Bold, false},
        {"a subset alike", KXFontDesc(KXFontSize | KXFontItalic, L"", 0, 0, 240, KXFontItalic, 0), false},
        {"another size", KXFontDesc(KXFontSize, L"", 0, 0, 200, 0, 0), true},
        {"underline on", KXFontDesc(KXFontUnderline, L"", 0, 0, 0, KXFontUnderline, 0), true},
        {"italic off", KXFontDesc(KXFontItalic, L"", 0, 0, 0, 0, 0), true},
        {"another face", KXFontDesc(KXFontFace, L"Arial Black", 0x22, 4, 0, 0, 0), true},
    };
    for (const ChangeCase& change : cases)
        EXPECT_EQ(kArial12Bold.isChanged(change.other) != 0, change.changed) << change.what;

    // Against a description that lacks an attribute, setting it is a change.
    const KXFontDesc sizeOnly(KXFontSize, L"", 0, 0, 240, 0, 0);
    // The question has a direction. Both sizes are 240, yet the complete description sets
    // attributes that this one lacks. Asked the other way round, the answer would be no.
    EXPECT_TRUE(sizeOnly.isChanged(kArial12Bold));
}

TEST(FontDescriptions, EqualityComparesEveryFieldWhateverTheMask)
{
    KXFontDesc other = kArial12Bold;
    EXPECT_TRUE(other == kArial12Bold);
    other.fontType = 0;
    EXPECT_TRUE(other != kArial12Bold);
    // Both masks are empty, so neither describes anything, but the stored face differs and the two
    // are unequal.
    EXPECT_FALSE(KXFontDesc(0, L"A", 0, 0, 0, 0, 0) == KXFontDesc());
}

} // namespace
