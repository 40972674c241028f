// Synchronisation objects.
#include <kxframe/exception.h>
#include <kxframe/scoped.h>
#include <kxframe/sync.h>

// Wraps Win32 events and mutexes as kernel handles owned by a common base, and a critical section
// as a plain structure. Event and mutex handles pass through checked, so a failed creation throws
// instead of yielding an object. Waiting and closing are then shared by the base.
IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)

namespace {

HANDLE checked(HANDLE object)
{
    if (!object)
        AfxThrowResourceException();
    return object;
}

} // namespace

CSyncObject::CSyncObject(HANDLE object) : m_hObject(object) {}

CSyncObject::~CSyncObject()
{
    // CloseHandle may change the thread's last error, so it is kept across the destructor.
    const afx::KeepLastError keep;
    if (m_hObject)
        CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout)
{
    const DWORD result = WaitForSingleObject(m_hObject, timeout);
    // An abandoned mutex still belongs to the waiter, so it counts as locked; timeout and failure
    // give FALSE.
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection()
{
    if (!InitializeCriticalSectionAndSpinCount(&m_sect, 0))
        AfxThrowMemoryException();
}

CCriticalSection::~CCriticalSection()
{
    DeleteCriticalSection(&m_sect);
}

CEvent::CEvent(BOOL signalled, BOOL manualReset, const wchar_t* name, SECURITY_ATTRIBUTES* security)
    : CSyncObject(checked(CreateEventW(security, manualReset, signalled, name)))
{}

CMutex::CMutex(BOOL owned, const wchar_t* name, SECURITY_ATTRIBUTES* security)
    : CSyncObject(checked(CreateMutexW(security, owned, name)))
{}
