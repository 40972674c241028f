// Small COM objects for the automation tests: a part of a document that records what happens to it, its document
// proxy, and an event sink.
#pragma once

#include <kxlib/kxcomobj.h>

#include "support/host.h"

#include <string>
#include <vector>

namespace comtest {

/// What the objects below did, in order.
extern std::vector<std::string> events;

/// A document proxy that tells of the references it is given.
class DocumentProxy : public KXLib300::KXCOMObject
{
public:
    KXLib300::KXCOMObject* getDocumentProxy() override { return nullptr; }
    unsigned long externalAddRef() override;
    unsigned long externalRelease() override;
    long count() const { return m_dwRef; }
};

/// An automation object of a document, deleted at its final release when `autoDelete` is set.
class Part : public KXLib300::KXCOMObject
{
public:
    explicit Part(KXLib300::KXCOMObject* proxy = nullptr, bool autoDelete = false);
    ~Part() override;

    KXLib300::KXCOMObject* getDocumentProxy() override { return m_proxy; }
    BOOL isAutoDelete() override;
    long count() const { return m_dwRef; }
    bool locked() const { return documentLocked != FALSE; }

private:
    KXLib300::KXCOMObject* m_proxy;
    bool m_autoDelete;
};

/// An IPropertyNotifySink, or a plain IUnknown when it refuses that interface.
class Sink : public IPropertyNotifySink
{
public:
    explicit Sink(bool implementsSink = true) : m_implementsSink(implementsSink) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP OnChanged(DISPID id) override;
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

    ULONG references = 1; ///< The test's own.
    std::vector<DISPID> changes;

private:
    bool m_implementsSink;
};

} // namespace comtest
