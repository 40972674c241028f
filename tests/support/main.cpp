// The entry point of every test program: GoogleTest, with the host module started once for the whole process.
#include "support/checks.h"
#include "support/child.h"
#include "support/host.h"

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // A program that a test started as its child runs only that child's body.
    if (int exitCode = 0; kxtest::runChildIfAsked(argc, argv, exitCode))
        return exitCode;
    // Listing the tests, as CTest does to discover them, needs no host.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    kxtest::installEndOfTestChecks();
    kxtest::HostModule& module = kxtest::host();
    const int result = RUN_ALL_TESTS();
    module.ExitInstance();
    KXLib300::KXModule::OleTerm();
    return result;
}
