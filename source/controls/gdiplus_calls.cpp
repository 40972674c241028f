#include "controls/gdiplus_calls.h"

#include "graphics/gdiplus_api.h"

#include <kxlib/kximage.h>

namespace KXLib300 {

const GdiplusCalls* RunningGdiplus()
{
    // Bound again at each start of GDI+, since it is freed when it is shut down. Used only on the thread that paints.
    static unsigned long boundStart;
    static GdiplusCalls calls;
    static bool complete;
    const unsigned long start = gdiplus::generation();
    if (!IsGdiplusLoaded() || start == 0)
        return nullptr;
    if (start != boundStart) {
        const HMODULE module = GetModuleHandleW(L"gdiplus.dll");
        complete = true;
#define KX_GDIPLUS_BIND(name) \
    calls.name = module \
                     ? reinterpret_cast<decltype(calls.name)>(reinterpret_cast<void*>(GetProcAddress(module, #name))) \
                     : nullptr; \
    complete = complete && calls.name;
        KX_GDIPLUS_CALLS(KX_GDIPLUS_BIND)
#undef KX_GDIPLUS_BIND
        complete = complete && module;
        boundStart = start;
    }
    return complete ? &calls : nullptr;
}

unsigned long GdiplusStartNumber()
{
    return gdiplus::generation();
}

} // namespace KXLib300
