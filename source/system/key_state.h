// Whether a key or mouse button is down.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// The bit of a key state that is set while the key is down.
inline constexpr SHORT kKeyDownBit = static_cast<SHORT>(0x8000);

/// As the thread's input had it when the message being handled was read.
inline bool isKeyDown(int key)
{
    return (::GetKeyState(key) & kKeyDownBit) != 0;
}

/// As the hardware has it now, whichever thread's input it is.
inline bool isKeyDownNow(int key)
{
    return (::GetAsyncKeyState(key) & kKeyDownBit) != 0;
}

} // namespace KXLib300
