// An application object of the tests' own, in a module state of its own.
#pragma once

#include "support/host.h"

#include <kxlib/kxapp.h>

namespace kxtest {

/// Its main window is a plain frame, or none when `failMainWindow` is set.
class TestApp : public KXLib300::KXApp
{
public:
    explicit TestApp(const wchar_t* helpKey = nullptr) : KXApp(helpKey) {}

    KXLib300::KXString getProductName() const override { return L"kxlib application tests"; }
    CWnd* createMainWindow() override;
    BOOL needRegisterShellFileTypes() const override { return registerTypes; }
    KXLib300::KXBool canPrintFromShell() const override { return printFromShell; }

    using KXApp::registerShellFileTypes;
    using KXModule::SetSilent;
    const KXLib300::KXHelpManager& help() const { return helpManager; }

    bool failMainWindow = false;
    BOOL registerTypes = FALSE;
    KXLib300::KXBool printFromShell = FALSE;
};

} // namespace kxtest
