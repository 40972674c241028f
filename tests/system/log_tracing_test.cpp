// The tracing library: where its devices write, in UTF-8, and that several devices append to one file whole.
#include "support/files.h"
#include "support/host.h"

#include <scrivo/scrivo.h>

#include <thread>

namespace {

using kxtest::TempFolder;

std::string utf8(const wchar_t* text)
{
    std::string result(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.pop_back();
    return result;
}

Scrivo400::Admin::DeviceState stateFor(const std::string& folder, const std::string& name)
{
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

} // namespace
