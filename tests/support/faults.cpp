// Making things fail, and seeing that nothing is left behind.
#include "support/faults.h"

#include <kxframe/exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace kxtest {
namespace {

/// The linker lays import tables out on four-byte boundaries, which is fewer than their entries' size.
template <class Value>
Value unaligned(const void* at)
{
    Value value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class Value>
void storeUnaligned(void* at, const Value& value)
{
    std::memcpy(at, &value, sizeof value);
}

/// Every slot of `module`'s import address table that is bound to `function`, imported by name from any DLL.
std::vector<void**> importSlots(HMODULE module, const char* function)
{
    auto* const base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<void**> slots;
    if (directory.VirtualAddress == 0)
        return slots;
    for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); dll->Name;
         ++dll) {
        // The lookup table keeps the names; the address table has been overwritten with addresses.
        const DWORD names = dll->OriginalFirstThunk ? dll->OriginalFirstThunk : dll->FirstThunk;
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
        auto* slot = reinterpret_cast<void**>(base + dll->FirstThunk);
        for (; unaligned<ULONGLONG>(name); ++name, ++slot) {
            const ULONGLONG entry = unaligned<ULONGLONG>(name);
            if (IMAGE_SNAP_BY_ORDINAL(entry))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + entry);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                slots.push_back(slot);
        }
    }
    return slots;
}

bool trySlot(void** slot, void* value) noexcept
{
    DWORD protection;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return false;
    storeUnaligned(slot, value);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    return true;
}

void writeSlot(void** slot, void* value)
{
    if (!trySlot(slot, value))
        throw std::runtime_error("cannot unprotect an import table");
}

/// Puts back what the slots held, last patched first.
void restoreSlots(const std::vector<std::pair<void**, void*>>& slots) noexcept
{
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
        trySlot(slot->first, slot->second);
}

// The state of the one FailingAllocation that may exist at a time.
std::atomic<DWORD> g_failingThread;
std::atomic<int> g_countdown;
std::atomic<bool> g_failed;

/// Whether the calling allocation is the one to fail.
bool failNow()
{
    if (g_failingThread.load(std::memory_order_relaxed) != GetCurrentThreadId())
        return false;
    if (g_countdown.fetch_sub(1) != 1)
        return false;
    g_failed = true;
    return true;
}

// The real functions, as the patched modules had them bound.
void* (*g_malloc)(size_t);
void* (*g_calloc)(size_t, size_t);
void* (*g_realloc)(void*, size_t);

void* failingMalloc(size_t size)
{
    if (failNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return g_malloc(size);
}

void* failingCalloc(size_t count, size_t size)
{
    if (failNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return g_calloc(count, size);
}

void* failingRealloc(void* block, size_t size)
{
    // Only a growth can fail; realloc(block, 0) frees.
    if (size != 0 && failNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return g_realloc(block, size);
}

struct Redirection
{
    const char* name;
    void* replacement;
    void** real;
};

template <class Function>
Redirection redirect(const char* name, Function* replacement, Function** real)
{
    return {name, reinterpret_cast<void*>(replacement), reinterpret_cast<void**>(real)};
}

const std::vector<Redirection>& redirections()
{
    static const std::vector<Redirection> all{
        redirect("malloc", failingMalloc, &g_malloc),
        redirect("calloc", failingCalloc, &g_calloc),
        redirect("realloc", failingRealloc, &g_realloc),
    };
    return all;
}

/// Every `new` of the process reaches the heap through the C++ runtime's own malloc, which then calls the
/// new-handler (the framework's throws its memory exception) exactly as when the heap is exhausted. The library and
/// the framework also call the heap directly. The test program's own mallocs, GoogleTest's among them, are left alone.
constexpr const wchar_t* kAllocatingModules[] = {L"libstdc++-6.dll", kLibrary, kFramework};

} // namespace

void ImportPatch::install(const wchar_t* module, const char* function, void* replacement)
{
    const HMODULE loaded = module ? GetModuleHandleW(module) : GetModuleHandleW(nullptr);
    if (!loaded)
        throw std::runtime_error("ImportPatch: " + afx::narrow(module, CP_UTF8) + " is not loaded");
    const std::vector<void**> slots = importSlots(loaded, function);
    if (slots.empty())
        throw std::runtime_error("ImportPatch: " + afx::narrow(module ? module : L"the program", CP_UTF8) +
                                 " does not import " + function);
    try {
        for (void** slot : slots) {
            m_slots.emplace_back(slot, unaligned<void*>(slot));
            writeSlot(slot, replacement);
        }
    } catch (...) {
        restoreSlots(m_slots);
        throw;
    }
}

ImportPatch::~ImportPatch()
{
    restoreSlots(m_slots);
}

FailingAllocation::FailingAllocation(int nth)
{
    if (nth < 1)
        throw std::invalid_argument("FailingAllocation counts from 1");
    if (g_failingThread.load() != 0)
        throw std::logic_error("only one FailingAllocation may exist at a time");
    g_countdown = nth;
    g_failed = false;
    try {
        for (const wchar_t* module : kAllocatingModules)
            if (const HMODULE loaded = GetModuleHandleW(module))
                redirectAllocations(loaded);
    } catch (...) {
        restoreSlots(m_slots);
        throw;
    }
    g_failingThread = GetCurrentThreadId();
}

void FailingAllocation::redirectAllocations(HMODULE module)
{
    for (const Redirection& redirection : redirections()) {
        for (void** slot : importSlots(module, redirection.name)) {
            // Every module binds the same runtime DLL, so any slot gives the real function.
            *redirection.real = unaligned<void*>(slot);
            m_slots.emplace_back(slot, unaligned<void*>(slot));
            writeSlot(slot, redirection.replacement);
        }
    }
}

FailingAllocation::~FailingAllocation()
{
    g_failingThread = 0;
    restoreSlots(m_slots);
}

bool FailingAllocation::happened() const
{
    return g_failed;
}

void forEachFailingAllocation(const std::function<void()>& attempt, const std::function<void(bool failed)>& check)
{
    // A loop that never runs through means the attempt allocates without end.
    constexpr int kMostAllocations = 100000;
    for (int nth = 1; nth <= kMostAllocations; ++nth) {
        bool failed = false;
        {
            const FailingAllocation failing(nth);
            try {
                attempt();
            } catch (CException* exception) {
                // The framework's way to report that memory ran out; anything else escapes and fails the test.
                exception->Delete();
            }
            failed = failing.happened();
        }
        check(failed);
        if (!failed || testing::Test::HasFatalFailure())
            return;
    }
    ADD_FAILURE() << "the attempt still allocated after " << kMostAllocations << " allocations";
}

void forEachDamage(const Bytes& valid, const std::function<void(const Bytes& damaged)>& read)
{
    for (size_t length = 0; length < valid.size(); ++length)
        read(Bytes(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(length)));
    Bytes damaged = valid;
    for (size_t index = 0; index < valid.size(); ++index) {
        const BYTE original = valid[index];
        std::vector<BYTE> tried{original};
        for (const BYTE changed :
             {BYTE(0x00), BYTE(0xFF), BYTE(original ^ 0x01), BYTE(original ^ 0x80), BYTE(original + 1)}) {
            if (std::find(tried.begin(), tried.end(), changed) != tried.end())
                continue;
            tried.push_back(changed);
            damaged[index] = changed;
            read(damaged);
        }
        damaged[index] = original;
    }
}

} // namespace kxtest
