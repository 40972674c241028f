#include "mapx_dispatch.h"

namespace KXLib300::mapx {

DISPID idOfName(const COleDispatchDriver& driver, const char* name)
{
    DISPID id = DISPID_UNKNOWN;
    if (!driver.m_lpDispatch)
        return id;
    const CString wide(name);
    BSTR text = SysAllocString(wide);
    if (!text)
        AfxThrowMemoryException();
    // An unknown name leaves the id unknown, and the call that follows fails as for any unknown id.
    driver.m_lpDispatch->GetIDsOfNames(IID_NULL, &text, 1, 0, &id);
    SysFreeString(text);
    return id;
}

} // namespace KXLib300::mapx
