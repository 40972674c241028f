// Error chains crossing into and out of the framework's exceptions.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include "core/failure.h"

#include <kxlib/kxerrinf.h>

using namespace KXLib300;
using kxtest::chainCodes;
using kxtest::thrownBy;
using Codes = std::vector<KXReturn>;

namespace {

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

KXErrorChain chainOf(std::initializer_list<KXReturn> oldestFirst)
{
    KXErrorChain chain;
    for (const KXReturn code : oldestFirst)
        chain = new KXErrorInfo(code, chain.getErrorInfo(), nullptr);
    return chain;
}

afx::CaughtException thrownFor(const KXErrorChain& chain)
{
    return thrownBy([&] { chain.throwException(); });
}

TEST_F(ErrorException, ThrowsTheFrameworksOwnExceptionsWhereTheyExist)
{
    struct Case
    {
        std::initializer_list<KXReturn> codes;
        CRuntimeClass* thrown;
    };
    const Case cases[] = {
        {{KXRMemoryFull, KXRDLLInitFailed}, RUNTIME_CLASS(CMemoryException)},
        {{KXRLowSystemResources, KXRBadFormat}, RUNTIME_CLASS(CResourceException)},
        {{KXRNotImplemented}, RUNTIME_CLASS(CNotSupportedException)},
        {{KXRMemoryFull, KXRLowSystemResources}, RUNTIME_CLASS(CMemoryException)},
        {{KXRDLLInitFailed}, RUNTIME_CLASS(KXReturnException)},
        {{KXRBadFormat, FEAccessDenied, KXRUserCancelled}, RUNTIME_CLASS(KXReturnException)},
    };
    for (const Case& test : cases) {
        const afx::CaughtException exception = thrownFor(chainOf(test.codes));
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->GetRuntimeClass(), test.thrown) << *test.codes.begin();
    }
    EXPECT_EQ(thrownFor(KXErrorChain()), nullptr);
}

TEST_F(ErrorException, ThrowsFileAndArchiveExceptionsWithTheirCause)
{
    const std::pair<KXReturn, int> files[] = {
        {FENone, 0}, {FEAccessDenied, 5}, {FEEndOfFile, 14}, {FEBadTLVRecord, 34}};
    for (const auto& [code, cause] : files) {
        const afx::CaughtException exception = thrownFor(chainOf({KXRBadFormat, code}));
        const auto* file = dynamic_cast<CFileException*>(exception.get());
        ASSERT_NE(file, nullptr) << code;
        EXPECT_EQ(file->m_cause, cause);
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

TEST_F(ErrorException, OnlyAnOleRecordBecomesAnOleException)
{
    const afx::CaughtException ole = thrownFor(KXErrorChain(new KXOleErrorInfo(STG_E_ACCESSDENIED)));
    ASSERT_NE(dynamic_cast<COleException*>(ole.get()), nullptr);
    EXPECT_EQ(static_cast<COleException*>(ole.get())->m_sc, STG_E_ACCESSDENIED);

    const KXErrorChain plain = chainOf({KXROleError});
    const afx::CaughtException carried = thrownFor(plain);
    const auto* carrier = dynamic_cast<KXReturnException*>(carried.get());
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->getChain().getErrorInfo(), plain.getErrorInfo());
}

TEST_F(ErrorException, ACaughtChainComesBackWhole)
{
    KXRStoreError(KXRDLLInitFailed, 10, "dll.cpp", KXRProgrammingError, L"chart");
    const KXErrorInfo* newest = GetKXErrorChain().getErrorInfo();
    const afx::CaughtException exception = thrownBy([] { KXRThrowCurrentError(); });
    ASSERT_NE(exception, nullptr);
    KXRIgnoreError();
    EXPECT_EQ(KXRStoreException(exception.get()), KXRDLLInitFailed);
    EXPECT_EQ(GetKXErrorChain().getErrorInfo(), newest);
}

TEST_F(ErrorException, StoresTheFrameworksExceptionsAsCodes)
{
    struct Case
    {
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
        KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
        const afx::CaughtException exception(test.make());
        EXPECT_EQ(KXRStoreException(exception.get()), test.code);
        // The exception's account replaces whatever the chain said before.
        ASSERT_EQ(chainCodes(), Codes{test.code});
        const KXErrorInfo* record = GetKXErrorChain().getErrorInfo();
        if (test.predefined)
            EXPECT_EQ(record, test.predefined->getErrorInfo());
        else
            EXPECT_EQ(record->getCurrentErrorString(), L"error");
    }

    const afx::CaughtException ole(new COleException(E_ACCESSDENIED));
    EXPECT_EQ(KXRStoreException(ole.get()), KXROleError);
    const KXOleErrorInfo* record = KXOleErrorInfo::FindOleErrorInfo(GetKXErrorChain());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getScode(), E_ACCESSDENIED);
}

TEST_F(ErrorException, AnOleExceptionIsStoredAsAFailureWhenMemoryRunsOut)
{
    const afx::CaughtException ole(new COleException(E_ACCESSDENIED));
    kxtest::forEachFailingAllocation(
        [&] {
            KXRIgnoreError();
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
    chain = exception.get();
    EXPECT_EQ(chain.getCode(), KXRBadFormat);
    EXPECT_EQ(log.failures().size(), 1u); // and the assignment is reported
}

TEST_F(ErrorException, ThrowingCodeZeroClearsTheChain)
{
    KXRStoreError(KXRUserCancelled, KXRNoError, nullptr);
    EXPECT_EQ(thrownBy([] { KXRThrowException(KXRNoError); }), nullptr);
    EXPECT_EQ(chainCodes(), Codes{});
    EXPECT_TRUE(kxtest::throws<CNotSupportedException>([] { KXRThrowException(KXRNotImplemented); }));
    EXPECT_EQ(chainCodes(), Codes{KXRNotImplemented});
}

TEST_F(ErrorException, AFailedStatusAlwaysThrows)
{
    EXPECT_EQ(thrownBy([] { throwIfFailed(KXRNoError); }), nullptr);

    // The code was never recorded, or the thread keeps no chain: the failure must not pass as success.
    for (const BOOL threadSafe : {FALSE, TRUE}) {
        kxtest::host().setThreadSafeMode(threadSafe);
        KXRIgnoreError();
        const afx::CaughtException exception = thrownBy([] { throwIfFailed(KXRBadFormat); });
        const auto* carrier = dynamic_cast<KXReturnException*>(exception.get());
        ASSERT_NE(carrier, nullptr) << threadSafe;
        EXPECT_EQ(carrier->getChain().getCode(), KXRBadFormat);
        EXPECT_TRUE(kxtest::throws<CMemoryException>([] { throwIfFailed(KXRMemoryFull); }));
    }
    kxtest::host().setThreadSafeMode(FALSE);

    // A recorded chain says more than the code alone.
    KXRStoreError(KXRDLLInitFailed, KXRLowSystemResources, nullptr);
    EXPECT_TRUE(kxtest::throws<CResourceException>([] { throwIfFailed(KXRDLLInitFailed); }));
}

TEST_F(ErrorException, ACarrierDescribesItsChain)
{
    KXRStoreError(KXRBadFormat, KXRNoError, nullptr);
    const afx::CaughtException exception = thrownBy([] { KXRThrowCurrentError(); });
    ASSERT_NE(exception, nullptr);
    wchar_t text[512];
    ASSERT_TRUE(exception->GetErrorMessage(text, 512));
    EXPECT_EQ(KXString(text), GetKXErrorChain().getErrorInfo()->getErrorString());
}

} // namespace
