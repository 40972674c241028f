// Run-time DLLs: loading, failing, unloading, and the module lists that they join.
#include "system/system_modules.h"

#include "support/assertions.h"
#include "support/faults.h"

#include <kxlib/kxdll.h>

namespace {

using namespace KXLib300;
using namespace systemtest;

/// Refuses the library that it loaded with a code of its choice.
class RefusingDLL : public KXDLL
{
public:
    RefusingDLL(const wchar_t* path, KXReturn refusal) : KXDLL(path), m_refusal(refusal) {}

    KXReturn initializeDLL() override { return m_refusal; }

private:
    KXReturn m_refusal;
};

/// Writes what happens to it into a shared log.
class RecordingDLL : public KXDLL
{
public:
    RecordingDLL(const wchar_t* path, std::vector<CString>& log) : KXDLL(path), m_log(log) {}
    ~RecordingDLL() override { m_log.push_back(L"delete " + getModuleName()); }

    KXReturn unloadDLL() override
    {
        m_log.push_back(L"unload " + getModuleName());
        return KXDLL::unloadDLL();
    }

private:
    std::vector<CString>& m_log;
};

/// An override of unloadDLL that forgets to unlist the object.
class ForgetfulDLL : public KXDLL
{
public:
    ForgetfulDLL(const wchar_t* path, int& deletions) : KXDLL(path), m_deletions(deletions) {}
    ~ForgetfulDLL() override { ++m_deletions; }

    KXReturn unloadDLL() override
    {
        uninitializeDLL();
        FreeLibrary(libraryInstance);
        libraryInstance = nullptr;
        initialized = FALSE;
        return KXRNoError;
    }

private:
    int& m_deletions;
};

class SharedDLL : public KXRefTrackingDLL
{
public:
    using KXRefTrackingDLL::addReference;
    using KXRefTrackingDLL::canUnload;
    using KXRefTrackingDLL::KXRefTrackingDLL;
    using KXRefTrackingDLL::removeReference;
};

class RunTimeDLL : public testing::Test
{
protected:
    ModuleInFolder context;
    const CString path = context.copy(L"fitting", L"plain.dll");
};

TEST_F(RunTimeDLL, LoadsOnceAndIsListedOnce)
{
    auto* dll = new KXDLL(path);
    EXPECT_OK(dll->loadDLL());
    EXPECT_OK(dll->loadDLL());
    EXPECT_TRUE(dll->loadedSuccessfully());
    EXPECT_EQ(dll->getInstance(), GetModuleHandleW(path));
    EXPECT_NE(dll->getFunction("GetResDllVersion"), nullptr);
    EXPECT_EQ(context.module.listed(), 1);
    // A second LoadLibrary would keep the library loaded after one unload.
    dll->unloadDLL();
    EXPECT_EQ(GetModuleHandleW(path), nullptr);
    delete dll;
}

TEST_F(RunTimeDLL, ALoadThatCannotBeListedLeavesNothingLoaded)
{
    KXDLL dll(path);
    KXReturn status = KXRNoError;
    kxtest::forEachFailingAllocation([&] { status = dll.loadDLL(); },
                                     [&](bool failed) {
                                         if (failed) {
                                             EXPECT_EQ(status, KXRMemoryFull);
                                             EXPECT_FALSE(dll.loadedSuccessfully());
                                             EXPECT_EQ(GetModuleHandleW(path), nullptr);
                                             EXPECT_EQ(context.module.listed(), 0);
                                         } else {
                                             EXPECT_OK(status);
                                             EXPECT_EQ(context.module.listed(), 1);
                                             dll.unloadDLL();
                                         }
                                     });
    EXPECT_OK(dll.loadDLL()) << "memory running out is no reason to give up for good";
}

TEST_F(RunTimeDLL, AMissingFileCanBeTriedAgain)
{
    const CString later = context.folder / L"later.dll";
    KXDLL dll(later);
    EXPECT_EQ(dll.loadDLL(), KXRDLLLoadFailed);
    EXPECT_EQ(kxtest::chainCodes(), std::vector<KXReturn>{KXRDLLLoadFailed});
    EXPECT_EQ(GetKXErrorChain().getErrorInfo()->getCurrentErrorString(), later);
    context.copy(L"fitting", L"later.dll");
    EXPECT_OK(dll.loadDLL());
    EXPECT_TRUE(dll.loadedSuccessfully());
}

TEST_F(RunTimeDLL, ARefusedLibraryIsFreedAndNeverTriedAgain)
{
    RefusingDLL dll(path, KXRProgrammingError);
    EXPECT_EQ(dll.loadDLL(), KXRDLLInitFailed);
    EXPECT_EQ(kxtest::chainCodes(), (std::vector<KXReturn>{KXRDLLInitFailed, KXRProgrammingError}));
    EXPECT_EQ(GetModuleHandleW(path), nullptr);
    EXPECT_EQ(dll.loadDLL(), KXRDLLFailedBefore);
    EXPECT_EQ(kxtest::chainCodes(), std::vector<KXReturn>{KXRDLLFailedBefore});
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(RunTimeDLL, ASubclassThatRecordedItsOwnFailureKeepsItsCode)
{
    RefusingDLL dll(path, KXRDLLFailedBefore);
    EXPECT_EQ(dll.loadDLL(), KXRDLLFailedBefore);
    EXPECT_TRUE(kxtest::chainCodes().empty());
    EXPECT_EQ(GetModuleHandleW(path), nullptr);
}

TEST_F(RunTimeDLL, UnloadingFreesAndUnlists)
{
    KXDLL dll(path);
    ASSERT_OK(dll.loadDLL());
    EXPECT_OK(dll.unloadDLL());
    EXPECT_FALSE(dll.loadedSuccessfully());
    EXPECT_EQ(dll.getFunction("GetResDllVersion"), nullptr);
    EXPECT_EQ(GetModuleHandleW(path), nullptr);
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(RunTimeDLL, DeletingALoadedObjectUnloadsIt)
{
    auto* dll = new KXDLL(path);
    ASSERT_OK(dll->loadDLL());
    delete dll;
    EXPECT_EQ(GetModuleHandleW(path), nullptr);
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(RunTimeDLL, UnlistsFromTheModuleItJoinedWhicheverIsCurrent)
{
    KXDLL unloaded(path);
    auto* deleted = new KXDLL(context.copy(L"fitting", L"second.dll"));
    ASSERT_OK(unloaded.loadDLL());
    ASSERT_OK(deleted->loadDLL());
    {
        const afx::ModuleStateScope elsewhere(AfxGetAppModuleState());
        unloaded.unloadDLL();
        delete deleted;
    }
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(RunTimeDLL, AnObjectWhoseHandleWasTakenOverIsUnlistedWhenDeleted)
{
    auto* dll = new KXDLL(path);
    ASSERT_OK(dll->loadDLL());
    HMODULE library = dll->getInstance();
    dll->databaseDLLKluge();
    EXPECT_EQ(context.module.listed(), 1);
    delete dll;
    EXPECT_EQ(context.module.listed(), 0);
    EXPECT_EQ(GetModuleHandleW(path), library);
    FreeLibrary(library);
}

TEST_F(RunTimeDLL, ExitInstanceUnloadsAndDeletesLastLoadedFirst)
{
    std::vector<CString> log;
    for (const wchar_t* name : {L"first.dll", L"second.dll", L"third.dll"})
        ASSERT_OK((new RecordingDLL(context.copy(L"fitting", name), log))->loadDLL());
    context.module.ExitInstance();
    EXPECT_EQ(log, (std::vector<CString>{L"unload third", L"delete third", L"unload second", L"delete second",
                                         L"unload first", L"delete first"}));
    EXPECT_EQ(context.module.listed(), 0);
}

TEST_F(RunTimeDLL, ExitInstanceDeletesAnObjectThatStaysListedOnce)
{
    int deletions = 0;
    ASSERT_OK((new ForgetfulDLL(path, deletions))->loadDLL());
    context.module.ExitInstance();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(context.module.listed(), 0);
}

TEST(RunTimeDLLName, IsTheFileNameWithoutFolderOrExtensionInLowerCase)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Program Files\\Chart.Engine.DLL", L"chart.engine"},
        {L"plain", L"plain"},
        {L"folder.d/Name", L"name"},
        {L"D:Implode.dll", L"implode"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(KXDLL(path).getModuleName(), name) << path;
}

TEST(RunTimeDLLPath, MustNotBeEmpty)
{
    const kxtest::AssertionLog assertions;
    const KXDLL dll(L"");
    EXPECT_THAT(assertions.failures(), testing::Contains("!filePath.IsEmpty()"));
}

TEST(SharedRunTimeDLL, CanUnloadWhenTheLastModuleLetGo)
{
    SharedDLL dll(L"shared.dll");
    EXPECT_TRUE(dll.canUnload());
    dll.addReference();
    dll.addReference();
    kxtest::FreshModuleState other;
    TestModule otherModule;
    dll.addReference();
    dll.removeReference();
    EXPECT_FALSE(dll.canUnload());
    {
        const afx::ModuleStateScope back(AfxGetAppModuleState());
        dll.removeReference();
    }
    EXPECT_TRUE(dll.canUnload());
}

} // namespace
