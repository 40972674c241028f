// The exports of the module probe, a DLL with a module state and a module object of its own. Each runs in the probe's
// state, as an entry point of such a DLL does.
#pragma once

#include <kxlib/kxmodule.h>

namespace probe {

/// What the probe saw while its InitInstance ran.
struct StartUp
{
    BOOL ran;
    BOOL libraryClassBeforeJoining; ///< Whether its state found a class of the library before InitKXLIB.
    BOOL libraryClassAfterJoining;
    BOOL initInstanceResult;
};

using Application = KXLib300::KXModule* (*)();
using GetStartUp = const StartUp* (*)();
using VersionResourceModule = HMODULE (*)();
using ThreadState = KXLib300::KX_THREAD_STATE* (*)();
using UninitThreadState = BOOL (*)();
/// Records the code in the probe's current chain, then throws for that chain.
using ThrowStatus = void (*)(KXLib300::KXReturn code);
using ThrowFileException = void (*)(const wchar_t* fileName);

} // namespace probe
