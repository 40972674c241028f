// The exports of the root binder double. A test loads it from "doubles\root_binder.dll" and registers its class
// object under the root binder's class id, so that the library's CoCreateInstance reaches it, as it would the real
// one. The URL "http://host/a/b.txt" stands for the file "b.txt" of the folder given: the last segment is the name.
#pragma once

#include <windows.h>

namespace rootbinder {

/// The operations whose result a test can force.
enum Operation : int
{
    bind,   ///< IBindResource::Bind
    create, ///< ICreateRow::CreateRow
    read,   ///< IStream::Read, from the given call on (counted from 1)
    write,  ///< IStream::Write, likewise
    commit, ///< IStream::Commit
    operationCount
};

/// Registers the class object, serving `folder` (ending in a separator). Revoke undoes it and clears every forced
/// result.
using Register = HRESULT (*)(const wchar_t* folder);
using Revoke = void (*)();
/// From the `nth` call of `operation` on (counted from 1), it answers `result` and does nothing.
using Force = void (*)(Operation operation, HRESULT result, int nth);
/// What the library asked for at its last bind or create: the bind flags and the URL.
using LastBind = DWORD (*)(wchar_t* url, int capacity);

} // namespace rootbinder
