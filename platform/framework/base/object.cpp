// The root class and the lists of run-time classes that creation by name searches.
#include "framework_module.h"

#include <kxframe/module_state.h>

#include <cstring>

namespace {

bool liesInFramework(const void* address)
{
    HMODULE owner = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const wchar_t*>(address), &owner);
    return owner == afx::frameworkModule();
}

CRuntimeClass* findIn(CRuntimeClass* list, const char* name)
{
    for (CRuntimeClass* each = list; each; each = each->m_pNextClass)
        if (std::strcmp(each->m_lpszClassName, name) == 0)
            return each;
    return nullptr;
}

} // namespace

CRuntimeClass*& afx::frameworkClassList()
{
    static CRuntimeClass* list = nullptr;
    return list;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* each = this; each; each = each->m_pfnGetBaseClass ? each->m_pfnGetBaseClass() : nullptr)
        if (each == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name)
        return nullptr;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    const std::lock_guard lock(afx::listsLock());
    if (CRuntimeClass* found = findIn(state->m_classList, name))
        return found;
    for (const CDynLinkLibrary* library : state->m_libraryList)
        if (CRuntimeClass* found = findIn(library->m_classList, name))
            return found;
    return findIn(afx::frameworkClassList(), name);
}

CRuntimeClass* CObject::GetThisClass()
{
    static CRuntimeClass record{"CObject", CRuntimeClass::kNotSerializable, nullptr, nullptr, nullptr};
    return &record;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return GetThisClass();
}

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

// The framework's own classes must be found from every module state, so they join a list of their own; any other
// class joins the state that is current while its module's static initialisers run. The record is made on first use,
// so the order of the initialisers does not matter.
afx::ClassRegistration::ClassRegistration(CRuntimeClass* runtimeClass)
{
    CRuntimeClass*& list = liesInFramework(runtimeClass) ? frameworkClassList() : AfxGetModuleState()->m_classList;
    const std::lock_guard lock(listsLock());
    for (CRuntimeClass* each = list; each; each = each->m_pNextClass)
        if (each == runtimeClass)
            return;
    runtimeClass->m_pNextClass = list;
    list = runtimeClass;
}
