// dispatch-invoke: a late-bound call on a dual object through its IDispatch, which finds the type information of the
// module's type library at each call, against ITypeInfo::Invoke on the same interface with the description at hand.
#include "bench.h"

#include <kxframe/scoped.h>

#include <string>

#include "sketch.h"
#include "sketch_i.c"

namespace {

/// DISPID of ISketch::Add in the sketch's type library.
constexpr DISPID kAdd = 2;

/// The sketch server, beside this program among the doubles; null when it cannot be had.
afx::ComPtr<ISketch> newSketch()
{
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder = folder.substr(0, folder.rfind(L'\\') + 1) + L"doubles\\sketch_server.dll";
    const HMODULE server = FAILED(com) ? nullptr : LoadLibraryW(folder.c_str());
    using GetClassObject = HRESULT(STDMETHODCALLTYPE*)(REFCLSID, REFIID, void**);
    const auto getClassObject =
        server ? reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(server, "DllGetClassObject")))
               : nullptr;
    afx::ComPtr<IClassFactory> factory;
    afx::ComPtr<ISketch> sketch;
    if (!getClassObject || FAILED(getClassObject(CLSID_Sketch, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&sketch))))
        return nullptr;
    return sketch;
}

/// Calls Add(i, 1) each time and checks the running sum, so that a call that went nowhere shows.
template <class Call>
void addRepeatedly(benchmark::State& state, Call&& call)
{
    VARIANT arguments[2];
    arguments[0].vt = VT_I4; // the last argument comes first
    arguments[0].lVal = 1;
    arguments[1].vt = VT_I4;
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    long expected = 0;
    for (auto _ : state) {
        arguments[1].lVal = expected;
        VARIANT result;
        VariantInit(&result);
        if (FAILED(call(parameters, result)) || result.vt != VT_I4 || result.lVal != expected + 1)
            return state.SkipWithError("the call did not add");
        expected = result.lVal;
    }
}

void ours(benchmark::State& state)
{
    const afx::ComPtr<ISketch> sketch = newSketch();
    if (!sketch)
        return state.SkipWithError("the sketch server is missing");
    IDispatch* dispatch = sketch.Get();
    addRepeatedly(state, [&](DISPPARAMS& parameters, VARIANT& result) {
        return dispatch->Invoke(kAdd, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr,
                                nullptr);
    });
}

void baseline(benchmark::State& state)
{
    const afx::ComPtr<ISketch> sketch = newSketch();
    afx::ComPtr<ITypeInfo> info;
    if (!sketch || FAILED(sketch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)))
        return state.SkipWithError("the sketch server is missing");
    addRepeatedly(state, [&](DISPPARAMS& parameters, VARIANT& result) {
        return info->Invoke(sketch.Get(), kAdd, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
    });
}

const kxbench::Row row("dispatch-invoke", 1.25, ours, baseline);

} // namespace
