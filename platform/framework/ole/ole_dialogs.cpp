// The system's OLE dialogs for containers.
#include <kxframe/app.h>
#include <kxframe/ole_dialogs.h>
#include <kxframe/scoped.h>
#include <kxframe/view.h>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(COleDialog, CDialog)
IMPLEMENT_DYNAMIC(COleInsertDialog, COleDialog)
IMPLEMENT_DYNAMIC(COlePasteSpecialDialog, COleDialog)
IMPLEMENT_DYNAMIC(COleConvertDialog, COleDialog)
IMPLEMENT_DYNAMIC(COleLinksDialog, COleDialog)
IMPLEMENT_DYNAMIC(COleUpdateDialog, COleLinksDialog)

namespace {

/// Runs a system dialog with its owner disabled, as a modal dialog of the frame.
template <class Call>
UINT runSystemDialog(HWND& owner, CWnd* parent, Call&& call)
{
    HWND disabledTop = nullptr;
    owner = CWnd::GetSafeOwnerHandle(parent ? parent->GetSafeHwnd() : nullptr, &disabledTop);
    const UINT result = call();
    if (disabledTop)
        ::EnableWindow(disabledTop, TRUE);
    return result;
}

// The registered names of the clipboard formats that carry OLE objects and links.
constexpr wchar_t kEmbeddedObject[] = L"Embedded Object";
constexpr wchar_t kEmbedSource[] = L"Embed Source";
constexpr wchar_t kLinkSource[] = L"Link Source";

void freePicture(HGLOBAL& picture)
{
    if (!picture)
        return;
    if (const afx::GlobalView<METAFILEPICT> view(picture); view.get() && view.get()->hMF)
        DeleteMetaFile(view.get()->hMF);
    GlobalFree(std::exchange(picture, nullptr));
}

/// What the display-as-icon choice asks of a newly made item; FALSE when the icon cannot be set.
BOOL showAsIcon(COleClientItem* item, HGLOBAL picture)
{
    if (!item->SetIconicMetafile(picture))
        return FALSE;
    item->SetDrawAspect(DVASPECT_ICON);
    return TRUE;
}

} // namespace

INT_PTR COleDialog::finish(UINT result)
{
    m_nLastError = result;
    switch (result) {
    case OLEUI_OK:
        return IDOK;
    case OLEUI_CANCEL:
        return IDCANCEL;
    default:
        return -1;
    }
}

// Insert object.

COleInsertDialog::COleInsertDialog(DWORD flags, CWnd* parent) : COleDialog(parent)
{
    m_io.cbStruct = sizeof m_io;
    m_io.dwFlags = flags;
    m_io.lpszFile = m_szFileName;
    m_io.cchFile = MAX_PATH;
}

COleInsertDialog::~COleInsertDialog()
{
    freePicture(m_io.hMetaPict);
}

INT_PTR COleInsertDialog::DoModal()
{
    freePicture(m_io.hMetaPict);
    return finish(runSystemDialog(m_io.hWndOwner, m_pParentWnd, [&] { return OleUIInsertObjectW(&m_io); }));
}

UINT COleInsertDialog::GetSelectionType() const
{
    if (m_io.dwFlags & IOF_SELECTCREATEFROMFILE)
        return m_io.dwFlags & IOF_CHECKLINK ? linkToFile : insertFromFile;
    return createNewItem;
}

BOOL COleInsertDialog::CreateItem(COleClientItem* item)
{
    if (!item)
        return FALSE;
    BOOL created = FALSE;
    switch (GetSelectionType()) {
    case linkToFile:
        created = item->CreateLinkFromFile(m_szFileName);
        break;
    case insertFromFile:
        created = item->CreateFromFile(m_szFileName);
        break;
    default:
        created = item->CreateNewItem(m_io.clsid);
        break;
    }
    if (created && (m_io.dwFlags & IOF_CHECKDISPLAYASICON))
        created = showAsIcon(item, m_io.hMetaPict);
    return created;
}

// Paste special.

COlePasteSpecialDialog::COlePasteSpecialDialog(DWORD flags, COleDataObject* data, CWnd* parent) : COleDialog(parent)
{
    m_ps.cbStruct = sizeof m_ps;
    m_ps.dwFlags = flags;
    if (data)
        m_data.Attach(data->GetIDataObject(TRUE), TRUE);
}

COlePasteSpecialDialog::~COlePasteSpecialDialog()
{
    freePicture(m_ps.hMetaPict);
    if (m_ps.lpSrcDataObj)
        m_ps.lpSrcDataObj->Release();
}

void COlePasteSpecialDialog::add(const FORMATETC& format, UINT descriptionId, DWORD flags)
{
    CString text;
    if (!descriptionId || !text.LoadString(descriptionId))
        text = L"";
    // The description names the format, then, after a line feed, what pasting it gives.
    const int split = text.Find(L'\n');
    const std::wstring name(split < 0 ? text.GetString() : text.Left(split).GetString());
    const std::wstring result(split < 0 ? text.GetString() : text.Mid(split + 1).GetString());
    m_texts.push_back(name);
    m_texts.push_back(result);
    OLEUIPASTEENTRYW entry{};
    entry.fmtetc = format;
    entry.dwFlags = flags;
    m_entries.push_back(entry);
}

void COlePasteSpecialDialog::AddFormat(UINT format, DWORD tymed, UINT descriptionId, BOOL enableIcon, BOOL link)
{
    const FORMATETC description{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, tymed};
    DWORD flags = OLEUIPASTE_PASTEONLY;
    if (enableIcon)
        flags |= OLEUIPASTE_ENABLEICON;
    if (link) {
        flags |= OLEUIPASTE_LINKTYPE1;
        if (std::find(m_linkTypes.begin(), m_linkTypes.end(), format) == m_linkTypes.end())
            m_linkTypes.push_back(format);
    }
    add(description, descriptionId, flags);
}

void COlePasteSpecialDialog::AddStandardFormats(BOOL enableLink)
{
    const auto registered = [](const wchar_t* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name)); };
    add({registered(kEmbeddedObject), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE}, 0,
        OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
    add({registered(kEmbedSource), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE}, 0,
        OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
    if (enableLink) {
        const CLIPFORMAT linkSource = registered(kLinkSource);
        m_linkTypes.push_back(linkSource);
        add({linkSource, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, 0,
            OLEUIPASTE_LINKTYPE1 | OLEUIPASTE_ENABLEICON);
    }
    for (const auto& [format, tymed] : {std::pair<CLIPFORMAT, DWORD>{CF_METAFILEPICT, TYMED_MFPICT},
                                        {CF_ENHMETAFILE, TYMED_ENHMF},
                                        {CF_DIB, TYMED_HGLOBAL},
                                        {CF_BITMAP, TYMED_GDI}})
        add({format, nullptr, DVASPECT_CONTENT, -1, tymed}, 0, OLEUIPASTE_PASTEONLY);
}

INT_PTR COlePasteSpecialDialog::DoModal()
{
    if (!m_data.GetIDataObject(FALSE) && !m_data.AttachClipboard())
        return finish(OLEUI_PSERR_GETCLIPBOARDFAILED);
    // The texts live in the dialog object, so their pointers are taken once all are in place.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        m_entries[i].lpstrFormatName = m_texts[2 * i].c_str();
        m_entries[i].lpstrResultText = m_texts[2 * i + 1].c_str();
    }
    m_ps.arrPasteEntries = m_entries.data();
    m_ps.cPasteEntries = static_cast<int>(m_entries.size());
    m_ps.arrLinkTypes = m_linkTypes.data();
    m_ps.cLinkTypes = static_cast<int>(m_linkTypes.size());
    m_ps.lpSrcDataObj = m_data.GetIDataObject(TRUE);
    freePicture(m_ps.hMetaPict);
    return finish(runSystemDialog(m_ps.hWndOwner, m_pParentWnd, [&] { return OleUIPasteSpecialW(&m_ps); }));
}

CLIPFORMAT COlePasteSpecialDialog::GetSelectedFormat() const
{
    const int index = m_ps.nSelectedIndex;
    return index >= 0 && index < static_cast<int>(m_entries.size()) ? m_entries[index].fmtetc.cfFormat : 0;
}

UINT COlePasteSpecialDialog::GetSelectionType() const
{
    if (m_ps.fLink)
        return pasteLink;
    const CLIPFORMAT format = GetSelectedFormat();
    const bool embedding =
        format == RegisterClipboardFormatW(kEmbeddedObject) || format == RegisterClipboardFormatW(kEmbedSource);
    return embedding ? pasteNormal : pasteStatic;
}

// Convert.

COleConvertDialog::COleConvertDialog(COleClientItem* item, DWORD flags, CLSID* classId, CWnd* parent)
    : COleDialog(parent)
{
    m_cv.cbStruct = sizeof m_cv;
    m_cv.dwFlags = flags;
    if (classId)
        m_cv.clsid = *classId;
    else if (item && item->m_lpObject)
        item->m_lpObject->GetUserClassID(&m_cv.clsid);
    if (item) {
        m_cv.fIsLinkedObject = item->GetType() == OT_LINK;
        m_cv.dvAspect = item->GetDrawAspect();
    }
}

COleConvertDialog::~COleConvertDialog()
{
    freePicture(m_cv.hMetaPict);
    if (m_cv.lpszUserType)
        CoTaskMemFree(m_cv.lpszUserType);
    if (m_cv.lpszDefLabel)
        CoTaskMemFree(m_cv.lpszDefLabel);
}

INT_PTR COleConvertDialog::DoModal()
{
    return finish(runSystemDialog(m_cv.hWndOwner, m_pParentWnd, [&] { return OleUIConvertW(&m_cv); }));
}

BOOL COleConvertDialog::DoConvert(COleClientItem* item)
{
    if (!item)
        return FALSE;
    if (m_cv.dwFlags & CF_SELECTACTIVATEAS) {
        if (FAILED(CoTreatAsClass(m_cv.clsid, m_cv.clsidNew)))
            return FALSE;
    } else if (!IsEqualCLSID(m_cv.clsid, m_cv.clsidNew) && !item->ConvertTo(m_cv.clsidNew)) {
        return FALSE;
    }
    if (m_cv.fObjectsIconChanged && m_cv.dvAspect == DVASPECT_ICON)
        return showAsIcon(item, m_cv.hMetaPict);
    if (m_cv.dvAspect != static_cast<DWORD>(item->GetDrawAspect()))
        item->SetDrawAspect(static_cast<DVASPECT>(m_cv.dvAspect));
    return TRUE;
}

// Links.

COleLinksDialog::COleLinksDialog(COleDocument* document, CView* view, DWORD flags, CWnd* parent)
    : COleDialog(parent), m_xLinkInfo(document)
{
    m_el.cbStruct = sizeof m_el;
    m_el.dwFlags = flags;
    m_el.lpOleUILinkContainer = &m_xLinkInfo;
    if (document && view)
        m_xLinkInfo.m_pSelectedItem = document->GetPrimarySelectedItem(view);
}

INT_PTR COleLinksDialog::DoModal()
{
    return finish(runSystemDialog(m_el.hWndOwner, m_pParentWnd, [&] { return OleUIEditLinksW(&m_el); }));
}

COleUpdateDialog::COleUpdateDialog(COleDocument* document, BOOL updateLinks, BOOL updateEmbeddings, CWnd* parent)
    : COleLinksDialog(document, nullptr, 0, parent)
{
    m_xLinkInfo.m_bUpdateLinks = updateLinks;
    m_xLinkInfo.m_bUpdateEmbeddings = updateEmbeddings;
    const wchar_t* application = AfxGetAppName();
    m_strCaption = application ? application : L"";
}

INT_PTR COleUpdateDialog::DoModal()
{
    // The link container the system walks may be a derived one that the caller put in place.
    auto* links = static_cast<COleUILinkInfo*>(m_el.lpOleUILinkContainer);
    const int count = links ? links->CountLinks() : 0;
    if (count == 0)
        return finish(OLEUI_OK);
    const UINT result = runSystemDialog(m_el.hWndOwner, m_pParentWnd, [&]() -> UINT {
        return OleUIUpdateLinksW(m_el.lpOleUILinkContainer, m_el.hWndOwner, m_strCaption.GetBuffer(), count)
                   ? OLEUI_OK
                   : OLEUI_ERR_STANDARDMAX;
    });
    m_strCaption.ReleaseBuffer();
    return finish(result);
}
