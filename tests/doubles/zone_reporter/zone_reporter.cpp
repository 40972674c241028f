// zone_reporter <report file>: writes the machine's zone description, then for each month of this year the offset to
// UTC at noon on the 15th ("<year> <month> <offset>"), one per line, in UTF-8. Exit code 0 when the file was written,
// 1 for bad arguments, 2 when it could not be written.
#include <kxlib/kxdate.h>
#include <kxlib/kxtimezone.h>

#include <fstream>
#include <string>

using namespace KXLib300;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::ofstream out(argv[1], std::ios::binary);
    out << afx::narrow(GetMachineTimeZoneString().View(), CP_UTF8) << "\n";
    for (int month = 1; month <= 12; ++month) {
        long offset = 9999;
        GetOffsetToUTC(L"", DateTime(YearMonthDayToDate(now.wYear, month, 15), HourMinuteSecondToTime(12, 0, 0)),
                       offset);
        out << now.wYear << " " << month << " " << offset << "\n";
    }
    return out.good() ? 0 : 2;
}
