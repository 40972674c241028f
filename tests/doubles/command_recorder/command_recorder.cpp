// command_recorder: appends its command line, as one UTF-8 line, to the file that the environment variable
// KXTEST_COMMAND_RECORD names, and ends with exit code 0; 1 when the variable is missing or the file cannot be
// written. It lies apart from the C++ runtime's DLLs, so it uses none of the runtime.
#include <windows.h>

int main()
{
    wchar_t record[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"KXTEST_COMMAND_RECORD", record, MAX_PATH))
        return 1;
    const wchar_t* line = GetCommandLineW();
    static char text[65536];
    const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, text, sizeof text - 1, nullptr, nullptr);
    if (size <= 0)
        return 1;
    text[size - 1] = '\n';
    const HANDLE file = CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    return wrote && written == static_cast<DWORD>(size) ? 0 : 1;
}
