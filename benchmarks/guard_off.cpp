// guard-off: the lock guard of a module outside thread-safe mode, against entering and leaving an uncontended critical
// section, which is what the guard saves single-threaded hosts.
#include "bench.h"

#include "core/mode_lock.h"

namespace {

using namespace KXLib300;

class BenchModule : public KXModule
{
public:
    KXString getProductName() const override { return L"benchmarks"; }
};

void guardOutsideThreadSafeMode(benchmark::State& state)
{
    // The guard asks the current module; without one it would lock.
    std::optional<BenchModule> own;
    if (!KXModule::GetModule())
        own.emplace();
    KXModule::GetModule()->setThreadSafeMode(FALSE);
    CCriticalSection section;
    for (auto _ : state) {
        const KXThreadSafeModeLock lock(section);
        benchmark::ClobberMemory();
    }
}

void enterAndLeave(benchmark::State& state)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    for (auto _ : state) {
        EnterCriticalSection(&section);
        benchmark::ClobberMemory();
        LeaveCriticalSection(&section);
    }
    DeleteCriticalSection(&section);
}

const kxbench::Row guardOff("guard-off", 0.5, guardOutsideThreadSafeMode, enterAndLeave);

} // namespace
