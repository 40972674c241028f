// OLE client items: the record form, the object's sub-storage and its hand-over around a document's save.
#include <kxlib/kxdoc.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxoleitm.h>
#include <kxlib/kxrecarc.h>

#include <kxframe/scoped.h>

#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <utility>

namespace KXLib300 {

namespace {

/// The status of a failed system result; 0 for success.
KXReturn statusOf(HRESULT result)
{
    return SUCCEEDED(result) ? KXRNoError : KXErrorChain::KXReturnFromScode(result);
}

} // namespace

KXReturn KXOleItem::store(KXRecordArchive& archive)
{
    KX_ASSERT(m_pDocument != nullptr);
    KX_ASSERT(m_lpObject != nullptr);
    KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned long>(m_dwItemNumber)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned short>(m_bMoniker ? 1 : 0)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned long>(m_nDrawAspect)));
    // Reserved: written for readers of the form, never read back.
    KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned short>(0)));
    return storeOleObject();
}

KXReturn KXOleItem::storeOleObject()
{
    KXDoc* document = kxDocument();
    if (!KX_VERIFY(document != nullptr && document->GetRootStorage() != nullptr) ||
        !KX_VERIFY(m_lpNewStorage == nullptr) || !KX_VERIFY(m_lpStorage != nullptr) ||
        !KX_VERIFY(m_lpObject != nullptr))
        return KXRStoreError(KXRProgrammingError, __LINE__, __FILE_NAME__, KXRNoError, L"item without storage");
    if (!KX_VERIFY_TEXT(afx::queryInterface<IPersistStorage>(m_lpObject), "lpPersistStorage != NULL"))
        return KXRStoreError(KXRProgrammingError, __LINE__, __FILE_NAME__, KXRNoError, L"no IPersistStorage");
    return statusOf(SaveObject());
}

KXReturn KXOleItem::load(KXRecordArchive& archive, unsigned long& counter)
{
    if (!KX_VERIFY(kxDocument() != nullptr) || !KX_VERIFY(m_lpObject == nullptr))
        return KXRStoreError(KXRProgrammingError, __LINE__, __FILE_NAME__, KXRNoError, L"item not empty");
    unsigned long number = 0;
    unsigned short moniker = 0;
    unsigned long aspect = 0;
    KX_RETURN_IF_FAILED(archive.load(number, counter));
    m_dwItemNumber = number;
    KX_RETURN_IF_FAILED(archive.load(moniker, counter));
    m_bMoniker = moniker;
    KX_RETURN_IF_FAILED(archive.load(aspect, counter));
    m_nDrawAspect = static_cast<DVASPECT>(aspect);
    return loadOleObject();
}

KXReturn KXOleItem::loadOleObject()
{
    KXDoc* document = kxDocument();
    if (!KX_VERIFY(document != nullptr && document->GetRootStorage() != nullptr) ||
        !KX_VERIFY(m_lpStorage == nullptr && m_lpLockBytes == nullptr))
        return KXRStoreError(KXRProgrammingError, __LINE__, __FILE_NAME__, KXRNoError, L"item storage in use");
    const BOOL reassign = m_bMoniker;
    m_bMoniker = FALSE;
    const HRESULT loaded = LoadObject(reassign);
    if (loaded == E_FAIL && m_lpObject == nullptr)
        return KXRProgrammingError; // the framework could not finish the item
    if (FAILED(loaded))
        return statusOf(loaded);
    KX_ASSERT(!reassign || m_bMoniker);
    return KXRNoError;
}

void KXOleItem::handsOffStorage()
{
    const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject);
    if (!persist)
        AfxThrowOleException(E_NOINTERFACE);
    if (const HRESULT result = persist->HandsOffStorage(); FAILED(result))
        AfxThrowOleException(result);
    for (IStorage** held : {&m_lpStorage, &m_lpNewStorage}) {
        if (*held)
            std::exchange(*held, nullptr)->Release();
    }
}

void KXOleItem::handsOnStorage()
{
    KXDoc* document = kxDocument();
    if (!KX_VERIFY(document != nullptr && document->GetRootStorage() != nullptr) ||
        !KX_VERIFY(m_lpStorage == nullptr && m_lpLockBytes == nullptr))
        AfxThrowOleException(E_UNEXPECTED);
    HRESULT result =
        document->GetRootStorage()->OpenStorage(GetItemName(), nullptr, kOpenSubstorage, nullptr, 0, &m_lpStorage);
    if (FAILED(result))
        AfxThrowOleException(result);
    const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject);
    if (!persist)
        AfxThrowOleException(E_NOINTERFACE);
    result = persist->SaveCompleted(m_lpStorage);
    SaveCompletedElsewhere();
    if (FAILED(result))
        AfxThrowOleException(result);
}

} // namespace KXLib300
