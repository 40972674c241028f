// The checks of the checked build must bite: a write past a heap block, undefined behaviour and a failed check that no
// logger hears are each seen. Each runs where it cannot spoil the test that looks for it.
#include "support/checks.h"
#include "support/child.h"
#include "support/host.h"

#include "core/kxassert.h"

#include <kxframe/scoped.h>

#include <climits>
#include <malloc.h>

namespace kxtest {
namespace {

constexpr wchar_t kOverrunChild[] = L"heap-overrun";
constexpr wchar_t kInBoundsChild[] = L"heap-in-bounds";
constexpr wchar_t kOverflowChild[] = L"signed-overflow";
constexpr int kHeapSound = 0;
constexpr int kHeapDamaged = 1;

/// A block whose size is no multiple of the heap's granularity, so that the heap keeps a checked tail after it.
constexpr size_t kBlockSize = 40;

int heapState()
{
    return _heapchk() == _HEAPOK ? kHeapSound : kHeapDamaged;
}

/// Writes `reach` bytes from the start of a fresh block and answers what the heap check says; the block stays.
int writeBlock(size_t reach)
{
    auto* block = static_cast<unsigned char*>(std::malloc(kBlockSize));
    for (size_t index = 0; index < reach; ++index)
        block[index] = 0;
    return heapState();
}

const ChildRegistration overrun(kOverrunChild, [] { return writeBlock(kBlockSize + 4); });
const ChildRegistration inBounds(kInBoundsChild, [] { return writeBlock(kBlockSize); });

const ChildRegistration overflow(kOverflowChild, [] {
    volatile int largest = INT_MAX;
    const int beyond = largest + 1;
    return beyond == INT_MIN ? 0 : 1;
});

/// Runs the child `name` with Wine's heap checks on, whatever this program runs with, and gives its exit code.
DWORD runWithHeapChecks(const wchar_t* name)
{
    wchar_t saved[256] = {};
    const bool hadSetting = GetEnvironmentVariableW(L"WINEDEBUG", saved, std::size(saved)) != 0;
    SetEnvironmentVariableW(L"WINEDEBUG", L"warn+heap");
    CString commandLine = childCommandLine(name);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    commandLine.ReleaseBuffer();
    SetEnvironmentVariableW(L"WINEDEBUG", hadSetting ? saved : nullptr);
    if (!started)
        return ~DWORD{0};
    const afx::UniqueHandle thread(process.hThread);
    const afx::UniqueHandle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.get(), &exitCode);
    return exitCode;
}

TEST(HeapChecks, SeeAWritePastABlockAndOnlyThat)
{
    EXPECT_EQ(runWithHeapChecks(kInBoundsChild), static_cast<DWORD>(kHeapSound));
    EXPECT_EQ(runWithHeapChecks(kOverrunChild), static_cast<DWORD>(kHeapDamaged));
}

TEST(UndefinedBehaviour, StopsTheCheckedBuildAtOnce)
{
    const DWORD expected = kCheckedBuild ? static_cast<DWORD>(STATUS_ILLEGAL_INSTRUCTION) : 0;
    EXPECT_EQ(runWithHeapChecks(kOverflowChild), expected);
}

TEST(LibraryChecks, AreOnInTheCheckedBuildAndCountedWhenNoLoggerHearsThem)
{
    host();
    const long before = KXLib300::GetUnheardAssertionCount();
    KX_ASSERT(1 + 1 == 3);
    EXPECT_EQ(KXLib300::GetUnheardAssertionCount(), before + (kCheckedBuild ? 1 : 0));
}

} // namespace
} // namespace kxtest
