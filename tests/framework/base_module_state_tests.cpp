// Module states: the current one of each thread, classes created by name across modules, and the resource chain.
#include "base_extension/base_extension.h"
#include "base_regular/base_regular.h"

#include <kxframe/app.h>
#include <kxframe/exception.h>
#include <kxframe/module_state.h>
#include <kxframe/resource_ids.h>
#include <kxframe/scoped.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// The tests build extra module states, switch to them for the length of a block and check what is
// visible from each. Classes are looked up by name in the current state and in the libraries
// joined to it, and resources along a similar chain. An extension library joins states that
// already exist, while a regular one brings its own state and application. Loading and unloading
// happen through scoped owners, so the order of declarations in a test decides which state is
// current when a library leaves.
class CHostWidget : public CObject
{
    DECLARE_DYNCREATE(CHostWidget)
};

IMPLEMENT_DYNCREATE(CHostWidget, CObject)

class CHostOnlyDynamic : public CObject
{
    DECLARE_DYNAMIC(CHostOnlyDynamic)
};

IMPLEMENT_DYNAMIC(CHostOnlyDynamic, CObject)

/// The test extension, loaded while this object lives, in the state current at the time.
class LoadedExtension
{
public:
    // Loading runs the library's DllMain, which links it to the module state current on this
    // thread. The state must therefore be switched before construction if another one is meant.
    LoadedExtension() : m_module(LoadLibraryW(kExtensionFile)) {}

    HMODULE get() const { return m_module.get(); }
    template <class Function>
    Function* function(const char* name) const
    {
        return afx::findExport<Function>(m_module.get(), name);
    }

private:
    afx::UniqueModule m_module;
};

// Counts the entries for one module in a state's library list, so a test can tell a single join
// from a missing or a doubled one.
int librariesOf(const AFX_MODULE_STATE& state, HMODULE module)
{
    return static_cast<int>(std::ranges::count(state.m_libraryList, module, &CDynLinkLibrary::m_hModule));
}

HMODULE frameworkModule()
{
    // GetModuleHandleW adds no reference, so the result must not be freed.
    return GetModuleHandleW(L"kxframe-1-0.dll");
}

TEST(ModuleState, EachThreadStartsInTheExecutablesStateAndSwitchesAlone)
{
    AFX_MODULE_STATE* executable = AfxGetAppModuleState();
    EXPECT_EQ(AfxGetModuleState(), executable);
    EXPECT_EQ(AfxGetStaticModuleState(), executable);
    EXPECT_EQ(executable->m_hCurrentInstanceHandle, GetModuleHandleW(nullptr));
    EXPECT_FALSE(executable->m_bDLL);
    // The file name with its backslash is 16 characters long, so this compares the end of the path
    // without regard to case.
    EXPECT_EQ(afx::modulePath(frameworkModule()).Right(16).CompareNoCase(L"\\kxframe-1-0.dll"), 0);
    // Not the handle of a loaded module. The path must come back empty.
    EXPECT_TRUE(afx::modulePath(reinterpret_cast<HMODULE>(0x10)).IsEmpty());

    AFX_MODULE_STATE other(frameworkModule(), true);
    {
        // The switch lasts until the end of the enclosing block, which is why the block is there.
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetModuleState(), &other);
        EXPECT_EQ(AfxGetInstanceHandle(), frameworkModule());
        AFX_MODULE_STATE* seenByAnotherThread = nullptr;
        // The new thread must start in the executable's state although this one has switched. It
        // is joined before its result is read.
        std::thread([&] { seenByAnotherThread = AfxGetModuleState(); }).join();
        EXPECT_EQ(seenByAnotherThread, executable);
    }
    EXPECT_EQ(AfxGetModuleState(), executable);
}

// Code between a failing system call and its GetLastError may ask for the state, or switch it.
TEST(ModuleState, ReadingAndSwitchingKeepTheLastError)
{
    AFX_MODULE_STATE other(frameworkModule(), true);
    DWORD seen[3] = {};
    // A fresh thread is used because its first question may have to set up data for that thread,
    // and the last error must survive that as well.
    std::thread([&] {
        SetLastError(ERROR_FILE_NOT_FOUND);
        AFX_MODULE_STATE* first = AfxGetModuleState(); // the thread's first question
        seen[0] = GetLastError();
        {
            AFX_MANAGE_STATE(&other);
            seen[1] = GetLastError();
            EXPECT_EQ(AfxGetModuleState(), &other);
        }
        // Read after the block has ended, so it covers the switch back.
        seen[2] = GetLastError();
        EXPECT_EQ(AfxGetModuleState(), first);
    }).join();
    for (const DWORD error : seen)
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(ModuleState, ClassesAreFoundByNameInTheirOwnStateOnly)
{
    CRuntimeClass* found = CRuntimeClass::FromName("CHostWidget");
    ASSERT_EQ(found, RUNTIME_CLASS(CHostWidget));
    const std::unique_ptr<CObject> object(found->CreateObject());
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CHostWidget)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CHostOnlyDynamic)));
    // A class declared only as dynamic cannot be created, so neither the lookup by name nor
    // CreateObject yields anything.
    EXPECT_EQ(CRuntimeClass::FromName("CHostOnlyDynamic"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CHostOnlyDynamic)->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    // It has the executable's own module handle but none of its classes, which shows that the
    // lookup goes by state and not by module.
    AFX_MODULE_STATE other(GetModuleHandleW(nullptr), true);
    AFX_MANAGE_STATE(&other);
    EXPECT_EQ(CRuntimeClass::FromName("CHostWidget"), nullptr);
}

TEST(ModuleState, TheFrameworksOwnClassesAreFoundFromEveryState)
{
    AFX_MODULE_STATE other(GetModuleHandleW(nullptr), true);
    for (AFX_MODULE_STATE* state : {AfxGetAppModuleState(), &other}) {
        AFX_MANAGE_STATE(state);
        CRuntimeClass* window = CRuntimeClass::FromName("CWnd");
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->m_lpszClassName, "CWnd");
        const std::unique_ptr<CObject> object(window->CreateObject());
        EXPECT_TRUE(object && object->IsKindOf(window));
        // The class must be found without being in the state's own list, whichever state is
        // current.
        for (CRuntimeClass* each = state->m_classList; each; each = each->m_pNextClass)
            EXPECT_NE(each, window);
    }
}

TEST(ModuleState, AnExtensionJoinsTheStateThatLoadsItAndAnyThatAsks)
{
    // Declared outside the block so that it outlives the extension and its library list can be
    // inspected after the unload.
    AFX_MODULE_STATE other(GetModuleHandleW(nullptr), true);
    const size_t librariesBefore = AfxGetAppModuleState()->m_libraryList.size();
    {
        const LoadedExtension extension;
        ASSERT_TRUE(extension.get());
        ASSERT_EQ(librariesOf(*AfxGetModuleState(), extension.get()), 1);
        CRuntimeClass* widget = CRuntimeClass::FromName("CExtensionWidget");
        ASSERT_NE(widget, nullptr);
        // Declared after the extension and so destroyed before it, while the code of the widget's
        // destructor is still loaded.
        const std::unique_ptr<CObject> object(widget->CreateObject());
        EXPECT_EQ(object->GetRuntimeClass(), widget);
        // The extension's classes went to its own list, not to the executable's.
        for (CRuntimeClass* each = AfxGetModuleState()->m_classList; each; each = each->m_pNextClass)
            EXPECT_NE(each, widget);
        // The executable's classes are still found.
        EXPECT_EQ(CRuntimeClass::FromName("CHostWidget"), RUNTIME_CLASS(CHostWidget));

        // At the end of the block this switch is undone before the extension is unloaded. The
        // unload thus runs in the executable's state and must still take the entry out of the
        // other one.
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(CRuntimeClass::FromName("CExtensionWidget"), nullptr);
        extension.function<JoinExtensionFunction>("JoinExtension")();
        EXPECT_EQ(librariesOf(other, extension.get()), 1);
        EXPECT_EQ(CRuntimeClass::FromName("CExtensionWidget"), widget);
    }
    // Unloading took the extension out of every state.
    EXPECT_TRUE(other.m_libraryList.empty());
    EXPECT_EQ(AfxGetAppModuleState()->m_libraryList.size(), librariesBefore);
    EXPECT_EQ(CRuntimeClass::FromName("CExtensionWidget"), nullptr);
}

TEST(ModuleState, ResourcesAreSearchedAlongTheChain)
{
    EXPECT_EQ(CString(AfxFindString(AFX_IDS_UNNAMED_FILE)), L"an unnamed file");
    EXPECT_TRUE(AfxFindString(BASE_EXTENSION_STRING).empty());
    const LoadedExtension extension;
    EXPECT_EQ(CString(AfxFindString(BASE_EXTENSION_STRING)), kExtensionText);
    // The extension comes before the framework, and the resource handle before both.
    EXPECT_EQ(CString(AfxFindString(AFX_IDS_UNNAMED_FILE)), kExtensionUnnamedFile);
    const HINSTANCE before = AfxGetResourceHandle();
    // The resource handle is searched first, so the framework's text wins over the extension's
    // again. The old handle has to be put back, as the setting would otherwise stay for later
    // checks.
    AfxSetResourceHandle(frameworkModule());
    EXPECT_EQ(CString(AfxFindString(AFX_IDS_UNNAMED_FILE)), L"an unnamed file");
    AfxSetResourceHandle(before);

    // Strings are stored in blocks of 16, numbered from 1: 0x7A00 >> 4 is 0x7A0, so the block is
    // 0x7A1.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW((BASE_EXTENSION_STRING >> 4) + 1), RT_STRING), extension.get());
    // When no module has the resource, the plain resource handle is returned and not null.
    EXPECT_EQ(AfxFindResourceHandle(L"NO_SUCH_RESOURCE", RT_BITMAP), AfxGetResourceHandle());
}

TEST(ModuleState, FormatStringsReplaceTheirPlaceholders)
{
    CString result;
    AfxFormatString1(result, AFX_IDP_FILE_NONE + CFileException::fileNotFound, L"report.kx");
    EXPECT_EQ(result, L"report.kx was not found.");
    // This message has only one placeholder, so the second text is left unused.
    AfxFormatString2(result, AFX_IDP_FILE_NONE + CFileException::fileNotFound, L"a", L"b");
    EXPECT_EQ(result, L"a was not found.");
    // No string has this number. The result must be emptied and not keep the previous message.
    AfxFormatString1(result, 0x7FF0, L"x");
    EXPECT_TRUE(result.IsEmpty());
}

TEST(ModuleState, SubStringsAreExtractedByIndex)
{
    // Two separators in a row enclose an empty field that counts, so "d" has index 3 and index 4
    // is past the end. An empty text has one empty field, a null one has none.
    const struct
    {
        const wchar_t* text;
        int index;
        BOOL found;
        const wchar_t* field;
    } cases[] = {
        {L"a\nbb\n\nd", 0, TRUE, L"a"}, {L"a\nbb\n\nd", 1, TRUE, L"bb"}, {L"a\nbb\n\nd", 2, TRUE, L""},
        {L"a\nbb\n\nd", 3, TRUE, L"d"}, {L"a\nbb\n\nd", 4, FALSE, L""},  {L"", 0, TRUE, L""},
        {nullptr, 0, FALSE, L""},       {L"a", -1, FALSE, L""},
    };
    for (const auto& each : cases) {
        // Starts with old contents to show that a failed extraction clears the field too.
        CString field(L"old");
        EXPECT_EQ(AfxExtractSubString(field, each.text, each.index), each.found) << each.index;
        EXPECT_EQ(field, each.field);
    }
    CString field;
    EXPECT_TRUE(AfxExtractSubString(field, L"x|y", 1, L'|'));
    EXPECT_EQ(field, L"y");
}

TEST(ModuleState, FrameworkExceptionsAndFailedAllocationsCrossModules)
{
    // Stays loaded until after both handlers, so the exceptions are examined while the module that
    // raised them is present.
    const LoadedExtension extension;
    try {
        extension.function<ThrowFromExtensionFunction>("ThrowFromExtension")();
        FAIL();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        const auto* file = dynamic_cast<CFileException*>(exception.get());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_cause, CFileException::sharingViolation);
        EXPECT_EQ(file->m_strFileName, L"shared.txt");
    }
    const auto allocate = extension.function<AllocateInExtensionFunction>("AllocateInExtension");
    try {
        // The new expression is in the extension, yet its failure must arrive as the framework's
        // memory exception and not as std::bad_alloc.
        allocate(SIZE_MAX / 4);
        FAIL();
    } catch (CException* thrown) {
        EXPECT_TRUE(afx::CaughtException(thrown)->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    }
}

TEST(ModuleState, ADllWithAStateOfItsOwnStartsInItBeforeItsInitialisersAndEndsInIt)
{
    // The library writes to this counter through a pointer while it is being unloaded, so it has
    // to be declared outside the block.
    int exits = 0;
    {
        const afx::UniqueModule regular(LoadLibraryW(kRegularFile));
        ASSERT_TRUE(regular);
        // The library starts in its own state, but the loading thread must be back in the
        // executable's afterwards.
        EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
        afx::findExport<RegularWatchExitsFunction>(regular.get(), "RegularWatchExits")(&exits);
        const RegularReport report = afx::findExport<RegularReportFunction>(regular.get(), "RegularReportState")();
        // Static initialisers run before InitInstance, and the flags below show that the library's
        // own state was current in both.
        EXPECT_STREQ(report.loadOrder, L"initialiser InitInstance ");
        EXPECT_TRUE(report.initialiserSawOwnState);
        EXPECT_TRUE(report.initInstanceSawOwnState);
        EXPECT_TRUE(report.findsOwnClass);
        EXPECT_FALSE(report.findsHostClass);
        EXPECT_STREQ(report.widgetClassName, "CRegularWidget");
        EXPECT_EQ(CRuntimeClass::FromName("CRegularWidget"), nullptr);
        EXPECT_EQ(exits, 0);
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

TEST(ModuleState, ADllsApplicationIsNotTheObjectOfTheThreadThatLoadsIt)
{
    CWinThread* const before = AfxGetThread();
    // Makes sure that this thread's object is the application to begin with, otherwise the
    // comparison after loading would say little.
    ASSERT_EQ(before, AfxGetApp());
    const afx::UniqueModule regular(LoadLibraryW(kRegularFile));
    ASSERT_TRUE(regular);
    EXPECT_EQ(AfxGetThread(), before);
}

TEST(ModuleState, ADllWhoseApplicationFailsToStartIsNotLoadedAndEndsItOnce)
{
    // Clears what an earlier run in this process may have left.
    SetEnvironmentVariableW(kFailingExitVariable, nullptr);
    // LoadLibraryW returns null when the library's entry point reports failure, and the system
    // then unloads the module again.
    EXPECT_EQ(LoadLibraryW(kFailingFile), nullptr);
    EXPECT_EQ(GetModuleHandleW(kFailingFile), nullptr);
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    // The library is gone by now and cannot be asked, so its exit is read from an environment
    // variable. The buffer starts empty, which makes an unset variable fail the comparison too.
    wchar_t exits[64] = L"";
    GetEnvironmentVariableW(kFailingExitVariable, exits, 64);
    EXPECT_STREQ(exits, L"[own]");
}

} // namespace
