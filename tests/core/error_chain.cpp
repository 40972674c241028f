// The current error chain of a thread, and reporting failures into it.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include <kxlib/kxerrinf.h>

#include <thread>

using namespace KXLib300;
using kxtest::chainCodes;
using Codes = std::vector<KXReturn>;

namespace {

// Gives each test an empty chain. The chain belongs to the host module, which outlives a single
// test, so it is cleared before and after.
class ErrorChain : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        KXRIgnoreError();
    }
    void TearDown() override
    {
        // The mode has to go off before the chain is cleared: in thread-safe mode a thread without
        // a state reaches no chain, and the module's records would survive into the next test.
        kxtest::host().setThreadSafeMode(FALSE);
        KXRIgnoreError();
    }
};

// The record of the cancelled action must be gone afterwards. The overload with line and file
// follows the same rule as the short one.
TEST_F(ErrorChain, PreviousCodeZeroStartsAFreshChain)
{
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    EXPECT_EQ(KXRStoreError(KXRBadFormat, 12, "reader.cpp", KXRNoError, L"page 3"), KXRBadFormat);
    EXPECT_EQ(chainCodes(), Codes{KXRBadFormat});
}

// In the first half the previous code is already the newest record, so it is not added twice. In
// the second half the newest is KXRUserCancelled, so KXRProgrammingError gets a record of its own
// between the old chain and the new code, which makes three.
TEST_F(ErrorChain, RecordsThePreviousCodeAsTheCauseUnlessItIsTheNewest)
{
    KXRStoreError(KXRProgrammingError, KXRNoError, nullptr);
    KXRStoreError(KXRDLLInitFailed, KXRProgrammingError, nullptr);
    EXPECT_EQ(chainCodes(), (Codes{KXRDLLInitFailed, KXRProgrammingError}));

    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    KXRStoreError(KXRDLLInitFailed, 10, "dll.cpp", KXRProgrammingError, nullptr);
    EXPECT_EQ(chainCodes(), (Codes{KXRDLLInitFailed, KXRProgrammingError, KXRUserCancelled}));
}

// The given chain takes the place of the current one, so KXRUserCancelled disappears. An empty
// chain is a valid argument and leaves the new code standing alone.
TEST_F(ErrorChain, StoresOnTopOfAGivenChain)
{
    const KXErrorChain given(new KXErrorInfo(KXRDLLLoadFailed, nullptr, nullptr));
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    EXPECT_EQ(KXRStoreError(KXRDLLInitFailed, given, nullptr), KXRDLLInitFailed);
    EXPECT_EQ(chainCodes(), (Codes{KXRDLLInitFailed, KXRDLLLoadFailed}));
    EXPECT_EQ(KXRStoreError(KXRBadFormat, 3, "x.cpp", KXErrorChain(), nullptr), KXRBadFormat);
    EXPECT_EQ(chainCodes(), Codes{KXRBadFormat});
}

// Asking twice with the same code adds one record, while a different code goes on top of it. Code
// zero empties the chain.
TEST_F(ErrorChain, GetWithACodeSetsTheNewestCode)
{
    GetKXErrorChain(KXRProgrammingError);
    const KXErrorChain twice = GetKXErrorChain(KXRProgrammingError);
    EXPECT_EQ(chainCodes(), Codes{KXRProgrammingError});
    EXPECT_EQ(twice.getCode(), KXRProgrammingError);
    GetKXErrorChain(KXRDLLInitFailed);
    EXPECT_EQ(chainCodes(), (Codes{KXRDLLInitFailed, KXRProgrammingError}));
    EXPECT_EQ(GetKXErrorChain(KXRNoError).getCode(), KXRNoError);
    EXPECT_EQ(chainCodes(), Codes{});
}

TEST_F(ErrorChain, SetReturnsTheNewestCode)
{
    const KXErrorChain chain(new KXErrorInfo(KXRDLLLoadFailed, nullptr, nullptr));
    EXPECT_EQ(SetKXErrorChain(chain), KXRDLLLoadFailed);
    // Compares addresses: the chain that was set is shared, not copied.
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), chain.getErrorInfo());
    EXPECT_EQ(SetKXErrorChain(KXErrorChain()), KXRNoError);
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), nullptr);
}

TEST_F(ErrorChain, ThreadsWithoutAStateShareTheModulesChain)
{
    // The thread is joined before the chain is read, so the two threads never touch it at the same
    // time.
    std::thread([] { KXRStoreError(KXRDLLLoadFailed, KXRNoError, nullptr); }).join();
    EXPECT_EQ(chainCodes(), Codes{KXRDLLLoadFailed});
    EXPECT_EQ(kxtest::host().getError().getCode(), KXRDLLLoadFailed);
}

TEST_F(ErrorChain, AThreadWithAStateKeepsItsOwnChain)
{
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    // The new thread starts with an empty chain although the module's already holds
    // KXRUserCancelled, and what it stores does not reach the main thread. The state is removed by
    // the thread that set it up, before it ends.
    std::thread([] {
        ASSERT_TRUE(kxtest::host().initThreadState());
        EXPECT_EQ(chainCodes(), Codes{});
        KXRStoreError(KXRDLLLoadFailed, KXRNoError, nullptr);
        EXPECT_EQ(chainCodes(), Codes{KXRDLLLoadFailed});
        kxtest::host().uninitThreadState();
    }).join();
    EXPECT_EQ(chainCodes(), Codes{KXRUserCancelled});
}

// The main thread has no state of its own here. Calls still return their codes, so callers can
// react, but nothing is kept. The module's chain is hidden, not cleared: KXRUserCancelled is back
// once the mode is off.
TEST_F(ErrorChain, InThreadSafeModeAThreadWithoutAStateKeepsNoChain)
{
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    kxtest::host().setThreadSafeMode(TRUE);
    EXPECT_EQ(KXRStoreError(KXRDLLLoadFailed, 5, "dll.cpp", KXRNoError, nullptr), KXRDLLLoadFailed);
    EXPECT_EQ(GetKXErrorChain().getCode(), KXRNoError);
    EXPECT_EQ(SetKXErrorChain(KXErrorChain::MemoryFull), KXRMemoryFull);
    EXPECT_EQ(GetKXErrorChain().getCode(), KXRNoError);
    kxtest::host().setThreadSafeMode(FALSE);
    EXPECT_EQ(chainCodes(), Codes{KXRUserCancelled});
}

TEST_F(ErrorChain, WithoutAModuleObjectErrorsAreOnlyReturned)
{
    // While this object lives there is no module object to hold a chain.
    const kxtest::FreshModuleState fresh;
    ASSERT_EQ(KXModule::GetModule(), nullptr);
    EXPECT_EQ(KXRStoreError(KXRDLLLoadFailed, 5, "dll.cpp", KXRProgrammingError, L"x"), KXRDLLLoadFailed);
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), nullptr);
    EXPECT_EQ(GetKXErrorChain(KXRBadFormat).getCode(), KXRBadFormat); // what was made, though it is kept nowhere
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), nullptr);
}

TEST_F(ErrorChain, LogsNewRecordsWithoutAModuleObject)
{
    const kxtest::AssertionLog log(1);
    const kxtest::FreshModuleState fresh;
    KXRStoreError(KXRMemoryFull, 12, "saver.cpp", KXRNoError, L"drive Z");
    // The expected line is built from the library's own message text, so the test does not depend
    // on its wording. The detail text is passed in when the message is loaded and also stands at
    // the end of the line.
    KXString message;
    ASSERT_TRUE(message.loadMessage(KXRMemoryFull, L"drive Z"));
    const std::string expected = "Error 14594 (saver.cpp, 12): " + afx::narrow(message.View(), CP_UTF8) + ": drive Z";
    EXPECT_THAT(log.lines(), testing::Contains(expected));
}

// The end of a file and the end of the records are ordinary results of reading and leave no line.
// KXRBadFormat does, with its number, its place in the source and the detail text.
TEST_F(ErrorChain, LogsUnexpectedFailuresOnly)
{
    const kxtest::AssertionLog log(1);
    KXRStoreError(FEEndOfFile, 3, "reader.cpp", KXRNoError, nullptr);
    KXRStoreError(KXRNoMoreRecords, 4, "reader.cpp", KXRNoError, nullptr);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
    KXRStoreError(KXRBadFormat, 5, "reader.cpp", KXRNoError, L"page 3");
    // Stops the test if the count is wrong, because the next lines read the first element.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], testing::StartsWith("Error 14598 (reader.cpp, 5): "));
    EXPECT_THAT(log.lines()[0], testing::EndsWith(": page 3"));
}

TEST_F(ErrorChain, StoringNeverFailsWhenMemoryRunsOut)
{
    kxtest::forEachFailingAllocation(
        [] {
            // The action runs again and again, so each run clears the chain first; otherwise
            // records of an earlier run could satisfy the check.
            KXRIgnoreError();
            const KXReturn stored = KXRStoreError(KXRDLLInitFailed, 9, "dll.cpp", KXRProgrammingError, L"chart");
            if (stored != KXRDLLInitFailed)
                throw std::logic_error("another code was returned");
        },
        [](bool failed) {
            // Even with a failed allocation the chain must hold something, so that a later look at
            // it does not read as success.
            const Codes codes = chainCodes();
            ASSERT_FALSE(codes.empty());
            if (!failed) {
                EXPECT_EQ(codes, (Codes{KXRDLLInitFailed, KXRProgrammingError}));
                return;
            }
            // What could not be recorded is missing, or stands as "out of memory".
            for (const KXReturn code : codes)
                EXPECT_THAT(code, testing::AnyOf(KXRDLLInitFailed, KXRProgrammingError, KXRMemoryFull));
        });
}

TEST_F(ErrorChain, ComErrorTakesTheThreadsErrorObject)
{
    // Leaves an error object with the given description on this thread, the way a failing COM
    // method does. SetDescription takes a non-const string, hence the cast.
    const auto setComError = [](const wchar_t* description) {
        afx::ComPtr<ICreateErrorInfo> create;
        ASSERT_EQ(CreateErrorInfo(create.GetAddressOf()), S_OK);
        create->SetDescription(const_cast<wchar_t*>(description));
        afx::ComPtr<IErrorInfo> error;
        ASSERT_EQ(create.As(&error), S_OK);
        SetErrorInfo(0, error.Get());
    };

    setComError(L"the disk is gone");
    EXPECT_EQ(GetCOMError(KXRProgrammingError, KXRNoError, L"Saving"), KXRProgrammingError);
    // The caller's text comes first, then " :" and the description. Without a caller's text, as in
    // the next call, the description stands alone.
    EXPECT_EQ(GetKXErrorChain().getErrorInfo()->getCurrentErrorString(), L"Saving :the disk is gone");

    setComError(L"no printer");
    GetCOMError(KXRDLLInitFailed, 4, "print.cpp", KXRNoError, nullptr);
    EXPECT_EQ(GetKXErrorChain().getErrorInfo()->getCurrentErrorString(), L"no printer");

    GetCOMError(KXRDLLInitFailed, KXRNoError, nullptr); // the error object was taken by the call before
    // With no error object left, the record's own text is the same as its general error text, not
    // the stale "no printer".
    EXPECT_EQ(GetKXErrorChain().getErrorInfo()->getCurrentErrorString(),
              GetKXErrorChain().getErrorInfo()->getErrorString());
}

} // namespace
