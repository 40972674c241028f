// Summary information: the standard summary property set of a document.
#include <kxlib/kxsumminf.h>

#include <kxlib/ids/summinfo.h>
#include <kxlib/kxdate.h>

#include "core/kxassert.h"
#include "persistence/propset_codec.h"

#include <kxframe/app.h>
#include <kxframe/scoped.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <utility>

namespace KXLib300 {

namespace {

/// FMTID_SummaryInformation, the format id and class id of the set.
constexpr GUID kSummaryFormat = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
constexpr wchar_t kStreamName[] = L"\005SummaryInformation";
/// The code page whose VT_LPSTR texts are UTF-16, as other writers store them.
constexpr UINT kUnicodeCodePage = 1200;
/// One minute in the 100-nanosecond units of a FILETIME.
constexpr ULONGLONG kTicksPerMinute = 600000000;
/// Documents of the family's older product carry its name as their application; a save claims them for the
/// application that saves.
constexpr wchar_t kOlderProductName[] = L"horvane";
constexpr LCID kEnglishUnitedStates = 1033;
/// The kind of system in the set's OS version.
constexpr DWORD kOsKindWin32 = 2;

ULONGLONG ticksOf(const FILETIME& time)
{
    return ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart;
}

FILETIME fileTimeOf(ULONGLONG ticks)
{
    const ULARGE_INTEGER value{.QuadPart = ticks};
    return {value.LowPart, value.HighPart};
}

FILETIME now()
{
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    return time;
}

/// The local time of a stored UTC time; false for one never recorded or not convertible.
bool localTime(ULONGLONG ticks, SYSTEMTIME& local)
{
    const FILETIME utc = fileTimeOf(ticks);
    FILETIME converted{};
    return ticks != 0 && FileTimeToLocalFileTime(&utc, &converted) && FileTimeToSystemTime(&converted, &local);
}

KXString decimal(ULONGLONG value)
{
    KXString text;
    text.Format(L"%llu", value);
    return text;
}

} // namespace

KXSummInfo::KXSummInfo()
{
    KX_VERIFY(initialize());
}

BOOL KXSummInfo::initialize()
{
    m_set.RemoveAll();
    m_section = nullptr;
    m_set.SetFormatVersion(0);
    m_set.SetOSVersion(LOWORD(GetVersion()) | kOsKindWin32 << 16);
    m_set.SetClassID(kSummaryFormat);
    m_section = m_set.AddSection(kSummaryFormat);
    if (!m_section)
        return FALSE;
    const SHORT codePage = static_cast<SHORT>(GetACP());
    const ULONGLONG never = 0;
    const LONG none = 0;
    // The order of creation is the order in the stream.
    const std::pair<DWORD, std::pair<const void*, DWORD>> initial[] = {
        {PID_CODEPAGE, {&codePage, VT_I2}},         {PIDSI_TITLE, {L"", VT_LPWSTR}},
        {PIDSI_SUBJECT, {L"", VT_LPWSTR}},          {PIDSI_AUTHOR, {L"", VT_LPWSTR}},
        {PIDSI_KEYWORDS, {L"", VT_LPWSTR}},         {PIDSI_COMMENTS, {L"", VT_LPWSTR}},
        {PIDSI_TEMPLATE, {L"", VT_LPWSTR}},         {PIDSI_LASTAUTHOR, {L"", VT_LPWSTR}},
        {PIDSI_REVNUMBER, {L"0", VT_LPWSTR}},       {PIDSI_EDITTIME, {&never, VT_FILETIME}},
        {PIDSI_LASTPRINTED, {&never, VT_FILETIME}}, {PIDSI_LASTSAVE_DTM, {&never, VT_FILETIME}},
        {PIDSI_CREATE_DTM, {&never, VT_FILETIME}},  {PIDSI_PAGECOUNT, {&none, VT_I4}},
        {PIDSI_WORDCOUNT, {&none, VT_I4}},          {PIDSI_CHARCOUNT, {&none, VT_I4}},
        {PIDSI_APPNAME, {L"", VT_LPWSTR}},
    };
    return std::ranges::all_of(initial, [&](const auto& property) {
        return m_section->Set(property.first, property.second.first, property.second.second);
    });
}

BOOL KXSummInfo::setStringProp(DWORD propertyId, const wchar_t* text)
{
    return m_section && m_section->Set(propertyId, text ? text : L"", VT_LPWSTR);
}

KXString KXSummInfo::getStringProp(DWORD propertyId) const
{
    KXProperty* property = m_section ? m_section->GetProperty(propertyId) : nullptr;
    if (!property)
        return {};
    DWORD size = 0;
    const void* value = property->Get(&size);
    if (!value)
        return {};
    if (property->GetType() == VT_LPWSTR) {
        const auto* text = static_cast<const wchar_t*>(value);
        return KXString(text, static_cast<int>(std::wcslen(text)));
    }
    if (property->GetType() != VT_LPSTR) {
        KX_ASSERT(property->GetType() == VT_LPWSTR || property->GetType() == VT_LPSTR);
        return {};
    }
    const auto* bytes = static_cast<const char*>(value);
    UINT codePage = GetACP();
    if (KXProperty* page = m_section->GetProperty(PID_CODEPAGE); page && page->GetType() == VT_I2 && page->Get())
        codePage = *static_cast<const USHORT*>(page->Get());
    if (codePage == kUnicodeCodePage) {
        const auto* units = reinterpret_cast<const wchar_t*>(bytes);
        return KXString(units, static_cast<int>(wcsnlen(units, size / sizeof(wchar_t))));
    }
    const size_t length = strnlen(bytes, size);
    return KXString(propset::fromAnsi(bytes, length, codePage).c_str());
}

BOOL KXSummInfo::setNumber(DWORD propertyId, unsigned long count)
{
    const LONG value = static_cast<LONG>(count);
    return m_section && m_section->Set(propertyId, &value, VT_I4);
}

KXString KXSummInfo::getNumber(DWORD propertyId) const
{
    KXProperty* property = m_section ? m_section->GetProperty(propertyId) : nullptr;
    if (!property || property->GetType() != VT_I4 || !property->Get())
        return {};
    return decimal(*static_cast<const ULONG*>(property->Get()));
}

BOOL KXSummInfo::recordNow(DWORD propertyId)
{
    const FILETIME time = now();
    return m_section && m_section->Set(propertyId, &time, VT_FILETIME);
}

ULONGLONG KXSummInfo::getTime(DWORD propertyId) const
{
    KXProperty* property = m_section ? m_section->GetProperty(propertyId) : nullptr;
    if (!property || property->GetType() != VT_FILETIME || !property->Get())
        return 0;
    return ticksOf(*static_cast<const FILETIME*>(property->Get()));
}

KXString KXSummInfo::getDate(DWORD propertyId) const
{
    SYSTEMTIME local{};
    if (!localTime(getTime(propertyId), local))
        return {};
    wchar_t date[128] = {};
    wchar_t time[128] = {};
    if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date,
                        static_cast<int>(std::size(date))) ||
        !GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, time, static_cast<int>(std::size(time))))
        return {};
    return KXString(date) + L" " + time;
}

long KXSummInfo::getCreateDate() const
{
    SYSTEMTIME local{};
    if (!localTime(getTime(PIDSI_CREATE_DTM), local))
        return -1;
    return YearMonthDayToDate(local.wYear, local.wMonth, local.wDay);
}

void KXSummInfo::StartEditTimeCount()
{
    m_editStart = now();
}

ULONGLONG KXSummInfo::elapsed() const
{
    const ULONGLONG start = ticksOf(m_editStart);
    // A count never started adds nothing: a document read and saved without being opened would otherwise gain
    // centuries of editing.
    if (start == 0)
        return 0;
    const ULONGLONG current = ticksOf(now());
    // A clock set back counts as no time.
    return current > start ? current - start : 0;
}

BOOL KXSummInfo::AddCountToEditTime()
{
    const FILETIME total = fileTimeOf(getTime(PIDSI_EDITTIME) + elapsed());
    return m_section && m_section->Set(PIDSI_EDITTIME, &total, VT_FILETIME);
}

KXString KXSummInfo::GetEditTime() const
{
    KXString unit;
    unit.loadString(IDS_EDIT_TIME_UNIT);
    return decimal((getTime(PIDSI_EDITTIME) + elapsed()) / kTicksPerMinute) + L" " + unit;
}

BOOL KXSummInfo::IncrRevNum()
{
    const KXString revision = GetRevNum();
    unsigned long number = 0;
    for (const wchar_t* digit = revision.GetString(); *digit >= L'0' && *digit <= L'9'; ++digit)
        number = number * 10 + static_cast<unsigned long>(*digit - L'0');
    return setStringProp(PIDSI_REVNUMBER, decimal(number + 1UL));
}

BOOL KXSummInfo::setThumbnail(unsigned char* clipData)
{
    if (!m_section)
        return FALSE;
    if (!clipData) {
        m_section->Remove(PIDSI_THUMBNAIL);
        return TRUE;
    }
    return m_section->Set(PIDSI_THUMBNAIL, clipData, VT_CF);
}

unsigned char* KXSummInfo::getThumbnail(unsigned long& size)
{
    size = 0;
    KXProperty* property = m_section ? m_section->GetProperty(PIDSI_THUMBNAIL) : nullptr;
    if (!property || property->GetType() != VT_CF)
        return nullptr;
    DWORD bytes = 0;
    auto* data = static_cast<unsigned char*>(property->Get(&bytes));
    if (data)
        size = bytes;
    return data;
}

void KXSummInfo::OnNewDocument()
{
    StartEditTimeCount();
    RecordCreateDate();
    SetNumPages(1);
    SetAppname(AfxGetAppName());
}

void KXSummInfo::OnOpenDocument()
{
    StartEditTimeCount();
}

void KXSummInfo::OnPrintReport()
{
    RecordPrintDate();
}

void KXSummInfo::OnSaveDocument()
{
    RecordSaveDate();
    IncrRevNum();
    SetLastAuthor(GetAuthor());
    AddCountToEditTime();
    StartEditTimeCount();
    if (GetAppname().findIgnoringCase(kOlderProductName, kEnglishUnitedStates) >= 0)
        SetAppname(AfxGetAppName());
}

BOOL KXSummInfo::WriteToStorage(IStorage* storage)
{
    if (!storage)
        return FALSE;
    afx::ComPtr<IStream> stream;
    if (FAILED(storage->CreateStream(kStreamName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &stream)))
        return FALSE;
    if (!m_set.WriteToStream(stream.Get()))
        return FALSE;
    stream.Reset();
    return SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

BOOL KXSummInfo::ReadFromStorage(IStorage* storage)
{
    afx::ComPtr<IStream> stream;
    const bool read =
        storage && SUCCEEDED(storage->OpenStream(kStreamName, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &stream)) &&
        m_set.ReadFromStream(stream.Get());
    m_section = read ? m_set.GetSection(kSummaryFormat) : nullptr;
    if (m_section)
        return TRUE;
    // Whatever the read left behind is dropped, so that the object never refers to a section that is gone.
    initialize();
    return FALSE;
}

} // namespace KXLib300
