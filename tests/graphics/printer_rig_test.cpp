// The tests' printer, which the printing tests stand on.
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterRig, TheTestPrinterIsADefault600DpiPrinterOfLetterPaper)
{
    kxtest::installTestPrinter();
    EXPECT_EQ(kxtest::defaultPrinterName(), kxtest::kTestPrinter);

    const HDC dc = CreateDCW(nullptr, kxtest::kTestPrinter, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // Widths are in device pixels: 8.5 inches of Letter paper at 600 dpi make 5100, and the 150
    // that cannot be printed on the left are a quarter inch.
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 150);
    DeleteDC(dc);
}

} // namespace
