// Typed registry values: what each kind reads of data that the system's calls stored, and what it stores.
#include "system/registry_raw.h"

#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/regvaluebase.h>

#include <cstring>

namespace {

using namespace KXLib300;
using namespace systemtest;
using kxtest::hex;

constexpr wchar_t kKey[] = L"Software\\kxlib tests\\values";

class RegistryValue : public testing::Test
{
protected:
    kxtest::IsolatedRegistry registry;
    afx::UniqueKey key = rawKey(HKEY_CURRENT_USER, kKey);
};

struct Stored
{
    const char* what;
    DWORD type;
    kxtest::Bytes data;
};

/// What a number kind reads: nothing when it does not accept the data.
struct NumberCase
{
    Stored stored;
    std::optional<DWORD> number;
};

TEST_F(RegistryValue, NumbersAndTruthValuesReadFourBytesOfADword)
{
    const kxtest::AssertionLog assertions;
    const NumberCase cases[] = {
        {{"seven", REG_DWORD, hex("07 00 00 00")}, 7},
        {{"zero", REG_DWORD, hex("00 00 00 00")}, 0},
        {{"all bits", REG_DWORD, hex("FF FF FF FF")}, 0xFFFFFFFF},
        {{"eight bytes", REG_DWORD, hex("02 01 00 00 FF FF FF FF")}, 0x102},
        {{"two bytes", REG_DWORD, hex("07 00")}, std::nullopt},
        {{"no bytes", REG_DWORD, {}}, std::nullopt},
        {{"text", REG_SZ, hex("31 00 00 00")}, std::nullopt},
        {{"binary", REG_BINARY, hex("07 00 00 00")}, std::nullopt},
        {{"quadword", REG_QWORD, hex("07 00 00 00 00 00 00 00")}, std::nullopt},
        {{"big-endian", REG_DWORD_BIG_ENDIAN, hex("00 00 00 07")}, std::nullopt},
    };
    for (const NumberCase& sample : cases) {
        SCOPED_TRACE(sample.stored.what);
        setRaw(key.get(), L"value", sample.stored.type, sample.stored.data.data(),
               static_cast<DWORD>(sample.stored.data.size()));
        DWORD number = 99;
        bool truth = false;
        const bool numberRead = KXRegDWORD(HKEY_CURRENT_USER, kKey, L"value").get(&number);
        const bool truthRead = KXRegBoolean(HKEY_CURRENT_USER, kKey, L"value").get(&truth);
        ASSERT_EQ(numberRead, sample.number.has_value());
        EXPECT_EQ(truthRead, sample.number.has_value());
        if (sample.number) {
            EXPECT_EQ(number, *sample.number);
            EXPECT_EQ(truth, *sample.number != 0);
        } else {
            EXPECT_EQ(number, 99u) << "untouched";
            DWORD fallback = 0;
            EXPECT_TRUE(KXRegDWORD(HKEY_CURRENT_USER, kKey, L"value", 5).get(&fallback));
            EXPECT_EQ(fallback, 5u);
        }
    }
    EXPECT_EQ(assertions.failures().size(), 2u) << "the eight-byte value, once for each kind";
}

TEST_F(RegistryValue, TextIsReadUpToItsFirstZeroUnitOrWhole)
{
    const struct
    {
        Stored stored;
        std::optional<std::wstring> text;
    } cases[] = {
        {{"terminated", REG_SZ, hex("61 00 62 00 63 00 00 00")}, L"abc"},
        {{"unterminated", REG_SZ, hex("61 00 62 00 63 00")}, L"abc"},
        {{"inner zero", REG_SZ, hex("61 00 00 00 62 00 00 00")}, L"a"},
        {{"odd byte", REG_SZ, hex("61 00 62 00 63")}, L"ab"},
        {{"empty", REG_SZ, {}}, L""},
        {{"expandable", REG_EXPAND_SZ, hex("61 00 00 00")}, std::nullopt},
        {{"several", REG_MULTI_SZ, hex("61 00 00 00 00 00")}, std::nullopt},
        {{"number", REG_DWORD, hex("61 00 00 00")}, std::nullopt},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.stored.what);
        // Stored from a copy with a unit after it that keeps the system from adding a terminator.
        kxtest::Bytes data = sample.stored.data;
        const size_t size = data.size();
        data.insert(data.end(), {0x21, 0x21});
        setRaw(key.get(), L"value", sample.stored.type, data.data(), static_cast<DWORD>(size));
        ASSERT_EQ(rawValue(HKEY_CURRENT_USER, kKey, L"value")->data.size(), size) << "the fixture is not as stored";

        KXString text = L"untouched";
        const bool read = KXRegString(HKEY_CURRENT_USER, kKey, L"value").get(&text);
        EXPECT_EQ(read, sample.text.has_value());
        EXPECT_EQ(text, sample.text ? sample.text->c_str() : L"untouched");
        EXPECT_TRUE(KXRegString(HKEY_CURRENT_USER, kKey, L"value", L"fallback").get(&text));
        EXPECT_EQ(text, sample.text ? sample.text->c_str() : L"fallback");
    }
}

TEST_F(RegistryValue, MissingValuesAndKeysGiveTheDefaultOrFail)
{
    for (const wchar_t* path : {kKey, L"Software\\kxlib tests\\missing"}) {
        SCOPED_TRACE(testing::Message() << path);
        DWORD number = 99;
        EXPECT_TRUE(KXRegDWORD(HKEY_CURRENT_USER, path, L"missing", 5).get(&number));
        EXPECT_EQ(number, 5u);
        number = 99;
        EXPECT_FALSE(KXRegDWORD(HKEY_CURRENT_USER, path, L"missing").get(&number));
        EXPECT_EQ(number, 99u);
        bool truth = false;
        EXPECT_TRUE(KXRegBoolean(HKEY_CURRENT_USER, path, L"missing", true).get(&truth));
        EXPECT_TRUE(truth);
    }
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\kxlib tests\\missing")) << "reading creates no key";
}

TEST_F(RegistryValue, EachKindStoresItsTypeAndBytesAndCreatesThePath)
{
    constexpr wchar_t deep[] = L"Software\\kxlib tests\\new\\deeper\\deepest";
    const struct
    {
        const char* what;
        std::function<bool()> set;
        const wchar_t* name;
        RawValue stored;
    } cases[] = {
        {"true",
         [&] { return KXRegBoolean(HKEY_LOCAL_MACHINE, deep, L"v").set(true); },
         L"v",
         {REG_DWORD, hex("01000000")}},
        {"false",
         [&] { return KXRegBoolean(HKEY_LOCAL_MACHINE, deep, L"v").set(false); },
         L"v",
         {REG_DWORD, hex("00000000")}},
        {"number",
         [&] { return KXRegDWORD(HKEY_LOCAL_MACHINE, deep, L"v").set(0xDEADBEEF); },
         L"v",
         {REG_DWORD, hex("EFBEADDE")}},
        {"text",
         [&] { return KXRegString(HKEY_LOCAL_MACHINE, deep, L"v").set(L"abc"); },
         L"v",
         {REG_SZ, hex("61 00 62 00 63 00 00 00")}},
        {"empty text",
         [&] { return KXRegString(HKEY_LOCAL_MACHINE, deep, L"v").set(L""); },
         L"v",
         {REG_SZ, hex("00 00")}},
        {"default value",
         [&] { return KXRegString(HKEY_LOCAL_MACHINE, deep, nullptr).set(L"d"); },
         nullptr,
         {REG_SZ, hex("64 00 00 00")}},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        ASSERT_TRUE(sample.set());
        EXPECT_EQ(rawValue(HKEY_LOCAL_MACHINE, deep, sample.name), sample.stored);
    }
    KXString text;
    EXPECT_TRUE(KXRegString(HKEY_LOCAL_MACHINE, deep, L"").get(&text));
    EXPECT_EQ(text, L"d");
}

TEST_F(RegistryValue, LocationsOf255UnitsFitAndLongerOnesAreRefused)
{
    const kxtest::AssertionLog assertions;
    const std::wstring path = std::wstring(L"Software\\") + std::wstring(246, L'k');
    const std::wstring name(255, L'n');
    ASSERT_EQ(path.size(), 255u);
    KXRegDWORD fitting(HKEY_CURRENT_USER, path.c_str(), name.c_str(), 5);
    EXPECT_TRUE(fitting.set(42));
    EXPECT_EQ(rawValue(HKEY_CURRENT_USER, path.c_str(), name.c_str()), (RawValue{REG_DWORD, hex("2A000000")}));
    EXPECT_TRUE(assertions.failures().empty());

    for (const bool longPath : {true, false}) {
        SCOPED_TRACE(longPath ? "path of 256 units" : "name of 256 units");
        const std::wstring longer = longPath ? path + L'k' : name + L'n';
        KXRegDWORD refused = longPath ? KXRegDWORD(HKEY_CURRENT_USER, longer.c_str(), name.c_str(), 5)
                                      : KXRegDWORD(HKEY_CURRENT_USER, path.c_str(), longer.c_str(), 5);
        EXPECT_FALSE(refused.set(7));
        DWORD number = 0;
        EXPECT_TRUE(refused.get(&number));
        EXPECT_EQ(number, 5u) << "not the value of a cut name";
    }
    EXPECT_EQ(assertions.failures().size(), 2u);
    EXPECT_EQ(rawValue(HKEY_CURRENT_USER, path.c_str(), name.c_str()), (RawValue{REG_DWORD, hex("2A000000")}));
}

/// A kind of the host's own, which keeps a number as decimal text; it can also move itself elsewhere.
class DecimalNumber : public KXRegValueBase<DWORD>
{
public:
    DecimalNumber(HKEY root, const wchar_t* path, const wchar_t* name) : KXRegValueBase(root, path, name) {}

    void moveTo(const wchar_t* name) { init(HKEY_CURRENT_USER, kKey, name); }

protected:
    bool _interpret(DWORD type, BYTE* data, DWORD size, DWORD* out) override
    {
        if (type != REG_SZ || size < sizeof(wchar_t))
            return false;
        *out = static_cast<DWORD>(wcstoul(reinterpret_cast<const wchar_t*>(data), nullptr, 10));
        return true;
    }
    bool _generate(const DWORD& value, DWORD* type, BYTE** buffer, DWORD* size) override
    {
        const std::wstring text = std::to_wstring(value);
        *size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        *buffer = new BYTE[*size];
        std::memcpy(*buffer, text.c_str(), *size);
        *type = REG_SZ;
        return true;
    }
};

TEST_F(RegistryValue, HostKindsConvertThroughTheirOwnOperations)
{
    DecimalNumber number(HKEY_CURRENT_USER, kKey, L"first");
    EXPECT_TRUE(number.set(150));
    EXPECT_EQ(kxtest::registryValue(HKEY_CURRENT_USER, kKey, L"first"), CString(L"150"));
    DWORD read = 0;
    EXPECT_TRUE(number.get(&read));
    EXPECT_EQ(read, 150u);

    number.moveTo(L"second");
    EXPECT_FALSE(number.get(&read)) << "nothing there yet";
    EXPECT_TRUE(number.set(7));
    EXPECT_EQ(kxtest::registryValue(HKEY_CURRENT_USER, kKey, L"second"), CString(L"7"));
}

TEST_F(RegistryValue, CopiesTakeTheLocationAndTheDefault)
{
    setRaw(key.get(), L"there", REG_SZ, L"stored", 14);
    const KXRegString original(HKEY_CURRENT_USER, kKey, L"missing", L"fallback");
    KXRegString copy(original);
    KXRegString assigned(HKEY_CURRENT_USER, kKey, L"there");
    KXString text;
    ASSERT_TRUE(assigned.get(&text));
    EXPECT_EQ(text, L"stored");

    assigned = original;
    for (KXRegString* value : {&copy, &assigned}) {
        text.Empty();
        EXPECT_TRUE(value->get(&text));
        EXPECT_EQ(text, L"fallback");
    }
}

TEST_F(RegistryValue, NullRootFailsACheckAndReadsNothing)
{
    const kxtest::AssertionLog assertions;
    KXRegDWORD value(nullptr, kKey, L"v");
    DWORD number = 99;
    EXPECT_FALSE(value.get(&number));
    EXPECT_FALSE(value.set(1));
    EXPECT_EQ(number, 99u);
    EXPECT_FALSE(assertions.failures().empty());
}

TEST_F(RegistryValue, RunningOutOfMemoryIsOneMoreFailure)
{
    setRaw(key.get(), L"there", REG_SZ, L"stored", 14);
    KXRegString stored(HKEY_CURRENT_USER, kKey, L"there", L"fallback");
    KXRegString fresh(HKEY_CURRENT_USER, kKey, L"fresh");
    KXString text;
    bool read = false;
    bool written = false;
    kxtest::forEachFailingAllocation(
        [&] {
            read = stored.get(&text);
            written = fresh.set(L"a text longer than any that fits in place");
        },
        [&](bool failed) {
            EXPECT_TRUE(read) << "a default is always there";
            EXPECT_TRUE(text == L"stored" || (failed && text == L"fallback")) << text.GetString();
            if (!failed)
                EXPECT_TRUE(written);
            text.Empty();
        });
}

} // namespace
