// The sketch server, loaded as COM would load it, and late-bound calls through IDispatch.
#pragma once

#include "doubles/sketch_server/sketch_server.h"
#include "support/host.h"

#include "sketch.h"

namespace comtest {

/// Loads the server once for the process; it stays loaded, as its objects may outlive any test's scope.
class SketchServer
{
public:
    SketchServer();

    /// A new sketch through the server's class factory.
    afx::ComPtr<ISketch> create() const;
    int openDocuments() const;

private:
    HMODULE m_module;
};

/// Finds `name` and calls it with `arguments` (first to last); the call's result, or the failure in `status`.
VARIANT call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> arguments, HRESULT& status);

} // namespace comtest
