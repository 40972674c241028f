// Universal (UNC) names for paths on mapped drives and on folders that this computer shares.
#pragma once

#include <kxlib/kxstring.h>

namespace KXLib300 {

/// `result` becomes the UNC form of `path`: a drive mapped to a network share gives the share's remote name, and a
/// folder on a local drive that this computer shares gives "\\computer\share\..."; a hidden share (whose name ends
/// in "$") is never used. Any other path, and every path when a lookup fails, comes back as it is. The network
/// libraries are loaded for the call and freed after it, so any thread may call this.
KXLIB_API void GetUNCPathName(KXString& result, const KXString& path);

} // namespace KXLib300
