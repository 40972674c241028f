// Error chains crossing into and out of the framework's exceptions.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include <kxframe/file.h>
#include <kxlib/kxarch.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxobject.h>

#include <string_view>

using namespace KXLib300;
using kxtest::chainCodes;
using kxtest::thrownBy;
using Codes = std::vector<KXReturn>;

namespace {

// Starts and ends each test with an empty chain. Thread-safe mode is switched off before the last
// clearing, because with the mode on the module's chain could not be reached.
class ErrorException : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        KXRIgnoreError();
    }
    void TearDown() override
    {
        kxtest::host().setThreadSafeMode(FALSE);
        KXRIgnoreError();
    }
};

// Builds a chain without touching the current one. The last code given becomes the newest, the
// reverse of the order in which chainCodes lists them: {A, B} yields B on top with A as its cause.
KXErrorChain chainOf(std::initializer_list<KXReturn> oldestFirst)
{
    KXErrorChain chain;
    // Each new record is linked to the chain so far before the assignment makes it the new head.
    for (const KXReturn code : oldestFirst)
        chain = new KXErrorInfo(code, chain.getErrorInfo(), nullptr);
    return chain;
}

// Catches what the chain throws and hands it over, or null if it throws nothing.
afx::CaughtException thrownFor(const KXErrorChain& chain)
{
    return thrownBy([&] { chain.throwException(); });
}

// Looks up the chain at the moment of the throw, so a test must store its errors before it calls
// this.
afx::CaughtException thrownForTheCurrentChain()
{
    return thrownBy([] { GetKXErrorChain().throwException(); });
}

/// The framework's exceptions by their class names. The library's carrier of a chain that has no framework exception
/// of its own is internal, and is known here by its name alone.
constexpr std::string_view kCarrier = "KXReturnException";

// A null exception gives an empty name, so a missing throw shows as a failed comparison and not as
// a crash. The view stays valid after the exception is gone, since the class name belongs to the
// runtime class.
std::string_view classOf(const CException* exception)
{
    return exception ? exception->GetRuntimeClass()->m_lpszClassName : "";
}

/// The code of the chain that `exception` carries, taken back into the current chain as a host's handler would.
KXReturn carriedCode(CException* exception)
{
    // Cleared first, so that the chain found afterwards can come from the exception alone.
    KXRIgnoreError();
    return KXRStoreException(exception);
}

/// An object whose library-side serialisation fails with a status that it never recorded.
class FailingObject : public KXObject
{
public:
    explicit FailingObject(KXReturn status) : m_status(status) {}
    // Returns the status without storing it, which leaves the caller nothing but the number.
    KXReturn serialize(KXArchive&) override { return m_status; }

private:
    KXReturn m_status;
};

/// What the framework's serialisation of an object that fails with `status` throws.
afx::CaughtException thrownBySerializing(KXReturn status)
{
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    FailingObject object(status);
    afx::CaughtException thrown = thrownBy([&] { object.Serialize(archive); });
    // Lets go of the file without flushing, so that the archive's destructor does not try to write
    // after a failed serialisation.
    archive.Abort();
    return thrown;
}

TEST_F(ErrorException, ThrowsTheFrameworksOwnExceptionsWhereTheyExist)
{
    struct Case
    {
        std::initializer_list<KXReturn> codes;
        std::string_view thrown;
    };
    // A memory or resource failure decides the class even when it lies below a newer code, and
    // memory wins over resources in the row that has both. A file code counts differently: in the
    // last row FEAccessDenied lies between two other codes, and the chain goes out in the carrier.
    const Case cases[] = {
        {{KXRMemoryFull, KXRDLLInitFailed}, "CMemoryException"},
        {{KXRLowSystemResources, KXRBadFormat}, "CResourceException"},
        {{KXRNotImplemented}, "CNotSupportedException"},
        {{KXRMemoryFull, KXRLowSystemResources}, "CMemoryException"},
        {{KXRDLLInitFailed}, kCarrier},
        {{KXRBadFormat, FEAccessDenied, KXRUserCancelled}, kCarrier},
    };
    for (const Case& test : cases) {
        const afx::CaughtException exception = thrownFor(chainOf(test.codes));
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(classOf(exception.get()), test.thrown) << *test.codes.begin();
    }
    // An empty chain means no error, so nothing is thrown.
    EXPECT_EQ(thrownFor(KXErrorChain()), nullptr);
}

// Here the file code is the newest record, and the KXRBadFormat beneath it does not matter. Even
// FENone and AENone throw, with cause 0, because they are records in a chain and not the absence
// of one.
TEST_F(ErrorException, ThrowsFileAndArchiveExceptionsWithTheirCause)
{
    const std::pair<KXReturn, int> files[] = {
        {FENone, 0}, {FEAccessDenied, 5}, {FEEndOfFile, 14}, {FEBadTLVRecord, 34}};
    for (const auto& [code, cause] : files) {
        const afx::CaughtException exception = thrownFor(chainOf({KXRBadFormat, code}));
        // The cast gives null for any other class, and the assertion stops the test before the
        // members are read.
        const auto* file = dynamic_cast<CFileException*>(exception.get());
        ASSERT_NE(file, nullptr) << code;
        EXPECT_EQ(file->m_cause, cause);
        // A code alone knows neither an operating system error nor a file name, so these stay at
        // -1 and empty.
        EXPECT_EQ(file->m_lOsError, -1);
        EXPECT_TRUE(file->m_strFileName.IsEmpty());
    }
    const std::pair<KXReturn, int> archives[] = {{AENone, 0}, {AEBadSchema, 7}, {AEBufferFull, 8}};
    for (const auto& [code, cause] : archives) {
        const afx::CaughtException exception = thrownFor(chainOf({code}));
        const auto* archive = dynamic_cast<CArchiveException*>(exception.get());
        ASSERT_NE(archive, nullptr) << code;
        EXPECT_EQ(archive->m_cause, cause);
    }
}

// An OLE exception needs a status code. KXOleErrorInfo holds one, but a plain record with
// KXROleError does not, so that chain travels in the carrier and loses nothing: the very same
// record comes back.
TEST_F(ErrorException, OnlyAnOleRecordBecomesAnOleException)
{
    const afx::CaughtException ole = thrownFor(KXErrorChain(new KXOleErrorInfo(STG_E_ACCESSDENIED)));
    // This check also makes the static_cast in the next line valid.
    ASSERT_NE(dynamic_cast<COleException*>(ole.get()), nullptr);
    EXPECT_EQ(static_cast<COleException*>(ole.get())->m_sc, STG_E_ACCESSDENIED);

    const KXErrorChain plain = chainOf({KXROleError});
    const afx::CaughtException carried = thrownFor(plain);
    ASSERT_EQ(classOf(carried.get()), kCarrier);
    EXPECT_EQ(carriedCode(carried.get()), KXROleError);
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), plain.getErrorInfo());
}

TEST_F(ErrorException, ACaughtChainComesBackWhole)
{
    KXRStoreError(KXRDLLInitFailed, 10, "dll.cpp", KXRProgrammingError, L"chart");
    // Kept for comparing addresses and never dereferenced. The record has to outlive the clearing
    // below, when the exception alone still holds the chain.
    const KXErrorInfo* newest = GetKXErrorChain().getErrorInfo();
    const afx::CaughtException exception = thrownForTheCurrentChain();
    ASSERT_NE(exception, nullptr);
    KXRIgnoreError();
    EXPECT_EQ(KXRStoreException(exception.get()), KXRDLLInitFailed);
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), newest);
}

TEST_F(ErrorException, StoresTheFrameworksExceptionsAsCodes)
{
    struct Case
    {
        // A factory rather than an object, since each exception is created on the heap when its
        // case runs and is then owned by the CaughtException.
        std::function<CException*()> make;
        KXReturn code;
        const KXErrorChain* predefined;
    };
    const Case cases[] = {
        {[] { return new CArchiveException(CArchiveException::badSchema); }, AEBadSchema, nullptr},
        {[] { return new CFileException(CFileException::sharingViolation, 32); }, FESharingViolation, nullptr},
        {[] { return new CMemoryException; }, KXRMemoryFull, &KXErrorChain::MemoryFull},
        {[] { return new CResourceException; }, KXRLowSystemResources, &KXErrorChain::LowSystemResources},
        {[] { return new CNotSupportedException; }, KXRNotImplemented, &KXErrorChain::NotImplemented},
    };
    for (const Case& test : cases) {
        // Puts an unrelated error into the chain, so that a store which merely added to it would
        // be noticed.
        KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
        const afx::CaughtException exception(test.make());
        EXPECT_EQ(KXRStoreException(exception.get()), test.code);
        // The exception's account replaces whatever the chain said before.
        ASSERT_EQ(chainCodes(), Codes{test.code});
        const KXErrorInfo* record = GetKXErrorChain().getErrorInfo();
        // Compares addresses: memory, resource and not-implemented errors use the library's
        // predefined records instead of making new ones. Archive and file errors get a record with
        // a text of its own.
        if (test.predefined)
            EXPECT_EQ(record, test.predefined->getErrorInfo());
        else
            EXPECT_EQ(record->getCurrentErrorString(), L"error");
    }

    const afx::CaughtException ole(new COleException(E_ACCESSDENIED));
    EXPECT_EQ(KXRStoreException(ole.get()), KXROleError);
    // The code KXROleError would not tell which OLE error occurred; that is kept in the special
    // record, which has to be searched for in the chain.
    const KXOleErrorInfo* record = KXOleErrorInfo::FindOleErrorInfo(GetKXErrorChain());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getScode(), E_ACCESSDENIED);
}

TEST_F(ErrorException, AnOleExceptionIsStoredAsAFailureWhenMemoryRunsOut)
{
    // Created outside the loop, so its own allocation is not among those that fail.
    const afx::CaughtException ole(new COleException(E_ACCESSDENIED));
    kxtest::forEachFailingAllocation(
        [&] {
            KXRIgnoreError();
            // Any code but zero is acceptable here. The check afterwards is stricter: with a
            // failed allocation the chain holds either the OLE error or KXRMemoryFull, and nothing
            // besides.
            if (KXRStoreException(ole.get()) == KXRNoError)
                throw std::logic_error("a failure was stored as success");
        },
        [](bool failed) {
            if (!failed)
                EXPECT_EQ(chainCodes(), Codes{KXROleError});
            else
                EXPECT_THAT(chainCodes(), testing::AnyOf(Codes{KXROleError}, Codes{KXRMemoryFull}));
        });
}

// A class that the library has no code for must not pass as success, so it becomes
// KXRProgrammingError. A null pointer, by contrast, means that nothing went wrong: it returns zero
// and clears the chain.
TEST_F(ErrorException, AnExceptionOfAnUnknownClassIsStillAFailure)
{
    const kxtest::AssertionLog log;
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    const afx::CaughtException exception(new CUserException);
    EXPECT_EQ(KXRStoreException(exception.get()), KXRProgrammingError);
    EXPECT_EQ(chainCodes(), Codes{KXRProgrammingError});

    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    EXPECT_EQ(KXRStoreException(nullptr), KXRNoError);
    EXPECT_EQ(chainCodes(), Codes{});

    // Assigning one leaves a chain as it was.
    KXErrorChain chain = chainOf({KXRBadFormat});
    // Assignment to a chain is stricter than KXRStoreException, which turned the same exception
    // into a code.
    chain = exception.get();
    EXPECT_EQ(chain.getCode(), KXRBadFormat);
    EXPECT_EQ(log.failures().size(), 1u); // and the assignment is reported
}

TEST_F(ErrorException, ThrowingCodeZeroClearsTheChain)
{
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    EXPECT_EQ(thrownBy([] { KXRThrowException(KXRNoError); }), nullptr);
    EXPECT_EQ(chainCodes(), Codes{});
    // The code is recorded as well as thrown, so a handler can still read it from the current
    // chain.
    EXPECT_TRUE(kxtest::throws<CNotSupportedException>([] { KXRThrowException(KXRNotImplemented); }));
    EXPECT_EQ(chainCodes(), Codes{KXRNotImplemented});
}

// Serialize has no return value, so an exception is the one way for the status to reach its
// caller.
TEST_F(ErrorException, AFailedStatusAlwaysThrows)
{
    EXPECT_EQ(thrownBySerializing(KXRNoError), nullptr);

    // The code was never recorded, or the thread keeps no chain: the failure must not pass as success.
    for (const BOOL threadSafe : {FALSE, TRUE}) {
        kxtest::host().setThreadSafeMode(threadSafe);
        KXRIgnoreError();
        const afx::CaughtException exception = thrownBySerializing(KXRBadFormat);
        ASSERT_EQ(classOf(exception.get()), kCarrier) << threadSafe;
        // In the second round thread-safe mode keeps no chain at all, so the code can be had from
        // the return value alone.
        EXPECT_EQ(carriedCode(exception.get()), KXRBadFormat);
        KXRIgnoreError();
        EXPECT_EQ(classOf(thrownBySerializing(KXRMemoryFull).get()), "CMemoryException");
    }
    // The mode must be off here, or the next store would be lost and the last check would see a
    // bare code.
    kxtest::host().setThreadSafeMode(FALSE);

    // A recorded chain says more than the code alone.
    KXRStoreError(KXRDLLInitFailed, KXRLowSystemResources, nullptr);
    // The object returns just KXRDLLInitFailed, which would go out in the carrier. The recorded
    // chain has KXRLowSystemResources beneath that code, and this decides the class.
    EXPECT_EQ(classOf(thrownBySerializing(KXRDLLInitFailed).get()), "CResourceException");
}

TEST_F(ErrorException, ACarrierDescribesItsChain)
{
    KXRStoreError(KXRBadFormat, KXRNoError, nullptr);
    const afx::CaughtException exception = thrownForTheCurrentChain();
    ASSERT_NE(exception, nullptr);
    wchar_t text[512];
    ASSERT_TRUE(exception->GetErrorMessage(text, 512));
    // Throwing leaves the current chain in place, so it can still supply the text to compare with.
    EXPECT_EQ(KXString(text), GetKXErrorChain().getErrorInfo()->getErrorString());
}

} // namespace
