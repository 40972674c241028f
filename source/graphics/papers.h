// The paper table and the diagnostic trace of a mode's paper.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxtwips.h>

#include <array>

namespace KXLib300 {

/// A paper's width and length in twips.
struct PaperEntry
{
    long width;
    long length;
};

/// Indexed by the Windows paper code. Metric papers at 56.7 twips a millimetre, inch papers at 1440 an inch, both
/// truncated. Entry 0 is letter, for a mode that names no paper. Stored layouts rest on these values, 50, 51 and 54
/// among them, though the system's definitions of those codes name other sizes.
inline constexpr std::array<PaperEntry, 69> kPaperTable = {{
    {12240, 15840}, {12240, 15840}, {12240, 15840}, {15840, 24480}, {24480, 15840}, {12240, 20160}, {7920, 12240},
    {10440, 15120}, {16839, 23814}, {11907, 16839}, {11907, 16839}, {8391, 11907},  {14175, 20071}, {10319, 14571},
    {12240, 18720}, {12190, 15592}, {14400, 20160}, {15840, 24480}, {12240, 15840}, {5580, 12780},  {5940, 13680},
    {6480, 14940},  {6840, 15840},  {7200, 16560},  {24480, 31680}, {31680, 48960}, {48960, 63360}, {6237, 12474},
    {9185, 12984},  {18370, 25968}, {12984, 18370}, {6463, 9185},   {6463, 12984},  {14175, 20015}, {9979, 14175},
    {9979, 7087},   {6237, 13041},  {5580, 10800},  {5220, 9360},   {21420, 15840}, {12240, 17280}, {12240, 18720},
    {14175, 20015}, {5670, 8391},   {12960, 15840}, {14400, 15840}, {21600, 15840}, {12474, 12474}, {12240, 15840},
    {12240, 15840}, {13680, 21600}, {12240, 18720}, {16833, 25920}, {13348, 18273}, {12240, 15840}, {11907, 16839},
    {13680, 17280}, {12870, 20185}, {17293, 27612}, {12240, 18273}, {11907, 18711}, {8391, 11907},  {10319, 14571},
    {18257, 25231}, {9865, 13324},  {11396, 15649}, {23814, 33679}, {16839, 23814}, {18257, 25231},
}};

/// Writes the mode's paper fields as one event of the diagnostic log, when that is on.
void tracePaper(const wchar_t* event, const DEVMODEW* mode);

/// Tenths of a millimetre in twips, rounded: how a paper given by length and width is matched to the table.
constexpr long tenthsOfMillimetreToTwips(long value)
{
    return (value * TwipsPerCentimetre + 50) / 100;
}

/// Zeroes the length and width of a mode and clears their bits.
inline void clearPaperDimensions(DEVMODEW* mode)
{
    mode->dmPaperLength = 0;
    mode->dmPaperWidth = 0;
    mode->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
}

} // namespace KXLib300
