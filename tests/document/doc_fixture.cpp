// The host document of the document tests.
#include "doc_fixture.h"

#include <kxlib/kxerrinf.h>

#include <memory>

using namespace KXLib300;

namespace doctest {

KXReturn TestDoc::serialize(KXArchive& archive, int loadFlags)
{
    if (failSerializeWith != 0) {
        // Drops the recorded error, so that the caller gets the bare status.
        KXRIgnoreError();
        return failSerializeWith;
    }
    KX_RETURN_IF_FAILED(KXDoc::serialize(archive, loadFlags));
    if (archive.IsStoring()) {
        // The number of texts comes first so that loading knows where to stop. Texts "a" and "b"
        // without a note are stored as 2, "a", "b", 0, after the base class's data.
        KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned long>(texts.size())));
        for (const std::wstring& text : texts)
            KX_RETURN_IF_FAILED(archive.store(CString(text.c_str())));
        KX_RETURN_IF_FAILED(archive.store(static_cast<short>(!note.empty())));
        if (note.empty())
            return KXRNoError;
        // The cast requires a main archive. A missing side stream is reported as bad format.
        KXArchive* side = static_cast<KXMainArchive&>(archive).getSlipStream(KXNamedObjectsSlipStreamID);
        return side ? side->store(CString(note.c_str())) : KXRBadFormat;
    }
    unsigned long count = 0;
    KX_RETURN_IF_FAILED(archive.load(count));
    // Cleared only once the count has been read. If a later text fails to load, the ones before it
    // remain.
    texts.clear();
    for (unsigned long i = 0; i < count; ++i) {
        CString text;
        KX_RETURN_IF_FAILED(archive.load(text));
        texts.emplace_back(static_cast<const wchar_t*>(text));
    }
    short hasNote = 0;
    KX_RETURN_IF_FAILED(archive.load(hasNote));
    // Cleared before the flag is looked at, so a document without a note does not keep an old one.
    note.clear();
    if (!hasNote)
        return KXRNoError;
    KXArchive* side = static_cast<KXMainArchive&>(archive).getSlipStream(KXNamedObjectsSlipStreamID);
    CString text;
    KX_RETURN_IF_FAILED(side ? side->load(text) : KXRBadFormat);
    note = static_cast<const wchar_t*>(text);
    return KXRNoError;
}

void TestDoc::saveToStorage(unsigned long hostValue, short hostFlag)
{
    // The cause is not reset, so saves keep failing until the test sets it back to 0.
    if (failSaveWith != 0)
        AfxThrowFileException(failSaveWith);
    KXDoc::saveToStorage(hostValue, hostFlag);
}

BOOL TestDoc::CDocument_DoSave(const wchar_t* path, int replace, unsigned long hostValue, short hostFlag)
{
    const CString target = path ? CString(path) : GetPathName();
    // Without a path or a name of its own the document is not saved, and no name is asked for.
    if (target.IsEmpty() || !onSaveDocument(target, hostValue, hostFlag))
        return FALSE;
    // Without replace the file is written as a copy and the document keeps its name.
    if (replace)
        SetPathName(target, FALSE);
    return TRUE;
}

TestDoc* newDocument()
{
    auto* document = new TestDoc;
    // A failure is only recorded, and the document is returned all the same. The caller owns it
    // and passes it to closeDocument.
    EXPECT_TRUE(document->OnNewDocument());
    return document;
}

TestDoc* openDocument(const wchar_t* path)
{
    // Frees the document on both ways of failing, a FALSE result and an exception.
    std::unique_ptr<TestDoc> document(new TestDoc);
    try {
        if (document->OnOpenDocument(path)) {
            document->SetPathName(path, FALSE);
            return document.release();
        }
    } catch (CException* exception) {
        // Framework exceptions are caught by pointer and must be released with Delete.
        exception->Delete();
    }
    return nullptr;
}

void closeDocument(TestDoc* document)
{
    delete document;
}

} // namespace doctest
