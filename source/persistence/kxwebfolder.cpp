// Web-folder transfers. The protocol is the provider's behind the root binder; this side only moves blocks.
#include <kxlib/kxfile.h>
#include <kxlib/kxwebfolder.h>

#include <kxframe/scoped.h>

#include <oledb.h>

namespace KXLib300 {

namespace {

constexpr CLSID kRootBinder = {0xFF151822, 0xB0BF, 0x11D1, {0xA8, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr IID kBindResource = {0x0C733AB1, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
constexpr IID kCreateRow = {0x0C733AB2, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
constexpr GUID kStreamObject = {0xC8B522F9, 0x5CF3, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
/// In-process server and handler, local and remote server.
constexpr DWORD kAnyServer = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

constexpr DBBINDURLFLAG kDownloadFlags = DBBINDURLFLAG_READ | DBBINDURLFLAG_SHARE_DENY_WRITE;
constexpr DBBINDURLFLAG kUploadFlags = DBBINDURLFLAG_OVERWRITE | DBBINDURLFLAG_WRITE | DBBINDURLFLAG_SHARE_DENY_WRITE;

constexpr unsigned long kBlock = 1024;

/// The provider's E_FAIL stands for the direction's own failure.
KXReturn mapped(HRESULT result, KXReturn failure)
{
    return result == E_FAIL ? failure : FileErrorFromHRESULT(result);
}

HRESULT bindURL(const wchar_t* url, DBBINDURLFLAG flags, bool create, afx::ComPtr<IStream>& stream)
{
    afx::ComPtr<IUnknown> bound;
    DBBINDURLSTATUS status = 0;
    HRESULT result = S_OK;
    if (create) {
        afx::ComPtr<ICreateRow> binder;
        result = CoCreateInstance(kRootBinder, nullptr, kAnyServer, kCreateRow, &binder);
        if (SUCCEEDED(result))
            result = binder->CreateRow(nullptr, url, flags, kStreamObject, IID_IStream, nullptr, nullptr, &status,
                                       nullptr, &bound);
    } else {
        afx::ComPtr<IBindResource> binder;
        result = CoCreateInstance(kRootBinder, nullptr, kAnyServer, kBindResource, &binder);
        if (SUCCEEDED(result))
            result = binder->Bind(nullptr, url, flags, kStreamObject, IID_IStream, nullptr, nullptr, &status, &bound);
    }
    if (FAILED(result))
        return result;
    if (!bound)
        return E_FAIL;
    return bound.As(&stream);
}

KXReturn receive(IStream* stream, KXFile& local)
{
    BYTE block[kBlock];
    for (;;) {
        ULONG got = 0;
        const HRESULT result = stream->Read(block, kBlock, &got);
        if (result != S_OK)
            return mapped(result, KXRDownloadFailed);
        if (got == 0)
            return KXRNoError;
        KX_RETURN_IF_FAILED(local.write(block, got));
    }
}

KXReturn send(KXFile& local, IStream* stream)
{
    BYTE block[kBlock];
    for (;;) {
        unsigned long got = 0;
        const KXReturn status = local.read(block, kBlock, got);
        if (status == FEEndOfFile)
            return mapped(stream->Commit(STGC_DEFAULT), KXRUploadFailed);
        if (status != KXRNoError)
            return status;
        ULONG written = 0;
        const HRESULT result = stream->Write(block, got, &written);
        if (FAILED(result))
            return mapped(result, KXRUploadFailed);
        // A provider that takes less than it was given has lost the rest.
        if (written != got)
            return FEDiskFull;
    }
}

} // namespace

KXReturn DAVDownloadFile(const wchar_t* url, const wchar_t* localPath)
{
    const bool existed = KXFile::Exists(localPath);
    KXFile local;
    // The local file is cut only once the URL is bound, so that a failed bind leaves it as it was.
    KX_RETURN_IF_FAILED(
        local.open(localPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone));
    afx::ComPtr<IStream> stream;
    const HRESULT bound = bindURL(url, kDownloadFlags, false, stream);
    if (FAILED(bound)) {
        if (!existed) {
            local.close();
            KXFile::Remove(localPath);
        }
        return mapped(bound, KXRDownloadFailed);
    }
    KX_RETURN_IF_FAILED(local.setLength(0));
    return receive(stream.Get(), local);
}

KXReturn DAVUploadFile(const wchar_t* localPath, const wchar_t* url)
{
    KXFile local;
    KX_RETURN_IF_FAILED(local.open(localPath, CFile::modeRead | CFile::shareDenyNone));
    afx::ComPtr<IStream> stream;
    const HRESULT created = bindURL(url, kUploadFlags, true, stream);
    if (FAILED(created))
        return mapped(created, KXRUploadFailed);
    return send(local, stream.Get());
}

} // namespace KXLib300
