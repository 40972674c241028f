// Reduces the colours of a bitmap to a small palette.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// An octree of the colours added, merged whenever it has more leaves than the maximum; its leaves, averaged, are the
/// palette. Deep bitmaps are sampled, about one pixel in nine. Not copyable: it owns its tree.
class KXLIB_API KXQuantizer
{
public:
    /// `nColorBits` is the depth of the leaves, at most 8 (a larger value is taken as 8); a maximum of 0 is taken
    /// as 1.
    KXQuantizer(unsigned maxColors, unsigned nColorBits);
    virtual ~KXQuantizer();
    KXQuantizer(const KXQuantizer&) = delete;
    KXQuantizer& operator=(const KXQuantizer&) = delete;

    /// Adds the colours of a DIB section: 1 for 1, 4, 8, 16, 24 or 32 bits per pixel; 0 for any other depth or a
    /// bitmap that is not a DIB section, adding nothing.
    int ProcessImage(void* hBitmap);
    unsigned GetColorCount() const { return m_nLeafCount; }
    /// One entry per leaf, depth first; `table` holds GetColorCount entries.
    void GetColorTable(RGBQUAD* table) const;

protected:
    struct QNode
    {
        BOOL bIsLeaf;
        unsigned nPixelCount;
        // Sums of 8-bit components; 64 bits, so that a large picture cannot wrap them.
        unsigned long long nRedSum;
        unsigned long long nGreenSum;
        unsigned long long nBlueSum;
        QNode* pChild[8];
        QNode* pNext;
    };

    void AddColor(QNode** node, BYTE r, BYTE g, BYTE b, unsigned level);
    QNode* CreateNode(unsigned level);
    void ReduceTree();
    void DeleteTree(QNode** node);
    void GetPaletteColors(const QNode* node, RGBQUAD* table, unsigned* index) const;
    static int GetLeftShiftCount(DWORD mask);
    static int GetRightShiftCount(DWORD mask);

private:
    void addAndReduce(BYTE r, BYTE g, BYTE b);

    QNode* m_pTree = nullptr;
    unsigned m_nLeafCount = 0;
    QNode* m_pReducibleNodes[9] = {};
    unsigned m_nMaxColors;
    unsigned m_nColorBits;
};

} // namespace KXLib300
