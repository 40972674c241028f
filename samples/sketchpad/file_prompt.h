// The sample's file prompts: the library's file dialog, with its places, and the preview of the selected sketch on
// its toolbar.
#pragma once

#include <kxframe/string.h>
#include <kxframe/win32.h>

class CDocTemplate;

/// Asks for a sketch's file to open (`open`) or to save as, proposing `fileName`, with the title `titleId` and the
/// dialog flags `flags`; the files offered are those of `sketches`, and all files. TRUE with the chosen path in
/// `fileName`; FALSE, with `fileName` unchanged, when the user cancels.
BOOL promptForSketchFile(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate& sketches);

/// Asks for an image file to put on the page: the kinds of picture that the library reads, and all files. TRUE with
/// the chosen path in `fileName`.
BOOL promptForPictureFile(CString& fileName);
