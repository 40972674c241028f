// Dual automation objects: the way back from an interface to its object, and IDispatch from the type library.
#include <kxlib/kxdualobj.h>
#include <kxlib/kxmodule.h>

#include "core/kxassert.h"

namespace KXLib300 {

// Leads from any COM interface back to the C++ object behind it through a private interface, and
// answers IDispatch calls from a type library. getDualIID names the interface to look up,
// getTypeInfo fetches its description from the module, and getIDsOfNames and invoke forward to
// that description. With the null that getDualIID gives here, both end in E_FAIL.
const IID IID_IKXDualObject = {0xB74E9903, 0x4005, 0x11D1, {0x9B, 0xF0, 0x00, 0xA0, 0xC9, 0x32, 0xF7, 0xF4}};

IMPLEMENT_DYNAMIC(KXDualObject, KXCOMObject)

BEGIN_INTERFACE_MAP(KXDualObject, CCmdTarget)
    INTERFACE_PART(KXDualObject, IID_IKXDualObject, DualObject)
END_INTERFACE_MAP()

KXDualObject::KXDualObject() = default;

// The result carries no reference of its own: the one gained by the query is released before
// returning, so the caller must keep the object alive through `unknown`.
KXDualObject* KXDualObject::FromInterface(IUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    IKXDualObject* dual = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IKXDualObject, reinterpret_cast<void**>(&dual))) || !dual)
        return nullptr;
    KXDualObject* object = dual->GetDualObject();
    // Only our own objects should answer the private interface; anything else leads to no object.
    if (!KX_VERIFY(object != nullptr && object->IsKindOf(RUNTIME_CLASS(KXDualObject))))
        object = nullptr;
    dual->Release();
    return object;
}

IDispatch* KXDualObject::getIDispatch(KXBool addRef)
{
    return reinterpret_cast<IDispatch*>(getInterface(IID_IDispatch, addRef));
}

const IID* KXDualObject::getDualIID()
{
    return nullptr;
}

// The caller owns the reference in the result. Null covers a missing IID, a missing module and a
// failed lookup alike.
ITypeInfo* KXDualObject::getTypeInfo(LCID locale)
{
    const IID* iid = getDualIID();
    if (!iid)
        return nullptr;
    KXModule* module = KXModule::GetModule();
    if (!KX_VERIFY_TEXT(module != nullptr, "module != 0"))
        return nullptr;
    ITypeInfo* info = nullptr;
    if (FAILED(module->GetTypeInfoOfGuid(locale, *iid, &info)))
        return nullptr;
    return info;
}

HRESULT KXDualObject::getTypeInfo(UINT index, LCID locale, ITypeInfo** out)
{
    KX_VERIFY_TEXT(index == 0, "itinfo == 0");
    if (!KX_VERIFY_TEXT(out != nullptr, "pptinfo != 0"))
        return E_POINTER;
    *out = getTypeInfo(locale);
    return *out ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT KXDualObject::getIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    afx::ComPtr<ITypeInfo> info;
    // Attach takes over the reference without adding one, so it is released on each way out.
    info.Attach(getTypeInfo(locale));
    if (!info)
        return E_FAIL;
    return info->GetIDsOfNames(names, count, ids);
}

HRESULT KXDualObject::invoke(IDispatch* instance, DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* parameters,
                             VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    afx::ComPtr<ITypeInfo> info;
    info.Attach(getTypeInfo(locale));
    if (!info)
        return E_FAIL;
    // The type info calls through the vtable of `instance`, which must therefore be the interface
    // that getDualIID names.
    return info->Invoke(instance, id, flags, parameters, result, exception, argumentError);
}

KX_IMPLEMENT_PART_UNKNOWN(KXDualObject, DualObject)

KXDualObject* STDMETHODCALLTYPE KXDualObject::XDualObject::GetDualObject()
{
    METHOD_MANAGE_STATE(KXDualObject, DualObject)
    return pThis;
}

} // namespace KXLib300
