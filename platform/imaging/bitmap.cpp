#include <kximaging/kit.h>

#include <cmath>
#include <cstring>
#include <new>

namespace kximaging {

namespace {

// A packed DIB's size field is 32 bits, and GDI takes signed 32-bit dimensions.
constexpr std::uint64_t largestBlock = 0x7FFFFFFF;

// Metres per inch.
constexpr double inchInMetres = 0.0254;

} // namespace

CWinBmp::~CWinBmp()
{
    release();
}

void CWinBmp::release()
{
    if (m_block) {
        GlobalUnlock(m_block);
        GlobalFree(m_block);
    }
    m_block = nullptr;
    m_data = nullptr;
    m_size = m_bitsOffset = m_stride = 0;
}

HGLOBAL CWinBmp::detach()
{
    HGLOBAL block = m_block;
    if (block)
        GlobalUnlock(block);
    m_block = nullptr;
    m_data = nullptr;
    m_size = m_bitsOffset = m_stride = 0;
    return block;
}

void CWinBmp::create(long width, long height, unsigned short bitsPerPixel, unsigned colors)
{
    release();
    if (width <= 0 || height <= 0 || colors > 256)
        throw CTextException(errBadData, "the image has no pixels");
    const std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t offset = sizeof(BITMAPINFOHEADER) + std::uint64_t(colors) * sizeof(RGBQUAD);
    const std::uint64_t total = offset + stride * std::uint64_t(height);
    if (total > largestBlock)
        throw CTextException(errTooLarge, "the image is too large");
    m_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, static_cast<std::size_t>(total));
    m_data = m_block ? static_cast<std::uint8_t*>(GlobalLock(m_block)) : nullptr;
    if (!m_data) {
        if (m_block)
            GlobalFree(m_block);
        m_block = nullptr;
        throw CTextException(errNoMemory, "out of memory");
    }
    m_size = static_cast<std::size_t>(total);
    m_bitsOffset = static_cast<std::size_t>(offset);
    m_stride = static_cast<std::size_t>(stride);
    BITMAPINFOHEADER& h = *header();
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitsPerPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(stride * std::uint64_t(height));
    h.biClrUsed = colors;
}

// Rounded up: a reader that takes the integer part of pixels per metre over 39.37 (a little less than the inches
// in a metre) then finds the dots it was given, where the nearest value would read 120 dpi back as 119.
void CWinBmp::setResolutionDpi(double dpiX, double dpiY)
{
    auto perMetre = [](double dpi) { return static_cast<long>(std::ceil(dpi / inchInMetres - 1e-9)); };
    setResolutionPpm(perMetre(dpiX), perMetre(dpiY));
}

void CWinBmp::setResolutionPpm(long x, long y)
{
    if (empty())
        return;
    header()->biXPelsPerMeter = x > 0 ? x : 0;
    header()->biYPelsPerMeter = y > 0 ? y : 0;
}

bool CWinBmp::stretchDraw(HDC dc, int x, int y, int width, int height, DWORD rop) const
{
    if (empty())
        return false;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(m_data);
    const int drawn = StretchDIBits(dc, x, y, width, height, 0, 0, info->bmiHeader.biWidth, info->bmiHeader.biHeight,
                                    m_data + m_bitsOffset, info, DIB_RGB_COLORS, rop);
    return drawn > 0;
}

} // namespace kximaging
