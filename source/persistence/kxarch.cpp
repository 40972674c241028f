// The typed archive: each call writes or reads one value and returns a status in place of an exception.
#include <kxlib/kxarch.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxstring.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/twip_fields.h"

#include <climits>

namespace KXLib300 {

namespace {

// Wraps an MFC CArchive so that storing and loading report a KXReturn. Each action runs through
// storing or loading, which check the archive's direction and let statusOf turn exceptions into
// codes. Plain values pass through put and get, while twip points, sizes and rectangles go field
// by field through the overloads for long. Wide strings and enums are likewise built from the
// simpler overloads, so their stored form follows from those.
constexpr unsigned short kNullBSTR = 1;
constexpr unsigned short kPresentBSTR = 0;

} // namespace

KXArchive::KXArchive(KXFileBase* file, UINT mode, int bufferSize, void* buffer)
    : m_archive(file ? file->getCFilePtr() : nullptr, mode, bufferSize, buffer)
{}

template <class Action>
KXReturn KXArchive::storing(Action&& action)
{
    return statusOf([&] {
        // The check sits inside the lambda so that its exception also reaches statusOf, and a call
        // in the wrong direction returns a status just as a failed write does.
        if (!verify(IsStoring(), __FILE_NAME__, __LINE__, "IsStoring ()"))
            AfxThrowArchiveException(CArchiveException::readOnly);
        action();
    });
}

template <class Action>
KXReturn KXArchive::loading(Action&& action)
{
    return statusOf([&] {
        if (!verify(IsLoading(), __FILE_NAME__, __LINE__, "IsLoading ()"))
            AfxThrowArchiveException(CArchiveException::writeOnly);
        action();
    });
}

template <class T>
KXReturn KXArchive::put(T value)
{
    return storing([&] { m_archive << value; });
}

template <class T>
KXReturn KXArchive::get(T& value)
{
    // The target changes only when the whole value arrived.
    T read{};
    const KXReturn status = loading([&] { m_archive >> read; });
    if (status == KXRNoError)
        value = read;
    return status;
}

// The exported overloads, one for each value type, all written as they lie in memory.
#define KX_STORE_VALUE(Type) \
    KXReturn KXArchive::store(Type value) \
    { \
        return put(value); \
    }
KX_STORE_VALUE(unsigned char)
KX_STORE_VALUE(char)
KX_STORE_VALUE(signed char)
KX_STORE_VALUE(unsigned short)
KX_STORE_VALUE(short)
KX_STORE_VALUE(long)
KX_STORE_VALUE(unsigned long)
KX_STORE_VALUE(float)
KX_STORE_VALUE(double)
#undef KX_STORE_VALUE

// The exported overloads, one for each value type, all read as they lie in memory.
#define KX_LOAD_VALUE(Type) \
    KXReturn KXArchive::load(Type& value) \
    { \
        return get(value); \
    }
KX_LOAD_VALUE(unsigned char)
KX_LOAD_VALUE(char)
KX_LOAD_VALUE(signed char)
KX_LOAD_VALUE(unsigned short)
KX_LOAD_VALUE(short)
KX_LOAD_VALUE(long)
KX_LOAD_VALUE(unsigned long)
KX_LOAD_VALUE(float)
KX_LOAD_VALUE(double)
#undef KX_LOAD_VALUE

KXReturn KXArchive::store(TwipPoint value)
{
    return twips::forEachField(value, [this](long field) { return store(field); });
}

KXReturn KXArchive::store(TwipSize value)
{
    return twips::forEachField(value, [this](long field) { return store(field); });
}

KXReturn KXArchive::store(const TwipRect& value)
{
    return twips::forEachField(value, [this](long field) { return store(field); });
}

KXReturn KXArchive::load(TwipPoint& value)
{
    return twips::forEachField(value, [this](long& field) { return load(field); });
}

KXReturn KXArchive::load(TwipSize& value)
{
    return twips::forEachField(value, [this](long& field) { return load(field); });
}

KXReturn KXArchive::load(TwipRect& value)
{
    return twips::forEachField(value, [this](long& field) { return load(field); });
}

KXReturn KXArchive::store(const CString& text)
{
    return storing([&] { m_archive << text; });
}

KXReturn KXArchive::load(CString& text)
{
    // Keeps the rule of get: `text` is unchanged when reading fails.
    CString read;
    const KXReturn status = loading([&] { m_archive >> read; });
    if (status == KXRNoError)
        text = std::move(read);
    return status;
}

// A null pointer is stored as the flag 1 alone; otherwise the flag 0 precedes the text, which
// keeps null and empty strings apart in the file. The text is converted before the flag is
// written, so a failed conversion leaves nothing half stored.
KXReturn KXArchive::store(wchar_t* bstr)
{
    if (!bstr)
        return store(kNullBSTR);
    KXString text;
    if (!text.setFromBSTR(bstr))
        return recordFailure(KXRMemoryFull);
    KX_RETURN_IF_FAILED(store(kPresentBSTR));
    return store(static_cast<const CString&>(text));
}

// Expects a null pointer and fills it only on success with a present string. A stored null also
// returns KXRNoError, so the caller must test both status and pointer. Any flag other than 0
// counts as null.
KXReturn KXArchive::load(wchar_t*& bstr)
{
    KX_ASSERT(bstr == nullptr);
    unsigned short flag = 0;
    KX_RETURN_IF_FAILED(load(flag));
    if (flag != kPresentBSTR)
        return KXRNoError;
    KXString text;
    KX_RETURN_IF_FAILED(load(static_cast<CString&>(text)));
    BSTR copy = nullptr;
    if (!text.copyToBSTR(&copy))
        return recordFailure(KXRMemoryFull);
    bstr = copy;
    return KXRNoError;
}

KXReturn KXArchive::storeEnum(int value)
{
    // Out of range, the value is still written, cut to 16 bits, as stored files have it.
    KX_ASSERT(value >= SHRT_MIN && value <= SHRT_MAX);
    // For example, 70000 goes out as 4464, its low 16 bits, and loadEnum then returns 4464.
    return store(static_cast<short>(value));
}

// The short widens with its sign, so a stored -1 comes back as -1.
KXReturn KXArchive::loadEnum(int& value)
{
    short read = 0;
    KX_RETURN_IF_FAILED(load(read));
    value = read;
    return KXRNoError;
}

// MFC writes a reference in place of an object already stored in this archive, so shared pointers
// are shared again after loading.
KXReturn KXArchive::storeObject(const CObject* object)
{
    return storing([&] { m_archive.WriteObject(object); });
}

KXReturn KXArchive::loadObject(CObject*& object, const CRuntimeClass* expectedClass)
{
    // `object` is assigned only if ReadObject returns; a class that does not fit throws and
    // becomes a status.
    return loading([&] { object = m_archive.ReadObject(expectedClass); });
}

KXReturn KXArchive::storeClass(const CRuntimeClass* runtimeClass)
{
    return storing([&] { m_archive.WriteClassRecord(runtimeClass); });
}

KXReturn KXArchive::loadClass(CRuntimeClass*& runtimeClass)
{
    return loading([&] {
        CRuntimeClass* read = m_archive.ReadClassRecord();
        // A null class record is turned into an exception so that the caller gets a failure and
        // not success with a null class.
        if (!read)
            AfxThrowArchiveException(CArchiveException::badClass);
        runtimeClass = read;
    });
}

} // namespace KXLib300
