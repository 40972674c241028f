// The checks that every test ends with.
#include "support/checks.h"

#include "core/kxassert.h"

#include <kxframe/string.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <malloc.h>

namespace kxtest {
namespace {

/// The heaps that fail validation. The C runtime's heap comes first, as _heapchk() sees it; with Wine's heap tail
/// checks on, a block written past its end fails it.
std::vector<HANDLE> damagedHeaps()
{
    std::vector<HANDLE> damaged;
    if (_heapchk() != _HEAPOK)
        damaged.push_back(nullptr);
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (const HANDLE heap : heaps) {
        if (!HeapValidate(heap, 0, nullptr))
            damaged.push_back(heap);
    }
    return damaged;
}

class EndOfTestChecks : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        if constexpr (kCheckedBuild)
            KXLib300::assertionsEnabled = true;
        m_unheardAtStart = KXLib300::GetUnheardAssertionCount();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        const std::vector<HANDLE> damaged = damagedHeaps();
        EXPECT_TRUE(damaged.empty()) << damaged.size() << " heap(s) failed validation when the test ended"
                                     << (damaged.front() ? "" : ", the C runtime's among them");
        // A failed check is only reported, by the library's contract, and many tests provoke the misuse or the
        // missing resource that a check is there to see; so the checked build lists them instead of failing.
        if (const long failed = KXLib300::GetUnheardAssertionCount() - m_unheardAtStart; failed > 0)
            std::printf("checked: %ld of the library's checks failed (on the standard error)\n", failed);
    }

    long m_unheardAtStart = 0;
};

LONG WINAPI reportCrash(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    std::fprintf(stderr, "crash: exception %08lX at %ls\n", record.ExceptionCode,
                 placeOf(record.ExceptionAddress).c_str());
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

std::wstring placeOf(const void* address)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    wchar_t path[MAX_PATH] = L"?";
    if (module)
        GetModuleFileNameW(module, path, MAX_PATH);
    const auto offset = reinterpret_cast<ULONG_PTR>(address) - reinterpret_cast<ULONG_PTR>(module);
    return static_cast<const wchar_t*>(CString::Formatted(L"%s+0x%llX", path, static_cast<unsigned long long>(offset)));
}

void reportCrashes()
{
    SetUnhandledExceptionFilter(reportCrash);
}

void installEndOfTestChecks()
{
    reportCrashes();
    testing::UnitTest::GetInstance()->listeners().Append(new EndOfTestChecks);
}

} // namespace kxtest
