// The sketch's automation object: a client reaches the sketch's title and its text boxes, late-bound through the
// type library in the sample's resources or early-bound through the interfaces that it describes.
#pragma once

#include <kxlib/kxdualobj.h>

#include <kxframe/string.h>

class SketchDocument;

/// The sample's type library, which the application names as its module's.
const GUID& sketchpadTypeLibrary();

/// A new automation object of `sketch`, with one reference for the caller; null when none can be made. The object
/// and every box or collection that it hands out hold the sketch open until their last release, and run on the
/// sketch's thread.
IDispatch* createSketchAutomation(SketchDocument& sketch);

/// The tour's automation steps: drives the automation object of `sketch`, a sketch in a window, late-bound as a
/// script would, and leaves the sketch as it found it. Empty when all went well, else what went wrong.
CString takeAutomationTour(SketchDocument& sketch);
