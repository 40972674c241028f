// Module objects in module states of their own, for the tests of what a module loads.
#pragma once

#include "support/files.h"
#include "support/host.h"

namespace systemtest {

class TestModule : public KXLib300::KXModule
{
public:
    using KXModule::registeredDLLs;

    KXLib300::KXString getProductName() const override { return L"system tests"; }

    int listed() const { return static_cast<int>(registeredDLLs.size()); }
};

/// One of the test language DLLs (L"fitting", L"old_version", L"no_version").
inline CString languageDouble(const wchar_t* kind)
{
    return kxtest::binaryPath(CString(L"doubles\\language_") + kind + L".dll");
}

/// Copies a double into the folder under `name`; throws when it cannot.
inline CString copyDouble(const kxtest::TempFolder& folder, const wchar_t* kind, const wchar_t* name)
{
    const CString target = folder / name;
    if (!CopyFileW(languageDouble(kind), target, FALSE))
        throw std::runtime_error("a test DLL could not be copied");
    return target;
}

/// A module of a DLL that lies in a temporary folder: its module state is current, with a module object, until it
/// goes. Whatever the module still lists is unloaded first, so that the folder can be removed.
class ModuleInFolder
{
public:
    ModuleInFolder()
        : m_anchor(LoadLibraryW(copyDouble(folder, L"fitting", L"anchor.dll"))),
          m_state(m_anchor, true),
          m_scope(&m_state)
    {}
    ModuleInFolder(const ModuleInFolder&) = delete;
    ~ModuleInFolder()
    {
        module.ExitInstance();
        FreeLibrary(m_anchor);
    }

    CString copy(const wchar_t* kind, const wchar_t* name) const { return copyDouble(folder, kind, name); }
    HMODULE anchor() const { return m_anchor; }

    kxtest::TempFolder folder;

private:
    HMODULE m_anchor;
    AFX_MODULE_STATE m_state;
    afx::ModuleStateScope m_scope;

public:
    TestModule module;
};

/// The file of a loaded module; empty for null.
inline CString fileOf(HMODULE module)
{
    return module ? afx::modulePath(module) : CString();
}

} // namespace systemtest
