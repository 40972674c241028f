// The system's OLE dialogs for a container: insert object, paste special, convert, links and update links, and the
// link container that the links dialogs walk. User-interface thread only.
#pragma once

#include <kxframe/dialog.h>
#include <kxframe/ole_client.h>

#include <oledlg.h>

#include <string>
#include <vector>

class CView;

/// The links of a COleDocument as the system's link dialogs see them. A link's id is its position, from 1, among all
/// the document's client items; 0 ends a walk. The object lives inside its owner: its references do not keep it.
class KXFRAME_API COleUILinkInfo : public IOleUILinkInfoW
{
public:
    /// Offers the document's links, and with `updateEmbeddings` its embedded objects too.
    explicit COleUILinkInfo(COleDocument* document, BOOL updateLinks = TRUE, BOOL updateEmbeddings = FALSE);
    virtual ~COleUILinkInfo() = default;

    /// The item of link id `link`; null when there is none.
    COleClientItem* ItemOf(DWORD link) const;
    /// The number of links a walk gives.
    int CountLinks();

    // IUnknown: the object is not reference counted.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    // IOleUILinkContainer.
    DWORD STDMETHODCALLTYPE GetNextLink(DWORD link) noexcept override;
    HRESULT STDMETHODCALLTYPE SetLinkUpdateOptions(DWORD link, DWORD options) noexcept override;
    HRESULT STDMETHODCALLTYPE GetLinkUpdateOptions(DWORD link, DWORD* options) noexcept override;
    HRESULT STDMETHODCALLTYPE SetLinkSource(DWORD link, LPWSTR displayName, ULONG fileNameLength, ULONG* eaten,
                                            BOOL validate) noexcept override;
    HRESULT STDMETHODCALLTYPE GetLinkSource(DWORD link, LPWSTR* displayName, ULONG* fileNameLength, LPWSTR* fullType,
                                            LPWSTR* shortType, BOOL* selected, BOOL* preselected) noexcept override;
    HRESULT STDMETHODCALLTYPE OpenLinkSource(DWORD link) noexcept override;
    /// Brings the link up to date (COleClientItem::UpdateLink); its failing status otherwise.
    HRESULT STDMETHODCALLTYPE UpdateLink(DWORD link, BOOL errorMessage, BOOL reserved) noexcept override;
    /// Breaks the link: the item keeps its last picture and is never updated again.
    HRESULT STDMETHODCALLTYPE CancelLink(DWORD link) noexcept override;

    // IOleUILinkInfo.
    HRESULT STDMETHODCALLTYPE GetLastUpdate(DWORD link, FILETIME* lastUpdate) noexcept override;

    COleDocument* m_pDocument;
    /// The item the walk presents as selected; null for none.
    COleClientItem* m_pSelectedItem = nullptr;
    /// The id the walk stands at.
    DWORD m_pos = 0;
    BOOL m_bUpdateLinks;
    BOOL m_bUpdateEmbeddings;

private:
    bool offered(COleClientItem* item) const;
};

/// A system OLE dialog that DoModal runs through `run`, with the frame's modal state.
class KXFRAME_API COleDialog : public CDialog
{
    DECLARE_DYNAMIC(COleDialog)

public:
    explicit COleDialog(CWnd* parent = nullptr) : CDialog(UINT(0), parent) {}
    /// The system's last result: OLEUI_OK, OLEUI_CANCEL or a failure.
    UINT GetLastError() const { return m_nLastError; }

protected:
    /// IDOK for OLEUI_OK, IDCANCEL for OLEUI_CANCEL, -1 for a failure.
    INT_PTR finish(UINT result);
    HWND ownerWindow() const;

    UINT m_nLastError = OLEUI_SUCCESS;
};

/// The insert-object dialog: a new object of a registered class, or one made from a file.
class KXFRAME_API COleInsertDialog : public COleDialog
{
    DECLARE_DYNAMIC(COleInsertDialog)

public:
    enum Selection
    {
        createNewItem = 0,
        insertFromFile = 1,
        linkToFile = 2,
    };

    explicit COleInsertDialog(DWORD flags = IOF_SELECTCREATENEW, CWnd* parent = nullptr);
    ~COleInsertDialog() override;
    INT_PTR DoModal() override;

    UINT GetSelectionType() const;
    CString GetPathName() const { return m_szFileName; }
    /// Fills `item` with what the user chose; FALSE with the item's status on failure.
    BOOL CreateItem(COleClientItem* item);

    OLEUIINSERTOBJECTW m_io{};

private:
    wchar_t m_szFileName[MAX_PATH]{};
};

/// The paste-special dialog over a data object, the clipboard's by default.
class KXFRAME_API COlePasteSpecialDialog : public COleDialog
{
    DECLARE_DYNAMIC(COlePasteSpecialDialog)

public:
    enum Selection
    {
        pasteLink = 1,
        pasteNormal = 2,
        pasteStatic = 3,
    };

    explicit COlePasteSpecialDialog(DWORD flags = PSF_SELECTPASTE, COleDataObject* data = nullptr,
                                    CWnd* parent = nullptr);
    ~COlePasteSpecialDialog() override;

    /// Offers `format` in `tymed`, described by the string `descriptionId` ("name\nresult text").
    void AddFormat(UINT format, DWORD tymed, UINT descriptionId, BOOL enableIcon, BOOL link);
    /// Offers embedding, linking (with `enableLink`) and the picture forms.
    void AddStandardFormats(BOOL enableLink = TRUE);
    INT_PTR DoModal() override;

    UINT GetSelectionType() const;
    /// The chosen entry's clipboard format.
    CLIPFORMAT GetSelectedFormat() const;
    /// The icon picture the user chose to show the object as; the dialog keeps it.
    HGLOBAL GetIconicMetafile() const { return m_ps.hMetaPict; }
    OLEUIPASTESPECIALW m_ps{};

private:
    void add(const FORMATETC& format, UINT descriptionId, DWORD flags);

    COleDataObject m_data;
    std::vector<OLEUIPASTEENTRYW> m_entries;
    std::vector<std::wstring> m_texts;
    std::vector<UINT> m_linkTypes;
};

/// The convert dialog for one item.
class KXFRAME_API COleConvertDialog : public COleDialog
{
    DECLARE_DYNAMIC(COleConvertDialog)

public:
    explicit COleConvertDialog(COleClientItem* item, DWORD flags = CF_SELECTCONVERTTO, CLSID* classId = nullptr,
                               CWnd* parent = nullptr);
    ~COleConvertDialog() override;
    INT_PTR DoModal() override;
    /// Converts the item as the user chose; FALSE when that fails.
    BOOL DoConvert(COleClientItem* item);

    OLEUICONVERTW m_cv{};
};

/// The links dialog of a document.
class KXFRAME_API COleLinksDialog : public COleDialog
{
    DECLARE_DYNAMIC(COleLinksDialog)

public:
    COleLinksDialog(COleDocument* document, CView* view, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    OLEUIEDITLINKSW m_el{};
    COleUILinkInfo m_xLinkInfo;
};

/// The update-links dialog: it brings every automatic link (and, if asked, embedding) up to date with a progress
/// window. IDOK when all were updated or there were none, -1 when one failed.
class KXFRAME_API COleUpdateDialog : public COleLinksDialog
{
    DECLARE_DYNAMIC(COleUpdateDialog)

public:
    explicit COleUpdateDialog(COleDocument* document, BOOL updateLinks = TRUE, BOOL updateEmbeddings = FALSE,
                              CWnd* parent = nullptr);
    INT_PTR DoModal() override;

protected:
    CString m_strCaption;
};
