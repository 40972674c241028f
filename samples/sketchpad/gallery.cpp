// The gallery of controls.
#include "gallery.h"

#include "resource.h"

#include <richedit.h>

#include <iterator>
#include <utility>

using namespace KXLib300;

namespace {

/// The push button's progress runs in this many steps, one for each tick of its timer.
constexpr UINT_PTR kProgressTimer = 1;
// At 20 ms a tick, the hundred steps take at least two seconds; a busy message queue makes the run
// longer, as timer messages come after other messages.
constexpr UINT kProgressTick = 20;
constexpr int kProgressSteps = 100;
/// The share of the status bar's message pane that the bar takes, in percent.
constexpr int kProgressShare = 50;

constexpr COLORREF kStaticBack = RGB(255, 244, 214);
constexpr COLORREF kStaticText = RGB(150, 60, 20);

/// The tab pages of the preview, in tab order.
constexpr KXPreviewMode kPreviewModes[] = {previewSummary, previewThumbnail};
// The tab's index picks both its caption here and its mode in kPreviewModes, so the two arrays
// must keep the same length and order.
constexpr const wchar_t* kPreviewTabs[] = {L"Summary", L"Thumbnail"};

constexpr const wchar_t* kRegions[] = {L"North", L"South", L"East", L"West"};
constexpr const wchar_t* kReports[] = {L"Sales", L"Costs", L"Forecast"};
constexpr const wchar_t* kListEntries[] = {
    L"Short entry",   L"An entry long enough to be cut off, shown whole in a tip",
    L"Another entry", L"Quarterly figures for every region and every product line",
    L"Last entry",
};

} // namespace

BEGIN_MESSAGE_MAP(GalleryDialog, KXModelessDialog)
    ON_BN_CLICKED(IDC_GALLERY_PUSH, &GalleryDialog::OnShowProgress)
    ON_NOTIFY(KXDropDownNotifyCode, IDC_GALLERY_DROPDOWN, &GalleryDialog::OnDropDown)
    ON_NOTIFY(TCN_SELCHANGE, IDC_GALLERY_TABS, &GalleryDialog::OnTabChanged)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

GalleryDialog::GalleryDialog(CWnd* owner)
    : KXModelessDialog(IDD_GALLERY, owner, FALSE, TRUE, FALSE), m_dropDown(IDR_GALLERY_MENU, L"GALLERYARROW")
{}

// The base runs first, and each helper then attaches to controls that the dialog template has
// already made. TRUE leaves it to Windows to set the first focus.
BOOL GalleryDialog::OnInitDialog()
{
    KXModelessDialog::OnInitDialog();
    setUpButtons();
    setUpTexts();
    setUpLists();
    setUpShow();
    return TRUE;
}

// Children are placed in the parent's client coordinates, while GetWindowRect gives screen ones,
// hence the conversion. The placeholder must exist in the template, as the result of GetDlgItem is
// used unchecked.
CRect GalleryDialog::placeOf(UINT placeholderId)
{
    CRect place;
    GetDlgItem(static_cast<int>(placeholderId))->GetWindowRect(&place);
    ScreenToClient(&place);
    return place;
}

void GalleryDialog::setUpButtons()
{
    ::CheckRadioButton(m_hWnd, IDC_GALLERY_RADIO1, IDC_GALLERY_RADIO2, IDC_GALLERY_RADIO1);
    m_image.AutoLoad(IDC_GALLERY_IMAGE, this);
    m_bitmap.autoLoad(IDC_GALLERY_BITMAP, this, TRUE);
    m_dropDown.AutoLoad(IDC_GALLERY_DROPDOWN, this);
    m_flat.SubclassDlgItem(IDC_GALLERY_FLAT, this);
    m_flat.setImage(L"GALLERYPICTURE");
    m_tip = new KXToolTip;
    // Without its window the tip is dropped and the pointer stays null, which PreTranslateMessage
    // and OnDestroy test for. The gallery then works without tips.
    if (!m_tip->Create(this)) {
        delete m_tip;
        m_tip = nullptr;
    }
}

void GalleryDialog::setUpTexts()
{
    m_static.SubclassDlgItem(IDC_GALLERY_STATIC, this);
    LOGFONTW font{};
    font.lfHeight = 200; // ten points, in twips
    font.lfWeight = FW_BOLD;
    // The copy is cut to LF_FACESIZE characters, ending null included, so a longer face name
    // cannot run past the array.
    lstrcpynW(font.lfFaceName, L"Liberation Serif", LF_FACESIZE);
    m_static.SetTextFont(&font, TRUE);
    m_static.SetBkColor(kStaticBack);
    m_static.SetTextColor(kStaticText);

    m_link.SubclassDlgItem(IDC_GALLERY_LINK, this);
    CString target;
    target.LoadString(IDS_SKETCHPAD_GALLERY_LINK);
    m_link.setURL(static_cast<const wchar_t*>(target));

    m_filtered.SubclassDlgItem(IDC_GALLERY_FILTERED, this);
    m_filtered.setFilter(L"0123456789");
    m_filtered.SetWindowText(L"Letters only");
    m_integer.SubclassDlgItem(IDC_GALLERY_INTEGER, this);
    m_integer.SetWindowText(L"-42");
    m_twips.SubclassDlgItem(IDC_GALLERY_TWIPS, this);
    // 2835 twips are 5.00 cm: 2835 / 1440 inches times 2.54, with two decimals.
    m_twips.setTwip(2835, 2);

    m_autoComplete.SubclassDlgItem(IDC_GALLERY_AUTOCOMBO, this);
    for (const wchar_t* region : kRegions)
        m_autoComplete.AddString(region);
    m_autoComplete.SetWindowText(kRegions[2]);
}

void GalleryDialog::setUpLists()
{
    m_tree.SubclassDlgItem(IDC_GALLERY_TREE, this);
    // Each report becomes a root with all four regions below it, so the tree has 3 roots and 12
    // children.
    for (const wchar_t* report : kReports) {
        const HTREEITEM root = m_tree.addRoot(report);
        for (const wchar_t* region : kRegions)
            m_tree.addChild(root, region);
    }
    m_tree.setItemBold(m_tree.getRoot(), TRUE);
    // Only the second root is coloured; the first is the bold and expanded one.
    m_tree.setItemColor(m_tree.getNextSibling(m_tree.getRoot()), RGB(0, 120, 60));
    m_tree.expandNode(m_tree.getRoot(), TRUE);

    m_multiTree.SubclassDlgItem(IDC_GALLERY_MULTITREE, this);
    m_multiTree.enableMultiSelect();
    const HTREEITEM regions = m_multiTree.addRoot(L"Regions");
    for (const wchar_t* region : kRegions)
        m_multiTree.addChild(regions, region);
    m_multiTree.expandNode(regions, TRUE);
    m_multiTree.setSelect(m_multiTree.getChild(regions), TRUE);

    m_list.SubclassDlgItem(IDC_GALLERY_LIST, this);
    m_wideList.SubclassDlgItem(IDC_GALLERY_DRAGLIST, this);
    for (const wchar_t* entry : kListEntries) {
        m_list.AddString(entry);
        m_wideList.AddString(entry);
    }
    m_list.SetCurSel(1);

    m_combo.SubclassDlgItem(IDC_GALLERY_COMBO, this);
    for (const wchar_t* report : kReports)
        m_combo.AddString(report);
    m_combo.SetCurSel(0);
}

// The preview and the rich edit are not subclassed from the template like the other controls. They
// are created as new children in the rectangles of their placeholders.
void GalleryDialog::setUpShow()
{
    m_tabs.SubclassDlgItem(IDC_GALLERY_TABS, this);
    for (int tab = 0; tab < static_cast<int>(std::size(kPreviewTabs)); ++tab)
        m_tabs.insertTextItem(tab, kPreviewTabs[tab]);
    m_preview.Create(WS_CHILD | WS_VISIBLE, placeOf(IDC_GALLERY_PREVIEW), this, IDC_GALLERY_PREVIEW + 1);
    // Inserting tabs sends no TCN_SELCHANGE, so the mode of the first tab has to be set here;
    // later changes come through OnTabChanged.
    m_preview.setMode(kPreviewModes[0]);

    // When the rich edit cannot be created, its text and formatting are skipped and the rest of
    // the gallery still opens.
    if (m_richEdit.create(this, placeOf(IDC_GALLERY_RICHEDIT),
                          WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN,
                          IDC_GALLERY_RICHEDIT + 1)) {
        m_richEdit.SetWindowText(L"Rich text keeps bold, italic and colour.\r\nType here to try it.");
        CHARFORMAT2W format{};
        // The size tells the control which version of the structure it gets, so it must be set
        // before the format is used.
        format.cbSize = sizeof format;
        // Only the attributes named in the mask are applied; the zeroed rest of the structure
        // leaves size and face alone.
        format.dwMask = CFM_BOLD | CFM_COLOR;
        format.dwEffects = CFE_BOLD;
        format.crTextColor = RGB(30, 80, 160);
        m_richEdit.SetSel(10, 14);
        m_richEdit.setSelectionCharFormat(format);
        // With the mask replaced, the colour still in the structure is ignored and only italic
        // changes.
        format.dwMask = CFM_ITALIC;
        format.dwEffects = CFE_ITALIC;
        m_richEdit.SetSel(16, 22);
        m_richEdit.setSelectionCharFormat(format);
        // An empty selection at the start leaves no text highlighted when the gallery opens.
        m_richEdit.SetSel(0, 0);
    }
}

// The mode is not passed on here: setUpShow and OnTabChanged keep the control's mode in step with
// the selected tab.
void GalleryDialog::preview(const CString& path)
{
    m_preview.setFile(static_cast<const wchar_t*>(path));
}

// Mouse moves go to the control under the pointer and not to the dialog, so they are caught here
// before they are dispatched. The message always goes on to the base, so the buttons still see it.
BOOL GalleryDialog::PreTranslateMessage(MSG* message)
{
    // The tip names the kind of button under the pointer.
    if (m_tip && message->message == WM_MOUSEMOVE && message->hwnd != m_tipTarget) {
        const std::pair<CWnd*, const wchar_t*> tips[] = {{&m_image, L"An image button"},
                                                         {&m_bitmap, L"A bitmap button"},
                                                         {&m_dropDown, L"A drop-down button"},
                                                         {&m_flat, L"A flat button"}};
        // Remembering the window limits the work to the first move over each new window, not every
        // move within it.
        m_tipTarget = message->hwnd;
        // The old tip is switched off first, so a window without an entry in the table shows none.
        m_tip->Enable(FALSE, nullptr, nullptr);
        for (const auto& [button, text] : tips)
            if (button->m_hWnd == message->hwnd) {
                const CString tipText(text);
                m_tip->Enable(TRUE, button, &tipText);
            }
    }
    return KXModelessDialog::PreTranslateMessage(message);
}

// A live m_progress means that a run is under way, and further clicks are ignored until OnTimer or
// OnDestroy resets it. A bar that cannot be created is reset at once, so that the next click can
// try again.
void GalleryDialog::OnShowProgress()
{
    if (m_progress)
        return;
    m_progress = std::make_unique<KXProgressBar>();
    if (!m_progress->Create(kProgressShare, kProgressSteps, TRUE)) {
        m_progress.reset();
        return;
    }
    SetTimer(kProgressTimer, kProgressTick, nullptr);
}

void GalleryDialog::OnTimer(UINT_PTR id)
{
    // A tick already in the queue can still arrive after KillTimer, so the bar is tested as well
    // as the id.
    if (id != kProgressTimer || !m_progress)
        return KXModelessDialog::OnTimer(id);
    // Results of StepIt from 0 to 98 keep the run going; 99 makes 100 and ends it.
    if (m_progress->StepIt() + 1 < kProgressSteps)
        return;
    KillTimer(kProgressTimer);
    m_progress->Clear();
    m_progress.reset();
}

void GalleryDialog::OnDropDown(NMHDR* header, LRESULT* result)
{
    // The cast relies on the message map, which sends only KXDropDownNotifyCode from the drop-down
    // button here.
    const auto* notice = reinterpret_cast<const KXDropDownNotify*>(header);
    // The menu's two choices name the radio buttons they select.
    if (notice->menuItem)
        ::CheckRadioButton(m_hWnd, IDC_GALLERY_RADIO1, IDC_GALLERY_RADIO2,
                           notice->commandId == ID_GALLERY_FIRST ? IDC_GALLERY_RADIO1 : IDC_GALLERY_RADIO2);
    *result = 0;
}

void GalleryDialog::OnTabChanged(NMHDR*, LRESULT* result)
{
    const int tab = m_tabs.GetCurSel();
    // GetCurSel gives -1 when no tab is selected; the preview then keeps its mode.
    if (tab >= 0 && tab < static_cast<int>(std::size(kPreviewModes)))
        m_preview.setMode(kPreviewModes[tab]);
    *result = 0;
}

// Closing the gallery may interrupt a run, so the timer stops and the bar is cleared while the
// window still exists. KillTimer does no harm when no timer runs. The base comes last, after the
// members have let go.
void GalleryDialog::OnDestroy()
{
    KillTimer(kProgressTimer);
    if (m_progress)
        m_progress->Clear();
    m_progress.reset();
    if (m_tip)
        m_tip = m_tip->notUsingTooltip();
    KXModelessDialog::OnDestroy();
}
