// The framework's wide string.
#pragma once

#include <kxframe/win32.h>

#include <atomic>
#include <compare>
#include <concepts>
#include <cstdarg>
#include <string>
#include <string_view>
#include <utility>

/// UTF-16 text that copies share until one of them changes, so a copy never fails and may be handed to another thread.
/// It may hold zero units and is always terminated. A null pointer reads as empty text, and indices are clamped to
/// the text unless said otherwise. Growing throws the memory exception and then leaves the string as it was.
class KXFRAME_API CString
{
public:
    CString() noexcept = default;
    CString(const CString& other) noexcept;
    CString(CString&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    CString(const wchar_t* text);
    CString(const wchar_t* text, int length);
    explicit CString(std::wstring_view text);
    explicit CString(wchar_t ch, int count = 1);
    /// Converts from the ANSI code page of the calling thread's locale.
    explicit CString(const char* ansi);
    CString(const char* ansi, int length);
    ~CString() { Empty(); }

    CString& operator=(CString other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    CString& operator=(const wchar_t* text) { return *this = CString(text); }
    CString& operator=(const char* ansi) { return *this = CString(ansi); }
    CString& operator=(wchar_t ch) { return *this = CString(ch); }

    int GetLength() const noexcept { return m_block ? m_block->length : 0; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    const wchar_t* GetString() const noexcept { return m_block ? m_block->text() : L""; }
    operator const wchar_t*() const noexcept { return GetString(); }
    std::wstring_view View() const noexcept { return {GetString(), static_cast<size_t>(GetLength())}; }

    /// `index` may be that of the terminator; any other outside the text throws the invalid-argument exception.
    wchar_t GetAt(int index) const;
    /// An index outside the text throws the invalid-argument exception.
    void SetAt(int index, wchar_t ch);

    void Empty() noexcept
    {
        if (m_block)
            release(std::exchange(m_block, nullptr));
    }
    void SetString(const wchar_t* text, int length) { *this = CString(text, length); }
    void Truncate(int length);

    void Append(const wchar_t* text, int length);
    void AppendChar(wchar_t ch)
    {
        if (!hasOwnRoomFor(1))
            return Append(&ch, 1);
        m_block->text()[m_block->length] = ch;
        m_block->text()[++m_block->length] = L'\0';
    }
    CString& operator+=(const CString& text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(wchar_t ch)
    {
        AppendChar(ch);
        return *this;
    }

    /// Insert and Delete return the new length; Replace and Remove return how many they found.
    int Insert(int index, const wchar_t* text);
    int Insert(int index, wchar_t ch);
    int Delete(int index, int count = 1);
    int Replace(const wchar_t* from, const wchar_t* to);
    int Replace(wchar_t from, wchar_t to);
    int Remove(wchar_t ch);

    CString Mid(int first) const { return Mid(first, GetLength()); }
    CString Mid(int first, int count) const;
    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const;

    /// The searches give -1 when they find nothing.
    int Find(wchar_t ch, int start = 0) const noexcept;
    int Find(const wchar_t* text, int start = 0) const noexcept;
    int FindOneOf(const wchar_t* set) const noexcept;
    int ReverseFind(wchar_t ch) const noexcept;

    /// Ordinal comparisons up to the first zero unit; negative, zero or positive.
    int Compare(const wchar_t* text) const noexcept;
    int CompareNoCase(const wchar_t* text) const noexcept;

    CString& MakeUpper();
    CString& MakeLower();

    /// Without a set, these trim white space, line breaks included.
    CString& TrimLeft(const wchar_t* set = nullptr);
    CString& TrimRight(const wchar_t* set = nullptr);
    CString& Trim(const wchar_t* set = nullptr) { return TrimRight(set).TrimLeft(set); }

    /// The project's one formatter. As in the Windows runtime, %s takes wide text and %hs narrow text; `swprintf`
    /// on this toolchain does the opposite. An argument may point into this string.
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list arguments);
    static CString Formatted(const wchar_t* format, ...);

    /// Lends the text for writing, with room for at least `minimumLength` units and a terminator. Call ReleaseBuffer
    /// before any other member; its -1 means up to the first zero unit.
    wchar_t* GetBuffer(int minimumLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int length = -1);

    /// Searches the current resource chain. FALSE, with the string unchanged, when there is no such text.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE module, UINT id);

    /// A new BSTR, which the caller frees.
    BSTR AllocSysString() const;

    friend bool operator==(const CString& left, const CString& right) noexcept { return left.View() == right.View(); }
    friend bool operator==(const CString& left, const wchar_t* right) noexcept { return left.Compare(right) == 0; }
    friend auto operator<=>(const CString& left, const CString& right) noexcept { return left.View() <=> right.View(); }
    friend CString operator+(CString left, const CString& right) { return std::move(left += right); }
    friend CString operator+(CString left, const wchar_t* right) { return std::move(left += right); }
    friend CString operator+(CString left, std::same_as<wchar_t> auto right) { return std::move(left += right); }
    friend CString operator+(const wchar_t* left, const CString& right) { return CString(left) + right; }
    friend CString operator+(std::same_as<wchar_t> auto left, const CString& right) { return CString(left) + right; }

private:
    /// The header in front of the text.
    struct Block
    {
        std::atomic<int> references;
        int length;
        int capacity;

        wchar_t* text() { return reinterpret_cast<wchar_t*>(this + 1); }
    };

    bool hasOwnRoomFor(int extra) const noexcept
    {
        return m_block && extra <= m_block->capacity - m_block->length &&
               m_block->references.load(std::memory_order_acquire) == 1;
    }
    void reserve(size_t capacity);
    void setLength(int length) noexcept;
    void splice(int index, int removed, std::wstring_view inserted);
    static void release(Block* block) noexcept;

    Block* m_block = nullptr;
};

using CStringW = CString;

namespace afx {

/// Converts between UTF-16 and a Windows code page, replacing what cannot be converted.
KXFRAME_API CString widen(std::string_view text, UINT codePage = CP_ACP);
KXFRAME_API std::string narrow(std::wstring_view text, UINT codePage = CP_ACP);

} // namespace afx

template <>
struct std::hash<CString>
{
    size_t operator()(const CString& text) const noexcept { return std::hash<std::wstring_view>()(text.View()); }
};
