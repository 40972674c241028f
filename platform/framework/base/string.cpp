// CString: the shared block, its copies and its edits.
#include "framework_module.h"

#include <kxframe/exception.h>
#include <kxframe/module_state.h>
#include <kxframe/string.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <new>

namespace {

/// The longest text a block can hold, so that its size in bytes never overflows.
constexpr size_t kMaximumLength = (INT_MAX - 64) / sizeof(wchar_t) - 16;

// When high is below low, low wins.
int clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

size_t lengthOf(const wchar_t* text)
{
    return text ? std::wcslen(text) : 0;
}

// Lengths are kept as int, so this check must come before any narrowing; a text too long is
// reported as lack of memory.
int checkedLength(size_t length)
{
    if (length > kMaximumLength)
        AfxThrowMemoryException();
    return static_cast<int>(length);
}

bool isWhiteSpace(wchar_t ch, const wchar_t* set)
{
    // wcschr also finds the set's terminator, so a null character in the text is excluded
    // explicitly.
    return set ? std::wcschr(set, ch) != nullptr && ch != L'\0' : std::iswspace(ch) != 0;
}

} // namespace

// Copies share one block and only raise its count. Relaxed order is enough, as the source string
// keeps the block alive meanwhile.
CString::CString(const CString& other) noexcept : m_block(other.m_block)
{
    if (m_block)
        m_block->references.fetch_add(1, std::memory_order_relaxed);
}

CString::CString(const wchar_t* text) : CString(std::wstring_view(text ? text : L"")) {}

CString::CString(const wchar_t* text, int length)
    : CString(text && length > 0 ? std::wstring_view(text, length) : std::wstring_view())
{}

// Empty text allocates nothing, so code that touches m_block must first rule out null or call
// reserve.
CString::CString(std::wstring_view text)
{
    if (text.empty())
        return;
    reserve(text.size());
    std::wmemcpy(m_block->text(), text.data(), text.size());
    setLength(static_cast<int>(text.size()));
}

CString::CString(wchar_t ch, int count)
{
    if (count <= 0)
        return;
    reserve(count);
    std::wmemset(m_block->text(), ch, count);
    setLength(count);
}

CString::CString(const char* ansi) : CString(ansi, ansi ? static_cast<int>(std::strlen(ansi)) : 0) {}

CString::CString(const char* ansi, int length)
{
    if (ansi && length > 0)
        *this = afx::widen(std::string_view(ansi, length), CP_THREAD_ACP);
}

// The last owner frees the block. The release half of the ordering publishes this owner's work,
// and the acquire half lets the last owner see everyone's before freeing. Blocks come from malloc
// or realloc, hence free.
void CString::release(Block* block) noexcept
{
    if (block->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        std::free(block);
}

// Makes the block this string's own, with room for `capacity` units and a terminator, keeping the text. On failure
// the string is as it was.
void CString::reserve(size_t capacity)
{
    const int length = GetLength();
    // Asking for less than the present length never cuts the text; reserve(0) on a shared string
    // simply makes a private copy.
    capacity = std::max<size_t>(capacity, length);
    // With a count of one no other string can reach the block, so it may be edited in place. The
    // acquire load pairs with the decrement in release, so former owners' reads are finished
    // before writing starts.
    const bool own = m_block && m_block->references.load(std::memory_order_acquire) == 1;
    if (own && capacity <= static_cast<size_t>(m_block->capacity))
        return;
    checkedLength(capacity);
    // Growing to twice the room keeps a run of appends linear, with few moves of the text.
    if (m_block && capacity > static_cast<size_t>(m_block->capacity))
        capacity = std::min(kMaximumLength, std::max<size_t>(capacity, 2 * static_cast<size_t>(m_block->capacity)));
    // Capacity leaves out the terminator, so one more unit is added. A block with room for 10 that
    // is asked for 11 grows to 20.
    const size_t bytes = sizeof(Block) + (capacity + 1) * sizeof(wchar_t);
    if (own) {
        // No copy can see the block, so it may move; realloc leaves it where it was when it fails.
        auto* block = static_cast<Block*>(std::realloc(m_block, bytes));
        if (!block)
            AfxThrowMemoryException();
        block->capacity = static_cast<int>(capacity);
        m_block = block;
        return;
    }
    auto* block = static_cast<Block*>(std::malloc(bytes));
    if (!block)
        AfxThrowMemoryException();
    new (block) Block{{1}, length, static_cast<int>(capacity)};
    // The terminator is copied too. The old block must be released only afterwards, since
    // GetString still reads from it.
    std::wmemcpy(block->text(), GetString(), length + 1);
    if (m_block)
        release(m_block);
    m_block = block;
}

// Needs a block that belongs to this string alone and has a capacity of at least length; callers
// get one from reserve first.
void CString::setLength(int length) noexcept
{
    m_block->length = length;
    m_block->text()[length] = L'\0';
}

// The general edit behind Insert, Delete, Truncate and the slow path of Append. Positions out of
// range are clamped, not refused: on "abcdef", index 4 with 100 removed takes just "ef".
void CString::splice(int index, int removed, std::wstring_view inserted)
{
    const int length = GetLength();
    index = clamp(index, 0, length);
    removed = clamp(removed, 0, length - index);
    if (removed == 0 && inserted.empty())
        return;
    const size_t newLength = static_cast<size_t>(length) - removed + inserted.size();
    checkedLength(newLength);
    // The inserted text may lie in this very block, which reserving could move or free.
    const bool aliased = m_block && inserted.data() >= m_block->text() && inserted.data() <= m_block->text() + length;
    // The copy has a block of its own, so the second pass isn't aliased and the recursion ends
    // there.
    if (aliased) {
        const CString copy(inserted);
        return splice(index, removed, copy.View());
    }
    if (newLength == 0)
        return Empty();
    reserve(newLength);
    // The pointer is fetched after reserve, which may have replaced the block.
    wchar_t* text = m_block->text();
    // The tail moves before the new text is written over its old place. For "abcdef" with index 2,
    // 3 removed and "XY" inserted, "f" moves from 5 to 4 and the result is "abXYf".
    std::wmemmove(text + index + inserted.size(), text + index + removed, length - index - removed);
    std::wmemcpy(text + index, inserted.data(), inserted.size());
    setLength(static_cast<int>(newLength));
}

wchar_t CString::GetAt(int index) const
{
    // An index equal to the length is allowed and reads the terminator; SetAt refuses it, because
    // overwriting the terminator would leave the text unended.
    if (index < 0 || index > GetLength())
        AfxThrowInvalidArgException();
    return GetString()[index];
}

void CString::SetAt(int index, wchar_t ch)
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    // Gives the string a block of its own, or the change would show in every copy that shares it.
    reserve(GetLength());
    m_block->text()[index] = ch;
}

void CString::Truncate(int length)
{
    if (length < GetLength())
        splice(length, GetLength(), {});
}

// Appending is the common edit, so text that fits the room of an unshared block is copied there directly.
void CString::Append(const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return;
    // Text that doesn't fit, or a shared block, goes to splice, which reallocates and handles text
    // lying in the block itself.
    if (hasOwnRoomFor(length)) {
        // The text may lie in this block, before its end; the room it goes to lies after it.
        std::wmemmove(m_block->text() + m_block->length, text, length);
        setLength(m_block->length + length);
        return;
    }
    splice(GetLength(), 0, {text, static_cast<size_t>(length)});
}

CString& CString::operator+=(const CString& text)
{
    // An empty string takes a share of the other's block instead of copying its text.
    if (IsEmpty())
        return *this = text;
    Append(text.GetString(), text.GetLength());
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    Append(text, checkedLength(lengthOf(text)));
    return *this;
}

int CString::Insert(int index, const wchar_t* text)
{
    splice(index, 0, {text ? text : L"", lengthOf(text)});
    return GetLength();
}

int CString::Insert(int index, wchar_t ch)
{
    splice(index, 0, {&ch, 1});
    return GetLength();
}

int CString::Delete(int index, int count)
{
    splice(index, count, {});
    return GetLength();
}

// The result is built apart and assigned last, so both arguments may point into this string. An
// empty pattern matches nothing and returns 0.
int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    const std::wstring_view pattern(from ? from : L"", lengthOf(from));
    if (pattern.empty())
        return 0;
    const std::wstring_view replacement(to ? to : L"", lengthOf(to));
    std::wstring result;
    int found = 0;
    const std::wstring_view text = View();
    size_t start = 0;
    // The search goes on behind each match in the old text, so replacements aren't searched again:
    // "aaa" with "aa" replaced by "a" gives "aa" and a count of 1.
    for (size_t at; (at = text.find(pattern, start)) != std::wstring_view::npos; start = at + pattern.size(), ++found)
        result.append(text.substr(start, at - start)).append(replacement);
    if (found == 0)
        return 0;
    result.append(text.substr(start));
    *this = CString(std::wstring_view(result));
    return found;
}

int CString::Replace(wchar_t from, wchar_t to)
{
    const int found = static_cast<int>(std::count(View().begin(), View().end(), from));
    // With equal characters the matches are still counted, but a shared block stays shared.
    if (found == 0 || from == to)
        return found;
    reserve(GetLength());
    std::replace(m_block->text(), m_block->text() + m_block->length, from, to);
    return found;
}

int CString::Remove(wchar_t ch)
{
    const int found = static_cast<int>(std::count(View().begin(), View().end(), ch));
    if (found == 0)
        return 0;
    reserve(GetLength());
    wchar_t* text = m_block->text();
    // std::remove closes the gaps and returns the new end; its distance from the start is the new
    // length.
    setLength(static_cast<int>(std::remove(text, text + m_block->length, ch) - text));
    return found;
}

CString CString::Mid(int first, int count) const
{
    // Both values are clamped, first before count: on "abcdef", Mid(4, 10) gives "ef". A request
    // for the whole text shares the block.
    first = clamp(first, 0, GetLength());
    count = clamp(count, 0, GetLength() - first);
    if (first == 0 && count == GetLength())
        return *this;
    return CString(View().substr(first, count));
}

CString CString::Right(int count) const
{
    count = clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Find(wchar_t ch, int start) const noexcept
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t at = View().find(ch, start);
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* text, int start) const noexcept
{
    // Unlike the search for a character, this accepts a start equal to the length, where an empty
    // text is still found.
    if (start < 0 || start > GetLength())
        return -1;
    const size_t at = View().find(std::wstring_view(text ? text : L""), start);
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* set) const noexcept
{
    const size_t at = View().find_first_of(std::wstring_view(set ? set : L""));
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const noexcept
{
    const size_t at = View().rfind(ch);
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

int CString::Compare(const wchar_t* text) const noexcept
{
    const int order = std::wcscmp(GetString(), text ? text : L"");
    // wcscmp promises only a sign, so the result is brought to -1, 0 or 1. The comparison stops at
    // the first null character.
    return (order > 0) - (order < 0);
}

int CString::CompareNoCase(const wchar_t* text) const noexcept
{
    // CompareStringOrdinal gives 1, 2 or 3 for less, equal and greater.
    return CompareStringOrdinal(GetString(), -1, text ? text : L"", -1, TRUE) - CSTR_EQUAL;
}

CString& CString::MakeUpper()
{
    // An empty string may have no block at all, so m_block must not be read for it.
    if (!IsEmpty()) {
        reserve(GetLength());
        CharUpperBuffW(m_block->text(), m_block->length);
    }
    return *this;
}

CString& CString::MakeLower()
{
    if (!IsEmpty()) {
        reserve(GetLength());
        CharLowerBuffW(m_block->text(), m_block->length);
    }
    return *this;
}

CString& CString::TrimLeft(const wchar_t* set)
{
    const std::wstring_view text = View();
    const auto first = std::find_if(text.begin(), text.end(), [set](wchar_t ch) { return !isWhiteSpace(ch, set); });
    splice(0, static_cast<int>(first - text.begin()), {});
    return *this;
}

CString& CString::TrimRight(const wchar_t* set)
{
    const std::wstring_view text = View();
    const auto last = std::find_if(text.rbegin(), text.rend(), [set](wchar_t ch) { return !isWhiteSpace(ch, set); });
    // The distance from the reverse position to rend is the number of units kept: for "ab  " it is
    // 2.
    Truncate(static_cast<int>(text.rend() - last));
    return *this;
}

void CString::Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

CString CString::Formatted(const wchar_t* format, ...)
{
    CString result;
    va_list arguments;
    va_start(arguments, format);
    result.FormatV(format, arguments);
    va_end(arguments);
    return result;
}

// The Windows runtime's formatter, which reads %s as wide text. It writes into a new block, so an argument may
// point into this string.
void CString::FormatV(const wchar_t* format, va_list arguments)
{
    if (!format)
        AfxThrowInvalidArgException();
    va_list measuring;
    // Measuring uses up a va_list, so it works on a copy and leaves the original for the actual
    // formatting.
    va_copy(measuring, arguments);
    const int length = _vscwprintf(format, measuring);
    va_end(measuring);
    if (length < 0)
        AfxThrowInvalidArgException();
    CString result;
    if (length > 0) {
        result.reserve(checkedLength(length));
        // The block is written directly, with room for the terminator, and setLength then records
        // the measured length.
        _vsnwprintf(result.m_block->text(), length + 1, format, arguments);
        result.setLength(length);
    }
    *this = std::move(result);
}

// The pointer is private to this string and is never null, even for an empty one, but the next
// edit may invalidate it. After changing the text's length, call ReleaseBuffer so that the stored
// length agrees.
wchar_t* CString::GetBuffer(int minimumLength)
{
    reserve(std::max(minimumLength, 0));
    return m_block->text();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    length = std::max(length, 0);
    // Units beyond the old text are not initialised, so the caller must fill them.
    wchar_t* text = GetBuffer(length);
    setLength(length);
    return text;
}

void CString::ReleaseBuffer(int length)
{
    if (!m_block)
        return;
    const int capacity = m_block->capacity;
    // A negative length means the text ends at its first null. The search stops at the capacity,
    // where setLength can still put a terminator in the extra unit.
    if (length < 0)
        length = static_cast<int>(std::find(m_block->text(), m_block->text() + capacity, L'\0') - m_block->text());
    setLength(std::min(length, capacity));
    if (m_block->length == 0)
        Empty();
}

// Searches the whole resource chain, while the other form looks in one module only. If nothing is
// found, the string keeps its old text.
BOOL CString::LoadString(UINT id)
{
    const std::wstring_view text = AfxFindString(id);
    if (text.empty())
        return FALSE;
    *this = CString(text);
    return TRUE;
}

BOOL CString::LoadString(HINSTANCE module, UINT id)
{
    const std::wstring_view text = afx::moduleString(module, id);
    if (text.empty())
        return FALSE;
    *this = CString(text);
    return TRUE;
}

// The caller owns the result and frees it with SysFreeString. The length is passed, so embedded
// nulls are kept.
BSTR CString::AllocSysString() const
{
    BSTR result = SysAllocStringLen(GetString(), GetLength());
    if (!result)
        AfxThrowMemoryException();
    return result;
}

CString afx::widen(std::string_view text, UINT codePage)
{
    if (text.empty())
        return {};
    if (text.size() > kMaximumLength)
        AfxThrowMemoryException();
    const int size = static_cast<int>(text.size());
    const char* const begin = std::to_address(text.begin()); // Counted, not terminated.
    // The first call only measures and the second converts. As the size is given, the count
    // includes no terminator; ReleaseBuffer adds it. A failed conversion returns an empty string.
    const int length = MultiByteToWideChar(codePage, 0, begin, size, nullptr, 0);
    if (length <= 0)
        return {};
    CString result;
    MultiByteToWideChar(codePage, 0, begin, size, result.GetBuffer(length), length);
    result.ReleaseBuffer(length);
    return result;
}

std::string afx::narrow(std::wstring_view text, UINT codePage)
{
    if (text.empty())
        return {};
    // Checked before the cast to int, which a larger size would not survive.
    if (text.size() > kMaximumLength)
        AfxThrowMemoryException();
    const int size = static_cast<int>(text.size());
    const wchar_t* const begin = std::to_address(text.begin()); // Counted, not terminated.
    const int length = WideCharToMultiByte(codePage, 0, begin, size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string result(length, '\0');
    WideCharToMultiByte(codePage, 0, begin, size, result.data(), length, nullptr, nullptr);
    return result;
}
