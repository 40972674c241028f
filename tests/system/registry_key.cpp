// Registry keys: opening, values, enumeration and the recursive delete, judged by the system's own calls; and the
// lifetime of keys that copies and children share.
#include "system/registry_raw.h"

#include "support/faults.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/kxregkey.h>

#include <random>
#include <set>

namespace {

using namespace KXLib300;
using namespace systemtest;

constexpr wchar_t kBase[] = L"Software\\kxlib tests\\keys";

/// The HRESULT that `action` throws; nothing when it throws none.
template <class Action>
std::optional<HRESULT> thrownCode(Action&& action)
{
    try {
        action();
    } catch (HRESULT code) {
        return code;
    }
    return std::nullopt;
}

class RegistryKey : public testing::Test
{
protected:
    kxtest::IsolatedRegistry registry;
    /// Below it, the system refuses to create keys that outlive the session.
    afx::UniqueKey volatileKey = rawKey(HKEY_CURRENT_USER, L"Volatile", REG_OPTION_VOLATILE);
};

TEST_F(RegistryKey, OpensForReadingAndCreatesWhatIsMissing)
{
    KXRegKey key(HKEY_CURRENT_USER, kBase);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kBase));
    EXPECT_EQ(key.getNumValues(), 0);
    EXPECT_FALSE(key.addValue(L"text", L"abc")) << "opened for reading only";

    EXPECT_TRUE(key.unlock());
    EXPECT_TRUE(key.addValue(L"text", L"abc"));
    EXPECT_EQ(key.getNumValues(), 1);
    EXPECT_TRUE(key.deleteValue(L"text"));
    EXPECT_FALSE(key.deleteValue(L"text"));
    EXPECT_EQ(key.getNumValues(), 0);
}

TEST_F(RegistryKey, RefusedOpensThrowEFail)
{
    EXPECT_EQ(thrownCode([] { KXRegKey(HKEY_CURRENT_USER, L"Volatile\\child"); }), E_FAIL);
    const KXRegKey parent(HKEY_CURRENT_USER, L"Volatile");
    EXPECT_EQ(thrownCode([&] { KXRegKey(parent, L"child"); }), E_FAIL);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Volatile\\child"));
}

TEST_F(RegistryKey, FailedUnlockLeavesNoKey)
{
    const afx::UniqueKey child = rawKey(volatileKey.get(), L"child", REG_OPTION_VOLATILE);
    KXRegKey key(HKEY_CURRENT_USER, L"Volatile\\child");
    ASSERT_EQ(RegDeleteKeyW(volatileKey.get(), L"child"), ERROR_SUCCESS);

    EXPECT_FALSE(key.unlock()) << "the key can be made again only as a volatile one";
    EXPECT_EQ(thrownCode([&] { key.getNumValues(); }), E_FAIL);
    EXPECT_FALSE(key.addValue(L"text", L"abc"));
    EXPECT_FALSE(key.getValue(0, nullptr, nullptr));
    KXString text;
    EXPECT_FALSE(key.getValueData(nullptr, &text));
    EXPECT_EQ(thrownCode([&] { KXRegKey(key, L"below"); }), E_FAIL);
}

TEST_F(RegistryKey, AddValueStoresTerminatedTextAndEmptyTextAsOneZeroByte)
{
    KXRegKey key(HKEY_CURRENT_USER, kBase);
    ASSERT_TRUE(key.unlock());
    const struct
    {
        const wchar_t* text;
        kxtest::Bytes stored;
    } cases[] = {
        {L"", kxtest::hex("00")},
        {L"abc", kxtest::hex("61 00 62 00 63 00 00 00")},
        {L"\u00e9\u4e2d", kxtest::hex("E9 00 2D 4E 00 00")},
    };
    for (const auto& sample : cases) {
        ASSERT_TRUE(key.addValue(L"text", sample.text));
        EXPECT_EQ(rawValue(HKEY_CURRENT_USER, kBase, L"text"), (RawValue{REG_SZ, sample.stored}));
        KXString name;
        KXString data;
        ASSERT_TRUE(key.getValue(0, &name, &data));
        EXPECT_EQ(name, L"text");
        EXPECT_EQ(data, sample.text);
    }
}

/// Values of every kind, stored with the system's calls, with names and contents from a seeded generator.
void storeAssortedValues(HKEY key, unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % below); };
    for (int index = 0; index < 40; ++index) {
        std::wstring name = std::to_wstring(index) + L'-';
        name.append(pick(60), static_cast<wchar_t>(L'a' + pick(26)));
        std::wstring text(pick(30), L'x');
        for (wchar_t& unit : text)
            unit = static_cast<wchar_t>(L'A' + pick(0x2000));
        // A zero unit, then one that keeps the system from adding another.
        const std::wstring guarded = text + std::wstring(L"\0!", 2);
        const auto units = [&](size_t count) { return static_cast<DWORD>(count * sizeof(wchar_t)); };
        const DWORD number = static_cast<DWORD>(random());
        switch (pick(8)) {
        case 0:
            setRaw(key, name.c_str(), REG_SZ, guarded.data(), units(text.size() + 1));
            break;
        case 1:
            setRaw(key, name.c_str(), REG_SZ, (text + L'!').data(), units(text.size()));
            break;
        case 2:
            setRaw(key, name.c_str(), REG_SZ, (text + L'\0' + text + L'!').data(), units(2 * text.size() + 1));
            break;
        case 3:
            setRaw(key, name.c_str(), REG_SZ, (text + L"!!").data(), units(text.size()) + 1);
            break;
        case 4:
            setRaw(key, name.c_str(), REG_EXPAND_SZ, guarded.data(), units(text.size() + 1));
            break;
        case 5:
            setRaw(key, name.c_str(), REG_MULTI_SZ, (text + std::wstring(L"\0\0", 2)).data(), units(text.size() + 2));
            break;
        case 6:
            setRaw(key, name.c_str(), REG_DWORD, &number, sizeof number);
            break;
        default:
            setRaw(key, name.c_str(), REG_BINARY, text.data(), units(text.size()));
            break;
        }
    }
    setRaw(key, L"", REG_SZ, L"default", 16);
}

TEST_F(RegistryKey, EnumeratesValuesAsTheSystemDoes)
{
    const afx::UniqueKey raw = rawKey(HKEY_CURRENT_USER, kBase);
    storeAssortedValues(raw.get(), 20261229);
    const KXRegKey key(HKEY_CURRENT_USER, kBase);

    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(raw.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(key.getNumValues(), static_cast<int>(count));
    for (DWORD index = 0; index < count; ++index) {
        wchar_t name[256];
        DWORD nameUnits = 256;
        BYTE data[256];
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        ASSERT_EQ(RegEnumValueW(raw.get(), index, name, &nameUnits, nullptr, &type, data, &size), ERROR_SUCCESS);
        SCOPED_TRACE(testing::Message() << "value " << index << " of type " << type);

        KXString foundName = L"unchanged";
        KXString foundData = L"unchanged";
        EXPECT_TRUE(key.getValue(static_cast<int>(index), &foundName, nullptr));
        EXPECT_EQ(foundName, name);
        foundName = L"unchanged";
        if (type == REG_SZ) {
            std::wstring expected(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
            expected = expected.substr(0, expected.find(L'\0'));
            EXPECT_TRUE(key.getValue(static_cast<int>(index), &foundName, &foundData));
            EXPECT_EQ(foundName, name);
            EXPECT_EQ(foundData, expected.c_str());
        } else {
            EXPECT_FALSE(key.getValue(static_cast<int>(index), &foundName, &foundData));
            EXPECT_EQ(foundName, L"unchanged");
            EXPECT_EQ(foundData, L"unchanged");
        }
    }
    KXString name;
    EXPECT_FALSE(key.getValue(static_cast<int>(count), &name, nullptr));
    EXPECT_FALSE(key.getValue(-1, &name, nullptr));
}

TEST_F(RegistryKey, ReadsTheDefaultValueOfItselfOrOfASubKey)
{
    const afx::UniqueKey raw = rawKey(HKEY_CURRENT_USER, kBase);
    setRaw(raw.get(), nullptr, REG_SZ, L"own", 8);
    const std::wstring fits(1023, L'f');
    const std::wstring tooLong(1024, L't');
    setRaw(rawKey(raw.get(), L"fits").get(), nullptr, REG_SZ, fits.c_str(), 2048);
    setRaw(rawKey(raw.get(), L"too long").get(), nullptr, REG_SZ, tooLong.c_str(), 2050);
    setRaw(rawKey(raw.get(), L"bare").get(), nullptr, REG_SZ, L"bare!", 8);
    const KXRegKey key(HKEY_CURRENT_USER, kBase);

    KXString text;
    EXPECT_TRUE(key.getValueData(nullptr, &text));
    EXPECT_EQ(text, L"own");
    EXPECT_TRUE(key.getValueData(L"fits", &text));
    EXPECT_EQ(text, fits.c_str());
    EXPECT_TRUE(key.getValueData(L"bare", &text));
    EXPECT_EQ(text, L"bare");
    text = L"unchanged";
    EXPECT_FALSE(key.getValueData(L"too long", &text));
    EXPECT_FALSE(key.getValueData(L"missing", &text));
    EXPECT_EQ(text, L"unchanged");
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\kxlib tests\\keys\\missing")) << "reading creates nothing";
}

/// Three levels of sub-keys below `path`, with values at each, and a sibling that must survive.
void buildTree(HKEY root, const std::wstring& path)
{
    const std::function<void(HKEY, int)> fill = [&](HKEY key, int depth) {
        for (int value = 0; value < 3; ++value) {
            const DWORD number = static_cast<DWORD>(value);
            setRaw(key, (L"value " + std::to_wstring(value)).c_str(), REG_DWORD, &number, sizeof number);
        }
        setRaw(key, nullptr, REG_SZ, L"default", 16);
        if (depth < 3)
            for (int child = 0; child < 3; ++child)
                fill(rawKey(key, (L"level " + std::to_wstring(depth) + L'.' + std::to_wstring(child)).c_str()).get(),
                     depth + 1);
    };
    fill(rawKey(root, path.c_str()).get(), 0);
    rawKey(root, (path + L" sibling").c_str());
}

TEST_F(RegistryKey, DeletesThreeLevelsBelowARootOrBelowAnotherKey)
{
    const std::wstring tree = std::wstring(kBase) + L"\\tree";
    for (const bool belowKey : {false, true}) {
        SCOPED_TRACE(belowKey ? "below another key" : "below the root");
        buildTree(HKEY_LOCAL_MACHINE, tree);
        const KXRegKey software(HKEY_LOCAL_MACHINE, L"Software");
        KXRegKey key = belowKey ? KXRegKey(software, L"kxlib tests\\keys") : KXRegKey(HKEY_LOCAL_MACHINE, kBase);

        EXPECT_TRUE(key.deleteSubKey(L"tree"));
        EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, tree.c_str()));
        EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, (tree + L" sibling").c_str()));
        EXPECT_TRUE(key.addValue(L"writable", L"now")) << "deleting reopens the key for writing";
    }
}

TEST_F(RegistryKey, DeletingAMissingSubKeySucceedsWhereItCouldBeCreated)
{
    KXRegKey key(HKEY_CURRENT_USER, kBase);
    EXPECT_TRUE(key.deleteSubKey(L"missing"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\kxlib tests\\keys\\missing"));

    KXRegKey refusing(HKEY_CURRENT_USER, L"Volatile");
    EXPECT_FALSE(refusing.deleteSubKey(L"missing"));
    EXPECT_FALSE(key.deleteSubKey(L"")) << "an empty name names no sub-key";
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kBase));
}

TEST_F(RegistryKey, DeleteThatRunsOutOfMemoryFailsAndLeavesNoHandle)
{
    const std::wstring tree = std::wstring(kBase) + L"\\tree";
    buildTree(HKEY_CURRENT_USER, tree);
    bool deleted = false;
    const auto deleteWhileAllocationsFail = [&] {
        kxtest::forEachFailingAllocation(
            [&] {
                KXRegKey key(HKEY_CURRENT_USER, kBase);
                deleted = key.deleteSubKey(L"tree");
            },
            [&](bool failed) {
                if (failed) {
                    EXPECT_FALSE(deleted);
                } else {
                    EXPECT_TRUE(deleted);
                    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, tree.c_str()));
                }
                buildTree(HKEY_CURRENT_USER, tree);
                deleted = false;
            });
    };
    // The first round also fills the caches of the failure paths.
    deleteWhileAllocationsFail();
    const kxtest::HandleCounts before = kxtest::countHandles();
    deleteWhileAllocationsFail();
    EXPECT_EQ(kxtest::countHandles(), before);
}

TEST_F(RegistryKey, CopiesAndChildrenKeepTheirKeysAfterTheOriginalGoes)
{
    auto original = std::make_unique<KXRegKey>(HKEY_CURRENT_USER, kBase);
    ASSERT_TRUE(original->unlock());
    ASSERT_TRUE(original->addValue(L"text", L"abc"));
    KXRegKey copy(*original);
    KXRegKey assigned(HKEY_CURRENT_USER, L"Software");
    assigned = *original;
    KXRegKey child(*original, L"child");
    {
        const KXRegKey passing(*original);
    }
    EXPECT_EQ(original->getNumValues(), 1) << "a copy that went closed nothing of the original";
    original.reset();

    EXPECT_EQ(copy.getNumValues(), 1);
    EXPECT_EQ(assigned.getNumValues(), 1);
    EXPECT_TRUE(child.unlock()) << "the child reopens itself below the parent's key";
    EXPECT_TRUE(child.addValue(L"inner", L"x"));
    EXPECT_EQ(rawValue(HKEY_CURRENT_USER, L"Software\\kxlib tests\\keys\\child", L"inner"),
              (RawValue{REG_SZ, kxtest::hex("78 00 00 00")}));
    buildTree(HKEY_CURRENT_USER, std::wstring(kBase) + L"\\child\\tree");
    EXPECT_TRUE(child.deleteSubKey(L"tree"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\kxlib tests\\keys\\child\\tree"));
}

/// The keys that the library holds open, from its own calls to open and close them: a close of a key it does not
/// hold is a second close of a handle, or of one that another part of the process owns by now.
class KeyLedger
{
public:
    KeyLedger()
    {
        s_open.clear();
        s_strayCloses = 0;
    }

    static const std::set<HKEY>& open() { return s_open; }
    static int strayCloses() { return s_strayCloses; }

private:
    static inline std::set<HKEY> s_open;
    static inline int s_strayCloses = 0;

    kxtest::ImportPatch m_create{
        kxtest::kLibrary, "RegCreateKeyExW",
        +[](HKEY parent, LPCWSTR path, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
            LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) -> LSTATUS {
            const LSTATUS status =
                RegCreateKeyExW(parent, path, reserved, keyClass, options, access, security, key, disposition);
            if (status == ERROR_SUCCESS)
                s_open.insert(*key);
            return status;
        }};
    kxtest::ImportPatch m_close{kxtest::kLibrary, "RegCloseKey", +[](HKEY key) -> LSTATUS {
                                    if (s_open.erase(key) == 0)
                                        ++s_strayCloses;
                                    return RegCloseKey(key);
                                }};
};

/// Copies, assignments, children of copies, reopening and deleting below a child.
void shareKeysEveryWay()
{
    KXRegKey parent(HKEY_CURRENT_USER, kBase);
    KXRegKey copy(parent);
    KXRegKey other(HKEY_CURRENT_USER, L"Software");
    other = copy;
    other = KXRegKey(parent, L"child");
    parent.unlock();
    KXRegKey child(copy, L"child");
    child.deleteSubKey(L"grandchild");
}

TEST_F(RegistryKey, EachHandleIsClosedOnce)
{
    rawKey(HKEY_CURRENT_USER, kBase);
    kxtest::expectNoHandleLeak(shareKeysEveryWay);
    {
        const KeyLedger ledger;
        shareKeysEveryWay();
        EXPECT_EQ(KeyLedger::strayCloses(), 0);
        EXPECT_THAT(KeyLedger::open(), testing::IsEmpty());
    }
}

} // namespace
