// The sketch server and late-bound calls.
#include "automation/sketch_fixture.h"

#include "support/files.h"

#include <algorithm>

#include "sketch_i.c"

namespace comtest {

SketchServer::SketchServer() : m_module(LoadLibraryW(kxtest::binaryPath(L"doubles\\sketch_server.dll")))
{
    kxtest::host();
    if (!m_module)
        throw std::runtime_error("the sketch server does not load");
}

afx::ComPtr<ISketch> SketchServer::create() const
{
    using GetClassObject = HRESULT(STDMETHODCALLTYPE*)(REFCLSID, REFIID, void**);
    const auto getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(m_module, "DllGetClassObject")));
    afx::ComPtr<IClassFactory> factory;
    afx::ComPtr<ISketch> sketch;
    if (!getClassObject || FAILED(getClassObject(CLSID_Sketch, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&sketch))))
        throw std::runtime_error("the sketch server makes no sketch");
    return sketch;
}

int SketchServer::openDocuments() const
{
    const auto count = reinterpret_cast<sketch::OpenDocuments>(
        reinterpret_cast<void*>(GetProcAddress(m_module, "sketchOpenDocuments")));
    return count ? count() : -1;
}

VARIANT call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> arguments, HRESULT& status)
{
    VARIANT result;
    VariantInit(&result);
    DISPID id = DISPID_UNKNOWN;
    auto* names = const_cast<LPOLESTR>(name);
    status = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(status))
        return result;
    // IDispatch takes the arguments last first; a property put names its one argument.
    std::reverse(arguments.begin(), arguments.end());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }
    status = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, &result, nullptr, nullptr);
    return result;
}

} // namespace comtest
