// An editable copy of a dialog template, in either of the two forms (DLGTEMPLATE and DLGTEMPLATEEX).
#pragma once

#include <kxframe/string.h>

/// Owns a global block that holds the template; Detach gives it away.
class KXFRAME_API CDialogTemplate
{
public:
    /// A copy of the template at `source`; empty (no block) when it cannot be read.
    explicit CDialogTemplate(const DLGTEMPLATE* source = nullptr);
    CDialogTemplate(const CDialogTemplate&) = delete;
    CDialogTemplate& operator=(const CDialogTemplate&) = delete;
    ~CDialogTemplate();

    /// Reads the template of a global block that it does not take.
    BOOL Load(HGLOBAL source);

    /// The face and size of the template's font; FALSE when it names none.
    BOOL GetFont(CString& face, WORD& pointSize) const;
    /// Gives the template this font (DS_SETFONT), keeping the rest and its items' alignment.
    BOOL SetFont(const wchar_t* face, WORD pointSize);
    /// The face of the system's dialog font; a size of 0 stands for that font's own.
    BOOL SetSystemFont(WORD pointSize = 0);

    /// The size of the dialog's client area in dialog units.
    BOOL GetSizeInDialogUnits(SIZE* size) const;
    /// The same in screen pixels, measured with the template's font (the system's dialog font when it names none) as
    /// the dialog manager measures it, without making a window.
    BOOL GetSizeInPixels(SIZE* size) const;

    /// The block, which the caller now frees; the object is empty afterwards.
    HGLOBAL Detach();
    HGLOBAL m_hTemplate = nullptr;

private:
    bool copyFrom(const BYTE* source);
};
