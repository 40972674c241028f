// A look at a compound file's own structure before the system opens it. Some implementations of the storage family
// follow a sector chain or a directory tree that loops, or that leads past the end of the file, for ever; a file from
// outside must be refused before it reaches them.
#pragma once

#include <kxframe/win32.h>

namespace afx {

/// Whether the compound file in `bytes` can be walked to an end: every chain of its allocation tables (the FAT's
/// own, the directory's, the mini table's, the mini stream's and each stream's) ends inside the file without coming
/// back on itself, and the directory tree reaches no entry twice and none beyond the directory.
/// S_OK: it can. STG_E_DOCFILECORRUPT: it cannot. S_FALSE: the bytes are not a compound file that this check knows
/// (no signature, or they cannot be read), and the system's own open gives the answer. Reads only; `bytes` is
/// untouched, and may be used by other threads as far as its own contract allows.
KXFRAME_API HRESULT CheckCompoundFile(ILockBytes* bytes);

/// The same for the file at `path`, read with every kind of sharing allowed; S_FALSE when it cannot be opened.
KXFRAME_API HRESULT CheckCompoundFile(const wchar_t* path);

} // namespace afx
