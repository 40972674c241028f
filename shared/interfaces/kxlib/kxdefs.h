// What every public header needs.
#pragma once

#include <kxframe/win32.h>

#ifdef KXLIB_BUILD
#define KXLIB_API __declspec(dllexport)
#else
#define KXLIB_API __declspec(dllimport)
#endif

namespace KXLib300 {

/// The library's 16-bit truth value; any value but 0 is true.
using KXBool = short;

/// A status code: KXRNoError, or one of <kxlib/ids/status.h>. A function that returns a failure has normally also
/// recorded it in the calling thread's error chain.
using KXReturn = unsigned long;

inline constexpr KXReturn KXRNoError = 0;

} // namespace KXLib300

/// Passes a failure on to the caller.
#define KX_RETURN_IF_FAILED(...) \
    do { \
        if (const ::KXLib300::KXReturn kxStatus = (__VA_ARGS__); kxStatus != ::KXLib300::KXRNoError) \
            return kxStatus; \
    } while (false)

#include <kxlib/ids/status.h>
