// A DLL with a module state of its own for the framework's tests, loaded at run time. Its class CRegularWidget is
// created by name in its own state only.
#pragma once

inline constexpr wchar_t kRegularFile[] = L"base_regular_tests.dll";
/// The same DLL, built so that its InitInstance fails. Each ExitInstance adds to this variable "[own]" when it ran in
/// the DLL's state, else "[other]".
inline constexpr wchar_t kFailingFile[] = L"base_failing_tests.dll";
inline constexpr wchar_t kFailingExitVariable[] = L"BASE_FAILING_EXIT";

struct RegularReport
{
    const wchar_t* loadOrder; ///< The steps of loading, separated by spaces.
    bool initialiserSawOwnState;
    bool initInstanceSawOwnState;
    bool findsOwnClass;
    bool findsHostClass;
    const char* widgetClassName; ///< Of an object that the DLL created by name.
};

/// Answers from inside the DLL's state.
using RegularReportFunction = RegularReport();
/// Counts each ExitInstance of the DLL's application in `*exits`, which must outlive the DLL.
using RegularWatchExitsFunction = void(int* exits);
