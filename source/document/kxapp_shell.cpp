// Registering the application's document types with the shell, under HKEY_CLASSES_ROOT.
#include <kxlib/kxapp.h>

#include <kxframe/doc_template.h>

#include "core/kxassert.h"

#include <shellapi.h>

namespace KXLib300 {

namespace {

constexpr wchar_t kDefaultIconKey[] = L"%s\\DefaultIcon";
constexpr wchar_t kVerbKey[] = L"%s\\shell\\%s\\%s";
constexpr wchar_t kShellNewKey[] = L"%s\\ShellNew";
constexpr wchar_t kCommand[] = L"command";
constexpr wchar_t kDdeExec[] = L"ddeexec";

constexpr wchar_t kOpenDde[] = L"[open(\"%1\")]";
constexpr wchar_t kPrintDde[] = L"[print(\"%1\")]";
constexpr wchar_t kPrintToDde[] = L"[printto(\"%1\",\"%2\",\"%3\",\"%4\")]";

constexpr wchar_t kSingleOpen[] = L" \"%1\"";
constexpr wchar_t kSinglePrint[] = L" /p \"%1\"";
constexpr wchar_t kSinglePrintTo[] = L" /pt \"%1\" \"%2\" \"%3\" \"%4\"";
constexpr wchar_t kDdeArgument[] = L" /dde";

/// The size, in characters, of what is read of an extension's current type.
constexpr DWORD kExtensionValueLength = 520;

/// Writes the default value of a key below HKEY_CLASSES_ROOT, creating the key.
bool writeDefaultValue(const CString& key, const CString& value)
{
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const afx::UniqueKey owner(opened);
    const auto bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    return RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()), bytes) ==
           ERROR_SUCCESS;
}

/// The default value of a key below HKEY_CLASSES_ROOT; empty when the key or the value is missing.
CString readDefaultValue(const CString& key)
{
    wchar_t value[kExtensionValueLength] = {};
    DWORD bytes = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return {};
    const afx::UniqueKey owner(opened);
    if (RegQueryValueExW(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return CString(value, static_cast<int>(wcsnlen(value, bytes / sizeof(wchar_t))));
}

/// The program as the shell's commands name it: its short name, quoted when it still holds a blank (a path with a
/// blank would otherwise be split by the shell).
struct ProgramPaths
{
    CString plain;  ///< For the icon line, which the shell splits at its last comma.
    CString quoted; ///< For the command lines.
};

ProgramPaths programPaths(HINSTANCE instance)
{
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(instance, full, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameW(full, shortPath, MAX_PATH);
    const CString path = shortLength != 0 && shortLength < MAX_PATH ? CString(shortPath) : CString(full);
    return {path, path.Find(L' ') >= 0 ? L"\"" + path + L"\"" : path};
}

/// Whether the program's file holds an icon of that index.
bool hasIcon(const CString& program, int index)
{
    HICON icon = nullptr;
    if (ExtractIconExW(program, index, &icon, nullptr, 1) == 0 || !icon)
        return false;
    DestroyIcon(icon);
    return true;
}

/// What one template registers: the keys and their values, in the order they are written.
struct Registration
{
    CString fileTypeId;
    std::vector<std::pair<CString, CString>> keys;
    CString extension;
};

Registration describe(const CDocTemplate& docTemplate, int number, BOOL compat, bool printVerbs,
                      const ProgramPaths& program)
{
    Registration registration;
    CString id;
    if (!docTemplate.GetDocString(id, CDocTemplate::regFileTypeId))
        return registration;
    KX_ASSERT(id.Find(L' ') < 0);
    CString typeName;
    if (!docTemplate.GetDocString(typeName, CDocTemplate::regFileTypeName))
        typeName = id;
    CString windowTitle;
    const bool single = docTemplate.GetDocString(windowTitle, CDocTemplate::windowTitle);

    CString open = program.quoted;
    CString print = program.quoted;
    CString printTo = program.quoted;
    if (single) {
        open += kSingleOpen;
        print += kSinglePrint;
        printTo += kSinglePrintTo;
    } else if (compat) {
        open += kDdeArgument;
        print += kDdeArgument;
        printTo += kDdeArgument;
    } else {
        open += kSingleOpen;
    }
    const auto verbKey = [&](const wchar_t* verb, const wchar_t* kind) {
        return CString::Formatted(kVerbKey, id.GetString(), verb, kind);
    };

    auto& keys = registration.keys;
    keys.emplace_back(id, typeName);
    if (compat) {
        const int iconIndex = hasIcon(program.plain, number) ? number : 0;
        keys.emplace_back(CString::Formatted(kDefaultIconKey, id.GetString()),
                          program.plain + CString::Formatted(L",%d", iconIndex));
    }
    if (!single) {
        keys.emplace_back(verbKey(L"open", kDdeExec), kOpenDde);
        if (compat && printVerbs) {
            keys.emplace_back(verbKey(L"print", kDdeExec), kPrintDde);
            keys.emplace_back(verbKey(L"printto", kDdeExec), kPrintToDde);
        }
    }
    keys.emplace_back(verbKey(L"open", kCommand), open);
    if (compat && printVerbs) {
        keys.emplace_back(verbKey(L"print", kCommand), print);
        keys.emplace_back(verbKey(L"printto", kCommand), printTo);
    }
    registration.fileTypeId = id;
    docTemplate.GetDocString(registration.extension, CDocTemplate::filterExt);
    return registration;
}

/// Claims a free extension for the type; an extension of this type loses its stale "ShellNew" key, and one of another
/// type is left alone.
void registerExtension(const Registration& registration)
{
    const CString& extension = registration.extension;
    KX_ASSERT(extension[0] == L'.');
    const CString current = readDefaultValue(extension);
    if (current.IsEmpty())
        writeDefaultValue(extension, registration.fileTypeId);
    else if (current == registration.fileTypeId)
        RegDeleteTreeW(HKEY_CLASSES_ROOT, CString::Formatted(kShellNewKey, extension.GetString()));
}

} // namespace

void KXApp::RegisterShellFileTypes(int compat)
{
    const ProgramPaths program = programPaths(m_hInstance ? m_hInstance : AfxGetInstanceHandle());
    if (program.plain.IsEmpty())
        return;
    const bool printVerbs = canPrintFromShell() != FALSE;
    int number = 0;
    for (POSITION position = GetFirstDocTemplatePosition(); position;) {
        // Every template counts in the icons' numbering, also one that registers nothing.
        const Registration registration =
            describe(*GetNextDocTemplate(position), ++number, compat, printVerbs, program);
        if (registration.fileTypeId.IsEmpty())
            continue;
        bool written = true;
        for (const auto& [key, value] : registration.keys) {
            written = writeDefaultValue(key, value);
            if (!written)
                break;
        }
        if (written && !registration.extension.IsEmpty())
            registerExtension(registration);
    }
}

} // namespace KXLib300
