// The sample's file prompts.
#include "file_prompt.h"

#include <kxlib/kxfiledlg.h>

#include <kxframe/doc_template.h>
#include <kxframe/resource_ids.h>

BOOL promptForSketchFile(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate& sketches)
{
    CString name, extension, all;
    sketches.GetDocString(name, CDocTemplate::filterName);
    sketches.GetDocString(extension, CDocTemplate::filterExt);
    if (!all.LoadString(AFX_IDS_ALLFILTER))
        all = L"All Files (*.*)";
    const CString filter = name + L"|*" + extension + L"|" + all + L"|*.*||";
    // The extension without its dot is what a typed name gains.
    KXLib300::KXFileDialog dialog(open, extension.Mid(1), fileName, flags | OFN_HIDEREADONLY, filter, AfxGetMainWnd());
    CString title;
    if (title.LoadString(titleId))
        dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = static_cast<const wchar_t*>(dialog.GetPathName());
    return !fileName.IsEmpty();
}
