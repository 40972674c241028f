// Summary information: its values, the document's events, and the stream as other readers and writers know it.
#include <kxlib/kxsumminf.h>

#include <kxlib/ids/summinfo.h>
#include <kxlib/kxdate.h>

#include "support/faults.h"
#include "support/host.h"

#include <kxframe/app.h>

#include <atomic>
#include <cstring>

using namespace KXLib300;
using kxtest::Bytes;

namespace {

// The identifier that Windows defines for the summary information section. The system's property
// storage is asked for the section by this value, so it has to match what the library writes.
constexpr GUID kSummaryFormat = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
// Compound files mark property set streams by a first character of value 5. The octal escape ends
// after three digits, so the S that follows belongs to the name.
constexpr wchar_t kStreamName[] = L"\005SummaryInformation";
// Structured storage opens a stream inside a storage only with exclusive sharing. A stream must
// therefore be released before anything else opens it, which is why several tests close theirs in
// an inner block.
constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

/// Reaches the protected string setter, which is how a revision is given.
class Summary : public KXSummInfo
{
public:
    using KXSummInfo::getStringProp;
    using KXSummInfo::setStringProp;
};

// TRUE makes the byte array free its memory when it is released last. The storage holds its own
// reference to the array, so the local pointer may go when the function returns.
afx::ComPtr<IStorage> memoryStorage()
{
    afx::ComPtr<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    afx::ComPtr<IStorage> storage;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | kMode, 0, &storage), S_OK);
    return storage;
}

/// The library's clock, moved by the test.
std::atomic<ULONGLONG> clockTicks{0};

// Takes the place of GetSystemTimeAsFileTime and so needs its exact signature and calling
// convention. The union splits the 64-bit tick count into the two halves of a FILETIME.
void WINAPI fixedClock(FILETIME* time)
{
    const ULARGE_INTEGER value{.QuadPart = clockTicks.load()};
    *time = {value.LowPart, value.HighPart};
}

class SummaryInfo : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

TEST_F(SummaryInfo, ANewObjectStoredAndReadBackHoldsItsInitialValues)
{
    KXSummInfo written;
    const afx::ComPtr<IStorage> storage = memoryStorage();
    ASSERT_TRUE(written.WriteToStorage(storage.Get()));

    KXSummInfo read;
    // Gives the object a value that the stored set does not have, so the check for an empty title
    // proves that reading replaces what was there.
    read.SetTitle(L"to be replaced");
    ASSERT_TRUE(read.ReadFromStorage(storage.Get()));
    for (const KXString& text : {read.GetTitle(), read.GetSubject(), read.GetAuthor(), read.GetKeywords(),
                                 read.GetComments(), read.GetTemplate(), read.GetLastAuthor(), read.GetAppname(),
                                 read.GetLastPrintDate(), read.GetCreateDate(), read.GetLastSaveDate()})
        EXPECT_EQ(text, L"");
    EXPECT_EQ(read.GetRevNum(), L"0");
    EXPECT_EQ(read.GetNumPages(), L"0");
    EXPECT_EQ(read.GetNumWords(), L"0");
    EXPECT_EQ(read.GetNumChars(), L"0");
    // A date that was never set reads as -1 in number form and as empty text in the other getter.
    EXPECT_EQ(read.getCreateDate(), -1);
}

TEST_F(SummaryInfo, SavingCountsTheRevisionAndHandsOnTheAuthor)
{
    KXSummInfo summary;
    summary.SetAuthor(L"Hélène");
    // One save raises the revision from 0 to 1, copies the author to the last author and records
    // the save date. The print date has to stay empty until OnPrintReport is called.
    summary.OnSaveDocument();
    EXPECT_EQ(summary.GetRevNum(), L"1");
    EXPECT_EQ(summary.GetLastAuthor(), L"Hélène");
    EXPECT_NE(summary.GetLastSaveDate(), L"");
    EXPECT_EQ(summary.GetLastPrintDate(), L"");
    summary.OnPrintReport();
    EXPECT_NE(summary.GetLastPrintDate(), L"");
}

TEST_F(SummaryInfo, ANewDocumentRecordsItsDayItsPageAndItsApplication)
{
    KXSummInfo summary;
    summary.OnNewDocument();
    SYSTEMTIME today{};
    GetLocalTime(&today);
    // The creation day is compared in local time, while a stored FILETIME counts in UTC.
    EXPECT_EQ(summary.getCreateDate(), YearMonthDayToDate(today.wYear, today.wMonth, today.wDay));
    EXPECT_EQ(summary.GetNumPages(), L"1");
    EXPECT_EQ(summary.GetAppname(), AfxGetAppName());
}

TEST_F(SummaryInfo, ASaveReplacesOnlyTheOlderProductsName)
{
    struct Case
    {
        const wchar_t* stored;
        bool replaced;
    };
    // The match finds the word inside a longer name and ignores case. The last case is one letter
    // short of it and is therefore kept, like any other name.
    for (const Case test : {Case{L"Report HORVANE Studio", true}, Case{L"horvane", true}, Case{L"Other", false},
                            Case{L"horvan", false}}) {
        KXSummInfo summary;
        summary.SetAppname(test.stored);
        summary.OnSaveDocument();
        EXPECT_EQ(summary.GetAppname(), test.replaced ? KXString(AfxGetAppName()) : KXString(test.stored))
            << test.stored;
    }
}

TEST_F(SummaryInfo, TheRevisionCountsOnFromItsLeadingDigits)
{
    // The digits at the front are read as a number and the rest is dropped, so "7b" counts as 7
    // and becomes 8. Text without leading digits, or none at all, counts as 0 and becomes 1.
    for (const auto& [stored, next] : {std::pair{L"12", L"13"}, {L"abc", L"1"}, {L"7b", L"8"}, {L"", L"1"}}) {
        Summary summary;
        summary.setStringProp(PIDSI_REVNUMBER, stored);
        ASSERT_TRUE(summary.IncrRevNum());
        EXPECT_EQ(summary.GetRevNum(), next) << stored;
    }
}

TEST_F(SummaryInfo, EditTimeAddsTheRunningCountInWholeMinutes)
{
    // Has to be in place before the count starts, because the start and every later reading must
    // come from the same clock. It stays in scope until the test ends.
    const kxtest::ImportPatch clock(kxtest::kLibrary, "GetSystemTimeAsFileTime", &fixedClock);
    // A FILETIME counts in units of 100 nanoseconds, ten million to the second.
    constexpr ULONGLONG kSecond = 10000000;
    clockTicks = 13000000000 * kSecond;
    KXSummInfo summary;
    summary.StartEditTimeCount();
    clockTicks += 90 * kSecond;
    KXString unit;
    unit.loadString(IDS_EDIT_TIME_UNIT);
    // If the text failed to load, the comparisons below would be made against a bare number and a
    // space.
    ASSERT_NE(unit, L"");
    EXPECT_EQ(summary.GetEditTime(), L"1 " + unit);

    summary.OnSaveDocument(); // stores 90 seconds and starts again
    clockTicks += 40 * kSecond;
    // 90 stored seconds and 40 running ones make 130, which is two whole minutes. Had the save
    // kept only its whole minute, the sum would be 100 seconds and the answer 1.
    EXPECT_EQ(summary.GetEditTime(), L"2 " + unit);
    // The clock is now 3560 seconds before the start of the count. The unsigned difference must
    // not be taken as a huge time, so only the stored 90 seconds are left.
    clockTicks -= 3600 * kSecond;
    EXPECT_EQ(summary.GetEditTime(), L"1 " + unit) << "a clock set back adds nothing";
}

TEST_F(SummaryInfo, ACountNeverStartedAddsNoEditTime)
{
    KXString unit;
    unit.loadString(IDS_EDIT_TIME_UNIT);
    // Read and saved, but never opened: no count runs.
    KXSummInfo summary;
    // A start time of zero has to mean that no count runs. Taken as a time, it would add
    // everything since 1601, where FILETIME begins.
    summary.OnSaveDocument();
    EXPECT_EQ(summary.GetEditTime(), L"0 " + unit);
}

TEST_F(SummaryInfo, AThumbnailIsStoredAsClipboardDataAndCanBeRemoved)
{
    // The first four bytes are the length in little-endian order, 5, and count only the five bytes
    // after them. The getter leaves this prefix out, so its result is compared from the fifth byte
    // on.
    Bytes clip = {5, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xE0, 0x42};
    KXSummInfo written;
    ASSERT_TRUE(written.setThumbnail(clip.data()));
    const afx::ComPtr<IStorage> storage = memoryStorage();
    ASSERT_TRUE(written.WriteToStorage(storage.Get()));

    KXSummInfo read;
    ASSERT_TRUE(read.ReadFromStorage(storage.Get()));
    unsigned long size = 0;
    const unsigned char* bytes = read.getThumbnail(size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + size), Bytes(clip.begin() + 4, clip.end()));
    // A null pointer removes the thumbnail and counts as success. The size still holds 5 from the
    // call above, so the zero checked below must have been written by the getter.
    EXPECT_TRUE(read.setThumbnail(nullptr));
    EXPECT_EQ(read.getThumbnail(size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(SummaryInfo, AFailedReadLeavesTheInitialValues)
{
    const afx::ComPtr<IStorage> empty = memoryStorage();
    KXSummInfo summary;
    // The title and the revision are changed first, so that a failed read can be seen to reset
    // them and not just to leave them alone.
    summary.SetTitle(L"kept?");
    summary.IncrRevNum();
    EXPECT_FALSE(summary.ReadFromStorage(empty.Get()));
    EXPECT_FALSE(summary.ReadFromStorage(nullptr));
    EXPECT_EQ(summary.GetTitle(), L"");
    EXPECT_EQ(summary.GetRevNum(), L"0");
    EXPECT_TRUE(summary.SetTitle(L"usable")) << "it still has its section";

    // A stream holding another section only.
    const afx::ComPtr<IStorage> other = memoryStorage();
    {
        afx::ComPtr<IStream> stream;
        ASSERT_EQ(other->CreateStream(kStreamName, STGM_CREATE | kMode, 0, 0, &stream), S_OK);
        KXPropertySet set;
        const LONG value = 1;
        // The stream is a well-formed property set, but its section has another identifier.
        // Reading must fail for lack of the summary section and must clear the title "usable" set
        // above.
        ASSERT_TRUE(set.Set(GUID{1, 2, 3, {}}, 2, &value, VT_I4));
        ASSERT_TRUE(set.WriteToStream(stream.Get()));
    }
    EXPECT_FALSE(summary.ReadFromStorage(other.Get()));
    EXPECT_EQ(summary.GetTitle(), L"");
}

/// A storage whose commit fails, as that of a full disk does; everything else goes to the real one.
class CommitFails : public IStorage
{
public:
    // Keeps a plain pointer without a reference of its own, so the caller's storage has to outlive
    // this object.
    explicit CommitFails(IStorage* real) : m_real(real) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IStorage)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constant because the object lives on the stack: no Release may ever delete
    // it, and QueryInterface can hand out the pointer without counting.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Creating and opening streams work on the real storage, so a write runs through normally up
    // to the commit. The other storage operations answer E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE CreateStream(const OLECHAR* name, DWORD mode, DWORD r1, DWORD r2,
                                           IStream** stream) override
    {
        return m_real->CreateStream(name, mode, r1, r2, stream);
    }
    HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR* name, void* r1, DWORD mode, DWORD r2, IStream** stream) override
    {
        return m_real->OpenStream(name, r1, mode, r2, stream);
    }
    HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override
    {
        return E_NOTIMPL;
    }
    // The single point of failure. A writer that ignored this result would report success for data
    // that never became permanent.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return STG_E_MEDIUMFULL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*,
                                              const FILETIME*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

private:
    IStorage* m_real;
};

TEST_F(SummaryInfo, AFailedCommitIsAFailedWrite)
{
    const afx::ComPtr<IStorage> real = memoryStorage();
    CommitFails storage(real.Get());
    KXSummInfo summary;
    // Every step before the commit succeeds, so the refusal can come only from the commit's own
    // result.
    EXPECT_FALSE(summary.WriteToStorage(&storage));
    EXPECT_FALSE(summary.WriteToStorage(nullptr));
}

TEST_F(SummaryInfo, DamagedStreamsGiveAnAnswer)
{
    KXSummInfo written;
    written.SetTitle(L"T");
    const afx::ComPtr<IStorage> storage = memoryStorage();
    ASSERT_TRUE(written.WriteToStorage(storage.Get()));
    Bytes valid;
    {
        afx::ComPtr<IStream> stream;
        ASSERT_EQ(storage->OpenStream(kStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
        STATSTG statistics{};
        // STATFLAG_NONAME leaves the name out of the answer; otherwise the system would allocate
        // one that the caller has to free.
        stream->Stat(&statistics, STATFLAG_NONAME);
        valid.resize(static_cast<size_t>(statistics.cbSize.QuadPart));
        ULONG got = 0;
        stream->Read(valid.data(), static_cast<ULONG>(valid.size()), &got);
    }
    // Only the bytes of the section's own table and its first values: the rest repeats their kinds.
    const Bytes head(valid.begin(), valid.begin() + 48 + 8 + 18 * 8 + 24);
    // The head is 48 + 8 + 144 + 24 = 224 bytes. No result is compared for the damaged streams:
    // the test asks only that each call returns, whatever the lengths, offsets and counts in the
    // table claim.
    kxtest::forEachDamage(head, [&](const Bytes& damaged) {
        Bytes whole = valid;
        std::copy(damaged.begin(), damaged.end(), whole.begin());
        // A shortened head stands for a stream that was cut off, so the valid rest is not put
        // behind it. A head of full size keeps the rest and differs only in its damaged bytes.
        if (damaged.size() < head.size())
            whole.assign(damaged.begin(), damaged.end());
        afx::ComPtr<IStream> stream;
        ASSERT_EQ(storage->CreateStream(kStreamName, STGM_CREATE | kMode, 0, 0, &stream), S_OK);
        ULONG put = 0;
        if (!whole.empty())
            stream->Write(whole.data(), static_cast<ULONG>(whole.size()), &put);
        // The stream is open for exclusive use and must be released, or the read below could not
        // open it and the damage would never be looked at.
        stream.Reset();
        KXSummInfo read;
        // The status is ignored because some damage leaves the stream readable. The getters and
        // the save have to work after either outcome.
        read.ReadFromStorage(storage.Get());
        read.GetTitle();
        read.GetNumPages();
        read.GetCreateDate();
        read.GetEditTime();
        read.OnSaveDocument();
    });
}

/// A compound file on disk that holds `summary`.
void writeFileWith(KXSummInfo& summary, const CString& path)
{
    // Released when the function returns, which closes the file. The callers open it again
    // afterwards, one with exclusive sharing and one from another process.
    afx::ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(path, STGM_CREATE | kMode, 0, &storage), S_OK);
    ASSERT_TRUE(summary.WriteToStorage(storage.Get()));
}

TEST_F(SummaryInfo, TheSystemsPropertyStorageReadsWhatItWrites)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"report.vrd";
    KXSummInfo summary;
    summary.SetTitle(L"Quarterly — ünïcode");
    summary.SetAuthor(L"Ann");
    summary.SetNumPages(12);
    summary.RecordSaveDate();
    summary.IncrRevNum();
    writeFileWith(summary, path);

    afx::ComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorage(path, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    afx::ComPtr<IPropertySetStorage> sets;
    // The interface comes from the system's own storage object, so the values below are decoded
    // without any code of the library.
    ASSERT_EQ(storage.As(&sets), S_OK);
    afx::ComPtr<IPropertyStorage> properties;
    ASSERT_EQ(sets->Open(kSummaryFormat, STGM_READ | STGM_SHARE_EXCLUSIVE, &properties), S_OK);
    PROPSPEC keys[4] = {};
    const PROPID ids[4] = {PIDSI_TITLE, PIDSI_AUTHOR, PIDSI_PAGECOUNT, PIDSI_REVNUMBER};
    for (int i = 0; i < 4; ++i)
        keys[i] = {PRSPEC_PROPID, {ids[i]}};
    PROPVARIANT values[4] = {};
    ASSERT_EQ(properties->ReadMultiple(4, keys, values), S_OK);
    // Has to hold before the text is read, because the type says which member of the union is
    // valid. Wide text also keeps characters that the ANSI code page may lack.
    ASSERT_EQ(values[0].vt, VT_LPWSTR);
    EXPECT_STREQ(values[0].pwszVal, L"Quarterly — ünïcode");
    EXPECT_STREQ(values[1].pwszVal, L"Ann");
    EXPECT_EQ(values[2].lVal, 12);
    // The revision is kept as text, unlike the page count, which is a 32-bit number.
    EXPECT_STREQ(values[3].pwszVal, L"1");
    // ReadMultiple allocates the strings, and this call frees them.
    FreePropVariantArray(4, values);
}

TEST_F(SummaryInfo, ReadsWhatTheSystemsPropertyStorageWrites)
{
    // An ANSI set states an ANSI code page, and its VT_LPSTR text is in that page. The default set
    // is Unicode, and the system stores even VT_LPSTR text in it as UTF-16. A reader has to go by
    // the set's code page as well as by the value's type.
    for (const DWORD flags : {DWORD{PROPSETFLAG_ANSI}, DWORD{PROPSETFLAG_DEFAULT}}) {
        const afx::ComPtr<IStorage> storage = memoryStorage();
        {
            // The inner block releases the property storage before the library reads, since both
            // open the same stream exclusively.
            afx::ComPtr<IPropertySetStorage> sets;
            ASSERT_EQ(storage.As(&sets), S_OK);
            afx::ComPtr<IPropertyStorage> properties;
            ASSERT_EQ(sets->Create(kSummaryFormat, nullptr, flags, STGM_CREATE | kMode, &properties), S_OK);
            char title[] = "Caf\xE9 report"; // the ANSI code page's é
            wchar_t author[] = L"Zoë";
            PROPSPEC keys[3] = {
                {PRSPEC_PROPID, {PIDSI_TITLE}}, {PRSPEC_PROPID, {PIDSI_AUTHOR}}, {PRSPEC_PROPID, {PIDSI_WORDCOUNT}}};
            PROPVARIANT values[3] = {};
            values[0].vt = VT_LPSTR;
            values[0].pszVal = title;
            values[1].vt = VT_LPWSTR;
            values[1].pwszVal = author;
            values[2].vt = VT_I4;
            values[2].lVal = 321;
            ASSERT_EQ(properties->WriteMultiple(3, keys, values, PID_FIRST_USABLE), S_OK);
            ASSERT_EQ(properties->Commit(STGC_DEFAULT), S_OK);
        }
        KXSummInfo summary;
        ASSERT_TRUE(summary.ReadFromStorage(storage.Get())) << flags;
        EXPECT_EQ(summary.GetTitle(), L"Café report") << flags;
        EXPECT_EQ(summary.GetAuthor(), L"Zoë") << flags;
        EXPECT_EQ(summary.GetNumWords(), L"321") << flags;
        EXPECT_EQ(summary.GetSubject(), L"") << "a property it did not write";
    }
}

TEST_F(SummaryInfo, OlefileReadsTheStream)
{
    kxtest::TempFolder folder;
    KXSummInfo summary;
    summary.SetTitle(L"Straße");
    summary.SetComments(L"two\nlines");
    summary.SetNumChars(4096);
    summary.RecordCreateDate();
    writeFileWith(summary, folder / L"report.vrd");

    // The quoted EOF keeps the shell from expanding anything in the script, and the raw string
    // passes its backslashes on to Python. The file is opened by its bare name, so the command has
    // to run in the folder that holds it.
    const kxtest::CommandResult judged = kxtest::runShell(folder, R"(python3 - <<'EOF'
import olefile
ole = olefile.OleFileIO('report.vrd')
p = ole.getproperties('\x05SummaryInformation', convert_time=True)
text = lambda v: v.rstrip('\x00')  # olefile keeps the terminator of a wide text
print(p[1], repr(text(p[2])), repr(text(p[6])), text(p[9]), p[16], p[12].year)
meta = ole.get_metadata()
print(text(meta.revision_number), meta.num_chars)
EOF
)");
    // A script that raises an error ends with a code other than 0, and its output is then shown as
    // the message.
    ASSERT_EQ(judged.exitCode, 0) << judged.output;
    SYSTEMTIME today{};
    // The stored creation time is in UTC, so the year is taken from the system time and not from
    // the local one.
    GetSystemTime(&today);
    // The first value printed is property 1, the set's code page, expected to be the system's ANSI
    // page although the texts are wide. The revision is 0 because nothing was saved through
    // OnSaveDocument, and repr shows the line break as a backslash and an n.
    EXPECT_EQ(judged.output, std::to_string(GetACP()) + " 'Straße' 'two\\nlines' 0 4096 " +
                                 std::to_string(today.wYear) + "\n0 4096\n");
}

} // namespace
