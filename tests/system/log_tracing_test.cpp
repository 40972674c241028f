// The tracing library: where its devices write, in UTF-8, and that several devices append to one file whole.
#include "support/files.h"
#include "support/host.h"

#include <scrivo/scrivo.h>

#include <thread>

namespace {

using kxtest::TempFolder;

// The tests give a tracing device a folder and a name in UTF-8, stream events to it, and read back
// the file called after that name with ".log" added. The state for a device is copied from the
// main device and changed in those two fields. Later tests let several threads, and then several
// processes, write numbered lines to one file through a device each, and a script checks that no
// line is lost, split or out of order.
std::string utf8(const wchar_t* text)
{
    // A length of -1 makes the count include the terminator: "Grüße" needs 8 bytes, 7 for the text
    // and 1 for the closing zero. The zero is taken off again at the end, or it would become part
    // of the folder or file name.
    std::string result(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.pop_back();
    return result;
}

Scrivo400::Admin::DeviceState stateFor(const std::string& folder, const std::string& name)
{
    // This is a copy, so the main device keeps its own folder and name, while the new device takes
    // over the main device's other settings.
    Scrivo400::Admin::DeviceState state = Scrivo400::Admin::main_device_admin().device_state();
    state.logdir = folder;
    state.name = name;
    return state;
}

TEST(LogTracing, WritesEventsAsTheyStandIntoAFolderAndNameInUTF8)
{
    const TempFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder / L"Grüße", nullptr));
    Scrivo400::Admin::Device device(stateFor(utf8(folder / L"Grüße"), utf8(L"Zähler")));

    Scrivo400::M.to(device).logger() << "first, " << 12LL << "\n";
    // The line break is part of the event. The expected text shows that the library adds neither a
    // break nor a prefix.
    Scrivo400::M.to(device).logger() << utf8(L"zweite Zeile ü\n");
    EXPECT_GT(Scrivo400::users(), 0) << "this file's init/exit object";

    EXPECT_EQ(kxtest::readText(folder / L"Grüße\\Zähler.log"), "first, 12\nzweite Zeile \xC3\xBC\n");
}

TEST(LogTracing, MovesWhenItsAdministratorIsHandedAnotherState)
{
    const TempFolder first;
    const TempFolder second;
    Scrivo400::Admin::Device device(stateFor(utf8(first.path()), "Diagnostics"));
    Scrivo400::M.to(device).logger() << "one\n";
    device.device_admin().configure(stateFor(utf8(second.path()), "Other"));
    Scrivo400::M.to(device).logger() << "two\n";
    // This event is built without a device, and neither file may contain its text.
    Scrivo400::EventInfo(Scrivo400::M).logger() << "aimed at no device\n";

    EXPECT_EQ(kxtest::readText(first / L"Diagnostics.log"), "one\n");
    EXPECT_EQ(kxtest::readText(second / L"Other.log"), "two\n");
}

TEST(LogTracing, LetsSeveralDevicesAppendToOneFileWithoutInterleaving)
{
    const TempFolder folder;
    constexpr int kDevices = 4;
    constexpr int kEvents = 300;
    std::vector<std::thread> writers;
    // The writer number is captured by value because the loop goes on changing it. The folder can
    // be captured by reference because the threads are joined before it goes away.
    for (int writer = 0; writer < kDevices; ++writer)
        writers.emplace_back([&folder, writer] {
            // A device each, as each module has its own.
            Scrivo400::Admin::Device device(stateFor(utf8(folder.path()), "Shared"));
            const std::string padding(200, static_cast<char>('a' + writer));
            for (int event = 0; event < kEvents; ++event)
                Scrivo400::M.to(device).logger()
                    << std::to_string(writer) << "," << std::to_string(event) << "," << padding << "\n";
        });
    for (std::thread& writer : writers)
        writer.join();

    // Here the script prints just the last number of each writer, so four times 299 means that
    // four writers each delivered 300 events without a gap.
    const kxtest::CommandResult run = kxtest::runShell(folder, R"PY(python3 - <<'END'
seen = {}
for line in open('Shared.log', encoding='utf-8').read().splitlines():
    writer, event, padding = line.split(',')
    assert padding == chr(ord('a') + int(writer)) * 200, line[:40]
    assert int(event) == seen.get(writer, -1) + 1, line[:40]
    seen[writer] = int(event)
print(sorted(seen.values()))
END
)PY");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "[299, 299, 299, 299]\n");
}

constexpr wchar_t kWriterVariable[] = L"KX_TRACING_WRITER";
constexpr wchar_t kFolderVariable[] = L"KX_TRACING_FOLDER";
// The events count from 0, so each writer ends at 399, as the expected output says.
constexpr int kProcessEvents = 400;

void writeAsProcess(const std::string& folder, int writer)
{
    Scrivo400::Admin::Device device(stateFor(folder, "Processes"));
    const std::string padding(300, static_cast<char>('a' + writer));
    for (int event = 0; event < kProcessEvents; ++event)
        Scrivo400::M.to(device).logger() << std::to_string(writer) << "," << std::to_string(event) << "," << padding
                                         << "\n";
}

/// This test's program runs it again in writer processes, which tell themselves apart by the environment.
TEST(LogTracing, LetsSeveralProcessesAppendToOneFile)
{
    wchar_t value[MAX_PATH] = L"";
    // In a writer process the variable is set, and the test writes its events and returns without
    // starting further processes. The number is read first because the same buffer then receives
    // the folder.
    if (GetEnvironmentVariableW(kWriterVariable, value, MAX_PATH)) {
        const int writer = _wtoi(value);
        ASSERT_TRUE(GetEnvironmentVariableW(kFolderVariable, value, MAX_PATH));
        writeAsProcess(utf8(value), writer);
        return;
    }

    constexpr int kWriters = 3;
    const TempFolder folder;
    wchar_t program[MAX_PATH] = L"";
    ASSERT_TRUE(GetModuleFileNameW(nullptr, program, MAX_PATH));
    // The writers receive the folder and not a file, since each device forms the path of
    // "Processes.log" itself.
    SetEnvironmentVariableW(kFolderVariable, folder.path());
    std::vector<afx::UniqueHandle> writers;
    for (int writer = 1; writer <= kWriters; ++writer) {
        SetEnvironmentVariableW(kWriterVariable, std::to_wstring(writer).c_str());
        // The filter must keep step with this test's name, or the new processes would not reach
        // the writing branch above.
        CString commandLine =
            CString::Formatted(L"\"%s\" --gtest_filter=LogTracing.LetsSeveralProcessesAppendToOneFile", program);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(program, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        commandLine.ReleaseBuffer();
        CloseHandle(process.hThread);
        writers.emplace_back(process.hProcess);
    }
    // Cleared so that this process, when it runs the test again, starts writers and does not
    // become one.
    SetEnvironmentVariableW(kWriterVariable, nullptr);
    writeAsProcess(utf8(folder.path()), 0);
    for (const afx::UniqueHandle& writer : writers) {
        // The file is checked after the writers have ended. Each wait has a limit of 60 seconds,
        // so a hanging writer fails the test and does not block it for good.
        ASSERT_EQ(WaitForSingleObject(writer.get(), 60000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(writer.get(), &exitCode);
        EXPECT_EQ(exitCode, 0U);
    }

    const kxtest::CommandResult run = kxtest::runShell(folder, R"PY(python3 - <<'END'
seen = {}
for line in open('Processes.log', encoding='utf-8').read().splitlines():
    writer, event, padding = line.split(',')
    assert padding == chr(ord('a') + int(writer)) * 300, line[:40]
    assert int(event) == seen.get(writer, -1) + 1, line[:40]
    seen[writer] = int(event)
print(sorted(seen.items()))
END
)PY");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "[('0', 399), ('1', 399), ('2', 399), ('3', 399)]\n");
}

} // namespace
