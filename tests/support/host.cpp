// The host module of the test programs.
#include "support/host.h"

#include <cstdio>
#include <cstdlib>

void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << afx::narrow(text.View(), CP_UTF8) << '"';
}

namespace KXLib300 {

void PrintTo(const KXString& text, std::ostream* out)
{
    ::PrintTo(static_cast<const CString&>(text), out);
}

} // namespace KXLib300

namespace kxtest {
namespace {

constexpr wchar_t kEnglishDll[] = L"kxlibu-3-0_res_en.dll";

[[noreturn]] void cannotStart(const char* why)
{
    std::fprintf(stderr, "error: the test host could not start: %s\n", why);
    std::fflush(stderr);
    // Without a host no test can run, so the whole process ends with a failing status.
    std::exit(1);
}

HostModule& startHost()
{
    // Constructing the object makes it the application object of the executable's module state.
    static HostModule module;
    if (!AfxWinInit(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL))
        cannotStart("the framework did not initialise");
    if (!module.InitInstance())
        cannotStart("InitInstance failed");
    if (FAILED(KXLib300::KXModule::OleInit()))
        cannotStart("OLE did not initialise");
    // Any result other than zero counts as a failure.
    if (module.loadResourceDLL(kLanguageDllBaseName, KX_RESOURCE_VERSION, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)))
        cannotStart("the English language DLL did not load");
    return module;
}

} // namespace

HostModule& host()
{
    // The first call starts the host and later calls return the same object. A failed start ends
    // the process, so no caller sees a half-started host.
    static HostModule& module = startHost();
    return module;
}

// The scope is declared after the state and so is destroyed before it. InitKXLIB runs in the body,
// when the new state is already current.
FreshModuleState::FreshModuleState() : m_state(GetModuleHandleW(nullptr), true), m_scope(&m_state)
{
    KXLib300::InitKXLIB();
    // This finds the DLL only if it is already loaded, as host() does; otherwise the state's
    // resource handle is left as it was.
    if (const HMODULE english = GetModuleHandleW(kEnglishDll))
        AfxSetResourceHandle(english);
}

// An empty chain gives an empty vector.
std::vector<KXLib300::KXReturn> chainCodes()
{
    std::vector<KXLib300::KXReturn> codes;
    const KXLib300::KXErrorChain chain = KXLib300::GetKXErrorChain();
    for (const KXLib300::KXErrorInfo* record = chain.getErrorInfo(); record; record = record->getPrev())
        codes.push_back(record->getCode());
    return codes;
}

} // namespace kxtest
