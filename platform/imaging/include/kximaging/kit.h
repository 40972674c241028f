// The image decoder kit: recognises BMP, TIFF (either byte order), JPEG, PNG and DOS EPS files with a TIFF preview by
// their first bytes and decodes them into a packed, bottom-up Windows DIB. Failures are thrown as CTextException.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kximaging {

/// The codes a CTextException carries.
enum KitError : int
{
    errOK = 0,
    errPathNotFound = 3,
    errFileOpen = 4,
    errAccessDenied = 5,
    errBadData = 6,
    errUnknownFileType = 8,
    errTooLarge = 9,
    errNoMemory = 10,
};

class CTextException
{
public:
    CTextException(KitError code, std::string text) : m_code(code), m_text(std::move(text)) {}
    KitError GetCode() const { return m_code; }
    const std::string& GetText() const { return m_text; }

private:
    KitError m_code;
    std::string m_text;
};

/// Bytes to decode, with a name for messages. The bytes stay valid as long as the source.
class CDataSource
{
public:
    virtual ~CDataSource() = default;
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    const std::string& name() const { return m_name; }

protected:
    std::span<const std::uint8_t> m_bytes;
    std::string m_name;
};

/// A file mapped for reading. Throws errPathNotFound when a folder of the path does not exist, errAccessDenied when
/// the file is refused, shared or cannot be mapped, and errFileOpen for any other failure to open.
class CFileSource : public CDataSource
{
public:
    explicit CFileSource(const wchar_t* path);
    ~CFileSource() override;
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_mapping = nullptr;
    const void* m_view = nullptr;
};

/// Memory that the caller keeps for the source's life.
class CMemSource : public CDataSource
{
public:
    CMemSource(const void* data, std::size_t size, std::string name);
};

/// A packed bottom-up DIB: a 40-byte header, the colour table (for depths under 16) and rows padded to 4 bytes, held
/// in a movable global block, the form in which Windows exchanges bitmaps, so that it can be handed on uncopied.
class CWinBmp
{
public:
    CWinBmp() = default;
    ~CWinBmp();
    CWinBmp(const CWinBmp&) = delete;
    CWinBmp& operator=(const CWinBmp&) = delete;

    /// Allocates zeroed rows, replacing what the bitmap held. Throws errTooLarge for sizes the block cannot describe,
    /// errNoMemory when memory runs out.
    void create(long width, long height, unsigned short bitsPerPixel, unsigned colors = 0);
    /// Pixels per metre, from dots per inch rounded up, so that the dots read back as they were written.
    void setResolutionDpi(double dpiX, double dpiY);
    void setResolutionPpm(long x, long y);

    bool empty() const { return m_data == nullptr; }
    const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_data); }
    BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(m_data); }
    RGBQUAD* colorTable() { return reinterpret_cast<RGBQUAD*>(m_data + sizeof(BITMAPINFOHEADER)); }
    long width() const { return empty() ? 0 : header()->biWidth; }
    long height() const { return empty() ? 0 : header()->biHeight; }
    std::size_t stride() const { return m_stride; }
    /// Row `y` counted from the top.
    std::uint8_t* row(long y) { return bits() + m_stride * static_cast<std::size_t>(height() - 1 - y); }
    std::uint8_t* bits() { return m_data + m_bitsOffset; }
    const void* packed() const { return m_data; }
    std::size_t packedSize() const { return m_size; }
    /// Gives the block away, unlocked; the bitmap is empty afterwards.
    HGLOBAL detach();

    /// StretchDIBits of the whole bitmap; false when GDI fails.
    bool stretchDraw(HDC dc, int x, int y, int width, int height, DWORD rop) const;

private:
    void release();

    HGLOBAL m_block = nullptr;
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_bitsOffset = 0;
    std::size_t m_stride = 0;
};

/// Every format the kit reads.
class CAnyPicDecoder
{
public:
    /// Whether the first bytes are those of a format the kit reads; nothing is decoded.
    static bool recognises(std::span<const std::uint8_t> bytes);
    /// Decodes into `bitmap`, replacing what it held. Throws errUnknownFileType for bytes it does not recognise and
    /// errBadData for a damaged or unsupported file.
    void MakeBmp(const CDataSource& source, CWinBmp& bitmap);
};

} // namespace kximaging
