// Counting the handles that a process holds, to catch leaks.
#include "support/faults.h"

#include <gtest/gtest.h>

namespace kxtest {
namespace {

bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine answers 0 to GetGuiResources and GetProcessHandleCount. Its handles are small table indices, given out lowest
// free first, and a GDI handle with a zero high word stands for any generation of its entry; so there the tables are
// probed one by one, up to a long run of free entries.
constexpr ULONG_PTR kFreeRunAtTheEnd = 4096;

template <class IsLive>
int probe(ULONG_PTR first, ULONG_PTR last, ULONG_PTR step, IsLive isLive)
{
    int count = 0;
    ULONG_PTR lastLive = first;
    for (ULONG_PTR handle = first; handle <= last && handle - lastLive <= kFreeRunAtTheEnd * step; handle += step) {
        if (isLive(handle)) {
            ++count;
            lastLive = handle;
        }
    }
    return count;
}

int probeGdiObjects()
{
    return probe(1, 0xFFFF, 1, [](ULONG_PTR handle) { return GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0; });
}

int probeKernelObjects()
{
    return probe(4, 0x100000, 4, [](ULONG_PTR handle) {
        DWORD flags;
        return GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags) != 0;
    });
}

BOOL CALLBACK countWindow(HWND window, LPARAM counter)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(counter);
        EnumChildWindows(window, countWindow, counter);
    }
    return TRUE;
}

int countWindows()
{
    int count = 0;
    EnumWindows(countWindow, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not listed by EnumWindows.
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        countWindow(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const HandleCounts& counts)
{
    return out << counts.gdiObjects << " GDI objects, " << counts.windows << " windows, " << counts.kernelObjects
               << " kernel objects";
}

HandleCounts countHandles()
{
    if (underWine())
        return {probeGdiObjects(), countWindows(), probeKernelObjects()};
    DWORD kernel = 0;
    GetProcessHandleCount(GetCurrentProcess(), &kernel);
    return {static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)), countWindows(),
            static_cast<int>(kernel)};
}

void expectNoHandleLeak(const std::function<void()>& cycle)
{
    // The first runs fill caches and make lazily created objects; a leak grows with every run after them.
    constexpr int kWarmUp = 3;
    constexpr int kMeasured = 20;
    for (int run = 0; run < kWarmUp; ++run)
        cycle();
    const HandleCounts before = countHandles();
    for (int run = 0; run < kMeasured; ++run)
        cycle();
    const HandleCounts after = countHandles();
    EXPECT_TRUE(after.gdiObjects <= before.gdiObjects && after.windows <= before.windows &&
                after.kernelObjects <= before.kernelObjects)
        << "handles were left behind: before " << kMeasured << " runs " << before << ", after them " << after;
}

} // namespace kxtest
