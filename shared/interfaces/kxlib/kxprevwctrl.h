// A preview of a document file beside a file dialog's list: its stored thumbnail, or the text of its summary.
#pragma once

#include <kxlib/kxstring.h>

#include <kxframe/controls.h>

#include <memory>

namespace KXLib300 {

class KXSummInfo;
class KXThumbnailCtrl;

enum KXPreviewMode
{
    previewThumbnail = 0,
    previewSummary = 1
};

/// Shows the file's thumbnail fitted to the control, or its title, subject, author, keywords and comments; when the
/// file has neither, a message that says so. The file is read afresh whenever the file or the mode changes, and is
/// never kept open.
class KXLIB_API KXPreviewCtrl : public CStatic
{
public:
    KXPreviewCtrl();
    ~KXPreviewCtrl() override;

    using CStatic::Create;
    /// Creates the sunken frame with centred text and its two hidden children.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    /// Previews `name`, unless it is the file already shown (compared exactly, case included).
    void setFile(KXString name);
    void setMode(KXPreviewMode mode);
    KXPreviewMode getMode() const { return m_mode; }

protected:
    /// The file's summary information, for the caller to delete; null when the file has none that can be read.
    KXSummInfo* getSummInfo();
    /// TRUE when the picture child received a bitmap.
    KXBool prepareThumbnail();
    /// TRUE when the summary text is not empty.
    KXBool prepareSummary();
    void preparePreview();

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg LRESULT OnSetFont(WPARAM font, LPARAM redraw);
    DECLARE_MESSAGE_MAP()

    KXPreviewMode m_mode = previewThumbnail;
    KXString m_fileName;
    CEdit m_text;
    std::unique_ptr<KXThumbnailCtrl> m_picture;
};

} // namespace KXLib300
