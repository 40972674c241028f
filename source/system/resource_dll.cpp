// Language DLLs: finding the one of the user interface, and reading texts of other languages.
#include "system/resource_dll.h"

#include "core/failure.h"
#include "core/kxassert.h"

#include <kxlib/kxlocale.h>
#include <kxlib/kxmodule.h>
#include <mirtel.h>

namespace KXLib300 {
namespace {

/// The pseudo-language whose DLL, when there is one, serves whatever language is asked for.
constexpr wchar_t kAnyLanguage[] = L"xx";

using GetResDllVersionFunction = int (*)();

/// The folder of the current module's file, with its backslash.
KXString moduleFolder()
{
    const CString path = afx::modulePath(AfxGetInstanceHandle());
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return path.Left(slash + 1);
}

/// Loads `<folder><baseName><language>.dll`, and for a three-letter language also its two-letter name.
KXReturn tryLanguage(KXResourceDLL*& result, const wchar_t* baseName, int version, KXString language)
{
    language.makeLower();
    KXReturn status = KXRNoError;
    for (;;) {
        KXResourceDLL* dll = nullptr;
        const KXString path = moduleFolder() + baseName + language + L".dll";
        if (!afx::succeeds([&] { dll = new KXResourceDLL(path, version); }))
            return recordFailure(KXRMemoryFull);
        status = dll->loadDLL();
        if (status == KXRNoError) {
            result = dll;
            return status;
        }
        delete dll;
        if (language.GetLength() != 3)
            return status;
        language = language.Left(2);
    }
}

} // namespace

KXReturn KXResourceDLL::initializeDLL()
{
    // Looked up directly: a DLL without the export is refused, which is no fault of the library's to assert.
    const auto answer = reinterpret_cast<GetResDllVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(libraryInstance, "GetResDllVersion")));
    if (!answer)
        return KXRProgrammingError;
    return answer() == m_expectedVersion ? KXRNoError : recordFailure(KXRDLLInitFailed);
}

KXReturn LoadLanguageResourceDLL(KXResourceDLL*& result, const wchar_t* baseName, int version, LANGID& language)
{
    result = nullptr;
    KXReturn status = tryLanguage(result, baseName, version, kAnyLanguage);
    if (status == KXRNoError)
        return status;

    if (language == 0)
        language = GetGlobalLangID();
    KXString requested;
    if (language != 0 && GetLangName(requested, language)) {
        status = tryLanguage(result, baseName, version, requested);
        if (status == KXRNoError)
            return status;
    } else {
        requested.Empty();
    }

    const LANGID userLanguage = GetUserDefaultLangID();
    KXString user;
    if (!GetLangName(user, userLanguage))
        return recordFailure(KXRDLLInitFailed);
    if (!requested.IsEmpty() && _wcsicmp(user.GetString(), requested.GetString()) == 0)
        return status;
    language = userLanguage;
    return tryLanguage(result, baseName, version, user);
}

HINSTANCE GetLanguageResourceModule(LANGID language)
{
    const KXModule* module = KXModule::GetModule();
    KX_ASSERT(module != nullptr);
    HANDLE manager = module ? module->getResourceManagerSession() : nullptr;
    if (HMODULE found = manager ? MirtelGetResourceModule(manager, language) : nullptr)
        return found;
    return AfxGetResourceHandle();
}

KXBool LoadStringForLanguage(WORD id, wchar_t* buffer, WORD capacity, LANGID language)
{
    // A capacity of 0 would ask LoadStringW for a pointer into the resource instead.
    if (capacity == 0)
        return FALSE;
    return LoadStringW(GetLanguageResourceModule(language), id, buffer, capacity) > 0;
}

KXReturn KXModule::loadResourceDLL(const wchar_t* baseName, int version, LANGID language)
{
    KXResourceDLL* dll = nullptr;
    const KXReturn status = LoadLanguageResourceDLL(dll, baseName, version, language);
    if (status != KXRNoError)
        return status;
    AfxSetResourceHandle(dll->getInstance());
    m_uiLanguage = language;
    return KXRNoError;
}

} // namespace KXLib300
