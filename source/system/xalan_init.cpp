// Starting and ending the XML parser and the XSLT transformer once per process.
#include <kxlib/kxlocale.h>

#include <xalanc/XalanTransformer/XalanTransformer.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <mutex>

namespace KXLib300 {
namespace {

/// Held while this library has the two started. The named mutex, one per process, tells later callers (in any module
/// of the process) that they are started; the name's spelling and its trailing "l" are what the family's modules use.
struct Started
{
    HANDLE mutex = nullptr;
};

std::mutex& startedLock()
{
    static std::mutex lock;
    return lock;
}

Started started;

bool startParser()
{
    try {
        xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale);
        return true;
    } catch (...) {
        return false;
    }
}

bool startTransformer()
{
    try {
        xalanc::XalanTransformer::initialize(xalanc::XalanMemMgrs::getDefaultXercesMemMgr());
        return true;
    } catch (...) {
        return false;
    }
}

void endQuietly(void (*end)())
{
    try {
        end();
    } catch (...) {
        // Swallowed: a library that fails to end has nothing more to give, and no exception may leave here.
    }
}

} // namespace

KXBool InitializeXalan()
{
    const std::lock_guard lock(startedLock());
    wchar_t name[64];
    wsprintfW(name, L"VelmoraReportXalanInitilizeMutex%ul", GetCurrentProcessId());
    SetLastError(ERROR_SUCCESS); // only a fresh answer tells whether the mutex existed
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (!mutex)
        return FALSE;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return FALSE;
    }
    if (!startParser()) {
        CloseHandle(mutex);
        return FALSE;
    }
    if (!startTransformer()) {
        endQuietly([] { xercesc::XMLPlatformUtils::Terminate(); });
        CloseHandle(mutex);
        return FALSE;
    }
    started.mutex = mutex;
    return TRUE;
}

KXBool TerminateXalan()
{
    const std::lock_guard lock(startedLock());
    // The parser counts its starts: ending it for a start that was not ours would end another user's.
    if (!started.mutex)
        return TRUE;
    endQuietly([] { xalanc::XalanTransformer::terminate(); });
    endQuietly([] { xercesc::XMLPlatformUtils::Terminate(); });
    CloseHandle(std::exchange(started.mutex, nullptr));
    return TRUE;
}

} // namespace KXLib300
