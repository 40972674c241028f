// The consistency checks and the bridge to the runtime logger. A failure to start the logger is never forgotten,
// and each test runs in a process of its own, so each may start from nothing.
#include "support/assertions.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include "core/kxassert.h"

#include <kxlib/diaglog.h>

using namespace KXLib300;
using kxtest::LoggerDouble;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class AssertBridge : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        ASSERT_FALSE(IsRuntimeLoggingActive());
        // The checked build's rig turns the checks on for every test; these start from a library that no logger has
        // answered yet.
        assertionsEnabled = false;
    }

    /// Points "CommonFiles" at the double, or at `folder`, and starts the logger.
    static void enable(int level, const wchar_t* folder = nullptr)
    {
        const kxtest::IsolatedRegistry registry({HKEY_LOCAL_MACHINE});
        kxtest::setCommonFiles(folder ? CString(folder) : LoggerDouble::folder());
        EnableAssertAndRuntimeLoggingForKXLIB(level, "bridge test");
    }

    /// Counts its evaluations.
    bool holds(bool value)
    {
        ++m_evaluations;
        return value;
    }

    int m_evaluations = 0;
};

TEST_F(AssertBridge, ChecksCostNothingUntilTheLoggerAsksForThem)
{
    const LoggerDouble logger;
    KX_ASSERT(holds(false));
    EXPECT_EQ(m_evaluations, 0);
    EXPECT_FALSE(KX_VERIFY(holds(false))); // a verification does its work whatever the switch says
    EXPECT_EQ(m_evaluations, 1);
    LogRuntimeInfo("a.cpp", 1, L"dropped", 0);
    EXPECT_THAT(logger.calls(), IsEmpty());
}

TEST_F(AssertBridge, ReportsFailedChecksAndWritesLinesUpToTheLevel)
{
    const LoggerDouble logger;
    enable(5);
    EXPECT_TRUE(IsRuntimeLoggingActive());
    EXPECT_THAT(logger.callsOf("InitializeLogger"), ElementsAre("5\tbridge test"));

    KX_ASSERT(holds(true));
    KX_ASSERT(holds(1 + 1 == 3));
    EXPECT_EQ(m_evaluations, 2);
    EXPECT_THAT(logger.callsOf("AssertToLogfile"), ElementsAre(testing::EndsWith("\tholds(1 + 1 == 3)")));

    LogRuntimeInfo("a.cpp", 10, L"five \x00E9", 5);
    LogRuntimeInfo("a.cpp", 11, L"six", 6);
    LogRuntimeInfoA("a.cpp", 12, "narrow", 1);
    LogRuntimeInfoFormat("a.cpp", 13, L"%s=%d", 2, L"x", 42);
    const BYTE bytes[] = {0x00, 0xAB, 0xFF};
    LogRuntimeInfoBinary("a.cpp", 14, bytes, sizeof bytes, 3);
    EXPECT_THAT(logger.callsOf("RuntimeInfoToLogfile"), ElementsAre("a.cpp:10\t5\tfive \xC3\xA9"));
    EXPECT_THAT(logger.callsOf("RuntimeInfoToLogfileA"), ElementsAre("a.cpp:12\t1\tnarrow"));
    EXPECT_THAT(logger.callsOf("RuntimeInfoToLogfileArglist"), ElementsAre("a.cpp:13\t2\tx=42"));
    EXPECT_THAT(logger.callsOf("RuntimeInfoToLogfileBinary"), ElementsAre("a.cpp:14\t3\t00ABFF"));
}

TEST_F(AssertBridge, CountsAnyLevelAboveTwentyAsTwenty)
{
    const LoggerDouble logger;
    enable(30);
    EXPECT_EQ(GetRuntimeLoggingLevel(), 20);
    EXPECT_TRUE(IsRuntimeLoggingLevelEnabled(20));
    EXPECT_FALSE(IsRuntimeLoggingLevelEnabled(21));

    // Starting it again while it runs starts it with the new level.
    enable(3);
    EXPECT_EQ(GetRuntimeLoggingLevel(), 3);
    EXPECT_THAT(logger.callsOf("InitializeLogger"), ElementsAre("30\tbridge test", "3\tbridge test"));
    // A negative level leaves it alone.
    EnableAssertAndRuntimeLoggingForKXLIB(-1, "ignored");
    EXPECT_EQ(logger.callsOf("InitializeLogger").size(), 2u);
}

TEST_F(AssertBridge, ALoggerThatSaysNoLeavesTheChecksOff)
{
    LoggerDouble logger;
    logger.setAnswer(false);
    enable(1);
    KX_ASSERT(holds(false));
    EXPECT_EQ(m_evaluations, 0);
    LogRuntimeInfo("a.cpp", 1, L"written", 1);
    EXPECT_THAT(logger.callsOf("AssertToLogfile"), IsEmpty());
    EXPECT_THAT(logger.callsOf("RuntimeInfoToLogfile"), ElementsAre("a.cpp:1\t1\twritten"));
}

TEST_F(AssertBridge, StopsReportingWhenDisabled)
{
    const LoggerDouble logger;
    enable(5);
    DisableAssertAndRuntimeLoggingForKXLIB();
    EXPECT_FALSE(IsRuntimeLoggingActive());
    const size_t calls = logger.calls().size();
    KX_ASSERT(holds(false));
    ReportAssertion("a.cpp", 1, "direct");
    LogRuntimeInfo("a.cpp", 2, L"dropped", 0);
    EXPECT_EQ(GetRuntimeLoggingLevel(), 0);
    EXPECT_EQ(m_evaluations, 0);
    EXPECT_EQ(logger.calls().size(), calls);
}

TEST_F(AssertBridge, StoppingUnloadsALoggerStartedTwice)
{
    {
        const LoggerDouble logger;
        enable(5);
        enable(3);
        DisableAssertAndRuntimeLoggingForKXLIB();
    }
    EXPECT_EQ(GetModuleHandleW(LoggerDouble::folder() + L"zplogger.dll"), nullptr);
}

TEST_F(AssertBridge, AMissingSettingKeepsTheLinesOffForGood)
{
    const LoggerDouble logger;
    {
        const kxtest::IsolatedRegistry registry({HKEY_LOCAL_MACHINE});
        EnableAssertAndRuntimeLoggingForKXLIB(5, "no setting");
    }
    EXPECT_FALSE(IsRuntimeLoggingActive());
    EXPECT_THAT(logger.calls(), IsEmpty());

    enable(-1); // a failed logger is left alone
    EXPECT_THAT(logger.calls(), IsEmpty());

    // A later start reaches the logger, which hears of failed checks but of no lines.
    enable(5);
    EXPECT_THAT(logger.callsOf("InitializeLogger"), ElementsAre("5\tbridge test"));
    EXPECT_FALSE(IsRuntimeLoggingActive());
    KX_ASSERT(holds(false));
    LogRuntimeInfo("a.cpp", 1, L"dropped", 0);
    EXPECT_EQ(logger.callsOf("AssertToLogfile").size(), 1u);
    EXPECT_THAT(logger.callsOf("RuntimeInfoToLogfile"), IsEmpty());
}

TEST_F(AssertBridge, AMissingLoggerIsAFailure)
{
    const kxtest::TempFolder empty;
    enable(5, empty.path());
    EXPECT_FALSE(IsRuntimeLoggingActive());
    EXPECT_FALSE(assertionsEnabled);
    KX_ASSERT(holds(false));
    EXPECT_EQ(m_evaluations, 0);
}

TEST_F(AssertBridge, AReleaseOfARecordThatNobodyHoldsIsReported)
{
    const kxtest::AssertionLog log;
    KXErrorInfo record(KXRBadFormat, nullptr, nullptr);
    record.notUsingInfo(); // reported, and the record is left alone
    EXPECT_THAT(log.failures(), ElementsAre("referenceCount > 0"));
    EXPECT_EQ(record.getCode(), KXRBadFormat);
}

} // namespace
