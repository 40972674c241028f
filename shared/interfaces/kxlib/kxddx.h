// Data exchange for the library's dialogs: validators that speak the library's own messages, and decimal numbers
// written and read with the locale's decimal separator.
//
// Each takes the exchange of the dialog's DoDataExchange first. A validator checks the value that the exchange just
// read (so it follows the DDX_ call of the same control), and only while the values are read from the controls;
// a refused value shows a message and fails the exchange, which keeps the dialog open at that control.
#pragma once

#include <kxframe/dialog.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// At most `maximum` characters.
KXLIB_API void DDV_MaxCharsText(CDataExchange* exchange, const CString& value, int maximum);
// Inside [minimum, maximum]; a minimum above the maximum is a programming error.
KXLIB_API void DDV_MinMaxShortText(CDataExchange* exchange, short value, short minimum, short maximum);
KXLIB_API void DDV_MinMaxIntText(CDataExchange* exchange, int value, int minimum, int maximum);
KXLIB_API void DDV_MinMaxUIntText(CDataExchange* exchange, unsigned int value, unsigned int minimum,
                                  unsigned int maximum);
KXLIB_API void DDV_MinMaxLongText(CDataExchange* exchange, long value, long minimum, long maximum);
/// At least `minimum`.
KXLIB_API void DDV_MinIntText(CDataExchange* exchange, int value, int minimum);
/// The bounds are shown with 3 significant digits for a float and 7 for a double, in the calling thread's locale or
/// in `locale`. A value that is no number passes.
KXLIB_API void DDV_MinMaxFloatText(CDataExchange* exchange, float value, float minimum, float maximum);
KXLIB_API void DDV_MinMaxDoubleText(CDataExchange* exchange, double value, double minimum, double maximum);
KXLIB_API void DDV_MinMaxDoubleText(CDataExchange* exchange, double value, double minimum, double maximum, LCID locale);

/// An edit control's decimal number, with 3 digits for a float and 7 for a double: decimals when `fixed`, else
/// significant digits, always written in plain digits and the locale's decimal separator, as the reading accepts
/// them. Reading takes blanks, one minus sign, digits and one separator, no thousands separator and no exponent.
KXLIB_API void DDX_FloatText(CDataExchange* exchange, int id, float& value, KXBool fixed);
KXLIB_API void DDX_DoubleText(CDataExchange* exchange, int id, double& value, KXBool fixed);

} // namespace KXLib300
