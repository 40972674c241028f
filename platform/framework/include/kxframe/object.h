// The root class and its run-time class records.
#pragma once

#include <kxframe/win32.h>

class CArchive;
class CObject;

/// Describes a class derived from CObject. Each class has exactly one record, so records compare by address.
struct KXFRAME_API CRuntimeClass
{
    static constexpr UINT kNotSerializable = 0xFFFF;

    const char* m_lpszClassName; ///< As written in the IMPLEMENT_ macro, which stands inside the class's namespace.
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();
    CRuntimeClass* m_pNextClass; ///< The next class in the list of the module that registered this one.

    /// A new default-constructed object, which the caller owns; null when the class offers no dynamic creation.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    /// Finds a DYNCREATE or SERIAL class of the current module or its extension libraries; null when there is none.
    static CRuntimeClass* FromName(const char* name);
};

/// The root of the framework's classes: a run-time class record and Serialize. Not copyable; derived classes say
/// who owns them and on which thread they live.
class KXFRAME_API CObject
{
public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    virtual void Serialize(CArchive& archive);

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

protected:
    CObject() = default;
};

namespace afx {

/// Lists a class in the module state that is current while its module loads.
struct KXFRAME_API ClassRegistration
{
    explicit ClassRegistration(CRuntimeClass* runtimeClass);
};

} // namespace afx

#define RUNTIME_CLASS(Class) (Class::GetThisClass())
#define DYNAMIC_DOWNCAST(Class, object) (dynamic_cast<Class*>(object))

/// Gives a class a run-time class record. Like the two below, it leaves the access public.
#define DECLARE_DYNAMIC(Class) \
public: \
    static CRuntimeClass* GetThisClass(); \
    CRuntimeClass* GetRuntimeClass() const override;

/// Also lets the framework create objects, through a default constructor that may be protected.
#define DECLARE_DYNCREATE(Class) \
    DECLARE_DYNAMIC(Class) \
    static CObject* CreateObject();

/// Also lets archives store and load objects through pointers.
#define DECLARE_SERIAL(Class) DECLARE_DYNCREATE(Class)

#define AFX_IMPLEMENT_CLASS(Class, Base, schema, create) \
    CRuntimeClass* Class::GetThisClass() \
    { \
        static CRuntimeClass record{#Class, schema, create, &Base::GetThisClass, nullptr}; \
        return &record; \
    } \
    CRuntimeClass* Class::GetRuntimeClass() const \
    { \
        return GetThisClass(); \
    }

#define AFX_PASTE_TOKENS(first, second) first##second
#define AFX_UNIQUE_NAME(prefix, number) AFX_PASTE_TOKENS(prefix, number)

#define IMPLEMENT_DYNAMIC(Class, Base) AFX_IMPLEMENT_CLASS(Class, Base, CRuntimeClass::kNotSerializable, nullptr)

#define IMPLEMENT_SERIAL(Class, Base, schema) \
    AFX_IMPLEMENT_CLASS(Class, Base, schema, &Class::CreateObject) \
    CObject* Class::CreateObject() \
    { \
        return new Class; \
    } \
    static const afx::ClassRegistration AFX_UNIQUE_NAME(afxClassRegistration, __COUNTER__)(Class::GetThisClass());

#define IMPLEMENT_DYNCREATE(Class, Base) IMPLEMENT_SERIAL(Class, Base, CRuntimeClass::kNotSerializable)
