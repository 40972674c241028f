// The module object: its defaults, start-up and exit, the temporary folder, task data and the message pump.
#include "support/faults.h"
#include "support/host.h"

#include "support/ui.h"

#include <kxlib/kxalert.h>

namespace {

using namespace KXLib300;

class TestModule : public KXModule
{
public:
    using KXModule::getTaskMap;
    using KXModule::SetSilent;

    KXString getProductName() const override { return L"module tests"; }
};

/// Shows an alert, which must be answered when `shows` and must not be shown otherwise.
void expectAlert(bool shows)
{
    std::deque<kxtest::ModalAnswers::Answer> answers;
    if (shows)
        answers.push_back(kxtest::press(IDOK));
    const kxtest::ModalAnswers answering(answers);
    EXPECT_EQ(KXAlert(KXRGeneralCaption, KXRMemoryFull, MB_OK), IDOK);
}

/// A module object in a module state of its own, current until it goes.
class ModuleObject : public testing::Test
{
protected:
    kxtest::FreshModuleState state;
    TestModule module;
};

TEST_F(ModuleObject, StartsSilentAndSingleThreaded)
{
    EXPECT_EQ(KXModule::GetModule(), &module);
    EXPECT_TRUE(module.RunSilent());
    expectAlert(false);
    module.SetSilent(FALSE);
    expectAlert(true);
    EXPECT_FALSE(module.inThreadSafeMode());
    EXPECT_EQ(module.getUILangID(), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_CAN));
    EXPECT_EQ(module.getTempFilePath(), L"");
    EXPECT_EQ(module.getResourceManagerSession(), nullptr);
    EXPECT_EQ(module.GetTypeInfoCount(), 1u);
    ITypeLib* library = nullptr;
    EXPECT_EQ(module.GetTypeLib(0, &library), TYPE_E_CANTLOADLIBRARY);
}

TEST_F(ModuleObject, StartsAndExits)
{
    ASSERT_TRUE(module.InitInstance());
    EXPECT_NE(module.getResourceManagerSession(), nullptr);
    EXPECT_FALSE(module.IsTypeLibEnabled());
    EXPECT_EQ(module.GetTypeLibCache(), nullptr);
    module.ExitInstance();
    EXPECT_EQ(module.getResourceManagerSession(), nullptr);
}

TEST(ModuleAbsent, AlertsAreSilentWithoutAModuleObject)
{
    const kxtest::FreshModuleState bare;
    ASSERT_EQ(KXModule::GetModule(), nullptr);
    expectAlert(false);
}

TEST(ModuleStartUp, FailsWithoutTheOutOfMemoryTexts)
{
    HMODULE bare = LoadLibraryW(kxtest::binaryPath(L"doubles\\language_no_version.dll"));
    ASSERT_NE(bare, nullptr);
    {
        AFX_MODULE_STATE state(bare, true);
        const afx::ModuleStateScope scope(&state);
        TestModule module;
        EXPECT_FALSE(module.InitInstance());
    }
    FreeLibrary(bare);
}

TEST(ModuleStartUp, FailsWhenTheDocumentTemplatesDo)
{
    class Refusing : public TestModule
    {
        BOOL registerDocTemplates() override { return FALSE; }
    };
    const kxtest::FreshModuleState state;
    Refusing module;
    EXPECT_FALSE(module.InitInstance());
}

TEST(ModuleStartUp, EnablesTheTypeLibraryOfAModuleThatNamesOne)
{
    class Described : public TestModule
    {
        const GUID& getTypeLibID() const override
        {
            static constexpr GUID id{0x5A1C0D1E, 0x2B3C, 0x4D5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};
            return id;
        }
    };
    const kxtest::FreshModuleState state;
    Described module;
    ASSERT_TRUE(module.InitInstance());
    EXPECT_TRUE(module.IsTypeLibEnabled());
    EXPECT_NE(module.GetTypeLibCache(), nullptr);
    module.ExitInstance();
}

TEST(ModuleOle, AFailedStartIsNotBalancedButASuccessfulOneIs)
{
    // A thread already in the multi-threaded apartment is refused; undoing that would end the thread's own COM.
    static int ended = 0;
    static HRESULT answer = RPC_E_CHANGED_MODE;
    const kxtest::ImportPatch start(kxtest::kLibrary, "OleInitialize", +[](LPVOID) -> HRESULT { return answer; });
    const kxtest::ImportPatch end(kxtest::kLibrary, "OleUninitialize", +[] { ++ended; });
    EXPECT_EQ(KXModule::OleInit(), RPC_E_CHANGED_MODE);
    EXPECT_EQ(ended, 0);
    answer = S_OK;
    EXPECT_EQ(KXModule::OleInit(), S_OK);
    KXModule::OleTerm();
    EXPECT_EQ(ended, 1);
}

TEST_F(ModuleObject, StoresTheTemporaryFolderAsAFullPath)
{
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const CString overlong = L"C:\\" + CString(L'x', MAX_PATH) + L"\\temp";
    const std::pair<const wchar_t*, CString> cases[] = {
        {L"sub\\temp", CString(current) + L"\\sub\\temp"},
        {L"C:\\Temp\\..\\Work", L"C:\\Work"},
        {overlong, overlong},
        {nullptr, L""},
    };
    for (const auto& [path, stored] : cases) {
        module.setTempFilePath(path);
        EXPECT_EQ(module.getTempFilePath(), stored) << (path ? path : L"(null)");
    }
}

TEST_F(ModuleObject, KeepsTaskDataInAMapOfTheProcess)
{
    int first = 1;
    int second = 2;
    EXPECT_EQ(module.lookupTaskData(7), nullptr);
    EXPECT_FALSE(module.removeTaskData(7));
    EXPECT_EQ(module.getTaskMap(FALSE), nullptr) << "neither a lookup nor a removal makes a map";

    EXPECT_TRUE(module.addTaskData(7, &first));
    EXPECT_TRUE(module.addTaskData(8, &second));
    EXPECT_TRUE(module.addTaskData(7, &second));
    EXPECT_EQ(module.lookupTaskData(7), &second);
    EXPECT_TRUE(module.removeTaskData(7));
    EXPECT_FALSE(module.removeTaskData(7));
    EXPECT_NE(module.getTaskMap(FALSE), nullptr);
    EXPECT_TRUE(module.removeTaskData(8));
    EXPECT_EQ(module.getTaskMap(FALSE), nullptr) << "the last removal deletes the map";
    EXPECT_EQ(module.lookupTaskData(8), nullptr);
}

TEST_F(ModuleObject, AddingTaskDataWithoutMemoryChangesNothing)
{
    int data = 0;
    KXBool added = FALSE;
    kxtest::forEachFailingAllocation([&] { added = module.addTaskData(3, &data); },
                                     [&](bool failed) {
                                         if (failed) {
                                             EXPECT_FALSE(added);
                                             EXPECT_EQ(module.getTaskMap(FALSE), nullptr);
                                         } else {
                                             EXPECT_TRUE(added);
                                             EXPECT_EQ(module.lookupTaskData(3), &data);
                                             module.removeTaskData(3);
                                         }
                                     });
}

/// Counts the messages that reach it.
class CountingWindow
{
public:
    static constexpr UINT kCounted = WM_APP + 1;

    CountingWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CountingWindow::procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ModuleTestsCountingWindow";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
        count = 0;
    }
    CountingWindow(const CountingWindow&) = delete;
    ~CountingWindow() { DestroyWindow(m_window); }

    void post(UINT message = kCounted) const { PostMessageW(m_window, message, 0, 0); }

    static inline int count = 0;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kCounted) {
            ++count;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window;
};

/// The message at the head of the queue, taken from it; 0 when none waits.
UINT takeMessage()
{
    MSG message;
    return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) ? message.message : 0;
}

TEST(ModulePump, StopsInFrontOfTheStopMarker)
{
    KXModule& module = kxtest::host();
    const CountingWindow window;
    window.post();
    window.post(KXModule::kStopPumpingMessage);
    window.post();
    module.pumpWaitingMessages();
    EXPECT_EQ(CountingWindow::count, 1);
    EXPECT_FALSE(module.pumpOneMessage());
    EXPECT_EQ(takeMessage(), KXModule::kStopPumpingMessage);
    EXPECT_FALSE(module.pumpOneMessage()) << "nothing waits after the last message";
    EXPECT_EQ(CountingWindow::count, 2);
}

TEST(ModulePump, ConsumesTheQuitMessage)
{
    KXModule& module = kxtest::host();
    const CountingWindow window;
    // Posted this way the quit message waits in order among the others.
    window.post();
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 3, 0);
    window.post();
    module.pumpWaitingMessages();
    EXPECT_EQ(CountingWindow::count, 2) << "the quit message does not end the pumping";
    EXPECT_EQ(takeMessage(), 0u) << "the quit message was taken";

    PostQuitMessage(3);
    EXPECT_FALSE(module.pumpOneMessage()) << "nothing waits after the quit message";
    EXPECT_EQ(takeMessage(), 0u);
    PostQuitMessage(3);
    EXPECT_FALSE(module.pumpMessage());
    EXPECT_EQ(takeMessage(), 0u);
}

TEST(ModulePump, IdlesWhileTheQueueIsEmpty)
{
    class Idling : public TestModule
    {
    public:
        BOOL OnIdle(LONG step) override
        {
            steps.push_back(step);
            return step < 2;
        }
        std::vector<LONG> steps;
    };
    const kxtest::FreshModuleState state;
    Idling module;
    EXPECT_FALSE(module.pumpOneMessage());
    EXPECT_EQ(module.steps, (std::vector<LONG>{0, 1, 2}));
    module.steps.clear();
    module.performIdleTasks();
    EXPECT_EQ(module.steps, (std::vector<LONG>{0, 1, 2}));
    module.steps.clear();
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    module.pumpWaitingMessages();
    EXPECT_TRUE(module.steps.empty()) << "a waiting message ends the idle phase before it starts";
    EXPECT_EQ(takeMessage(), 0u);
}

} // namespace
