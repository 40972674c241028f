#include "system/currency_count.h"

#include <oleauto.h>

namespace KXLib300 {

bool cyToUnsignedShort(CY value, unsigned short& result)
{
    // The conversion that VariantChangeType makes to VT_UI2.
    unsigned short converted = 0;
    if (FAILED(VarUI2FromCy(value, &converted)))
        return false;
    result = converted;
    return true;
}

} // namespace KXLib300
