// Language DLLs: finding the one of the user interface, and reading texts of other languages.
#pragma once

#include <kxlib/kxdll.h>

namespace KXLib300 {

/// Refuses a DLL whose GetResDllVersion is missing or gives another version.
class KXResourceDLL : public KXDLL
{
public:
    KXResourceDLL(const wchar_t* path, int version) : KXDLL(path), m_expectedVersion(version) {}

    KXReturn initializeDLL() override;

private:
    int m_expectedVersion;
};

/// The search behind KXModule::loadResourceDLL. `result` is null on failure and otherwise belongs to the current
/// module; `language` brings back the language that was used.
KXReturn LoadLanguageResourceDLL(KXResourceDLL*& result, const wchar_t* baseName, int version, LANGID& language);

/// The language's DLL from the module's resource manager, else the current resource module.
HINSTANCE GetLanguageResourceModule(LANGID language);
KXBool LoadStringForLanguage(WORD id, wchar_t* buffer, WORD capacity, LANGID language);

} // namespace KXLib300
