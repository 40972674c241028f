// A small host document for the document tests: a list of texts in "Contents", children of its own class, and
// failures that a test can arm.
#pragma once

#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>

#include "support/host.h"

#include <string>
#include <vector>

namespace doctest {

class TestDoc : public KXLib300::KXDoc
{
public:
    TestDoc() { m_bAutoDelete = FALSE; }
    TestDoc(TestDoc* parent, unsigned long childID) : KXDoc(parent, childID) {}

    KXDoc* createEmptyChild(unsigned long childID) override { return new TestDoc(this, childID); }
    BOOL CDocument_SaveModified() override { return TRUE; }
    /// Saves to `path`, else under the document's own name.
    BOOL CDocument_DoSave(const wchar_t* path, int replace, unsigned long hostValue, short hostFlag) override;

    KXLib300::KXReturn serialize(KXLib300::KXArchive& archive, int loadFlags) override;
    void saveToStorage(unsigned long hostValue, short hostFlag) override;
    void loadFromStorage(int) override { LoadFromStorage(); }
    KXLib300::KXBool areAllStreamsDecompressed() override { return decompressed; }

    TestDoc* child(unsigned short index) const { return static_cast<TestDoc*>(getNthChild(index)); }
    TestDoc* addChild() { return static_cast<TestDoc*>(createChild()); }

    unsigned long getNextChildID() const { return nextChildID; }
    unsigned long getNextStreamID() const { return nextStreamID; }
    void setNextStreamID(unsigned long next) { nextStreamID = next; }
    KXLib300::KXBool getStreamIDsWrapped() const { return streamIDsWrapped; }
    long getUndoIndex() const { return undoIndex; }
    int getStackSize() const { return static_cast<int>(undoRedoStack.size()); }
    void setAccessMode(KXLib300::KXOpenDocAccessMode mode) { accessMode = mode; }
    BOOL getSameAsLoad() const { return m_bSameAsLoad; }
    BOOL getRemember() const { return m_bRemember; }

    /// The document's own content.
    std::vector<std::wstring> texts;
    /// Kept in the main archive's side stream KXNamedObjectsSlipStreamID when not empty.
    std::wstring note;
    KXLib300::KXBool decompressed = TRUE;
    /// Makes serialize fail with this status and leave no error behind; 0 for none.
    KXLib300::KXReturn failSerializeWith = 0;
    /// Makes this document's next saves throw a file exception with this cause; 0 for none.
    int failSaveWith = 0;
};

/// A new main document with a temporary storage and summary information, as the framework makes one.
TestDoc* newDocument();

/// The framework's open of `path` into a new main document; null when it fails.
TestDoc* openDocument(const wchar_t* path);

/// Deletes a main document and its tree.
void closeDocument(TestDoc* document);

} // namespace doctest
