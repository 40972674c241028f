// How the library joins the modules of a process: its own loading, a DLL with a module state of its own, and the
// module object, thread states and exceptions as seen across that DLL's boundary.
#include "support/faults.h"
#include "support/host.h"

#include "doubles/module_probe/module_probe.h"

#include <thread>

namespace {

using namespace KXLib300;

/// A loaded DLL, freed when the test ends.
class LoadedDll
{
public:
    explicit LoadedDll(const wchar_t* path) : m_module(LoadLibraryW(path)) {}
    LoadedDll(const LoadedDll&) = delete;
    ~LoadedDll()
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    HMODULE get() const { return m_module; }

    template <class Function>
    Function function(const char* name) const
    {
        const FARPROC found = GetProcAddress(m_module, name);
        if (!found)
            throw std::runtime_error(std::string("the DLL does not export ") + name);
        return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
    }

    /// Whether an address lies in the DLL's image.
    bool holds(const void* address) const
    {
        const auto* base = reinterpret_cast<const BYTE*>(m_module);
        const auto* headers =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const auto* at = static_cast<const BYTE*>(address);
        return at >= base && at < base + headers->OptionalHeader.SizeOfImage;
    }

private:
    HMODULE m_module;
};

std::vector<std::string> classNames(const CRuntimeClass* list)
{
    std::vector<std::string> names;
    for (; list; list = list->m_pNextClass)
        names.emplace_back(list->m_lpszClassName);
    return names;
}

class ModuleProbe : public testing::Test
{
protected:
    ModuleProbe() { kxtest::host(); }

    LoadedDll probe{kxtest::binaryPath(L"doubles\\module_probe.dll")};
};

// The raw entry sets the loading state's classes aside before the static initialisers register the library's; the
// entry point then takes those into the library's own record and joins it to the state. A second copy of the library
// shows all of that, as it loads afresh.
TEST(LibraryLoading, CollectsItsClassesApartAndJoinsTheLoadingState)
{
    kxtest::host();
    const kxtest::TempFolder folder;
    ASSERT_TRUE(CopyFileW(kxtest::binaryPath(kxtest::kLibrary), folder / L"kxcopy.dll", FALSE));
    AFX_MODULE_STATE* state = AfxGetModuleState();
    const std::vector<std::string> ownClasses = classNames(state->m_classList);
    const size_t libraries = state->m_libraryList.size();
    {
        const LoadedDll copy(folder / L"kxcopy.dll");
        ASSERT_NE(copy.get(), nullptr);
        EXPECT_EQ(classNames(state->m_classList), ownClasses);
        ASSERT_EQ(state->m_libraryList.size(), libraries + 1);
        const CDynLinkLibrary* joined = state->m_libraryList.front();
        EXPECT_EQ(joined->m_hModule, copy.get());
        EXPECT_THAT(classNames(joined->m_classList), testing::Contains("KXObArray"));
        for (const CRuntimeClass* record = joined->m_classList; record; record = record->m_pNextClass)
            EXPECT_TRUE(copy.holds(record)) << record->m_lpszClassName;
    }
    EXPECT_EQ(state->m_libraryList.size(), libraries);
    EXPECT_EQ(classNames(state->m_classList), ownClasses);
}

TEST_F(ModuleProbe, ARegularDllFindsTheLibraryAfterInitKXLIB)
{
    ASSERT_NE(probe.get(), nullptr);
    const probe::StartUp& startUp = *probe.function<probe::GetStartUp>("probeStartUp")();
    EXPECT_TRUE(startUp.ran);
    EXPECT_FALSE(startUp.libraryClassBeforeJoining);
    EXPECT_TRUE(startUp.libraryClassAfterJoining);
    EXPECT_TRUE(startUp.initInstanceResult);
    // The probe has no version block of its own, so its search reaches the library's.
    EXPECT_EQ(probe.function<probe::VersionResourceModule>("probeVersionResourceModule")(),
              GetModuleHandleW(kxtest::kLibrary));
}

TEST_F(ModuleProbe, GetModuleFollowsTheCurrentState)
{
    KXModule* probeModule = probe.function<probe::Application>("probeOwnModule")();
    EXPECT_EQ(probe.function<probe::Application>("probeCurrentModule")(), probeModule);
    EXPECT_NE(probeModule, &kxtest::host());
    EXPECT_EQ(KXModule::GetModule(), &kxtest::host());
    const kxtest::FreshModuleState bare;
    EXPECT_EQ(KXModule::GetModule(), nullptr);
}

TEST_F(ModuleProbe, EachModuleKeepsItsOwnThreadStates)
{
    const auto initProbeState = probe.function<probe::ThreadState>("probeInitThreadState");
    const auto probeState = probe.function<probe::ThreadState>("probeThreadState");
    const auto uninitProbeState = probe.function<probe::UninitThreadState>("probeUninitThreadState");

    ASSERT_TRUE(kxtest::host().initThreadState());
    KX_THREAD_STATE* hostState = KxGetThreadState();
    KX_THREAD_STATE* probes = initProbeState();
    ASSERT_NE(probes, nullptr);
    EXPECT_NE(probes, hostState);
    EXPECT_EQ(KxGetThreadState(), hostState);
    EXPECT_EQ(probeState(), probes);

    KX_THREAD_STATE* elsewhere[2] = {};
    std::thread([&] {
        elsewhere[0] = KxGetThreadState();
        elsewhere[1] = probeState();
    }).join();
    EXPECT_EQ(elsewhere[0], nullptr);
    EXPECT_EQ(elsewhere[1], nullptr);

    EXPECT_TRUE(uninitProbeState());
    EXPECT_EQ(probeState(), nullptr);
    EXPECT_EQ(KxGetThreadState(), hostState);
    EXPECT_TRUE(kxtest::host().uninitThreadState());
}

TEST_F(ModuleProbe, FrameworkExceptionsCrossTheBoundary)
{
    const auto fileException =
        kxtest::thrownBy([&] { probe.function<probe::ThrowFileException>("probeThrowFileException")(L"missing.txt"); });
    const auto* file = dynamic_cast<CFileException*>(fileException.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(file->m_strFileName, L"missing.txt");

    KXRIgnoreError();
    const auto status =
        kxtest::thrownBy([&] { probe.function<probe::ThrowStatus>("probeThrowStatus")(KXRDLLLoadFailed); });
    ASSERT_NE(status.get(), nullptr);
    // The probe recorded the failure in its own module's chain; the host's learns of it from the exception.
    EXPECT_TRUE(kxtest::chainCodes().empty());
    EXPECT_EQ(KXRStoreException(status.get()), KXRDLLLoadFailed);
    EXPECT_EQ(kxtest::chainCodes().front(), KXRDLLLoadFailed);
}

} // namespace
