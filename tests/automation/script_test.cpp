// A script engine of the system drives a dual object of ours by name and walks its collection with For Each.
#include "automation/sketch_fixture.h"
#include "support/files.h"

#include <kxframe/scoped.h>

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes\\";
/// Well inside the test's own limit, so that a script that hangs is ended and reported.
constexpr DWORD kScriptTimeLimit = 60000;

/// Registers the sketch server for the machine until it goes, as its installer would.
class SketchRegistration
{
public:
    SketchRegistration()
    {
        const CString classKey = CString(kClasses) + L"CLSID\\" + sketch::kClassId;
        set(classKey + L"\\InprocServer32", nullptr, kxtest::binaryPath(L"doubles\\sketch_server.dll"));
        set(classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
        set(classKey + L"\\ProgID", nullptr, sketch::kProgId);
        set(CString(kClasses) + sketch::kProgId + L"\\CLSID", nullptr, sketch::kClassId);
    }
    SketchRegistration(const SketchRegistration&) = delete;
    ~SketchRegistration()
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, CString(kClasses) + L"CLSID\\" + sketch::kClassId);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, CString(kClasses) + sketch::kProgId);
    }

private:
    static void set(const CString& key, const wchar_t* name, const CString& value)
    {
        afx::UniqueKey opened;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, opened.put(), nullptr) ||
            RegSetValueExW(opened.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                           static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t))))
            throw std::runtime_error("the sketch server cannot be registered");
    }
};

struct ScriptRun
{
    DWORD exitCode;
    std::string output;
};

/// Runs the console script host on `script` and waits for it; the library's DLLs are found beside the tests.
ScriptRun runScript(const kxtest::TempFolder& folder, const CString& script)
{
    const CString outputPath = folder / L"output.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    afx::UniqueHandle output(
        CreateFileW(outputPath, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
    if (!output)
        throw std::runtime_error("no output file");
    wchar_t path[32768];
    const DWORD length = GetEnvironmentVariableW(L"PATH", path, 32768);
    SetEnvironmentVariableW(L"PATH", kxtest::binaryPath(L"") + L";" + CString(path, static_cast<int>(length)));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    CString commandLine = L"cscript.exe //nologo \"" + script + L"\"";
    if (!CreateProcessW(nullptr, commandLine.GetBuffer(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        folder.path(), &startup, &process))
        throw std::runtime_error("the script host does not start");
    const afx::UniqueHandle processHandle(process.hProcess);
    const afx::UniqueHandle threadHandle(process.hThread);
    output.reset();
    if (WaitForSingleObject(processHandle.get(), kScriptTimeLimit) != WAIT_OBJECT_0) {
        TerminateProcess(processHandle.get(), 1);
        throw std::runtime_error("the script did not end");
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(processHandle.get(), &exitCode);
    return {exitCode, kxtest::readText(outputPath)};
}

TEST(Script, TheScriptHostDrivesTheSketchByNameAndWithForEach)
{
    kxtest::host();
    const SketchRegistration registration;
    const kxtest::TempFolder folder;
    const ScriptRun run = runScript(folder, kxtest::sourcePath(L"automation\\scripts\\drive_sketch.vbs"));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("sum 6"));
}

} // namespace
