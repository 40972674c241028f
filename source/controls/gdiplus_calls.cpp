#include "controls/gdiplus_calls.h"

#include "graphics/kxgdiplus.h"

namespace KXLib300 {

const GdiplusCalls* RunningGdiplus()
{
    // Bound again whenever the library lies elsewhere, since GDI+ is freed when it is shut down. Used only on the
    // thread that paints.
    static HMODULE boundModule;
    static GdiplusCalls calls;
    static bool complete;
    if (!IsGdiplusLoaded())
        return nullptr;
    const HMODULE module = GetModuleHandleW(L"gdiplus.dll");
    if (!module)
        return nullptr;
    if (module != boundModule) {
        complete = true;
#define KX_GDIPLUS_BIND(name) \
    calls.name = reinterpret_cast<decltype(calls.name)>(reinterpret_cast<void*>(GetProcAddress(module, #name))); \
    complete = complete && calls.name;
        KX_GDIPLUS_CALLS(KX_GDIPLUS_BIND)
#undef KX_GDIPLUS_BIND
        boundModule = module;
    }
    return complete ? &calls : nullptr;
}

} // namespace KXLib300
