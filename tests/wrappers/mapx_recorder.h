// A recording automation object, and a minimal windowed control built on it that stands in for the map control.
#pragma once

#include <kxframe/dispatch.h>

#include <map>
#include <string>
#include <vector>

namespace kxtest {

/// One argument as it arrived: its type and a rendering of its value.
struct Argument
{
    VARTYPE type;
    std::wstring value;
    bool operator==(const Argument&) const = default;
};

struct Invocation
{
    DISPID id;
    WORD flags;
    /// In declaration order, the named value of a put last.
    std::vector<Argument> arguments;
    std::vector<DISPID> named;
};

/// Records every Invoke and answers with `answer`, or fails with `failure` (DISP_E_EXCEPTION carries `description`).
/// Its names resolve through `names`; each look-up is recorded. It counts its references.
class Recorder : public IDispatch
{
public:
    Recorder();
    virtual ~Recorder();

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) override;

    LONG references() const { return m_references; }

    std::vector<Invocation> invocations;
    std::vector<std::wstring> namesAsked;
    std::map<std::wstring, DISPID> names;
    COleVariant answer;
    HRESULT failure = S_OK;
    std::wstring description = L"the map said no";

protected:
    /// Other interfaces of a subclass; null for none.
    virtual void* interfaceFor(REFIID) { return nullptr; }

private:
    LONG m_references = 1;
};

/// How `value` is recorded: numbers in decimal, texts as they are, VT_ERROR as its code in hexadecimal, objects and
/// references as "object"/"reference".
std::wstring render(const VARIANT& value);

/// Registers a class object for `clsid` in this process whose objects are MapControls, until it goes.
class MapControlClass
{
public:
    explicit MapControlClass(REFCLSID clsid);
    MapControlClass(const MapControlClass&) = delete;
    ~MapControlClass();

    /// The last control made, and the licence key and the state it was given.
    static Recorder* lastControl();
    static std::wstring lastLicence();
    static std::string lastState();
    static bool initialisedNew();

private:
    DWORD m_cookie = 0;
};

} // namespace kxtest
