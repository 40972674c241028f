// The root binder double: streams over the files of a folder. An upload's bytes collect in memory and reach the
// file only when the stream is committed, as a provider that stores on commit would do.
#include "root_binder.h"
#include "support/com_objects.h"

#include <ole2.h>
#include <oledb.h>

#include <cwchar>
#include <string>

namespace {

constexpr CLSID kRootBinder = {0xFF151822, 0xB0BF, 0x11D1, {0xA8, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr IID kBindResource = {0x0C733AB1, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
constexpr IID kCreateRow = {0x0C733AB2, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
constexpr GUID kStreamObject = {0xC8B522F9, 0x5CF3, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};

std::wstring servedFolder;
DWORD classCookie = 0;
std::wstring lastUrl;
DWORD lastFlags = 0;

struct Forced
{
    HRESULT result = S_OK;
    int from = 0; ///< 0: not forced
    int calls = 0;
};
Forced forced[rootbinder::operationCount];

/// Counts the call and tells whether its result is forced.
bool isForced(rootbinder::Operation operation, HRESULT& result)
{
    Forced& entry = forced[operation];
    ++entry.calls;
    if (entry.from == 0 || entry.calls < entry.from)
        return false;
    result = entry.result;
    return true;
}

std::wstring fileOf(const wchar_t* url)
{
    const std::wstring text = url ? url : L"";
    const size_t slash = text.find_last_of(L'/');
    return servedFolder + (slash == std::wstring::npos ? text : text.substr(slash + 1));
}

/// Forwards to a memory stream, with forced results, and writes the memory to the file on commit.
class Stream final : public kxtest::CountedObject<IStream>
{
public:
    Stream(IStream* memory, std::wstring file) : m_memory(memory), m_file(std::move(file)) {}
    ~Stream() override { m_memory->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IStream || riid == IID_ISequentialStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* got) override
    {
        HRESULT result = S_OK;
        if (isForced(rootbinder::read, result)) {
            if (got)
                *got = 0;
            return result;
        }
        return m_memory->Read(buffer, count, got);
    }
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* written) override
    {
        HRESULT result = S_OK;
        if (isForced(rootbinder::write, result)) {
            if (written)
                *written = 0;
            return result;
        }
        return m_memory->Write(buffer, count, written);
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override
    {
        HRESULT result = S_OK;
        if (isForced(rootbinder::commit, result))
            return result;
        HGLOBAL block = nullptr;
        STATSTG statistics{};
        if (FAILED(GetHGlobalFromStream(m_memory, &block)) || FAILED(m_memory->Stat(&statistics, STATFLAG_NONAME)))
            return E_FAIL;
        const HANDLE file = CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return HRESULT_FROM_WIN32(GetLastError());
        const auto size = static_cast<DWORD>(statistics.cbSize.QuadPart);
        DWORD written = 0;
        const void* data = size ? GlobalLock(block) : nullptr;
        const BOOL done = size == 0 || WriteFile(file, data, size, &written, nullptr);
        if (data)
            GlobalUnlock(block);
        CloseHandle(file);
        return done && written == size ? m_memory->Commit(flags) : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_memory->Seek(move, origin, position);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override { return m_memory->SetSize(size); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        return m_memory->CopyTo(to, count, read, written);
    }
    HRESULT STDMETHODCALLTYPE Revert() override { return m_memory->Revert(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* statistics, DWORD flag) override
    {
        return m_memory->Stat(statistics, flag);
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    IStream* m_memory;
    std::wstring m_file;
};

/// A memory stream holding the file, or an empty one.
HRESULT openStream(const wchar_t* url, bool load, IUnknown** result)
{
    IStream* memory = nullptr;
    const HRESULT created = CreateStreamOnHGlobal(nullptr, TRUE, &memory);
    if (FAILED(created))
        return created;
    const std::wstring file = fileOf(url);
    if (load) {
        const HANDLE handle =
            CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            memory->Release();
            return HRESULT_FROM_WIN32(GetLastError());
        }
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got != 0)
            memory->Write(buffer, got, nullptr);
        CloseHandle(handle);
        memory->Seek({}, STREAM_SEEK_SET, nullptr);
    }
    *result = new Stream(memory, file);
    return S_OK;
}

void remember(const wchar_t* url, DWORD flags)
{
    lastUrl = url ? url : L"";
    lastFlags = flags;
}

class Binder final : public kxtest::CountedObject<IBindResource, ICreateRow>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == kBindResource)
            *object = static_cast<IBindResource*>(this);
        else if (riid == kCreateRow)
            *object = static_cast<ICreateRow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Bind(IUnknown* outer, LPCOLESTR url, DBBINDURLFLAG flags, REFGUID objectType,
                                   REFIID interfaceId, IAuthenticate*, DBIMPLICITSESSION*, DBBINDURLSTATUS* status,
                                   IUnknown** result) override
    {
        remember(url, flags);
        HRESULT forcedResult = S_OK;
        if (!result)
            return E_INVALIDARG;
        *result = nullptr;
        if (status)
            *status = 0;
        if (isForced(rootbinder::bind, forcedResult))
            return forcedResult;
        if (outer || objectType != kStreamObject || interfaceId != IID_IStream)
            return E_NOINTERFACE;
        return openStream(url, true, result);
    }

    HRESULT STDMETHODCALLTYPE CreateRow(IUnknown* outer, LPCOLESTR url, DBBINDURLFLAG flags, REFGUID objectType,
                                        REFIID interfaceId, IAuthenticate*, DBIMPLICITSESSION*, DBBINDURLSTATUS* status,
                                        LPOLESTR* newUrl, IUnknown** result) override
    {
        remember(url, flags);
        HRESULT forcedResult = S_OK;
        if (!result)
            return E_INVALIDARG;
        *result = nullptr;
        if (status)
            *status = 0;
        if (newUrl)
            *newUrl = nullptr;
        if (isForced(rootbinder::create, forcedResult))
            return forcedResult;
        if (outer || objectType != kStreamObject || interfaceId != IID_IStream)
            return E_NOINTERFACE;
        return openStream(url, false, result);
    }
};

/// Static, as the system's registration wants it.
kxtest::StaticFactory<Binder> factory;

} // namespace

extern "C" __declspec(dllexport) HRESULT Register(const wchar_t* folder)
{
    servedFolder = folder;
    return CoRegisterClassObject(kRootBinder, &factory, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                 &classCookie);
}

extern "C" __declspec(dllexport) void Revoke()
{
    if (classCookie)
        CoRevokeClassObject(classCookie);
    classCookie = 0;
    for (Forced& entry : forced)
        entry = Forced{};
}

extern "C" __declspec(dllexport) void Force(rootbinder::Operation operation, HRESULT result, int nth)
{
    forced[operation] = Forced{result, nth, 0};
}

extern "C" __declspec(dllexport) DWORD LastBind(wchar_t* url, int capacity)
{
    if (url && capacity > 0) {
        wcsncpy(url, lastUrl.c_str(), static_cast<size_t>(capacity - 1));
        url[capacity - 1] = L'\0';
    }
    return lastFlags;
}
