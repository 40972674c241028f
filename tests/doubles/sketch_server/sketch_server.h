// The exports of the sketch server, an in-process automation server built on the library the way a host's would
// be: a module of its own with a type library in its resources, a dual object with an event, a collection and items.
// It is what a script engine creates by class id, and what the tests reach through the same entry points.
#pragma once

#include <windows.h>

namespace sketch {

/// The class id of the sketch, and the name that scripts create it by.
inline constexpr wchar_t kClassId[] = L"{6A1E52C5-7F3B-4C1D-9E21-3B5A9D0C4E11}";
inline constexpr wchar_t kProgId[] = L"KxSketch.Sketch";
inline constexpr wchar_t kFileName[] = L"sketch_server.dll";

/// The documents of sketches that are still open.
using OpenDocuments = int (*)();

} // namespace sketch
