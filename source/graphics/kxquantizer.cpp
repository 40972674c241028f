#include <kxlib/kxquantizer.h>

#include "core/kxassert.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace KXLib300 {

namespace {

constexpr unsigned kDeepestLevel = 8;
// Deep bitmaps are read every third row and every third column, shifting by one column from row to row.
constexpr int kSampleStep = 3;

struct Masks
{
    DWORD red, green, blue;
};

Masks masksOf(const DIBSECTION& section, Masks standard)
{
    if (section.dsBmih.biCompression == BI_BITFIELDS)
        return {section.dsBitfields[0], section.dsBitfields[1], section.dsBitfields[2]};
    return standard;
}

} // namespace

KXQuantizer::KXQuantizer(unsigned maxColors, unsigned nColorBits)
    : m_nMaxColors(std::max(maxColors, 1u)), m_nColorBits(std::min(nColorBits, kDeepestLevel))
{
    KX_ASSERT(nColorBits <= kDeepestLevel);
}

KXQuantizer::~KXQuantizer()
{
    DeleteTree(&m_pTree);
}

int KXQuantizer::ProcessImage(void* hBitmap)
{
    DIBSECTION section{};
    if (GetObjectW(static_cast<HGDIOBJ>(hBitmap), sizeof section, &section) != sizeof section || !section.dsBm.bmBits)
        return 0;
    const long width = section.dsBmih.biWidth;
    const long height = std::abs(section.dsBmih.biHeight);
    const unsigned depth = section.dsBmih.biBitCount;
    const std::size_t stride = (std::size_t(width) * depth + 31) / 8 & ~std::size_t(3);
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    switch (depth) {
    case 1:
    case 4:
    case 8: {
        // Palette bitmaps are read in full, each row as blue, green, red through GDI.
        std::vector<BYTE> row(4 * std::size_t(width));
        BITMAPINFO info{};
        // The header describes the whole bitmap, so that a scan line is counted in it; one line is fetched at a time.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        HDC screen = GetDC(nullptr);
        for (long y = 0; y < height; ++y) {
            if (!GetDIBits(screen, static_cast<HBITMAP>(hBitmap), y, 1, row.data(), &info, DIB_RGB_COLORS))
                continue;
            for (long x = 0; x < width; ++x)
                addAndReduce(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
        ReleaseDC(nullptr, screen);
        return 1;
    }
    case 16:
    case 24:
    case 32:
        break;
    default:
        return 0;
    }
    const Masks masks =
        depth == 16 ? masksOf(section, {0x7C00, 0x03E0, 0x001F}) : masksOf(section, {0xFF0000, 0x00FF00, 0x0000FF});
    const int right[3] = {GetRightShiftCount(masks.red), GetRightShiftCount(masks.green),
                          GetRightShiftCount(masks.blue)};
    const int left[3] = {GetLeftShiftCount(masks.red), GetLeftShiftCount(masks.green), GetLeftShiftCount(masks.blue)};
    auto component = [&](DWORD pixel, DWORD mask, int i) {
        const DWORD value = right[i] < 0 ? 0 : (pixel & mask) >> right[i];
        // 16-bit components are widened to 8 bits; 32-bit ones are taken as they are.
        return static_cast<BYTE>(depth == 16 && left[i] > 0 ? value << left[i] : value);
    };
    long sampled = 0;
    for (long y = 0; y < height; y += kSampleStep, ++sampled) {
        const BYTE* row = bits + stride * std::size_t(y);
        for (long x = sampled % kSampleStep; x < width; x += kSampleStep) {
            if (depth == 24) {
                addAndReduce(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                continue;
            }
            const DWORD pixel =
                depth == 16
                    ? DWORD(row[2 * x] | row[2 * x + 1] << 8)
                    : DWORD(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 | DWORD(row[4 * x + 3]) << 24);
            addAndReduce(component(pixel, masks.red, 0), component(pixel, masks.green, 1),
                         component(pixel, masks.blue, 2));
        }
    }
    return 1;
}

void KXQuantizer::GetColorTable(RGBQUAD* table) const
{
    unsigned index = 0;
    GetPaletteColors(m_pTree, table, &index);
}

void KXQuantizer::addAndReduce(BYTE r, BYTE g, BYTE b)
{
    AddColor(&m_pTree, r, g, b, 0);
    while (m_nLeafCount > m_nMaxColors)
        ReduceTree();
}

void KXQuantizer::AddColor(QNode** node, BYTE r, BYTE g, BYTE b, unsigned level)
{
    for (;; ++level) {
        if (!*node)
            *node = CreateNode(level);
        if (!*node)
            return; // out of memory: the colour is dropped
        QNode* here = *node;
        if (here->bIsLeaf) {
            ++here->nPixelCount;
            here->nRedSum += r;
            here->nGreenSum += g;
            here->nBlueSum += b;
            return;
        }
        const int shift = 7 - static_cast<int>(level);
        const int index = ((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1);
        node = &here->pChild[index];
    }
}

KXQuantizer::QNode* KXQuantizer::CreateNode(unsigned level)
{
    auto* node = static_cast<QNode*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(QNode)));
    if (!node)
        return nullptr;
    node->bIsLeaf = level == m_nColorBits;
    if (node->bIsLeaf) {
        ++m_nLeafCount;
    } else {
        node->pNext = m_pReducibleNodes[level];
        m_pReducibleNodes[level] = node;
    }
    return node;
}

void KXQuantizer::ReduceTree()
{
    unsigned level = m_nColorBits > 0 ? m_nColorBits - 1 : 0;
    while (level > 0 && !m_pReducibleNodes[level])
        --level;
    QNode* node = m_pReducibleNodes[level];
    if (!node) {
        // Every colour is one leaf at the root already; nothing is left to merge.
        m_nLeafCount = std::min(m_nLeafCount, 1u);
        return;
    }
    m_pReducibleNodes[level] = node->pNext;
    unsigned children = 0;
    for (QNode*& child : node->pChild) {
        if (!child)
            continue;
        node->nPixelCount += child->nPixelCount;
        node->nRedSum += child->nRedSum;
        node->nGreenSum += child->nGreenSum;
        node->nBlueSum += child->nBlueSum;
        DeleteTree(&child);
        ++children;
    }
    node->bIsLeaf = TRUE;
    m_nLeafCount -= children > 0 ? children - 1 : 0;
    if (children == 0)
        ++m_nLeafCount;
}

void KXQuantizer::DeleteTree(QNode** node)
{
    if (!*node)
        return;
    for (QNode*& child : (*node)->pChild)
        DeleteTree(&child);
    HeapFree(GetProcessHeap(), 0, *node);
    *node = nullptr;
}

void KXQuantizer::GetPaletteColors(const QNode* node, RGBQUAD* table, unsigned* index) const
{
    if (!node)
        return;
    if (node->bIsLeaf) {
        const unsigned long long count = node->nPixelCount ? node->nPixelCount : 1;
        table[*index] = {static_cast<BYTE>(node->nBlueSum / count), static_cast<BYTE>(node->nGreenSum / count),
                         static_cast<BYTE>(node->nRedSum / count), 0};
        ++*index;
        return;
    }
    for (const QNode* child : node->pChild)
        GetPaletteColors(child, table, index);
}

int KXQuantizer::GetLeftShiftCount(DWORD mask)
{
    return 8 - std::popcount(mask);
}

int KXQuantizer::GetRightShiftCount(DWORD mask)
{
    return mask ? std::countr_zero(mask) : -1;
}

} // namespace KXLib300
