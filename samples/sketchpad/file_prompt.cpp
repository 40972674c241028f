// The sample's file prompts.
#include "file_prompt.h"

#include "resource.h"

#include <kxlib/kxfiledlg.h>

#include <kxframe/doc_template.h>
#include <kxframe/resource_ids.h>

namespace {

/// One kind of file, then all files, as the file dialog's filter.
CString filterOf(const CString& name, const CString& patterns)
{
    CString all;
    if (!all.LoadString(AFX_IDS_ALLFILTER))
        all = L"All Files (*.*)";
    // The dialog expects pairs of label and patterns, closed by a double bar: "Sketches" with
    // "*.abc" becomes "Sketches|*.abc|All Files (*.*)|*.*||".
    return name + L"|" + patterns + L"|" + all + L"|*.*||";
}

/// Runs the file dialog; `extension`, without its dot, is what a typed name gains.
BOOL prompt(CString& fileName, UINT titleId, DWORD flags, BOOL open, const CString& filter, const CString& extension)
{
    KXLib300::KXFileDialog dialog(open, extension.IsEmpty() ? nullptr : extension.GetString(), fileName,
                                  flags | OFN_HIDEREADONLY, filter, AfxGetMainWnd());
    // The dialog keeps only a pointer to the title, so this string must outlive DoModal. If the
    // title cannot be loaded, the dialog keeps its own.
    CString title;
    if (title.LoadString(titleId))
        dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString chosen = static_cast<const wchar_t*>(dialog.GetPathName());
    if (chosen.IsEmpty())
        return FALSE;
    // Assigned only once a path is certain, so that cancelling leaves the caller's name as it was.
    fileName = chosen;
    return TRUE;
}

} // namespace

BOOL promptForSketchFile(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate& sketches)
{
    CString name, extension;
    sketches.GetDocString(name, CDocTemplate::filterName);
    sketches.GetDocString(extension, CDocTemplate::filterExt);
    // The template's extension carries its dot: ".abc" gives the pattern "*.abc" here and the
    // default extension "abc".
    return prompt(fileName, titleId, flags, open, filterOf(name, L"*" + extension), extension.Mid(1));
}

BOOL promptForPictureFile(CString& fileName)
{
    CString name;
    name.LoadString(IDS_SKETCHPAD_PICTURES);
    return prompt(fileName, IDS_SKETCHPAD_INSERT_PICTURE, OFN_FILEMUSTEXIST, TRUE,
                  filterOf(name, L"*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.emf;*.wmf"), CString());
}
