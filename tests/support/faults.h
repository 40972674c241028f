// Making things fail: system calls, allocations and stored bytes; and seeing that nothing is left behind.
#pragma once

#include "support/files.h"

#include <functional>
#include <ostream>

namespace kxtest {

inline constexpr wchar_t kLibrary[] = L"kxlibu-3-0.dll";
inline constexpr wchar_t kFramework[] = L"kxframe-1-0.dll";

/// Redirects a loaded module's calls to an imported function until it goes: the seam for whatever Wine cannot be made
/// to do. The test program's own calls still reach the real function. Throws when the module has no such import.
///
///     const ImportPatch patch(kLibrary, "MoveFileExW", +[](LPCWSTR, LPCWSTR, DWORD) -> BOOL { return FALSE; });
class ImportPatch
{
public:
    template <class Function>
    ImportPatch(const wchar_t* module, const char* function, Function* replacement)
    {
        install(module, function, reinterpret_cast<void*>(replacement));
    }
    ImportPatch(const ImportPatch&) = delete;
    ~ImportPatch();

private:
    void install(const wchar_t* module, const char* function, void* replacement);

    std::vector<std::pair<void**, void*>> m_slots;
};

/// Makes the calling thread's `nth` allocation from now, counted from 1, fail: `new` anywhere, and malloc, calloc and
/// realloc in the library and the framework. Keep GoogleTest's macros outside its scope; they allocate too.
class FailingAllocation
{
public:
    explicit FailingAllocation(int nth);
    FailingAllocation(const FailingAllocation&) = delete;
    ~FailingAllocation();

    bool happened() const;

private:
    void redirectAllocations(HMODULE module);

    std::vector<std::pair<void**, void*>> m_slots;
};

/// Runs `attempt` with its first allocation failing, then its second, and so on until it runs through, and after
/// each run `check`, with allocations working and told whether one failed. A framework exception that leaves
/// `attempt` is deleted, as the framework's report that memory ran out; any other escapes and fails the test.
void forEachFailingAllocation(const std::function<void()>& attempt, const std::function<void(bool failed)>& check);

/// Calls `read` with every shorter beginning of `valid`, and with each of its bytes changed in several ways (to 0,
/// to 0xFF, with its lowest or highest bit flipped, and one up), one byte at a time.
void forEachDamage(const Bytes& valid, const std::function<void(const Bytes& damaged)>& read);

/// The handles that the process holds, of each kind. Windows include message-only ones.
struct HandleCounts
{
    int gdiObjects;
    int windows;
    int kernelObjects;

    friend bool operator==(const HandleCounts&, const HandleCounts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const HandleCounts& counts);
};

HandleCounts countHandles();

/// Runs `cycle` a few times to fill every cache, then many times more, and fails the test if handles piled up.
void expectNoHandleLeak(const std::function<void()>& cycle);

} // namespace kxtest
