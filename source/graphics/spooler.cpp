// The spooler and driver calls in force.
#include "graphics/spooler.h"

namespace KXLib300 {
namespace {

// Keeps one table of spooler and driver calls, filled with the system's functions on first use.
// spooler() returns a reference to it and SetSpoolerCalls overwrites it in place, so references
// taken earlier also see the new calls.
SpoolerCalls& callsInForce()
{
    static SpoolerCalls calls = systemSpoolerCalls();
    return calls;
}

} // namespace

SpoolerCalls systemSpoolerCalls()
{
    return {&::OpenPrinterW,
            &::ClosePrinter,
            &::DocumentPropertiesW,
            &::DeviceCapabilitiesW,
            &::GetPrinterDriverW,
            &::GetPrinterDriverA,
            &::CreateDCW,
            &::CreateICW,
            &::Escape,
            &::ResetDCW};
}

const SpoolerCalls& spooler()
{
    return callsInForce();
}

SpoolerCalls SetSpoolerCalls(const SpoolerCalls& calls)
{
    const SpoolerCalls previous = callsInForce();
    callsInForce() = calls;
    return previous;
}

} // namespace KXLib300
