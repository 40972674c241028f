// chart-forward: a call of the chart engine through its forwarder in thread-safe mode, against the same entry point
// called directly inside a critical section. Both reach the stand-in engine of the tests, which records nothing here.
#include "bench.h"

#include <kxlib/kxmodule.h>
#include <kxlib/pgapi.h>

#include <kxsettings.h>

#include <optional>
#include <string>

namespace {

using namespace KXLib300;

class BenchModule : public KXModule
{
public:
    KXString getProductName() const override { return L"benchmarks"; }
};

/// The stand-in's folder, beside this program.
std::wstring doubleFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.rfind(L'\\') + 1) + L"doubles\\chart\\";
}

/// Points the product's "CommonFiles" at the stand-in in a registry of the benchmark's own, while it lives.
class StandInRegistry
{
public:
    StandInRegistry()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kScratchKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &m_root, nullptr);
        HKEY product = nullptr;
        // Under a volatile key every key must be volatile too.
        RegCreateKeyExW(m_root, settings::kProductKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &product, nullptr);
        const std::wstring folder = doubleFolder();
        RegSetValueExW(product, settings::kCommonFilesValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(product);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_root);
    }
    StandInRegistry(const StandInRegistry&) = delete;
    ~StandInRegistry()
    {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(m_root);
        RegDeleteTreeW(HKEY_CURRENT_USER, kScratchKey);
    }

private:
    static constexpr wchar_t kScratchKey[] = L"Software\\kxbench chart";
    HKEY m_root = nullptr;
};

void quieten(HMODULE engine)
{
    if (const FARPROC record = GetProcAddress(engine, "ChartDoubleRecord"))
        reinterpret_cast<void (*)(int)>(reinterpret_cast<void (*)()>(record))(0);
}

void ours(benchmark::State& state)
{
    std::optional<BenchModule> own;
    if (!KXModule::GetModule())
        own.emplace();
    KXModule* module = KXModule::GetModule();
    module->setThreadSafeMode(TRUE);
    bool loaded;
    {
        const StandInRegistry registry;
        loaded = PGDLL::loadPGDLL();
    }
    if (!loaded) {
        module->setThreadSafeMode(FALSE);
        return state.SkipWithError("the stand-in engine could not be loaded");
    }
    quieten(GetModuleHandleW((doubleFolder() + L"tavisk80.dll").c_str()));
    short answer = 0;
    for (auto _ : state) {
        answer = IOclose(&answer);
        benchmark::DoNotOptimize(answer);
    }
    if (answer != 1)
        state.SkipWithError("the call did not reach the engine");
    PGDLL::unloadPGDLL(1);
    module->setThreadSafeMode(FALSE);
}

void baseline(benchmark::State& state)
{
    const HMODULE engine = LoadLibraryW((doubleFolder() + L"tavisk80.dll").c_str());
    if (!engine)
        return state.SkipWithError("the stand-in engine could not be loaded");
    quieten(engine);
    const auto close =
        reinterpret_cast<short (*)(void*)>(reinterpret_cast<void (*)()>(GetProcAddress(engine, "IOclose")));
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    short answer = 0;
    for (auto _ : state) {
        EnterCriticalSection(&section);
        answer = close(&answer);
        LeaveCriticalSection(&section);
        benchmark::DoNotOptimize(answer);
    }
    DeleteCriticalSection(&section);
    FreeLibrary(engine);
}

const kxbench::Row row("chart-forward", 1.5, ours, baseline);

} // namespace
