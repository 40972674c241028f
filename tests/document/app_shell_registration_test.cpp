// The shell's file types, registered under HKEY_CLASSES_ROOT and read back from the registry.
#include "app_fixture.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/registry.h"
#include "template_fixture.h"

#include <map>

namespace {

using namespace kxtest;

/// Every default value below a key of HKEY_CLASSES_ROOT, by the path below it ("" for the key itself).
std::map<CString, CString> defaultValues(const wchar_t* root)
{
    std::map<CString, CString> values;
    // The walk is held in a std::function captured by reference, so the lambda can call itself for
    // each subkey.
    std::function<void(const CString&)> walk = [&](const CString& relative) {
        // The empty path stands for the root itself. Joining it without this test would leave a
        // trailing backslash on the key name.
        const CString key = relative.IsEmpty() ? CString(root) : CString(root) + L"\\" + relative;
        // A key without a default value gets no entry, so bare parents such as "shell" and
        // "shell\open" do not have to be listed in the expected maps.
        if (const auto value = registryValue(HKEY_CLASSES_ROOT, key, nullptr))
            values[relative] = *value;
        afx::UniqueKey opened;
        // A root that does not exist ends here with an empty map, so a missing type shows up as a
        // failed comparison or a throwing at().
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, opened.put()) != ERROR_SUCCESS)
            return;
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            // RegEnumKeyExW overwrites the length with that of the name it found, so it is set
            // again each round. Otherwise a short name would leave too little room for a longer
            // one after it.
            DWORD length = static_cast<DWORD>(std::size(name));
            if (RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // Each level of the walk has its own name buffer and key handle, so the recursion
            // leaves this enumeration undisturbed. Under "shell", the subkey "open" becomes
            // "shell\open".
            walk(relative.IsEmpty() ? CString(name) : relative + L"\\" + name);
        }
    };
    walk(L"");
    return values;
}

/// The registry of its own, an application in a module state of its own, and the program whose path and icons are
/// registered.
class ShellRegistration : public testing::Test
{
protected:
    // Null is kept away from modulePath, since GetModuleFileNameW would take it to mean the
    // running executable. The program stays empty until a test calls useModule.
    void SetUp() override { program = module == nullptr ? CString() : modulePath(module); }

    static CString modulePath(HMODULE handle)
    {
        wchar_t full[MAX_PATH];
        GetModuleFileNameW(handle, full, MAX_PATH);
        wchar_t shortPath[MAX_PATH];
        // GetShortPathNameW returns 0 when it fails, and then the long path is used. The short
        // form matters to the expectations because it normally holds no blanks and so needs no
        // quotes.
        return GetShortPathNameW(full, shortPath, MAX_PATH) ? CString(shortPath) : CString(full);
    }

    // Sets the application's instance and the expected program path together, so that what gets
    // registered and what the tests compare with come from one module. Call it before
    // RegisterShellFileTypes.
    void useModule(HMODULE handle)
    {
        module = handle;
        app.m_hInstance = handle;
        program = modulePath(handle);
    }

    // The order of the members counts: the registry and the module state are set up before the
    // application and outlive it, since members are destroyed in reverse order.
    IsolatedRegistry registry{{HKEY_CLASSES_ROOT}};
    FreshModuleState state;
    TestApp app;
    HMODULE module = nullptr;
    CString program;
};

/// A module whose file holds many icons, and one whose file holds none.
HMODULE iconLibrary()
{
    // GetModuleHandleW takes no reference and loads nothing: the module has to be in the process
    // already, and the handle must not be freed.
    return GetModuleHandleW(L"shell32.dll");
}
HMODULE iconlessLibrary()
{
    return GetModuleHandleW(L"kxframe-1-0.dll");
}

// Templates are numbered from 1 in the order they are added, and the number becomes the icon
// index: the sketch type gets ",1" and the plan type ",2".
TEST_F(ShellRegistration, AMultipleDocumentTypeOpensByDDEAndGetsTheIconOfItsNumber)
{
    useModule(iconLibrary());
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(L"\nPlan\nPlan\nPlans (*.pln)\n.pln\nKx.Plan\nKx Plan"));
    app.RegisterShellFileTypes(TRUE);

    // The whole map is compared, so a surplus default value fails the test as well. That is how
    // the absence of print verbs is checked here.
    EXPECT_EQ(defaultValues(L"Kx.Sketch"), (std::map<CString, CString>{
                                               {L"", L"Kx Sketch"},
                                               {L"DefaultIcon", program + L",1"},
                                               {L"shell\\open\\ddeexec", L"[open(\"%1\")]"},
                                               {L"shell\\open\\command", program + L" /dde"},
                                           }))
        << "the application does not print from the shell";
    EXPECT_EQ(defaultValues(L"Kx.Plan").at(L"DefaultIcon"), program + L",2");
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L".skp", nullptr), L"Kx.Sketch");
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L".pln", nullptr), L"Kx.Plan");
}

// The first template has an empty type field but still uses up number 1, so the note type is
// number 2. The module has no such icon, and the index falls back to 0.
TEST_F(ShellRegistration, ASingleDocumentTypeThatPrintsGetsItsPrintCommandsAndATemplateWithoutTypeStillCounts)
{
    useModule(iconlessLibrary());
    app.printFromShell = TRUE;
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(L"\nLoose\nLoose\nLoose (*.lse)\n.lse\n\n"));
    app.AddDocTemplate(new NoteTemplate<CSingleDocTemplate>(kSingleStrings));
    app.RegisterShellFileTypes(TRUE);

    // With no type to point to, the extension is not written at all, rather than written with an
    // empty value.
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L".lse", nullptr), std::nullopt);
    const std::map<CString, CString> note = defaultValues(L"Kx.Note");
    EXPECT_EQ(note.at(L"DefaultIcon"), program + L",0") << "the file has no icon of number 2";
    // A single document type has no DDE conversation to receive the file name, so the name goes on
    // the command line as a quoted "%1".
    EXPECT_EQ(note.at(L"shell\\open\\command"), program + L" \"%1\"");
    EXPECT_EQ(note.at(L"shell\\print\\command"), program + L" /p \"%1\"");
    EXPECT_EQ(note.at(L"shell\\printto\\command"), program + L" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
    EXPECT_FALSE(note.contains(L"shell\\open\\ddeexec"));
}

// Each verb gets a pair of values: the command only starts the program with /dde, and the file and
// printer names travel in the ddeexec text.
TEST_F(ShellRegistration, AMultipleDocumentTypeThatPrintsAsksForEveryVerbByDDE)
{
    useModule(iconLibrary());
    app.printFromShell = TRUE;
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.RegisterShellFileTypes(TRUE);
    EXPECT_EQ(defaultValues(L"Kx.Sketch"), (std::map<CString, CString>{
                                               {L"", L"Kx Sketch"},
                                               {L"DefaultIcon", program + L",1"},
                                               {L"shell\\open\\ddeexec", L"[open(\"%1\")]"},
                                               {L"shell\\open\\command", program + L" /dde"},
                                               {L"shell\\print\\ddeexec", L"[print(\"%1\")]"},
                                               {L"shell\\print\\command", program + L" /dde"},
                                               {L"shell\\printto\\ddeexec", L"[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"},
                                               {L"shell\\printto\\command", program + L" /dde"},
                                           }));
}

// The print flag is set on purpose: with FALSE passed, the print command stays away even for an
// application that prints. The open command carries "%1" instead of /dde, although the ddeexec
// text is written all the same.
TEST_F(ShellRegistration, WithoutCompatibilityOnlyTheTypeAndItsOpenCommandAreWritten)
{
    useModule(iconLibrary());
    app.printFromShell = TRUE;
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.RegisterShellFileTypes(FALSE);
    const std::map<CString, CString> sketch = defaultValues(L"Kx.Sketch");
    EXPECT_FALSE(sketch.contains(L"DefaultIcon"));
    EXPECT_EQ(sketch.at(L"shell\\open\\command"), program + L" \"%1\"");
    EXPECT_EQ(sketch.at(L"shell\\open\\ddeexec"), L"[open(\"%1\")]");
    EXPECT_FALSE(sketch.contains(L"shell\\print\\command"));
}

TEST_F(ShellRegistration, AnExtensionOfAnotherTypeIsLeftAloneAndOneOfThisTypeLosesItsStaleNewEntry)
{
    useModule(iconLibrary());
    // The existing owners must be in place before the registration runs, because its treatment of
    // an extension depends on the type already named there.
    setRegistryValue(HKEY_CLASSES_ROOT, L".skp", nullptr, L"Other.Type");
    setRegistryValue(HKEY_CLASSES_ROOT, L".pln", nullptr, L"Kx.Plan");
    setRegistryValue(HKEY_CLASSES_ROOT, L".pln\\ShellNew", L"NullFile", L"");
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(L"\nPlan\nPlan\nPlans (*.pln)\n.pln\nKx.Plan\nKx Plan"));
    app.RegisterShellFileTypes(TRUE);
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L".skp", nullptr), L"Other.Type");
    EXPECT_EQ(defaultValues(L".pln"), (std::map<CString, CString>{{L"", L"Kx.Plan"}}));
}

TEST_F(ShellRegistration, AProgramWhosePathHoldsABlankIsQuotedInItsCommands)
{
    TempFolder folder;
    const CString spaced = folder / L"with blank";
    ASSERT_TRUE(CreateDirectoryW(spaced, nullptr));
    const CString copy = spaced + L"\\tool.dll";
    // The DLL is copied so that a loaded module really has a blank in its path; GetModuleFileNameW
    // reports the place it was loaded from.
    ASSERT_TRUE(CopyFileW(binaryPath(L"kxlibu-3-0_res_en.dll"), copy, FALSE));
    HMODULE loaded = LoadLibraryW(copy);
    ASSERT_NE(loaded, nullptr);
    // The instance is set directly instead of through useModule, because the expected values below
    // are built from the long path.
    app.m_hInstance = loaded;
    // A volume without short names gives back the long path, blank and all; Wine always makes short names.
    const ImportPatch longNames(
        kLibrary, "GetShortPathNameW", +[](LPCWSTR path, LPWSTR out, DWORD capacity) -> DWORD {
            const DWORD length = static_cast<DWORD>(wcslen(path));
            // Follows the contract of the real function: a buffer that is too small yields the
            // size needed with the terminator, success the length without it. A path of 10
            // characters and a capacity of 10 gives 11.
            if (length >= capacity)
                return length + 1;
            wcscpy(out, path);
            return length;
        });
    wchar_t full[MAX_PATH];
    GetModuleFileNameW(loaded, full, MAX_PATH);
    app.AddDocTemplate(new NoteTemplate<CSingleDocTemplate>(kSingleStrings));
    app.AddDocTemplate(new NoteTemplate<CMultiDocTemplate>(kMultiStrings));
    app.RegisterShellFileTypes(TRUE);
    // Only the commands expect the quotes. The icon value further down is compared with the bare
    // path.
    const CString quoted = L"\"" + CString(full) + L"\"";
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L"Kx.Note\\shell\\open\\command", nullptr), quoted + L" \"%1\"");
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L"Kx.Sketch\\shell\\open\\command", nullptr), quoted + L" /dde");
    // The second template's icon is the module's second one, when the module has one (the language DLL's icons are
    // whatever its dialogs need).
    HICON second = nullptr;
    // ExtractIconExW counts from zero, so index 1 asks for the second icon. The expected index is
    // 1 if a handle comes back and 0 otherwise.
    const int iconIndex = ExtractIconExW(full, 1, &second, nullptr, 1) != 0 && second ? 1 : 0;
    // An extracted icon belongs to the caller and has to be destroyed.
    if (second)
        DestroyIcon(second);
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, L"Kx.Note\\DefaultIcon", nullptr),
              CString(full) + CString::Formatted(L",%d", iconIndex))
        << "the shell reads the icon's place up to its last comma, quotes or not";
    // Unloading waits until the path and the icons have been read, and comes before the folder
    // goes out of scope, since Windows does not delete the file of a loaded DLL.
    FreeLibrary(loaded);
}

} // namespace
