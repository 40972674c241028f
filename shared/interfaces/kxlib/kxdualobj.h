// Dual automation objects, whose IDispatch comes from the type library of the host module, and automation
// collections with one-based enumerators.
//
//     class Sketch : public KXLib300::KXDualWrapperObject
//     {
//         const IID* getDualIID() override { return &IID_ISketch; }
//         BEGIN_INTERFACE_PART(Sketch, ISketch)
//             KX_DECLARE_DUAL_DISPATCH()
//             STDMETHODIMP get_Name(BSTR* name) override;
//         END_INTERFACE_PART(Sketch)
//         DECLARE_INTERFACE_MAP()
//     };
//
//     BEGIN_INTERFACE_MAP(Sketch, KXDualWrapperObject)
//         INTERFACE_PART(Sketch, IID_ISketch, Sketch)
//         INTERFACE_PART(Sketch, IID_IDispatch, Sketch)
//     END_INTERFACE_MAP()
//     KX_IMPLEMENT_DUAL_DISPATCH(Sketch, Sketch)
#pragma once

#include <kxlib/kxcomobj.h>

namespace KXLib300 {

class KXDualObject;

/// {B74E9903-4005-11D1-9BF0-00A0C932F7F4}: leads from any interface of a dual object back to the object.
extern KXLIB_API const IID IID_IKXDualObject;

/// The private interface that every dual object of ours answers, so that an interface a client hands back can be
/// traced to its object.
struct IKXDualObject : public IUnknown
{
    /// The object behind the interface, without a reference.
    virtual KXDualObject* STDMETHODCALLTYPE GetDualObject() = 0;
};

/// A COM object with a dual interface. Its IDispatch is whatever its interface map lists under IID_IDispatch: the
/// dual interface, whose IDispatch methods the protected helpers implement from the module's type library. Errors
/// reach clients only as the results of the type library's Invoke; the object keeps no error object.
class KXLIB_API KXDualObject : public KXCOMObject
{
    DECLARE_DYNAMIC(KXDualObject)

    KXDualObject();

    /// The object of ours behind an interface a client hands back; null for a null pointer or a foreign object.
    static KXDualObject* FromInterface(IUnknown* unknown);

    IDispatch* getIDispatch(KXBool addRef) override;
    /// The IID of the dual interface; null, the default, for none.
    virtual const IID* getDualIID();

protected:
    /// The description of the dual interface in `locale`, with a reference; null without a dual IID or when the
    /// module's type library lacks it. Looked up anew at each call (the module's cache keeps it).
    ITypeInfo* getTypeInfo(LCID locale);

    // The IDispatch methods of the dual interface. Without type information the last two give E_FAIL and the first
    // TYPE_E_ELEMENTNOTFOUND with a null `*out`. `instance` is the dual interface; the IIDs are not used.
    HRESULT getTypeInfo(UINT index, LCID locale, ITypeInfo** out);
    HRESULT getIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids);
    HRESULT invoke(IDispatch* instance, DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError);

    // Its methods count as outside references, and run in the object's module state.
    BEGIN_EXPORTED_INTERFACE_PART(KXLIB_API, DualObject, IKXDualObject)
        KXDualObject* STDMETHODCALLTYPE GetDualObject() override;
    END_INTERFACE_PART(DualObject)

    DECLARE_INTERFACE_MAP()
};

/// A dual object that is told its document proxy when it is made, and deletes itself at its final release.
class KXLIB_API KXDualWrapperObject : public KXDualObject
{
public:
    KXDualWrapperObject() = default;
    /// `documentProxy` is not owned; it must outlive the object.
    explicit KXDualWrapperObject(KXCOMObject* documentProxy) : m_documentProxy(documentProxy) {}

    KXCOMObject* getDocumentProxy() override { return m_documentProxy; }
    BOOL isAutoDelete() override { return TRUE; }

private:
    KXCOMObject* m_documentProxy = nullptr;
};

/// An automation collection whose IEnumVARIANT hands out its items, from item 1, as VT_DISPATCH. The position lives
/// in the collection: clients that ask one collection for its enumerator share it; Clone makes another collection.
class KXLIB_API KXCollection : public KXDualWrapperObject
{
public:
    KXCollection() = default;
    explicit KXCollection(KXCOMObject* documentProxy) : KXDualWrapperObject(documentProxy) {}

    /// A new collection over the same items, at its own position; null when memory runs out.
    virtual KXCollection* cloneCollection() = 0;
    virtual int getCount() = 0;
    /// The item at a 1-based index, with a reference for the caller; null on failure.
    virtual IDispatch* getItem(int index) = 0;

protected:
    // clang-format off
    BEGIN_EXPORTED_INTERFACE_PART(KXLIB_API, EnumVARIANT, IEnumVARIANT)
        STDMETHODIMP Next(ULONG count, VARIANT* items, ULONG* fetched) override;
        STDMETHODIMP Skip(ULONG count) override;
        STDMETHODIMP Reset() override;
        STDMETHODIMP Clone(IEnumVARIANT** out) override;

        long m_position = 0; ///< Items passed so far.
    END_INTERFACE_PART(EnumVARIANT)
    // clang-format on

    DECLARE_INTERFACE_MAP()
};

} // namespace KXLib300

// clang-format off

/// Inside an interface part of a dual object: declares the IDispatch methods.
#define KX_DECLARE_DUAL_DISPATCH() \
    STDMETHODIMP GetTypeInfoCount(UINT* count) override; \
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override; \
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override; \
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, \
                        EXCEPINFO* exception, UINT* argumentError) override;

/// Defines the IUnknown methods of the interface part m_x<localClass> of `Class`, a KXCOMObject, as outside
/// references, each in the object's module state.
#define KX_IMPLEMENT_PART_UNKNOWN(Class, localClass) \
    STDMETHODIMP Class::X##localClass::QueryInterface(REFIID iid, void** out) \
    { \
        METHOD_MANAGE_STATE(Class, localClass) \
        return pThis->externalQueryInterface(iid, out); \
    } \
    STDMETHODIMP_(ULONG) Class::X##localClass::AddRef() \
    { \
        METHOD_MANAGE_STATE(Class, localClass) \
        return pThis->externalAddRef(); \
    } \
    STDMETHODIMP_(ULONG) Class::X##localClass::Release() \
    { \
        METHOD_MANAGE_STATE(Class, localClass) \
        return pThis->externalRelease(); \
    }

/// Defines the IUnknown methods of the dual interface part m_x<localClass> of `Class` as outside references, and
/// its IDispatch methods through the helpers of KXDualObject, each in the object's module state.
#define KX_IMPLEMENT_DUAL_DISPATCH(Class, localClass) \
    KX_IMPLEMENT_PART_UNKNOWN(Class, localClass) \
    STDMETHODIMP Class::X##localClass::GetTypeInfoCount(UINT* count) \
    { \
        if (!count) \
            return E_POINTER; \
        *count = 1; \
        return S_OK; \
    } \
    STDMETHODIMP Class::X##localClass::GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) \
    { \
        METHOD_MANAGE_STATE(Class, localClass) \
        return pThis->getTypeInfo(index, locale, out); \
    } \
    STDMETHODIMP Class::X##localClass::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, \
                                                     DISPID* ids) \
    { \
        METHOD_MANAGE_STATE(Class, localClass) \
        return pThis->getIDsOfNames(iid, names, count, locale, ids); \
    } \
    STDMETHODIMP Class::X##localClass::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, \
                                              VARIANT* result, EXCEPINFO* exception, UINT* argumentError) \
    { \
        METHOD_MANAGE_STATE(Class, localClass) \
        return pThis->invoke(this, id, iid, locale, flags, parameters, result, exception, argumentError); \
    }

// clang-format on
