// The COM tables of a command target: the interfaces it implements, the connection points it embeds and the members
// that its automation IDispatch calls.
//
//     class Sketch : public CCmdTarget
//     {
//         BEGIN_INTERFACE_PART(Shape, IShape)
//             STDMETHODIMP Draw() override;
//         END_INTERFACE_PART(Shape)
//         DECLARE_INTERFACE_MAP()
//     };
//
//     BEGIN_INTERFACE_MAP(Sketch, CCmdTarget)
//         INTERFACE_PART(Sketch, IID_IShape, Shape)
//     END_INTERFACE_MAP()
//
// A nested interface object finds its owner with METHOD_PROLOGUE, from its own offset inside the owner.
#pragma once

#include <kxframe/command.h>

#include <cstddef>

/// The offset of a member inside its class. The classes are not standard-layout, but have no virtual bases, so the
/// compiler knows every offset.
#define AFX_MEMBER_OFFSET(Class, member) \
    (_Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Winvalid-offsetof\"") \
         offsetof(Class, member) _Pragma("clang diagnostic pop"))

/// One interface of a class's interface map. The maps are static tables that the macros below make, read by any
/// thread.
struct AFX_INTERFACEMAP_ENTRY
{
    const IID* piid; ///< Null ends the list.
    size_t nOffset;  ///< Of the nested interface object inside the class.
};

/// A class's interface map, which goes on in its base class's.
struct AFX_INTERFACEMAP
{
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

/// One connection point of a class's connection map.
struct AFX_CONNECTIONMAP_ENTRY
{
    const IID* piid; ///< Null ends the list.
    size_t nOffset;  ///< Of the connection point inside the class.
};

/// A class's connection map, which goes on in its base class's.
struct AFX_CONNECTIONMAP
{
    const AFX_CONNECTIONMAP* (*pfnGetBaseMap)();
    const AFX_CONNECTIONMAP_ENTRY* pEntry;
};

/// An automation member. `invoke` gets the call's flags (DISPATCH_METHOD, DISPATCH_PROPERTYGET...), its arguments
/// (last first, as IDispatch passes them) and the place for its result, which may be null.
struct AFX_DISPMAP_ENTRY
{
    const wchar_t* name; ///< Null ends the list. Names compare without regard to case.
    DISPID id;
    HRESULT (*invoke)(CCmdTarget& target, WORD flags, DISPPARAMS* parameters, VARIANT* result);
};

/// A class's dispatch map, which goes on in its base class's.
struct AFX_DISPMAP
{
    const AFX_DISPMAP* (*pfnGetBaseMap)();
    const AFX_DISPMAP_ENTRY* pEntry;
};

// clang-format off

/// Opens a nested interface object X<localClass>, which the class then declares as m_x<localClass>. Its class
/// defines the three IUnknown methods and the interface's own.
#define BEGIN_INTERFACE_PART(localClass, baseInterface) BEGIN_EXPORTED_INTERFACE_PART(, localClass, baseInterface)

/// The same for a class exported by a DLL: a nested class is not exported with its outer one.
#define BEGIN_EXPORTED_INTERFACE_PART(api, localClass, baseInterface) \
    class api X##localClass : public baseInterface \
    { \
    public: \
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override; \
        STDMETHODIMP_(ULONG) AddRef() override; \
        STDMETHODIMP_(ULONG) Release() override;

#define END_INTERFACE_PART(localClass) \
    } m_x##localClass; \
    friend class X##localClass;

/// Inside a method of X<localClass>: `pThis`, the object that holds it.
#define METHOD_PROLOGUE(Class, localClass) \
    Class* pThis = reinterpret_cast<Class*>(reinterpret_cast<BYTE*>(this) - \
                                            AFX_MEMBER_OFFSET(Class, m_x##localClass));

/// The same, also making the object's module state current until the method returns.
#define METHOD_MANAGE_STATE(Class, localClass) \
    METHOD_PROLOGUE(Class, localClass) \
    AFX_MANAGE_STATE(pThis->m_pModuleState);

/// Defines the three IUnknown methods of the interface part m_x<localClass> of `Class` as the object's outside
/// references.
#define IMPLEMENT_PART_UNKNOWN(Class, localClass) \
    STDMETHODIMP Class::X##localClass::QueryInterface(REFIID iid, void** out) \
    { \
        METHOD_PROLOGUE(Class, localClass) \
        return pThis->ExternalQueryInterface(iid, out); \
    } \
    STDMETHODIMP_(ULONG) Class::X##localClass::AddRef() \
    { \
        METHOD_PROLOGUE(Class, localClass) \
        return pThis->ExternalAddRef(); \
    } \
    STDMETHODIMP_(ULONG) Class::X##localClass::Release() \
    { \
        METHOD_PROLOGUE(Class, localClass) \
        return pThis->ExternalRelease(); \
    }

#define DECLARE_INTERFACE_MAP() \
protected: \
    static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(Class, Base) \
    const AFX_INTERFACEMAP* Class::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
    const AFX_INTERFACEMAP* Class::GetThisInterfaceMap() \
    { \
        using ThisClass [[maybe_unused]] = Class; \
        using BaseClass = Base; \
        static const AFX_INTERFACEMAP_ENTRY entries[] = {

#define INTERFACE_PART(Class, iid, localClass) {&(iid), AFX_MEMBER_OFFSET(Class, m_x##localClass)},

#define END_INTERFACE_MAP() \
            {nullptr, 0}}; \
        static const AFX_INTERFACEMAP map{[] { return BaseClass::GetThisInterfaceMap(); }, entries}; \
        return &map; \
    }

#define DECLARE_CONNECTION_MAP() \
protected: \
    static const AFX_CONNECTIONMAP* GetThisConnectionMap(); \
    const AFX_CONNECTIONMAP* GetConnectionMap() const override;

#define BEGIN_CONNECTION_MAP(Class, Base) \
    const AFX_CONNECTIONMAP* Class::GetConnectionMap() const { return GetThisConnectionMap(); } \
    const AFX_CONNECTIONMAP* Class::GetThisConnectionMap() \
    { \
        using ThisClass [[maybe_unused]] = Class; \
        using BaseClass = Base; \
        static const AFX_CONNECTIONMAP_ENTRY entries[] = {

#define CONNECTION_PART(Class, iid, localClass) {&(iid), AFX_MEMBER_OFFSET(Class, m_x##localClass)},

#define END_CONNECTION_MAP() \
            {nullptr, 0}}; \
        static const AFX_CONNECTIONMAP map{[] { return BaseClass::GetThisConnectionMap(); }, entries}; \
        return &map; \
    }

#define DECLARE_DISPATCH_MAP() \
protected: \
    static const AFX_DISPMAP* GetThisDispatchMap(); \
    const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(Class, Base) \
    const AFX_DISPMAP* Class::GetDispatchMap() const { return GetThisDispatchMap(); } \
    const AFX_DISPMAP* Class::GetThisDispatchMap() \
    { \
        using ThisClass [[maybe_unused]] = Class; \
        using BaseClass = Base; \
        static const AFX_DISPMAP_ENTRY entries[] = {

/// HRESULT handler(WORD flags, DISPPARAMS* parameters, VARIANT* result), a member of this class.
#define DISP_HANDLER(name, id, handler) \
    {name, id, [](CCmdTarget& target, WORD flags, DISPPARAMS* parameters, VARIANT* result) -> HRESULT { \
         return (static_cast<ThisClass&>(target).*static_cast<HRESULT (ThisClass::*)(WORD, DISPPARAMS*, VARIANT*)>( \
             handler))(flags, parameters, result); \
     }},

#define END_DISPATCH_MAP() \
            {nullptr, DISPID_UNKNOWN, nullptr}}; \
        static const AFX_DISPMAP map{[] { return BaseClass::GetThisDispatchMap(); }, entries}; \
        return &map; \
    }

// clang-format on
