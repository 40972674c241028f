// Documents against plain structured storage: 8 MB over 20 child documents, saved under the document's own name
// (a new file beside the old one, renamed over it, then opened again) and opened, against the same bytes written and
// read with IStorage calls in the same modes.
#include "bench.h"

#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxerrinf.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KXLib300;

constexpr int kChildren = 20;
constexpr unsigned long kChildBytes = (8u << 20) / kChildren;

class BenchDoc : public KXDoc
{
public:
    BenchDoc() = default;
    BenchDoc(BenchDoc* parent, unsigned long childID) : KXDoc(parent, childID) {}

    KXDoc* createEmptyChild(unsigned long childID) override { return new BenchDoc(this, childID); }
    void loadFromStorage(int) override { LoadFromStorage(); }

    KXReturn serialize(KXArchive& archive, int loadFlags) override
    {
        KX_RETURN_IF_FAILED(KXDoc::serialize(archive, loadFlags));
        if (archive.IsStoring()) {
            KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned long>(data.size())));
            archive.getCArchive().Write(data.data(), static_cast<UINT>(data.size()));
            return KXRNoError;
        }
        unsigned long size = 0;
        KX_RETURN_IF_FAILED(archive.load(size));
        data.resize(size);
        archive.getCArchive().Read(data.data(), size);
        return KXRNoError;
    }

    std::vector<BYTE> data;
};

std::wstring tempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "error: %s\n", what);
        std::abort();
    }
}

std::unique_ptr<BenchDoc> makeTree(const std::wstring& path)
{
    auto document = std::make_unique<BenchDoc>();
    document->m_bAutoDelete = FALSE;
    check(document->OnNewDocument(), "a new document");
    for (int i = 0; i < kChildren; ++i) {
        auto* child = static_cast<BenchDoc*>(document->createChild());
        check(child != nullptr, "a child");
        child->data.assign(kChildBytes, static_cast<BYTE>(i));
    }
    check(document->OnSaveDocument(path.c_str()), "the first save");
    document->SetPathName(path.c_str(), FALSE);
    return document;
}

void saveDocument(benchmark::State& state)
{
    const std::wstring path = tempPath(L"kxbench-document.kxd");
    std::unique_ptr<BenchDoc> document = makeTree(path);
    for (auto _ : state) {
        document->SetModifiedFlag(TRUE, 0, TRUE);
        benchmark::DoNotOptimize(document->OnSaveDocument(path.c_str()));
    }
}

const wchar_t* childName(int i)
{
    static wchar_t names[kChildren][32];
    swprintf(names[i], 32, L"Subdocument %d", i + 1);
    return names[i];
}

void writeStream(IStorage* storage, const BYTE* data, ULONG size)
{
    IStream* stream = nullptr;
    check(SUCCEEDED(
              storage->CreateStream(L"Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &stream)),
          "a stream");
    ULONG written = 0;
    check(SUCCEEDED(stream->Write(data, size, &written)), "writing");
    stream->Release();
}

/// What a full save does, with IStorage alone: a new file beside the old one, each child's storage and stream, the
/// commits, the rename, and the file and its children opened again.
void saveStorage(benchmark::State& state)
{
    const std::wstring path = tempPath(L"kxbench-storage.kxd");
    const std::wstring temporary = tempPath(L"kxbench-storage.tmp");
    const std::vector<BYTE> data(kChildBytes, 7);
    const BYTE header[64] = {0x00, 0x05};
    IStorage* open = nullptr;
    std::vector<IStorage*> children;
    for (auto _ : state) {
        IStorage* root = nullptr;
        check(SUCCEEDED(
                  StgCreateDocfile(temporary.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root)),
              "a file");
        for (int i = 0; i < kChildren; ++i) {
            IStorage* child = nullptr;
            check(SUCCEEDED(root->CreateStorage(childName(i),
                                                STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                                0, 0, &child)),
                  "a child storage");
            writeStream(child, data.data(), kChildBytes);
            child->Commit(STGC_ONLYIFCURRENT);
            child->Release();
        }
        writeStream(root, header, sizeof header);
        root->Commit(STGC_ONLYIFCURRENT);
        root->Release();
        for (IStorage* child : children)
            child->Release();
        children.clear();
        if (open)
            open->Release();
        check(MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
              "the rename");
        check(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE,
                                       nullptr, 0, &open)),
              "the file again");
        for (int i = 0; i < kChildren; ++i) {
            IStorage* child = nullptr;
            check(SUCCEEDED(open->OpenStorage(childName(i), nullptr,
                                              STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
                                              &child)),
                  "a child again");
            children.push_back(child);
        }
    }
    for (IStorage* child : children)
        child->Release();
    if (open)
        open->Release();
}

void openDocument(benchmark::State& state)
{
    const std::wstring path = tempPath(L"kxbench-opened.kxd");
    makeTree(path).reset();
    for (auto _ : state) {
        BenchDoc document;
        document.m_bAutoDelete = FALSE;
        check(document.OnOpenDocument(path.c_str()), "the open");
        benchmark::DoNotOptimize(document.getNChildren());
    }
}

/// What opening does, with IStorage alone: the file, then each child's storage and stream, read whole into memory of
/// its own, as a document holds its data.
void openStorage(benchmark::State& state)
{
    const std::wstring path = tempPath(L"kxbench-opened.kxd");
    makeTree(path).reset();
    std::vector<BYTE> header(4096);
    for (auto _ : state) {
        std::vector<std::vector<BYTE>> held(kChildren);
        IStorage* root = nullptr;
        check(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE,
                                       nullptr, 0, &root)),
              "the file");
        for (const wchar_t* name : {L"Contents", L"\005SummaryInformation"}) {
            IStream* stream = nullptr;
            if (SUCCEEDED(root->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
                ULONG got = 0;
                stream->Read(header.data(), 4096, &got);
                stream->Release();
            }
        }
        for (int i = 0; i < kChildren; ++i) {
            IStorage* child = nullptr;
            check(SUCCEEDED(root->OpenStorage(childName(i), nullptr,
                                              STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
                                              &child)),
                  "a child");
            IStream* stream = nullptr;
            check(SUCCEEDED(child->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)),
                  "a child's stream");
            STATSTG status{};
            stream->Stat(&status, STATFLAG_NONAME);
            held[i].resize(static_cast<size_t>(status.cbSize.QuadPart));
            ULONG got = 0;
            stream->Read(held[i].data(), static_cast<ULONG>(held[i].size()), &got);
            stream->Release();
            child->Release();
        }
        root->Release();
    }
}

const kxbench::Row saveRow("document-save", 1.25, saveDocument, saveStorage);
const kxbench::Row openRow("document-open", 1.25, openDocument, openStorage);

} // namespace
