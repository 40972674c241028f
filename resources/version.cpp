// The one export of a language DLL: the release of the library whose texts it holds.
#include <kxlib/ids/core.h>

extern "C" __declspec(dllexport) int GetResDllVersion()
{
    return KX_RESOURCE_VERSION;
}
