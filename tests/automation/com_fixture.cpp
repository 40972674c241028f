// Small COM objects for the automation tests.
#include "automation/com_fixture.h"

namespace comtest {

// Keeps one list, shared by all tests, in which proxies and parts record references, questions and
// deletion in call order, while KXCOMObject does the counting. Tests clear it before the steps
// whose order they check.
std::vector<std::string> events;

unsigned long DocumentProxy::externalAddRef()
{
    events.push_back("lock");
    return KXCOMObject::externalAddRef();
}

unsigned long DocumentProxy::externalRelease()
{
    events.push_back("unlock");
    return KXCOMObject::externalRelease();
}

Part::Part(KXLib300::KXCOMObject* proxy, bool autoDelete) : m_proxy(proxy), m_autoDelete(autoDelete)
{
    // Without this the part would have no IDispatch to hand out.
    EnableAutomation();
}

Part::~Part()
{
    events.push_back("deleted");
}

BOOL Part::isAutoDelete()
{
    events.push_back("asked");
    return m_autoDelete;
}

STDMETHODIMP Sink::QueryInterface(REFIID iid, void** out)
{
    const bool offered =
        IsEqualIID(iid, IID_IUnknown) || (m_implementsSink && IsEqualIID(iid, IID_IPropertyNotifySink));
    *out = offered ? this : nullptr;
    // The out pointer is already null here, as COM asks of a failed query.
    if (!offered)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP Sink::OnChanged(DISPID id)
{
    changes.push_back(id);
    return S_OK;
}

} // namespace comtest
