// Buffered files in text or binary form.
#include <kxframe/file.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

/// Written out when it holds this much.
constexpr size_t kBufferSize = 4096;
constexpr UINT kTypeFlags = CStdioFile::typeText | CStdioFile::typeBinary;

} // namespace

CStdioFile::CStdioFile(const wchar_t* path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, path);
}

CStdioFile::~CStdioFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        try {
            writeOut();
        } catch (CException* thrown) {
            thrown->Delete();
        }
        Abort();
    }
}

BOOL CStdioFile::Open(const wchar_t* path, UINT openFlags, CFileException* error)
{
    // A file opened again first writes out what it holds for the old one.
    if (m_hFile != hFileNull) {
        try {
            writeOut();
        } catch (CException* thrown) {
            thrown->Delete();
        }
    }
    m_pending.clear();
    m_text = !(openFlags & typeBinary);
    return CFile::Open(path, openFlags & ~kTypeFlags, error);
}

void CStdioFile::writeOut()
{
    if (m_pending.empty())
        return;
    const std::string bytes = std::move(m_pending);
    m_pending.clear();
    CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    writeOut();
    return CFile::Read(buffer, count);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    if (!m_text) {
        m_pending.append(bytes, count);
    } else {
        for (UINT at = 0; at < count; ++at) {
            if (bytes[at] == '\n')
                m_pending += '\r';
            m_pending += bytes[at];
        }
    }
    if (m_pending.size() >= kBufferSize)
        writeOut();
}

void CStdioFile::WriteString(const wchar_t* text)
{
    if (!text || !*text)
        return;
    if (!m_text) {
        Write(text, static_cast<UINT>(wcslen(text) * sizeof(wchar_t)));
        return;
    }
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return;
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    Write(narrow.data(), static_cast<UINT>(length - 1));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    writeOut();
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() + m_pending.size();
}

ULONGLONG CStdioFile::GetLength() const
{
    return std::max(CFile::GetLength(), GetPosition());
}

void CStdioFile::SetLength(ULONGLONG length)
{
    writeOut();
    CFile::SetLength(length);
}

void CStdioFile::Flush()
{
    writeOut();
    CFile::Flush();
}

void CStdioFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    try {
        writeOut();
    } catch (...) {
        Abort();
        throw;
    }
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_pending.clear();
    CFile::Abort();
}

CFile* CStdioFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}
