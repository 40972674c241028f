// What the chart loaders and their forwarders share: each library's handle and entry-point cache, and the call that
// resolves, locks, calls and catches.
#pragma once

#include <kxlib/pgapi.h>

#include "core/mode_lock.h"

#include <kxframe/exception.h>

#include <span>
#include <type_traits>

namespace KXLib300::chart {

/// One outside library as its forwarders see it. Written only under the loader's lock (when locking is on): a
/// resolved slot stays until the next load or unload clears them all.
class Library
{
public:
    Library(CCriticalSection& lock, std::span<FARPROC> cache) : m_lock(lock), m_cache(cache) {}

    CCriticalSection& lock() const { return m_lock; }
    /// Set by a load that succeeded; the cache is cleared with it.
    void attach(HMODULE module);
    /// Forgets the handle and every entry point: from now on each forwarder finds nothing.
    void forget();
    /// The cached entry point, else the one the library exports under `name` (cached), else null.
    FARPROC resolve(size_t slot, const char* name);

private:
    CCriticalSection& m_lock;
    std::span<FARPROC> m_cache;
    HMODULE m_module = nullptr;
};

Library& engine();
Library& dialogs();

/// The text value `name` of the product's key under `root`. FALSE, `value` unchanged, when it is missing or not text;
/// a key that cannot be opened is reported as the failed check "0".
bool readProductValue(HKEY root, const wchar_t* name, KXString& value);
/// `file` in `folder` (bare when the folder is empty); FALSE when the path would not fit MAX_PATH.
bool libraryPath(const KXString& folder, const wchar_t* file, KXString& path);

/// One line, `name` and " catch(...)", in "event.log" of the current folder; nothing when it cannot be opened.
void logException(const char* name);

enum class Outcome
{
    unresolved,
    answered,
    threw
};

/// Calls the entry point in `slot` under the library's lock; `*result` is written only when it answered.
template <class Result, class... Arguments>
Outcome invoke(Library& library, size_t slot, const char* name, Result* result, Arguments... arguments)
{
    const KXThreadSafeModeLock lock(library.lock());
    // Through the generic function type, which stands for any other.
    const auto entry =
        reinterpret_cast<Result (*)(Arguments...)>(reinterpret_cast<void (*)()>(library.resolve(slot, name)));
    if (!entry)
        return Outcome::unresolved;
    try {
        if constexpr (std::is_void_v<Result>)
            entry(arguments...);
        else
            *result = entry(arguments...);
        return Outcome::answered;
    } catch (CException* thrown) {
        thrown->Delete();
    } catch (...) {
        // Swallowed: no exception may cross into the engine; every kind is logged below.
    }
    logException(name);
    return Outcome::threw;
}

/// Stands for the fallback of a forwarder without a result.
struct NoResult
{};
inline constexpr NoResult kNoResult;

/// The forwarder: the entry point's answer, else `fallback`.
template <class Result, class Fallback, class... Arguments>
Result forward(Library& library, size_t slot, const char* name, Fallback fallback, Arguments... arguments)
{
    if constexpr (std::is_void_v<Result>) {
        invoke<void>(library, slot, name, nullptr, arguments...);
    } else {
        Result result = fallback;
        invoke(library, slot, name, &result, arguments...);
        return result;
    }
}

/// Gives the table's argument list to a call that already has arguments of its own.
#define KX_CHART_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

/// The definition of one exported forwarder from a row of a forwarder table.
#define KX_CHART_FORWARDER(library, Slot, result, name, parameters, arguments, fallback) \
    result name parameters \
    { \
        return ::KXLib300::chart::forward<result>(library, static_cast<size_t>(Slot::name), #name, \
                                                  fallback KX_CHART_ARGUMENTS arguments); \
    }

} // namespace KXLib300::chart
