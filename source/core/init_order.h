// The order in which the library's global objects are built when it loads. The linker's order is no guide (it runs
// initialisers in reverse link order), so a global that another global's constructor or destructor may use either
// needs no initialiser at all or names its stage here; at unload the destructors run in the reverse order.
//
//  1. The error records and the predefined chains, and the Windows-version probes' record and source, are
//     constant-initialised (constinit): they exist before any code of the library runs, and so before every stage
//     below. Any initialiser may ask which Windows it runs on.
//  2. KX_INIT_CALENDARS: the calendar tables and their two locks.
//  3. KX_INIT_THREAD_SLOT_LOCK: the lock around the first allocation of a module's thread-local slot.
//  4. KX_INIT_RUNTIME_LOGGER: the runtime logger's lock, for a global one; a lock built on first use needs no stage.
//  5. KX_INIT_PROFILE_LOCK: the lock around the system profile (win.ini), which printers and fonts read.
//  6. Every other global, after all of these, in no stated order.
//
//     KX_INIT_STAGE(KX_INIT_CALENDARS) CCriticalSection tableLock;
#pragma once

#define KX_INIT_CALENDARS 1100
#define KX_INIT_THREAD_SLOT_LOCK 1300
#define KX_INIT_RUNTIME_LOGGER 1400
#define KX_INIT_PROFILE_LOCK 1500

#define KX_INIT_STAGE(stage) __attribute__((init_priority(stage)))
