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

void CWinBmp::create(long width, long height, unsigned short bitsPerPixel, unsigned colors)
{
    if (width <= 0 || height <= 0 || colors > 256)
        throw CTextException(errBadData, "the image has no pixels");
    const std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t offset = sizeof(BITMAPINFOHEADER) + std::uint64_t(colors) * sizeof(RGBQUAD);
    const std::uint64_t total = offset + stride * std::uint64_t(height);
    if (total > largestBlock)
        throw CTextException(errTooLarge, "the image is too large");
    try {
        m_dib.assign(static_cast<std::size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        m_dib.clear();
        throw CTextException(errNoMemory, "out of memory");
    }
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

void CWinBmp::setResolutionDpi(double dpiX, double dpiY)
{
    setResolutionPpm(std::lround(dpiX / inchInMetres), std::lround(dpiY / inchInMetres));
}

void CWinBmp::setResolutionPpm(long x, long y)
{
    if (empty())
        return;
    header()->biXPelsPerMeter = x > 0 ? x : 0;
    header()->biYPelsPerMeter = y > 0 ? y : 0;
}

const BITMAPINFOHEADER* CWinBmp::header() const
{
    return reinterpret_cast<const BITMAPINFOHEADER*>(m_dib.data());
}

BITMAPINFOHEADER* CWinBmp::header()
{
    return reinterpret_cast<BITMAPINFOHEADER*>(m_dib.data());
}

RGBQUAD* CWinBmp::colorTable()
{
    return reinterpret_cast<RGBQUAD*>(m_dib.data() + sizeof(BITMAPINFOHEADER));
}

std::uint8_t* CWinBmp::row(long y)
{
    return bits() + m_stride * static_cast<std::size_t>(height() - 1 - y);
}

bool CWinBmp::stretchDraw(HDC dc, int x, int y, int width, int height, DWORD rop) const
{
    if (empty())
        return false;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(m_dib.data());
    const int drawn = StretchDIBits(dc, x, y, width, height, 0, 0, info->bmiHeader.biWidth, info->bmiHeader.biHeight,
                                    m_dib.data() + m_bitsOffset, info, DIB_RGB_COLORS, rop);
    return drawn > 0;
}

} // namespace kximaging
