// A printer for tests: the system's PostScript driver with a short description of a 600-dpi printer, printing to a
// file. Printers belong to the whole prefix, so tests that add, remove or choose the default one run in a lane of
// their own.
#pragma once

#include <kxframe/string.h>

namespace kxtest {

inline constexpr wchar_t kTestPrinter[] = L"KX Test Printer";
inline constexpr wchar_t kTestPrinterDriver[] = L"KX Test PostScript";
inline constexpr wchar_t kTestPrinterPort[] = L"FILE:";

/// Adds the printer unless the prefix has it already and, with `makeDefault`, makes it the default printer. Returns
/// its name. Throws std::runtime_error when the spooler refuses.
const wchar_t* installTestPrinter(bool makeDefault = true);

/// Removes the printer, when the prefix has it; the default printer is then whatever the system chooses, or none.
void removeTestPrinter();

/// The printer that the system profile names as the default; empty when none.
CString defaultPrinterName();

} // namespace kxtest
