// Reading printers from the system profile.
#include "graphics/printer_profile.h"

#include <kxlib/kxstrutil.h>
#include <kxlib/winutil.h>

#include <vector>

namespace KXLib300 {
namespace {

// A fixed locale keeps the comparison the same under every user's settings.
constexpr LCID kEnglish = 1033;

KXString withoutLeadingSpaces(CString text)
{
    return text.TrimLeft(L" ");
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one, so the result is
// never empty.
std::vector<KXString> splitAtCommas(const CString& text)
{
    std::vector<KXString> parts;
    int start = 0;
    for (int comma = text.Find(L','); comma >= 0; comma = text.Find(L',', start)) {
        parts.emplace_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
    parts.emplace_back(text.Mid(start));
    return parts;
}

bool sameIgnoringCase(const KXString& a, const KXString& b)
{
    return KXCompareString(NORM_IGNORECASE, a, a.GetLength(), b, b.GetLength(), kEnglish) == CSTR_EQUAL;
}

} // namespace

bool currentDefaultPrinter(PrinterNames& names)
{
    // The value reads device, driver, port: "Laser,winspool,LPT1:" has all three. With fewer than
    // two commas `names` stays as it was.
    const CString value = GetSysProfileString(L"windows", L"device", L"");
    const int first = value.Find(L',');
    const int second = first < 0 ? -1 : value.Find(L',', first + 1);
    if (second < 0)
        return false;
    names.device = withoutLeadingSpaces(value.Left(first));
    names.driver = withoutLeadingSpaces(value.Mid(first + 1, second - first - 1));
    names.port = withoutLeadingSpaces(value.Mid(second + 1));
    return true;
}

bool findInstalledPrinter(PrinterNames& names)
{
    if (names.device.IsEmpty())
        return false;
    const std::vector<KXString> entries = splitAtCommas(GetSysProfileString(L"devices", names.device, L""));
    // An entry needs a driver and at least one port, none of them empty. This is settled before
    // `names` is changed.
    if (entries.size() < 2)
        return false;
    for (const KXString& entry : entries) {
        if (entry.IsEmpty())
            return false;
    }
    names.driver = entries.front();
    // With "winspool,LPT1:,FILE:" listed, port "file:" is kept as the caller wrote it, while
    // "COM1:" becomes "LPT1:".
    for (auto port = entries.begin() + 1; port != entries.end(); ++port) {
        if (sameIgnoringCase(*port, names.port))
            return true;
    }
    names.port = entries[1];
    return true;
}

} // namespace KXLib300
