// The exports of the OLE server double, an in-process server of embedded and linked objects that can be activated
// in place, and that run only once a verb or an edit needs them. A test loads it from "doubles\ole_server.dll" and
// registers its class object, so that OleLoad reaches it as it would a server in the registry. The object keeps its
// state in the stream "Double" of its storage: its kind (embedded or link) and the colour it draws with.
//
// Every call a container makes that matters to the tests is logged as one line: "DoVerb -1", "Save 0",
// "SaveCompleted 1" (a storage given, else 0), "HandsOffStorage", "Update", "BindToSource 1" (its flags),
// "UnbindSource", "Close", "Draw", "InPlaceActivate", "UIActivate", "UIDeactivate", "InPlaceDeactivate",
// "SetObjectRects"; as its interface appears in place, "WindowContext 1 1 1" (a frame given, a document window
// given, a multiple-document frame), "InsertMenus 1 0 1" (the container's file, container and window groups) and
// "BorderSpace granted" or "BorderSpace refused" (room for a toolbar 24 pixels high).
#pragma once

#include <windows.h>

namespace oleserver {

/// {6E1B5A52-2F0C-4C8E-9A55-0D6C3F1E7A41}
inline constexpr CLSID kClassId = {0x6e1b5a52, 0x2f0c, 0x4c8e, {0x9a, 0x55, 0x0d, 0x6c, 0x3f, 0x1e, 0x7a, 0x41}};

enum Kind : int
{
    embedded = 0,
    link = 1,
};

/// The calls whose result a test can force.
enum Operation : int
{
    doVerb,       ///< IOleObject::DoVerb
    update,       ///< IOleObject::Update and IOleLink::Update
    bind,         ///< IOleLink::BindToSource
    save,         ///< IPersistStorage::Save
    handsOff,     ///< IPersistStorage::HandsOffStorage
    saveComplete, ///< IPersistStorage::SaveCompleted
    upToDate,     ///< IOleObject::IsUpToDate
    operationCount
};

/// Registers the class object. Revoke undoes it, clears the log and every forced result and script.
using Register = HRESULT (*)();
using Revoke = void (*)();
/// Writes a new object of `kind` drawing in `colour` into `storage`, as OleSave would.
using WriteObject = HRESULT (*)(IStorage* storage, Kind kind, COLORREF colour);
/// From the `nth` call of `operation` on (counted from 1), `count` calls answer `result` and do nothing else.
using Force = void (*)(Operation operation, HRESULT result, int nth, int count);
/// A link's source has changed its class: updates and verbs answer OLE_E_CLASSDIFF until the link is bound with
/// OLELINKBIND_EVENIFCLASSDIFF.
using SetClassChanged = void (*)(BOOL changed);
/// What GetMiscStatus answers.
using SetMiscStatus = void (*)(DWORD status);
/// Marks every live object modified, as an edit in its server would.
using Touch = void (*)();
/// The log so far, one call a line, cut to `capacity`; the number of characters it holds.
using Log = int (*)(wchar_t* buffer, int capacity);
using ClearLog = void (*)();

} // namespace oleserver
