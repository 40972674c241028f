// The host module of the test programs.
#pragma once

#include <kxlib/ids/core.h>
#include <kxlib/kxmodule.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

/// Lets GoogleTest show strings.
void PrintTo(const CString& text, std::ostream* out);

namespace KXLib300 {
void PrintTo(const KXString& text, std::ostream* out);
}

namespace kxtest {

inline constexpr wchar_t kLanguageDllBaseName[] = L"kxlibu-3-0_res_";

class HostModule : public KXLib300::KXModule
{
public:
    using KXModule::KXModule;
    using KXModule::SetSilent;

    KXLib300::KXString getProductName() const override { return L"kxlib tests"; }
};

/// The executable's module: started, silent, with OLE initialised and the English language DLL loaded.
/// CTest runs each test in a process of its own.
HostModule& host();

/// Makes another module state current until it goes. The state knows the library and has the English resources, but
/// no module object until the test constructs one.
class FreshModuleState
{
public:
    FreshModuleState();

    AFX_MODULE_STATE* get() { return &m_state; }

private:
    AFX_MODULE_STATE m_state;
    afx::ModuleStateScope m_scope;
};

/// What `action` throws, null when it throws nothing.
template <class Action>
afx::CaughtException thrownBy(Action&& action)
{
    try {
        action();
        return nullptr;
    } catch (CException* exception) {
        return afx::CaughtException(exception);
    }
}

template <class Exception, class Action>
bool throws(Action&& action)
{
    return dynamic_cast<Exception*>(thrownBy(action).get()) != nullptr;
}

/// The codes of the current error chain, newest first.
std::vector<KXLib300::KXReturn> chainCodes();

} // namespace kxtest

#define EXPECT_OK(...) EXPECT_EQ((__VA_ARGS__), ::KXLib300::KXRNoError)
#define ASSERT_OK(...) ASSERT_EQ((__VA_ARGS__), ::KXLib300::KXRNoError)
