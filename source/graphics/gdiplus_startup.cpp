// Starting GDI+ at run time. The flag and tokens are changed only by the application's start-up and shut-down, on
// its main thread.
#include <kxlib/kximage.h>

#include "graphics/gdiplus_api.h"

namespace KXLib300 {

namespace {

// All that one start of GDI+ leaves behind. The default values are the unloaded state, so
// assigning `{}` resets everything at once.
struct Runtime
{
    HMODULE module = nullptr;
    ULONG_PTR startupToken = 0;
    ULONG_PTR hookToken = 0;
    gdiplus::StartupOutput output{};
    gdiplus::Api api{};
    bool loaded = false;
};

Runtime runtime;
// Survives unloading, so that no start reuses an earlier number: load, unload and load again give
// 1, 0 and 2 as the current generation.
unsigned long lastGeneration = 0;
unsigned long currentGeneration = 0;

template <class Function>
void bind(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(runtime.module, name)));
}

// Needs runtime.module to be set, as each name is looked up in it.
void bindAll()
{
    gdiplus::Api& a = runtime.api;
    bind(a.startup, "GdiplusStartup");
    bind(a.shutdown, "GdiplusShutdown");
    bind(a.createFromHDC, "GdipCreateFromHDC");
    bind(a.deleteGraphics, "GdipDeleteGraphics");
    bind(a.setSmoothingMode, "GdipSetSmoothingMode");
    bind(a.setPixelOffsetMode, "GdipSetPixelOffsetMode");
    bind(a.drawImageRectI, "GdipDrawImageRectI");
    bind(a.createMetafileFromEmf, "GdipCreateMetafileFromEmf");
    bind(a.disposeImage, "GdipDisposeImage");
}

} // namespace

// The pointer leads to the one shared table, which UnloadGdiplus clears. Ask for it again rather
// than keep it across a shut-down.
const gdiplus::Api* gdiplus::api()
{
    return runtime.loaded ? &runtime.api : nullptr;
}

unsigned long gdiplus::generation()
{
    return currentGeneration;
}

// Does nothing if GDI+ is already running. Failure is not reported: it leaves the unloaded state,
// which IsGdiplusLoaded shows.
void LoadGdiplus()
{
    if (runtime.loaded)
        return;
    runtime.module = LoadLibraryW(L"gdiplus.dll");
    if (!runtime.module)
        return;
    bindAll();
    const gdiplus::StartupInput input{1, nullptr, TRUE, FALSE};
    if (!runtime.api.startup || runtime.api.startup(&runtime.startupToken, &input, &runtime.output) != gdiplus::Ok) {
        runtime.startupToken = 0;
        FreeLibrary(runtime.module);
        // The bound pointers lead into the library just freed, so they are cleared with the rest.
        runtime = {};
        return;
    }
    // With the background thread suppressed, the application's own thread takes GDI+'s notifications.
    if (runtime.output.notificationHook)
        runtime.output.notificationHook(&runtime.hookToken);
    // Set only after start-up and hook have run, since from here on api() hands out the table.
    runtime.loaded = true;
    currentGeneration = ++lastGeneration;
}

// The order matters: the hook is removed while GDI+ still runs, GDI+ is shut down next, and the
// library holding both functions is freed last. Without a prior load this only resets the state.
void UnloadGdiplus()
{
    if (runtime.startupToken) {
        if (runtime.output.notificationUnhook)
            runtime.output.notificationUnhook(runtime.hookToken);
        runtime.api.shutdown(runtime.startupToken);
        runtime.startupToken = 0;
    }
    if (runtime.module)
        FreeLibrary(runtime.module);
    runtime = {};
    currentGeneration = 0;
}

KXBool IsGdiplusLoaded()
{
    return runtime.loaded ? TRUE : FALSE;
}

} // namespace KXLib300
