// The sample's document: a title and a list of text boxes, kept as compressed, encrypted records, with child sketches
// and undoable commands. It shows what a host of the library must supply:
// - createEmptyChild, so that a document can make and read its children;
// - saveToStorage and the two loaders, which write and read the document's own content;
// - CDocument_SaveModified and CDocument_DoSave, the questions and saves of the host's user interface;
// - one KXCommand class for each kind of change a user can undo.
#pragma once

#include <kxlib/kxcmd.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxoleitm.h>

#include <string>
#include <vector>

/// The font of a box's text: a face, a size in twips, and its style.
struct BoxFont
{
    std::wstring face = L"Liberation Sans";
    long twips = 280; ///< 14 points.
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const BoxFont&, const BoxFont&) = default;
};

struct TextBox
{
    long x = 0;
    long y = 0;
    std::wstring text;
    BoxFont font;

    friend bool operator==(const TextBox&, const TextBox&) = default;
};

/// A picture on the page: an OLE item of the document, with its place in twips.
struct PagePicture
{
    KXLib300::KXOleItem* item = nullptr; ///< Owned by the document, as its client items are.
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
};

class SketchDocument : public KXLib300::KXDoc
{
    DECLARE_DYNCREATE(SketchDocument)

public:
    /// A main sketch; it starts with OnNewDocument or the framework's open.
    SketchDocument();
    /// A child sketch of `parent`; id 0 takes the next free one.
    SketchDocument(SketchDocument* parent, unsigned long childID);

    const std::vector<TextBox>& boxes() const { return m_boxes; }
    const std::vector<PagePicture>& pictures() const { return m_pictures; }
    SketchDocument* child(unsigned short index) const { return static_cast<SketchDocument*>(getNthChild(index)); }

    // What the commands change; each marks the document modified.
    void insertBox(size_t index, TextBox box);
    TextBox removeBox(size_t index);
    void setBoxText(size_t index, std::wstring text);
    void moveBox(size_t index, long x, long y);
    void setBoxFont(size_t index, BoxFont font);
    /// Puts the picture of an image file on the page at `place` (its left, top, width and height in twips); the
    /// item's status when the file holds no picture the library reads.
    KXLib300::KXReturn addPicture(const wchar_t* path, const PagePicture& place);

    // The host's part.
    KXDoc* createEmptyChild(unsigned long childID) override;
    void saveToStorage(unsigned long hostValue, short hostFlag) override;
    void LoadFromStorage() override;
    void loadFromStorage(int loadFlags) override;
    BOOL CDocument_SaveModified() override;
    BOOL CDocument_DoSave(const wchar_t* path, int replace, unsigned long hostValue, short hostFlag) override;
    void DeleteContents() override;

protected:
    /// Saves under a name that the user chooses.
    afx_msg void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

private:
    KXLib300::KXReturn writeRecords(IStorage* storage);
    KXLib300::KXReturn readRecords(IStorage* storage, int loadFlags);

    KXLib300::KXReturn readBox(KXLib300::KXRecordArchive& archive, unsigned short schema);
    KXLib300::KXReturn readPicture(KXLib300::KXRecordArchive& archive);

    std::vector<TextBox> m_boxes;
    std::vector<PagePicture> m_pictures;
};

/// Adds a text box; undo takes it away again.
class AddTextBox : public KXLib300::KXCommand
{
public:
    AddTextBox(SketchDocument* document, TextBox box);

    KXLib300::KXBool canUndo() override { return TRUE; }
    KXLib300::KXReturn execute() override;
    KXLib300::KXReturn undo() override;

private:
    SketchDocument& sketch() const { return *static_cast<SketchDocument*>(document); }

    TextBox m_box;
    size_t m_index = 0;
};

/// Changes the text of a box; undo puts the old text back.
class EditTextBox : public KXLib300::KXCommand
{
public:
    EditTextBox(SketchDocument* document, size_t index, std::wstring text);

    KXLib300::KXBool canUndo() override { return TRUE; }
    KXLib300::KXReturn execute() override;
    KXLib300::KXReturn undo() override;

private:
    SketchDocument& sketch() const { return *static_cast<SketchDocument*>(document); }

    size_t m_index;
    std::wstring m_text;
    std::wstring m_previous;
};

/// Moves a box; undo puts it back.
class MoveTextBox : public KXLib300::KXCommand
{
public:
    MoveTextBox(SketchDocument* document, size_t index, long x, long y);

    KXLib300::KXBool canUndo() override { return TRUE; }
    KXLib300::KXReturn execute() override;
    KXLib300::KXReturn undo() override;

private:
    SketchDocument& sketch() const { return *static_cast<SketchDocument*>(document); }

    size_t m_index;
    long m_x;
    long m_y;
    long m_previousX = 0;
    long m_previousY = 0;
};

/// Gives a box another font; undo puts the old one back.
class SetBoxFont : public KXLib300::KXCommand
{
public:
    SetBoxFont(SketchDocument* document, size_t index, BoxFont font);

    KXLib300::KXBool canUndo() override { return TRUE; }
    KXLib300::KXReturn execute() override;
    KXLib300::KXReturn undo() override;

private:
    SketchDocument& sketch() const { return *static_cast<SketchDocument*>(document); }

    size_t m_index;
    BoxFont m_font;
    BoxFont m_previous;
};

/// The tour's document steps: makes a sketch with a child in `folder`, edits and undoes, saves it twice, opens it
/// again and compares. Empty when all went well, else what went wrong.
CString takeDocumentTour(const CString& folder);
