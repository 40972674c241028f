// The printers that the system profile names: the default one and the installed ones.
#pragma once

#include <kxlib/kxstring.h>

namespace KXLib300 {

struct PrinterNames
{
    KXString driver;
    KXString device;
    KXString port;
};

/// The default printer of section "windows", key "device"; FALSE without one.
bool currentDefaultPrinter(PrinterNames& names);

/// Whether `names.device` is installed (section "devices"). When it is, the driver becomes its listed driver and the
/// port stays when it is one of its listed ports, else becomes the first of them; when not, `names` is unchanged.
bool findInstalledPrinter(PrinterNames& names);

} // namespace KXLib300
