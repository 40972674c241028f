/*
 * Presents a file or a caller's memory as one named, read-only span, so that decoders need not
 * know where the bytes came from. A file is opened, measured and mapped in its constructor, and
 * the span points straight into the mapped view, so it is valid only while the source lives.
 * Failures on the way are thrown as CTextException.
 */
#include <kximaging/kit.h>

namespace kximaging {

namespace {

KitError openFailure(DWORD error)
{
    switch (error) {
    case ERROR_PATH_NOT_FOUND:
        return errPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return errAccessDenied;
    default:
        return errFileOpen;
    }
}

// Keeps messages plain ASCII: each UTF-16 unit from 0x80 up becomes one '?', so a surrogate pair
// gives two.
std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; text && *text; ++text)
        result += *text < 0x80 ? static_cast<char>(*text) : '?';
    return result;
}

} // namespace

CFileSource::CFileSource(const wchar_t* path)
{
    m_name = narrow(path);
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        throw CTextException(openFailure(GetLastError()), "cannot open " + m_name);
    LARGE_INTEGER size{};
    constexpr LONGLONG kLargestFile = 0x7FFFFFFF; // the decoders count bytes in 32 bits
    // The destructor does not run when a constructor throws, so each failure from here on closes
    // by hand what is already open.
    if (!GetFileSizeEx(m_file, &size) || size.QuadPart > kLargestFile) {
        CloseHandle(m_file);
        throw CTextException(errAccessDenied, "cannot map " + m_name);
    }
    if (size.QuadPart == 0)
        return; // an empty file maps to nothing, and is simply not an image
    m_mapping = CreateFileMappingW(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    m_view = m_mapping ? MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!m_view) {
        if (m_mapping)
            CloseHandle(m_mapping);
        CloseHandle(m_file);
        throw CTextException(errAccessDenied, "cannot map " + m_name);
    }
    m_bytes = {static_cast<const std::uint8_t*>(m_view), static_cast<std::size_t>(size.QuadPart)};
}

CFileSource::~CFileSource()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
    CloseHandle(m_file);
}

CMemSource::CMemSource(const void* data, std::size_t size, std::string name)
{
    // A null pointer gives an empty span, whatever size came with it.
    m_bytes = {static_cast<const std::uint8_t*>(data), data ? size : 0};
    m_name = std::move(name);
}

} // namespace kximaging
