// Copying whole files between the local disk and web folders (WebDAV locations given by URL), through the system's
// OLE DB root binder. The calling thread must have initialised COM; both calls block until the transfer ends.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Copies the resource at `url` into `localPath`, creating the file or, once the URL is bound, truncating it. A
/// failure of the provider is returned, not recorded: KXRDownloadFailed for E_FAIL, else its file status. A file
/// that this call created is removed when the URL cannot be bound; one cut short by a later failure stays.
KXLIB_API KXReturn DAVDownloadFile(const wchar_t* url, const wchar_t* localPath);

/// Copies `localPath` to `url`, creating or replacing the resource, and commits it once the whole file is written.
/// KXRUploadFailed for E_FAIL from the provider, else its file status; nothing is committed after a failure.
KXLIB_API KXReturn DAVUploadFile(const wchar_t* localPath, const wchar_t* url);

} // namespace KXLib300
