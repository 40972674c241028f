// The order in which the library's global objects are built when it loads. The linker's order is no guide (it runs
// initialisers in reverse link order), so every global that another global's constructor or destructor uses names its
// stage here; at unload the destructors run in the reverse order. Globals without a stage are built after all of these.
//
//     KX_INIT_STAGE(KX_INIT_ERROR_RECORDS) const KXErrorChain KXErrorChain::NoError;
#pragma once

/// The calendar tables and their two locks.
#define KX_INIT_CALENDARS 1100
/// The static error records, then the predefined chains that hold them (one source file, in that order).
#define KX_INIT_ERROR_RECORDS 1200
/// The lock around the first allocation of a module's thread-local slot.
#define KX_INIT_THREAD_SLOT_LOCK 1300
/// The runtime logger's lock.
#define KX_INIT_RUNTIME_LOGGER 1400

#define KX_INIT_STAGE(stage) __attribute__((init_priority(stage)))
