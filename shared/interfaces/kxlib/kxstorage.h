// Opening compound files.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// As the system's StgOpenStorage, with the same arguments and results, and four differences. A file of at most
/// 1 MiB opened only to read is read into memory and closed at once, so that it is neither kept open nor locked
/// (the storage is then writable, but only the copy would change). A transacted, deny-none open that the system
/// refuses is made read-only through a file of this library's own. Access and lock conflicts are tried again, 10
/// times in all, 100 ms apart. A file whose sector chains or directory tree loop or lead outside it is refused with
/// STG_E_DOCFILECORRUPT before the system reads it. On success `*storage` holds a storage that the caller releases.
KXLIB_API HRESULT KXStgOpenStorage(const wchar_t* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                                   IStorage** storage);

/// Opens the compound file `name` for reading only, through a file that shares reading only and that the storage's
/// last release closes. STG_E_INSUFFICIENTMEMORY, and no storage, when memory runs out; STG_E_DOCFILECORRUPT for a
/// file that KXStgOpenStorage refuses as damaged.
KXLIB_API HRESULT KXStgOpenStorageOnReadOnlyFileLockBytes(const wchar_t* name, IStorage** storage);

} // namespace KXLib300
