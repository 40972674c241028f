// Error records: references, comparisons, texts and the OLE record.
#include "support/host.h"

#include <kxlib/kxerrinf.h>

#include <thread>

using namespace KXLib300;

namespace {

/// A record that counts its own destruction.
class TrackedRecord : public KXErrorInfo
{
public:
    TrackedRecord(KXReturn code, KXErrorInfo* previous, int& destroyed, const wchar_t* detail = nullptr)
        : KXErrorInfo(code, previous, detail), m_destroyed(destroyed)
    {}
    ~TrackedRecord() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

/// A code in the general block that has no message.
constexpr KXReturn kCodeWithoutMessage = 14599;

class ErrorRecord : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        KXRIgnoreError();
    }
};

TEST_F(ErrorRecord, LivesWhileAChainOrANewerRecordHoldsIt)
{
    int destroyed = 0;
    auto* older = new TrackedRecord(KXRProgrammingError, nullptr, destroyed);
    auto chain = std::make_unique<KXErrorChain>(older);
    {
        const KXErrorChain newer(new TrackedRecord(KXRDLLInitFailed, older, destroyed));
        chain.reset();
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(newer.getFirstCode(), KXRProgrammingError);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ErrorRecord, SetPrevMovesTheReference)
{
    int destroyed = 0;
    const KXErrorChain kept(new TrackedRecord(KXRUserCancelled, nullptr, destroyed));
    auto* first = new TrackedRecord(KXRProgrammingError, nullptr, destroyed);
    const KXErrorChain chain(new TrackedRecord(KXRDLLInitFailed, first, destroyed));
    chain.getErrorInfo()->setPrev(kept.getErrorInfo());
    EXPECT_EQ(destroyed, 1); // the first previous record had no other holder
    EXPECT_EQ(chain.getFirstCode(), KXRUserCancelled);
}

TEST_F(ErrorRecord, CodeZeroMakesNoRecordAndLeavesThePreviousAlone)
{
    int destroyed = 0;
    {
        const KXErrorChain previous(new TrackedRecord(KXRProgrammingError, nullptr, destroyed));
        EXPECT_EQ(KXErrorInfo::NewErrorInfo(KXRNoError, previous, L"detail"), nullptr);
        EXPECT_EQ(KXErrorInfo::NewErrorInfo(KXRNoError, 10, "file.cpp", previous.getErrorInfo(), nullptr), nullptr);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1); // no reference was left behind either
}

TEST_F(ErrorRecord, KeepsWhereItWasMade)
{
    const KXErrorChain chain(KXErrorInfo::NewErrorInfo(KXRBadFormat, 42, "reader.cpp", nullptr, L"page 3"));
    const KXErrorInfo& record = *chain.getErrorInfo();
    EXPECT_EQ(record.getCode(), KXRBadFormat);
    EXPECT_EQ(record.getLineNum(), 42u);
    EXPECT_EQ(record.getFileName(), L"reader.cpp");
    EXPECT_EQ(record.getCurrentErrorString(), L"page 3");
}

TEST_F(ErrorRecord, PredefinedRecordsSurviveAnyNumberOfReleases)
{
    // Threads share these records without a lock, so their counts are not kept at all.
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([] {
            for (int round = 0; round < 20000; ++round) {
                KXErrorChain copy = KXErrorChain::MemoryFull;
                copy = KXErrorChain::ProgrammingError;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    KXErrorInfo* record = KXErrorChain::MemoryFull.getErrorInfo();
    for (int release = 0; release < 5; ++release)
        record->notUsingInfo();
    EXPECT_EQ(KXErrorChain::MemoryFull.getErrorInfo()->getCode(), KXRMemoryFull);
    EXPECT_EQ(KXErrorChain::ProgrammingError.getCode(), KXRProgrammingError);
}

TEST_F(ErrorRecord, PredefinedChainsHoldTheirCodes)
{
    const std::pair<const KXErrorChain*, KXReturn> chains[] = {
        {&KXErrorChain::NoError, KXRNoError},
        {&KXErrorChain::NotImplemented, KXRNotImplemented},
        {&KXErrorChain::MemoryFull, KXRMemoryFull},
        {&KXErrorChain::LowSystemResources, KXRLowSystemResources},
        {&KXErrorChain::ProgrammingError, KXRProgrammingError},
        {&KXErrorChain::UserCancelled, KXRUserCancelled},
        {&KXErrorChain::BadSchema, AEBadSchema},
    };
    for (const auto& [chain, code] : chains) {
        EXPECT_EQ(chain->getCode(), code);
        EXPECT_EQ(chain->getFirstCode(), code);
        if (chain->getErrorInfo())
            EXPECT_EQ(chain->getErrorInfo()->getPrev(), nullptr);
    }
}

TEST_F(ErrorRecord, ComparesByTheCodesOfTheChain)
{
    const KXErrorChain older(new KXErrorInfo(KXRProgrammingError, nullptr, nullptr));
    const KXErrorChain chain(new KXErrorInfo(KXRDLLInitFailed, older.getErrorInfo(), nullptr));
    const KXErrorChain other(new KXErrorInfo(KXRProgrammingError, nullptr, nullptr));
    const KXErrorChain unrelated(new KXErrorInfo(KXRUserCancelled, nullptr, nullptr));
    const KXErrorChain empty;

    EXPECT_TRUE(chain == KXRProgrammingError);
    EXPECT_TRUE(chain == KXRDLLInitFailed);
    EXPECT_TRUE(chain != KXRUserCancelled);
    EXPECT_TRUE(chain != KXRNoError);
    EXPECT_TRUE(empty == KXRNoError);
    EXPECT_TRUE(empty != KXRProgrammingError);

    EXPECT_TRUE(chain == other);
    EXPECT_TRUE(chain != unrelated);
    EXPECT_TRUE(chain != empty);
    EXPECT_TRUE(empty == KXErrorChain());
    EXPECT_TRUE(chain == chain);

    EXPECT_TRUE(chain == *other.getErrorInfo());
    EXPECT_TRUE(chain != *unrelated.getErrorInfo());
    EXPECT_TRUE(empty != *other.getErrorInfo());
    EXPECT_TRUE(*chain.getErrorInfo() == *other.getErrorInfo());
    EXPECT_TRUE(*other.getErrorInfo() == *chain.getErrorInfo()); // one shared code is enough
    EXPECT_TRUE(*unrelated.getErrorInfo() != *chain.getErrorInfo());
}

TEST_F(ErrorRecord, AddsTheDetailOnALineOfItsOwn)
{
    KXString memory;
    ASSERT_TRUE(memory.loadString(KXRMemoryFull));
    KXString details;
    ASSERT_TRUE(details.loadMessage(IDS_ERROR_DETAIL, L"drive Z"));

    EXPECT_EQ(KXErrorInfo(KXRMemoryFull, nullptr, nullptr).getErrorString(), memory);
    EXPECT_EQ(KXErrorInfo(KXRMemoryFull, nullptr, L"drive Z").getErrorString(), memory + L"\n" + details);
    // A detail that the message already shows is not repeated.
    EXPECT_EQ(KXErrorInfo(KXRMemoryFull, nullptr, L"memory").getErrorString(), memory);
    EXPECT_EQ(KXErrorInfo(kCodeWithoutMessage, nullptr, L"drive Z").getErrorString(), L"");
}

TEST_F(ErrorRecord, FindsTheOldestRecordThatHasAText)
{
    const KXErrorChain oldest(new KXErrorInfo(kCodeWithoutMessage, nullptr, L"no text"));
    const KXErrorChain middle(new KXErrorInfo(KXRDLLLoadFailed, oldest.getErrorInfo(), nullptr));
    const KXErrorChain newest(new KXErrorInfo(KXRDLLInitFailed, middle.getErrorInfo(), nullptr));

    KXString message;
    EXPECT_EQ(newest.findErrorCode(message), KXRDLLLoadFailed);
    EXPECT_EQ(message, middle.getErrorInfo()->getErrorString());
    EXPECT_FALSE(message.IsEmpty());

    const KXErrorChain silent(new KXErrorInfo(kCodeWithoutMessage, nullptr, nullptr));
    EXPECT_EQ(silent.findErrorCode(message), kCodeWithoutMessage);
    EXPECT_TRUE(message.IsEmpty());

    message = L"stale";
    EXPECT_EQ(KXErrorChain().findErrorCode(message), KXRNoError);
    EXPECT_TRUE(message.IsEmpty());
}

TEST_F(ErrorRecord, FindsTextsInALanguage)
{
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const KXErrorChain oldest(new KXErrorInfo(kCodeWithoutMessage, nullptr, L"no text"));
    const KXErrorChain newest(new KXErrorInfo(KXRDLLLoadFailed, oldest.getErrorInfo(), L"chart.dll"));

    KXString message;
    KXString detail;
    EXPECT_EQ(newest.findErrorCode(english, message, detail), KXRDLLLoadFailed);
    EXPECT_EQ(message, newest.getErrorInfo()->getErrorString());
    KXString expectedDetail;
    ASSERT_TRUE(expectedDetail.loadMessage(IDS_ERROR_DETAIL, L"chart.dll"));
    EXPECT_EQ(detail, expectedDetail);
    EXPECT_EQ(newest.getErrorInfo()->getErrorDetailString(english), expectedDetail);
    EXPECT_EQ(newest.getFirstErrorString(), L"");
}

TEST_F(ErrorRecord, OleRecordCarriesTheSystemText)
{
    wchar_t* system = nullptr;
    ASSERT_GT(
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(E_FAIL), 0, reinterpret_cast<wchar_t*>(&system), 0, nullptr),
        0u);
    const KXString expected(system);
    LocalFree(system);

    const KXOleErrorInfo failure(E_FAIL);
    EXPECT_EQ(failure.getCode(), KXROleError);
    EXPECT_EQ(failure.getScode(), E_FAIL);
    EXPECT_EQ(failure.getCurrentErrorString(), expected);

    const KXOleErrorInfo unknown(static_cast<SCODE>(0x8123ABCD));
    EXPECT_EQ(unknown.getCurrentErrorString(), L"OLE Error 0x8123ABCD");
}

TEST_F(ErrorRecord, FindsTheOldestOleRecord)
{
    const KXErrorChain oldest(new KXOleErrorInfo(E_ACCESSDENIED));
    const KXErrorChain plain(new KXErrorInfo(KXROleError, oldest.getErrorInfo(), nullptr));
    auto* newerOle = new KXOleErrorInfo(E_FAIL);
    newerOle->setPrev(plain.getErrorInfo());
    const KXErrorChain chain(newerOle);
    ASSERT_NE(KXOleErrorInfo::FindOleErrorInfo(chain), nullptr);
    EXPECT_EQ(KXOleErrorInfo::FindOleErrorInfo(chain)->getScode(), E_ACCESSDENIED);
    EXPECT_EQ(KXOleErrorInfo::FindOleErrorInfo(KXErrorChain(new KXErrorInfo(KXROleError, nullptr, nullptr))), nullptr);
}

TEST_F(ErrorRecord, TurnsOleStatusesIntoCodes)
{
    const std::pair<SCODE, KXReturn> cases[] = {
        {S_OK, KXRNoError},
        {E_OUTOFMEMORY, KXRMemoryFull},
        {STG_E_INSUFFICIENTMEMORY, KXRMemoryFull},
        {E_FAIL, KXRProgrammingError},
        {STG_E_FILENOTFOUND, KXRProgrammingError},
        {S_FALSE, KXRProgrammingError},
    };
    for (const auto& [status, code] : cases)
        EXPECT_EQ(KXErrorChain::KXReturnFromScode(status), code) << std::hex << status;
}

TEST_F(ErrorRecord, DeepCopySharesNoRecordAndReversesTheOrder)
{
    const KXErrorChain oldest(KXErrorInfo::NewErrorInfo(KXRProgrammingError, 7, "a.cpp", nullptr, L"first"));
    const KXErrorChain middle(new KXOleErrorInfo(E_FAIL));
    middle.getErrorInfo()->setPrev(oldest.getErrorInfo());
    const KXErrorChain chain(KXErrorInfo::NewErrorInfo(KXRDLLInitFailed, middle, L"third"));

    const std::unique_ptr<KXErrorChain> copy(chain.deepCopy());
    std::vector<const KXErrorInfo*> originals;
    for (const KXErrorInfo* record = chain.getErrorInfo(); record; record = record->getPrev())
        originals.push_back(record);
    std::vector<const KXErrorInfo*> clones;
    for (const KXErrorInfo* record = copy->getErrorInfo(); record; record = record->getPrev())
        clones.push_back(record);

    ASSERT_EQ(clones.size(), 3u);
    for (size_t index = 0; index < clones.size(); ++index) {
        const KXErrorInfo& original = *originals[originals.size() - 1 - index];
        EXPECT_EQ(std::count(originals.begin(), originals.end(), clones[index]), 0);
        EXPECT_EQ(clones[index]->getCode(), original.getCode());
        EXPECT_EQ(clones[index]->getCurrentErrorString(), original.getCurrentErrorString());
        EXPECT_EQ(clones[index]->GetRuntimeClass(), original.GetRuntimeClass());
    }
    EXPECT_EQ(clones[0]->getFileName(), L"a.cpp");
    EXPECT_EQ(clones[0]->getLineNum(), 7u);
}

} // namespace
