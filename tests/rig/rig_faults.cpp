// Planted faults must be seen.
#include "support/faults.h"
#include "support/host.h"

#include <kxframe/module_state.h>

#include <gtest/gtest-spi.h>

namespace kxtest {
namespace {

int* volatile g_kept;

/// One allocation through the program's own `new`.
bool allocateOnce()
{
    return afx::succeeds([] {
        g_kept = new int(1);
        delete g_kept;
    });
}

TEST(FailingAllocation, FailsExactlyTheNthNewAsTheFrameworkReportsIt)
{
    bool results[5];
    bool happened = false;
    {
        const FailingAllocation failing(3);
        for (bool& result : results)
            result = allocateOnce();
        happened = failing.happened();
    }
    EXPECT_THAT(results, testing::ElementsAre(true, true, false, true, true));
    EXPECT_TRUE(happened);
    EXPECT_TRUE(allocateOnce());
}

TEST(FailingAllocation, ReachesAllocationsInsideTheRuntimesOwnTemplates)
{
    // The C++ runtime instantiates std::wstring itself, so its growth allocates from inside that DLL.
    std::wstring text;
    bool grew = true;
    {
        const FailingAllocation failing(1);
        grew = afx::succeeds([&] { text.append(1000, L'x'); });
    }
    EXPECT_FALSE(grew);
    EXPECT_TRUE(text.empty());
}

TEST(FailingAllocation, DoesNotHappenBeyondTheLastAllocation)
{
    bool happened = true;
    {
        const FailingAllocation failing(2);
        allocateOnce();
        happened = failing.happened();
    }
    EXPECT_FALSE(happened);
}

TEST(FailingAllocation, ReachesTheFrameworksAllocationsAndEnds)
{
    const CString original(L"short");
    int runs = 0;
    int failures = 0;
    forEachFailingAllocation(
        [&] {
            CString text = original;
            text += CString(L'x', 1000);
        },
        [&](bool failed) {
            ++runs;
            failures += failed;
        });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(runs, failures + 1) << "the loop ends with the first run that no failure reached";
}

TEST(ImportPatch, RedirectsOnlyThatModulesCalls)
{
    const CString real = afx::modulePath(nullptr);
    {
        const ImportPatch patch(
            kFramework, "GetModuleFileNameW", +[](HMODULE, LPWSTR buffer, DWORD size) -> DWORD {
                return lstrcpynW(buffer, L"C:\\patched.exe", static_cast<int>(size)) ? 14 : 0;
            });
        EXPECT_EQ(afx::modulePath(nullptr), L"C:\\patched.exe");
        wchar_t own[MAX_PATH];
        GetModuleFileNameW(nullptr, own, MAX_PATH);
        EXPECT_EQ(CString(own), real);
    }
    EXPECT_EQ(afx::modulePath(nullptr), real);
}

TEST(ImportPatch, RefusesAFunctionThatTheModuleDoesNotImport)
{
    EXPECT_THROW(ImportPatch(kFramework, "NoSuchFunction", +[]() {}), std::runtime_error);
}

TEST(ForEachDamage, CutsAndChangesEveryByte)
{
    const Bytes valid = hex("10 FF");
    std::vector<Bytes> seen;
    forEachDamage(valid, [&](const Bytes& damaged) { seen.push_back(damaged); });
    EXPECT_THAT(seen, testing::ElementsAre(Bytes{}, hex("10"), hex("00 FF"), hex("FF FF"), hex("11 FF"), hex("90 FF"),
                                           hex("10 00"), hex("10 FE"), hex("10 7F")));
}

/// A handle of each kind, made and, when `release` is set, given back.
void makeGdiObject(bool release)
{
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    if (release)
        DeleteObject(brush);
}

void makeWindow(bool release)
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (release)
        DestroyWindow(window);
}

void makeKernelObject(bool release)
{
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (release)
        CloseHandle(event);
}

TEST(ExpectNoHandleLeak, CatchesEveryKindOfLeakAndPassesCleanCycles)
{
    for (void (*make)(bool) : {makeGdiObject, makeWindow, makeKernelObject}) {
        expectNoHandleLeak([make] { make(true); });
        EXPECT_NONFATAL_FAILURE(expectNoHandleLeak([make] { make(false); }), "handles were left behind");
    }
}

} // namespace
} // namespace kxtest
