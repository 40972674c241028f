// The GDI+ functions that the pastel look draws with, bound by name from the GDI+ that the process has started.
#pragma once

#include <kxlib/kxdefs.h>

#include <gdiplus.h>

namespace KXLib300 {

#define KX_GDIPLUS_CALLS(X) \
    X(GdipCreateFromHDC) \
    X(GdipCreateFromHWND) \
    X(GdipDeleteGraphics) \
    X(GdipGetRenderingOrigin) \
    X(GdipSetRenderingOrigin) \
    X(GdipCreateSolidFill) \
    X(GdipCreateHatchBrush) \
    X(GdipCreatePathGradientI) \
    X(GdipSetPathGradientCenterColor) \
    X(GdipSetPathGradientSurroundColorsWithCount) \
    X(GdipDeleteBrush) \
    X(GdipCreatePen1) \
    X(GdipCreatePen2) \
    X(GdipSetPenDashStyle) \
    X(GdipDeletePen) \
    X(GdipFillRectangleI) \
    X(GdipDrawRectangleI) \
    X(GdipDrawArcI) \
    X(GdipDrawLineI)

struct GdiplusCalls
{
#define KX_GDIPLUS_MEMBER(name) decltype(&Gdiplus::DllExports::name) name = nullptr;
    KX_GDIPLUS_CALLS(KX_GDIPLUS_MEMBER)
#undef KX_GDIPLUS_MEMBER
};

/// The functions of the GDI+ that runs in the process now; null while none has been started (IsGdiplusLoaded), or
/// when one of them is missing. Valid only until GDI+ is shut down: ask again at each drawing call.
const GdiplusCalls* RunningGdiplus();
/// The start of GDI+ that runs now, 0 while none does. What GDI+ made belongs to the start it was made in.
unsigned long GdiplusStartNumber();

} // namespace KXLib300
