// The tour of the whole sample: its main window, the sketch windows, printing, the gallery and the dialogs, each
// step checked and pictured in the tour's folder.
#pragma once

#include "tour.h"

class CDocTemplate;
class MainFrame;

/// What the tour drives: the application's main window and its sketch template.
struct TourHost
{
    MainFrame& frame;
    CDocTemplate& sketches;
};

/// Adds the steps of the main window, printing, the gallery and the dialogs to `tour`.
void addWindowSteps(Tour& tour, TourHost& host);

/// The argument that makes the sample only take pictures of one look, into the folder and under the look's name that
/// follow, and exit: the tour runs it in a process of its own for each look, since a process keeps the visual styles
/// it started with, and a dialog font once set.
inline constexpr wchar_t kPicturesArgument[] = L"--pictures";
/// The looks: the gallery with the visual styles as the process found them, and the dialogs and the gallery at a
/// large dialog font.
inline constexpr wchar_t kLargeFontLook[] = L"large";
/// Takes the pictures of `look` in `folder`; empty when it went well.
CString takePictures(TourHost& host, const CString& folder, const CString& look);
