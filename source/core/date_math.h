// Date arithmetic that the library uses but does not export.
#pragma once

#include <kxlib/kxdate.h>

namespace KXLib300 {

inline DateTime operator-(const DateTime& dateTime, double days)
{
    return dateTime + -days;
}

} // namespace KXLib300
