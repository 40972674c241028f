// The calls that printers make to the spooler and to printer drivers, in one table, so that a failing spooler or
// driver, which a test machine cannot be made to have, can be put in their place.
#pragma once

#include "core/test_export.h"

namespace KXLib300 {

struct SpoolerCalls
{
    BOOL(WINAPI* openPrinter)(LPWSTR device, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults);
    BOOL(WINAPI* closePrinter)(HANDLE printer);
    LONG(WINAPI* documentProperties)(HWND window, HANDLE printer, LPWSTR device, PDEVMODEW output, PDEVMODEW input,
                                     DWORD mode);
    int(WINAPI* deviceCapabilities)(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output, const DEVMODEW* mode);
    BOOL(WINAPI* getPrinterDriverW)(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE data, DWORD size,
                                    LPDWORD needed);
    /// The form that Windows 95 answers.
    BOOL(WINAPI* getPrinterDriverA)(HANDLE printer, LPSTR environment, DWORD level, LPBYTE data, DWORD size,
                                    LPDWORD needed);
    HDC(WINAPI* createDC)(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode);
    HDC(WINAPI* createIC)(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode);
    int(WINAPI* escape)(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output);
    HDC(WINAPI* resetDC)(HDC dc, const DEVMODEW* mode);
};

/// The calls in force: the system's unless replaced.
const SpoolerCalls& spooler();
/// The system's own calls; exported for the tests, which pass calls on to them.
KX_TEST_EXPORT SpoolerCalls systemSpoolerCalls();

/// Puts `calls` in the place of the table in force and returns the previous one. Exported for the tests, which
/// present failing spoolers and drivers; call it while no other thread uses a printer.
KX_TEST_EXPORT SpoolerCalls SetSpoolerCalls(const SpoolerCalls& calls);

} // namespace KXLib300
