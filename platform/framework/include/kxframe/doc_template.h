// Document templates: what makes a kind of document, with its frame and view, and keeps the documents made.
#pragma once

#include <kxframe/list.h>
#include <kxframe/string.h>
#include <kxframe/window.h>

class CDocument;
class CFrameWnd;

/// Whether two paths name the same file, as far as their text tells: made absolute, with either slash, without regard
/// to case. FALSE when either cannot be made absolute.
KXFRAME_API BOOL AfxComparePath(const wchar_t* first, const wchar_t* second);

/// A kind of document: its classes, its resources and the documents of it that are open. The application owns its
/// templates (CWinApp::AddDocTemplate) and deletes them at its end; a template never deletes its documents, which
/// close themselves.
///
/// The resource `resourceId` names the frame's menu, accelerators and icon, and a string of seven fields separated by
/// "\n" (DocStringIndex). A single-document template has a window title; a multiple-document one leaves it empty.
class KXFRAME_API CDocTemplate : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocTemplate)

public:
    ~CDocTemplate() override;

    enum DocStringIndex
    {
        windowTitle,     ///< The main window's title; single-document templates only.
        docName,         ///< The base of the names of untitled documents.
        fileNewName,     ///< The name shown when the application asks which kind of document to make.
        filterName,      ///< The file dialog's filter, "Sketches (*.skp)".
        filterExt,       ///< Its extension, ".skp".
        regFileTypeId,   ///< The shell's file type, without blanks.
        regFileTypeName, ///< The shell's name of the file type.
    };
    /// FALSE, with `text` empty, when the field is missing or empty.
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& position) const = 0;
    /// The template takes `document` into its list and becomes its template.
    virtual void AddDocument(CDocument* document);
    /// Takes it off the list; the document then has no template.
    virtual void RemoveDocument(CDocument* document);

    /// How sure the template is that it reads `path`, best last.
    enum Confidence
    {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };
    /// yesAlreadyOpen, with `match` set, when a document of this template has that file open; yesAttemptNative when
    /// the path ends in the filter extension; else yesAttemptForeign.
    virtual Confidence MatchDocType(const wchar_t* path, CDocument*& match);

    /// A new document of the template's class, in the template's list; null when it cannot be made.
    virtual CDocument* CreateNewDocument();
    /// A new frame, with its view, for `document` (may be null, for a frame without a document view). `other` is a
    /// frame to copy from, unused here. Null, with the failure shown, when it cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
    /// SaveModified of every document; FALSE as soon as one refuses.
    virtual BOOL SaveAllModified();
    /// Closes every document of the template, whatever their modified flags say.
    virtual void CloseAllDocuments(BOOL endSession);
    /// Opens `path`, or makes a new document for null, in a new frame (a single-document template reuses its one
    /// document and frame). Null when it fails; the failure has been shown.
    virtual CDocument* OpenDocumentFile(const wchar_t* path, BOOL makeVisible = TRUE) = 0;
    /// Gives an untitled document its name.
    virtual void SetDefaultTitle(CDocument* document) = 0;

    UINT GetResourceID() const { return m_nIDResource; }

protected:
    CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);

    /// Gives `document` a new file: OnNewDocument for null, else OnOpenDocument. FALSE when that fails.
    BOOL startDocument(CDocument* document, const wchar_t* path);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

/// One document at a time: opening or making another reuses the document and its frame, once the user agreed to
/// close the old one.
class KXFRAME_API CSingleDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                       CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    CDocument* OpenDocumentFile(const wchar_t* path, BOOL makeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* document) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

/// Any number of documents, each in frames of its own.
class KXFRAME_API CMultiDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CMultiDocTemplate)

public:
    CMultiDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                      CRuntimeClass* viewClass);
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    CDocument* OpenDocumentFile(const wchar_t* path, BOOL makeVisible = TRUE) override;
    /// The document name and the next number: "Sketch1", "Sketch2"...
    void SetDefaultTitle(CDocument* document) override;

protected:
    CList<CDocument*> m_docList;
    UINT m_nUntitledCount = 0;
};

/// The application's templates, and the commands that concern all of them. It owns the templates.
class KXFRAME_API CDocManager : public CObject
{
    DECLARE_DYNAMIC(CDocManager)

public:
    CDocManager() = default;
    /// Deletes the templates.
    ~CDocManager() override;

    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& position) const { return m_templateList.GetNext(position); }
    int GetDocumentCount() const;

    /// Opens `path` with the template that is surest of it; a file that is open already is only activated. Null
    /// when it fails (shown to the user).
    virtual CDocument* OpenDocumentFile(const wchar_t* path);
    /// Asks for a file name with the system's file dialog, filtered by the templates' extensions (or by
    /// `docTemplate`'s alone). FALSE when the user cancels.
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    /// A new document of the first template.
    virtual void OnFileNew();
    /// Asks for a file and opens it.
    virtual void OnFileOpen();
    /// Carries out shell DDE commands, one or more in a row: [open("path")], and through the application
    /// [print("path")] and [printto("path","printer","driver","port")]. FALSE for anything else, or when one fails.
    virtual BOOL OnDDECommand(const wchar_t* command);

protected:
    CList<CDocTemplate*> m_templateList;
};
