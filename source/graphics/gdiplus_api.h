// GDI+ as the library binds it at run time: the flat functions it calls and the structures they take.
#pragma once

#include <windows.h>

namespace KXLib300::gdiplus {

using Status = int;
inline constexpr Status Ok = 0;
inline constexpr int SmoothingModeAntiAlias = 4;
inline constexpr int PixelOffsetModeHighQuality = 2;

struct StartupInput
{
    UINT32 version;
    void* debugEventCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};

struct StartupOutput
{
    Status(WINAPI* notificationHook)(ULONG_PTR* token);
    void(WINAPI* notificationUnhook)(ULONG_PTR token);
};

struct Graphics;
struct Image;

/// The entry points, bound on first call; each is null while GDI+ is not loaded or lacks it.
struct Api
{
    Status(WINAPI* startup)(ULONG_PTR* token, const StartupInput* input, StartupOutput* output);
    void(WINAPI* shutdown)(ULONG_PTR token);
    Status(WINAPI* createFromHDC)(HDC dc, Graphics** graphics);
    Status(WINAPI* deleteGraphics)(Graphics* graphics);
    Status(WINAPI* setSmoothingMode)(Graphics* graphics, int mode);
    Status(WINAPI* setPixelOffsetMode)(Graphics* graphics, int mode);
    Status(WINAPI* drawImageRectI)(Graphics* graphics, Image* image, INT x, INT y, INT width, INT height);
    Status(WINAPI* createMetafileFromEmf)(HENHMETAFILE metafile, BOOL deleteEmf, Image** image);
    Status(WINAPI* disposeImage)(Image* image);
};

/// The bound functions of the running GDI+, or null when it is not loaded.
const Api* api();
/// Which start of GDI+ is running: a new number for each start, 0 while it is not loaded. An object that GDI+ made
/// belongs to the start it was made in, and is dead once that one has been shut down.
unsigned long generation();

} // namespace KXLib300::gdiplus
