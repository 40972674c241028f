// The document properties dialog: a document's summary information in two pages, the editable fields written back
// when the user confirms.
#pragma once

#include <kxlib/kxprpsht.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

class KXDoc;

/// The descriptive fields and the switch that saves a preview picture with the document.
class KXLIB_API KXSummPage : public KXPropertyPage
{
public:
    KXSummPage();

    int m_editable = 0;
    KXString m_author;
    KXString m_keywords;
    KXString m_subject;
    KXString m_comments;
    KXString m_template;
    KXString m_title;
    /// Shown only; nothing stores it.
    KXString m_application;
    int m_savePreview = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    /// Without the editable flag the texts are read-only and the switch is off limits.
    BOOL OnInitDialog() override;
};

/// The document's statistics, shown only.
class KXLIB_API KXStatPage : public KXPropertyPage
{
public:
    KXStatPage();

    KXString m_lastAuthor;
    KXString m_revision;
    KXString m_editTime;
    KXString m_lastPrinted;
    KXString m_created;
    KXString m_lastSaved;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

/// Shows the main document's summary information; the document must have one. The document is not owned and must
/// outlive the dialog. The document's modified state and its saving stay the host's business.
class KXLIB_API KXDocPropertiesDialog : public KXPropertySheet
{
public:
    KXDocPropertiesDialog(KXDoc* document, CWnd* parent, int editable);

    /// 1 when the user confirmed with OK, after the editable fields and the preview switch have been written back;
    /// else 0, with nothing written. The dialog can be shown again.
    INT_PTR DoModal() override;

private:
    void fill(KXSummPage& summary, KXStatPage& statistics) const;
    void store(const KXSummPage& summary) const;

    KXDoc* m_document;
    int m_editable;
};

} // namespace KXLib300
