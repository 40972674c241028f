// Property sets: the stored layout byte for byte, the value forms, and damaged streams.
#include <kxlib/kxpropset.h>

#include "support/faults.h"
#include "support/host.h"

#include <cstdio>
#include <cstring>

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

constexpr GUID kFormat = {0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
constexpr GUID kOtherFormat = {0xCAFE, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};

afx::ComPtr<IStream> newStream()
{
    afx::ComPtr<IStream> stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    return stream;
}

afx::ComPtr<IStream> streamOf(const Bytes& content)
{
    afx::ComPtr<IStream> stream = newStream();
    ULONG written = 0;
    if (!content.empty())
        EXPECT_EQ(stream->Write(content.data(), static_cast<ULONG>(content.size()), &written), S_OK);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return stream;
}

Bytes contentOf(IStream* stream)
{
    STATSTG statistics{};
    EXPECT_EQ(stream->Stat(&statistics, STATFLAG_NONAME), S_OK);
    Bytes bytes(static_cast<size_t>(statistics.cbSize.QuadPart));
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    return bytes;
}

Bytes written(KXPropertySet& set)
{
    const afx::ComPtr<IStream> stream = newStream();
    EXPECT_TRUE(set.WriteToStream(stream.Get()));
    return contentOf(stream.Get());
}

DWORD u32At(const Bytes& bytes, size_t at)
{
    DWORD value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

/// Where the first section's values begin, counted from the section's start, is 8 + 8 per property.
constexpr size_t kFirstSection = 48;

class PropertySet : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

TEST_F(PropertySet, AnEmptySetIsItsHeaderAlone)
{
    KXPropertySet set(kFormat);
    const Bytes bytes = written(set);
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), hex("FE FF 00 00"));
    EXPECT_EQ(u32At(bytes, 4) >> 16, 2u) << "the kind of system";
    EXPECT_EQ(std::memcmp(bytes.data() + 8, &kFormat, 16), 0);
    EXPECT_EQ(u32At(bytes, 24), 0u);

    KXPropertySet read;
    const afx::ComPtr<IStream> stream = streamOf(bytes);
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    EXPECT_EQ(read.GetCount(), 0u);
    EXPECT_TRUE(IsEqualGUID(read.GetClassID(), kFormat));
}

TEST_F(PropertySet, ASectionStoresItsValuesAndThenTheDictionaryUnpadded)
{
    KXPropertySet set;
    const LONG value = 0x11223344;
    ASSERT_TRUE(set.Set(kFormat, 5, &value, VT_I4));
    const Bytes bytes = written(set);
    EXPECT_EQ(std::memcmp(bytes.data() + 28, &kFormat, 16), 0);
    EXPECT_EQ(u32At(bytes, 44), kFirstSection);
    const Bytes section(bytes.begin() + kFirstSection, bytes.end());
    EXPECT_EQ(section, hex("2D 00 00 00  02 00 00 00"                         // size 45, two properties
                           "05 00 00 00 18 00 00 00  00 00 00 00 20 00 00 00" // ids and offsets
                           "03 00 00 00 44 33 22 11"                          // VT_I4
                           "01 00 00 00  00 00 00 00 01 00 00 00 00"));       // the dictionary: an empty section name
}

TEST_F(PropertySet, StoresEachValueFormWithItsPadding)
{
    struct Case
    {
        const char* what;
        DWORD type;
        const void* value;
        size_t storedSize; // type, value and padding
    };
    const char three[] = "abc";
    const char four[] = "abcd";
    const wchar_t wide[] = L"ab";
    const SHORT two = 7;
    const Case cases[] = {
        {"an LPSTR of 3", VT_LPSTR, three, 12},  {"an LPSTR of 4", VT_LPSTR, four, 16},
        {"an LPWSTR of 2", VT_LPWSTR, wide, 16}, {"an I2", VT_I2, &two, 8},
        {"a BSTR of 2", VT_BSTR, wide, 12},
    };
    for (const Case& test : cases) {
        KXPropertySet set;
        ASSERT_TRUE(set.Set(kFormat, 2, test.value, test.type)) << test.what;
        const Bytes bytes = written(set);
        const DWORD dictionary = u32At(bytes, kFirstSection + 20);
        EXPECT_EQ(dictionary - 24, test.storedSize) << test.what;
    }
}

TEST_F(PropertySet, ValuesReadBackInTheirMemoryForms)
{
    KXPropertySet set;
    const wchar_t wide[] = L"Ärger";
    const char ansi[] = "plain";
    const LONGLONG eight = 0x0102030405060708;
    const CLSID clsid = kOtherFormat;
    const BYTE blob[] = {3, 0, 0, 0, 'x', 'y', 'z'};
    const BYTE clip[] = {2, 0, 0, 0, 0xAB, 0xCD};
    ASSERT_TRUE(set.Set(kFormat, 2, wide, VT_LPWSTR));
    ASSERT_TRUE(set.Set(kFormat, 3, ansi, VT_LPSTR));
    ASSERT_TRUE(set.Set(kFormat, 4, &eight, VT_FILETIME));
    ASSERT_TRUE(set.Set(kFormat, 5, &clsid, VT_CLSID));
    ASSERT_TRUE(set.Set(kFormat, 6, blob, VT_BLOB));
    ASSERT_TRUE(set.Set(kFormat, 7, clip, VT_CF));
    ASSERT_TRUE(set.Set(kFormat, 8, L"ab", VT_BSTR));
    const afx::ComPtr<IStream> stream = streamOf(written(set));

    KXPropertySet read;
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    DWORD size = 0;
    EXPECT_STREQ(static_cast<const wchar_t*>(read.Get(kFormat, 2, &size)), wide);
    EXPECT_EQ(size, sizeof wide);
    EXPECT_STREQ(static_cast<const char*>(read.Get(kFormat, 3, &size)), ansi);
    EXPECT_EQ(size, sizeof ansi);
    EXPECT_EQ(*static_cast<const LONGLONG*>(read.Get(kFormat, 4, &size)), eight);
    EXPECT_TRUE(IsEqualGUID(*static_cast<const CLSID*>(read.Get(kFormat, 5)), clsid));
    EXPECT_EQ(std::memcmp(read.Get(kFormat, 6, &size), blob, sizeof blob), 0) << "a blob comes with its count";
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(read.Get(kFormat, 7, &size), clip + 4, 2), 0) << "clipboard data comes without it";
    EXPECT_EQ(size, 2u);
    EXPECT_STREQ(static_cast<const wchar_t*>(read.Get(kFormat, 8, &size)), L"ab");
    EXPECT_EQ(size, 6u) << "three units: the two characters and the terminator";
    EXPECT_EQ(read.GetProperty(kFormat, 8)->GetType(), static_cast<DWORD>(VT_BSTR));
}

TEST_F(PropertySet, TwoSectionsAndAVectorOfTextsReadBack)
{
    KXPropertySet set;
    // Three items of different lengths, each counted, with no padding between them.
    const Bytes items = hex("03 00 00 00  02 00 00 00 61 00  05 00 00 00 62 63 64 65 00  01 00 00 00 00");
    ASSERT_TRUE(set.Set(kFormat, 2, items.data(), VT_VECTOR | VT_LPSTR));
    const LONG value = 42;
    ASSERT_TRUE(set.Set(kOtherFormat, 3, &value, VT_I4));
    set.GetSection(kOtherFormat)->SetSectionName(L"Second");
    const Bytes bytes = written(set);
    const DWORD first = u32At(bytes, 44);
    const DWORD second = u32At(bytes, 64);
    EXPECT_EQ(second, first + u32At(bytes, first)) << "the second section starts where the first ends";

    KXPropertySet read;
    const afx::ComPtr<IStream> stream = streamOf(bytes);
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    ASSERT_EQ(read.GetCount(), 2u);
    KXProperty* vector = read.GetProperty(kFormat, 2);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->Get(), nullptr) << "a vector has no Get form";
    EXPECT_EQ(std::memcmp(vector->GetRawValue(), items.data(), items.size()), 0);
    EXPECT_EQ(*static_cast<const LONG*>(read.Get(kOtherFormat, 3)), 42);
    EXPECT_EQ(read.GetSection(kOtherFormat)->GetSectionName(), L"Second");
}

TEST_F(PropertySet, AVectorOfVariantsIsStoredAsItsTypedItemsAndReadsBack)
{
    // A 32-bit 42 and the text "ab", each behind its own type word, unpadded.
    const Bytes items = hex("02 00 00 00  03 00 00 00 2A 00 00 00  1E 00 00 00 03 00 00 00 61 62 00");
    KXPropertySet set;
    ASSERT_TRUE(set.Set(kFormat, 2, items.data(), VT_VECTOR | VT_VARIANT));
    const Bytes bytes = written(set);
    const size_t value = kFirstSection + u32At(bytes, kFirstSection + 12);
    EXPECT_EQ(u32At(bytes, value), static_cast<DWORD>(VT_VECTOR | VT_VARIANT));
    EXPECT_EQ(Bytes(bytes.begin() + value + 4, bytes.begin() + value + 4 + items.size()), items);

    KXPropertySet read;
    const afx::ComPtr<IStream> stream = streamOf(bytes);
    ASSERT_TRUE(read.ReadFromStream(stream.Get())) << "a stream that holds variants can be read";
    KXProperty* vector = read.GetProperty(kFormat, 2);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(std::memcmp(vector->GetRawValue(), items.data(), items.size()), 0);

    // A variant carries one plain value: never a vector, another variant, or a text running past the data.
    for (const Bytes& carried : {hex("01 00 00 00  03 10 00 00 00 00 00 00"), hex("01 00 00 00  0C 00 00 00"),
                                 hex("01 00 00 00  1E 00 00 00 FF 00 00 00 61")}) {
        Bytes stored = bytes;
        std::copy(carried.begin(), carried.end(), stored.begin() + static_cast<long>(value) + 4);
        KXPropertySet damaged;
        const afx::ComPtr<IStream> damagedStream = streamOf(stored);
        EXPECT_FALSE(damaged.ReadFromStream(damagedStream.Get()));
    }
    EXPECT_FALSE(set.Set(kFormat, 3, hex("01 00 00 00  03 10 00 00 00 00 00 00").data(), VT_VECTOR | VT_VARIANT));
}

TEST_F(PropertySet, NamesAreKeptLowerCasedAndCollideWhateverTheirCase)
{
    KXPropertySet set;
    const LONG value = 1;
    ASSERT_TRUE(set.Set(kFormat, 2, &value, VT_I4));
    KXPropertySection* section = set.GetSection(kFormat);
    EXPECT_TRUE(section->SetName(2, L"Total"));
    EXPECT_FALSE(section->SetName(3, L"TOTAL"));
    EXPECT_TRUE(section->SetName(4, L"Other"));

    KXPropertySet read;
    const afx::ComPtr<IStream> stream = streamOf(written(set));
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    DWORD id = 0;
    ASSERT_TRUE(read.GetSection(kFormat)->GetIDFromName(L"toTAL", id));
    EXPECT_EQ(id, 2u);
    ASSERT_TRUE(read.GetSection(kFormat)->GetIDFromName(L"other", id));
    EXPECT_EQ(id, 4u);
}

TEST_F(PropertySet, SettingRefusesWhatItCannotStoreAndKeepsTheOldValue)
{
    KXPropertySet set;
    EXPECT_FALSE(set.Set(kFormat, 2, L"x")) << "no such section";
    ASSERT_TRUE(set.Set(kFormat, 2, L"old", VT_LPWSTR));
    EXPECT_FALSE(set.Set(kFormat, 3, L"x")) << "no such property";
    ASSERT_TRUE(set.Set(kFormat, 4, nullptr, VT_EMPTY));
    EXPECT_FALSE(set.Set(kFormat, 4, L"x")) << "an empty type takes no value";
    EXPECT_FALSE(set.Set(kFormat, 2, L"new", 0x7F)) << "an unknown type";
    EXPECT_FALSE(set.Set(kFormat, 2, L"new", VT_VARIANT)) << "a variant that carries an unknown type";
    EXPECT_STREQ(static_cast<const wchar_t*>(set.Get(kFormat, 2)), L"old");
    EXPECT_EQ(set.GetProperty(kFormat, 2)->GetType(), static_cast<DWORD>(VT_LPWSTR));

    const Bytes versioned = hex("02 00 00 00 61 00 00 00");
    ASSERT_TRUE(set.Set(kFormat, 5, versioned.data(), 73)) << "type 73 can be held";
    EXPECT_STREQ(static_cast<const wchar_t*>(set.Get(kFormat, 5)), L"a");
    const afx::ComPtr<IStream> stream = newStream();
    EXPECT_FALSE(set.WriteToStream(stream.Get())) << "but not stored";
}

TEST_F(PropertySet, AFailedAllocationWhileSettingKeepsTheOldValue)
{
    KXPropertySet set;
    ASSERT_TRUE(set.Set(kFormat, 2, L"old", VT_LPWSTR));
    BOOL stored = FALSE;
    kxtest::forEachFailingAllocation([&] { stored = set.Set(kFormat, 2, L"a longer new value"); },
                                     [&](bool failed) {
                                         const auto* text = static_cast<const wchar_t*>(set.Get(kFormat, 2));
                                         if (failed) {
                                             EXPECT_FALSE(stored);
                                             EXPECT_STREQ(text, L"old");
                                         } else {
                                             EXPECT_TRUE(stored);
                                             EXPECT_STREQ(text, L"a longer new value");
                                         }
                                         ASSERT_TRUE(set.Set(kFormat, 2, L"old"));
                                     });
}

TEST_F(PropertySet, CountsAndLengthsBeyondTheStreamAreRefused)
{
    KXPropertySet set;
    ASSERT_TRUE(set.Set(kFormat, 2, L"abc", VT_LPWSTR));
    ASSERT_TRUE(set.Set(kFormat, 3, hex("02 00 00 00  01 00 00 00 41  01 00 00 00 42").data(), VT_VECTOR | VT_LPSTR));
    const Bytes valid = written(set);
    const size_t values = kFirstSection + 8 + 3 * 8;
    struct Case
    {
        const char* what;
        size_t at;
        DWORD value;
    };
    const Case cases[] = {
        {"sections", 24, 0xFFFFFFFF},
        {"properties", kFirstSection + 4, 0x0FFFFFFF},
        {"a text's count", values + 4, 0x7FFFFFFF},
        {"a vector's items", values + 16 + 4, 0xFFFFFFF0},
        {"a type", values, 0x00FF},
        {"a section's offset", 44, 0x7FFFFFFF},
    };
    for (const Case& test : cases) {
        Bytes damaged = valid;
        std::memcpy(damaged.data() + test.at, &test.value, 4);
        KXPropertySet read;
        const afx::ComPtr<IStream> stream = streamOf(damaged);
        EXPECT_FALSE(read.ReadFromStream(stream.Get())) << test.what;
    }
}

TEST_F(PropertySet, OffsetsThatShareOneValueCannotMultiplyIt)
{
    // A blob of 100000 bytes, named by 1000 properties of one section, or by 1000 sections of one property each: 100 MB
    // in memory from a stream of 100 KB, unless the values are held to the bytes that the stream holds.
    constexpr DWORD kNames = 1000;
    constexpr DWORD kBlob = 100000;
    const auto put = [](Bytes& bytes, DWORD value) {
        bytes.insert(bytes.end(), {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)});
    };
    const auto setOf = [&](DWORD sections, DWORD properties) {
        Bytes bytes(24, 0);
        bytes[0] = 0xFE;
        bytes[1] = 0xFF;
        put(bytes, sections);
        const DWORD section = 28 + 20 * sections;
        for (DWORD index = 0; index < sections; ++index) {
            bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&kFormat),
                         reinterpret_cast<const BYTE*>(&kFormat) + 16);
            put(bytes, section);
        }
        const DWORD value = 8 + 8 * properties;
        put(bytes, value + 8 + kBlob);
        put(bytes, properties);
        for (DWORD index = 0; index < properties; ++index) {
            put(bytes, index + 2);
            put(bytes, value);
        }
        put(bytes, VT_BLOB);
        put(bytes, kBlob);
        bytes.resize(bytes.size() + kBlob, 0x5A);
        return bytes;
    };
    {
        KXPropertySet read;
        const afx::ComPtr<IStream> stream = streamOf(setOf(1, 1));
        ASSERT_TRUE(read.ReadFromStream(stream.Get())) << "one name for the value is sound";
        DWORD size = 0;
        ASSERT_NE(read.Get(kFormat, 2, &size), nullptr);
        EXPECT_EQ(size, kBlob);
    }
    for (const Bytes& shared : {setOf(1, kNames), setOf(kNames, 1)}) {
        KXPropertySet read;
        const afx::ComPtr<IStream> stream = streamOf(shared);
        EXPECT_FALSE(read.ReadFromStream(stream.Get()));
    }
}

TEST_F(PropertySet, AHugeDictionaryReadsWithoutSlowingDown)
{
    // One section with nothing but a dictionary of 200000 names: a reader that compares each name with all before it
    // would take hours.
    constexpr DWORD kNames = 200000;
    Bytes bytes(28, 0);
    bytes[0] = 0xFE;
    bytes[1] = 0xFF;
    bytes[24] = 1;
    const auto put = [&](DWORD value) {
        bytes.insert(bytes.end(), {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)});
    };
    bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&kFormat), reinterpret_cast<const BYTE*>(&kFormat) + 16);
    put(kFirstSection);
    put(0); // the section's size, which readers do not need
    put(1);
    put(0);
    put(16);
    put(kNames + 1);
    put(0);
    put(1);
    bytes.push_back(0);
    for (DWORD id = 2; id < kNames + 2; ++id) {
        char name[16];
        const int length = std::snprintf(name, sizeof name, "n%u", id) + 1;
        put(id);
        put(static_cast<DWORD>(length));
        bytes.insert(bytes.end(), name, name + length);
    }
    KXPropertySet read;
    const afx::ComPtr<IStream> stream = streamOf(bytes);
    const ULONGLONG started = GetTickCount64();
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    EXPECT_LT(GetTickCount64() - started, 20000u);
    DWORD id = 0;
    ASSERT_TRUE(read.GetSection(kFormat)->GetIDFromName(L"N123456", id));
    EXPECT_EQ(id, 123456u);
}

TEST_F(PropertySet, EveryCutAndChangedByteGivesAnAnswer)
{
    KXPropertySet set;
    const LONG value = -3;
    ASSERT_TRUE(set.Set(kFormat, 2, L"ab", VT_LPWSTR));
    ASSERT_TRUE(set.Set(kFormat, 3, &value, VT_I4));
    ASSERT_TRUE(set.Set(kFormat, 4, L"c", VT_BSTR));
    set.GetSection(kFormat)->SetName(3, L"n");
    kxtest::forEachDamage(written(set), [&](const Bytes& damaged) {
        KXPropertySet read;
        const afx::ComPtr<IStream> stream = streamOf(damaged);
        if (read.ReadFromStream(stream.Get()) && read.GetSection(kFormat)) {
            // Whatever was read can be got, and stored again.
            for (const DWORD id : {2, 3, 4})
                read.Get(kFormat, id);
            const afx::ComPtr<IStream> again = newStream();
            read.WriteToStream(again.Get());
        }
    });
}

} // namespace
