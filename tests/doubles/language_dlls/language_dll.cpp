// A language DLL whose answer to GetResDllVersion, or the lack of one, is chosen when it is built.
#include <kxlib/ids/core.h>

#if defined(LANGUAGE_DLL_fitting)
extern "C" __declspec(dllexport) int GetResDllVersion()
{
    return KX_RESOURCE_VERSION;
}
#elif defined(LANGUAGE_DLL_old_version)
extern "C" __declspec(dllexport) int GetResDllVersion()
{
    return KX_RESOURCE_VERSION - 1;
}
#else
// A DLL must export something to be linked as one.
extern "C" __declspec(dllexport) int NotTheVersion()
{
    return KX_RESOURCE_VERSION;
}
#endif
