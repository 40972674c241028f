// The font-name combo: one record for each face of a device, owner-drawn with its font-type mark and a preview.
#include <kxlib/ids/controls.h>
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxgdiutil.h>

#include "controls/font_enum.h"
#include "core/kxassert.h"

#include <kxframe/dc.h>

#include <algorithm>
#include <memory>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXFaceNameToolbarCombo, KXFormatbarCombo)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr int kPreviewListWidth = 250;
constexpr UINT kPreviewItemHeight = 20;
constexpr UINT kPlainItemHeight = 15;
constexpr int kMarkSize = 16;
// Both marks are in one bitmap, side by side: the device mark starts at x 0 and the TrueType mark
// at x 16.
constexpr int kTrueTypeMarkX = 16;
constexpr int kDeviceMarkX = 0;
// Leaves room for the 16-pixel mark and a gap of 6.
constexpr int kTextIndent = 22;
constexpr int kPreviewPoints = 12;
constexpr int kSampleGap = 6;
constexpr COLORREF kSampleColour = RGB(0, 0, 150);
constexpr COLORREF kSelectedSampleColour = RGB(255, 255, 255);
constexpr const wchar_t* kStandardSample = L"Abcdefghij";
constexpr int kStandardSampleLength = 10;
constexpr size_t kBuiltSampleLength = 11;
constexpr wchar_t kLastSampleCharacter = 0x7F;

bool isTrueType(DWORD type)
{
    return (type & TRUETYPE_FONTTYPE) != 0;
}

// Anything that is neither TrueType nor raster counts as a device font, including a type with no
// flag set.
bool isDeviceFont(DWORD type)
{
    return !isTrueType(type) && !(type & RASTER_FONTTYPE);
}

// The caller owns the record until it is put into m_collected or the list.
KXFontDesc* newRecord(LPCWSTR face, BYTE pitchAndFamily, DWORD fontType)
{
    return new KXFontDesc(KXFontFace, face, pitchAndFamily, fontType, 0, 0, 0);
}

// Item data of 0 means that the item has no record, and CB_ERR is GetItemData's failure value;
// neither may be used as a pointer.
const KXFontDesc* recordOf(ULONG_PTR data)
{
    return data == 0 || data == static_cast<ULONG_PTR>(CB_ERR) ? nullptr : reinterpret_cast<const KXFontDesc*>(data);
}

using GlyphIndices = DWORD(WINAPI*)(HDC, LPCWSTR, int, LPWORD, DWORD);

/// Looked up once per process.
GlyphIndices glyphIndices()
{
    static const auto function = reinterpret_cast<GlyphIndices>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"gdi32"), "GetGlyphIndicesW")));
    return function;
}

/// What the glyph-index query answers for a character the font lacks (0 is the font's own missing-glyph box).
constexpr WORD kMissingGlyph = 0xFFFF;

bool hasGlyph(WORD index)
{
    return index != 0 && index != kMissingGlyph;
}

/// Draws at `x`, centred vertically in `rect` by the height of the font now selected, clipped to the rectangle.
void drawPiece(CDC& dc, int x, const CRect& rect, const wchar_t* text)
{
    const CSize extent = dc.GetTextExtent(text, static_cast<int>(wcslen(text)));
    KXTextOut(dc.m_hDC, x, rect.top + (rect.Height() - extent.cy) / 2, text, &rect, ETO_CLIPPED);
}

} // namespace

KXFaceNameToolbarCombo::KXFaceNameToolbarCombo()
{
    // If the load fails the bitmap has no handle; drawFontTypeMark tests for that and draws no
    // mark.
    KX_VERIFY_TEXT(m_fontTypeBitmap.LoadBitmap(IDB_FONTTYPE), "bmFontType.LoadBitmap(IDB_FONTTYPE)");
}

KXFaceNameToolbarCombo::~KXFaceNameToolbarCombo()
{
    // A window that outlives this object is destroyed by the base class, when OnDestroy can no longer be reached.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ResetContent();
    // A completed enumeration leaves this empty; records remain here if one was cut short by an
    // exception.
    dropCollected();
}

// Entries already handed to the list are null, and deleting null does nothing.
void KXFaceNameToolbarCombo::dropCollected()
{
    for (KXFontDesc* record : m_collected)
        delete record;
    m_collected.clear();
}

BOOL KXFaceNameToolbarCombo::PreTranslateMessage(MSG* message)
{
    return KXFormatbarCombo::PreTranslateMessage(message);
}

int KXFaceNameToolbarCombo::OnCreate(CREATESTRUCTW* creation)
{
    if (KXToolbarCombo::OnCreate(creation) == -1)
        return -1;
    Initialize();
    return 0;
}

// Covers a combo attached to an existing window, whose WM_CREATE has already passed. Where
// OnCreate runs too, Initialize just sets the same sizes again.
void KXFaceNameToolbarCombo::PreSubclassWindow()
{
    KXFormatbarCombo::PreSubclassWindow();
    Initialize();
}

void KXFaceNameToolbarCombo::OnDestroy()
{
    // The records are reached through the list's item data, so they are freed while the window
    // still answers.
    ResetContent();
    KXFormatbarCombo::OnDestroy();
}

void KXFaceNameToolbarCombo::Initialize()
{
    // Read when the window is set up; turning the preview on later does not widen the list by
    // itself.
    if (m_preview)
        SetDroppedWidth(kPreviewListWidth);
    CClientDC dc(this);
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    if (!KX_VERIFY_TEXT(old != nullptr, "oldFont"))
        return;
    TEXTMETRICW metrics{};
    const BOOL measured = dc.GetTextMetrics(&metrics);
    // The old font goes back before the result is checked, so the DC is released in its original
    // state on either outcome.
    dc.SelectObject(old);
    // Index -1 addresses the selection field, not the list items. A font 13 pixels high gives a
    // field of 15.
    if (KX_VERIFY_TEXT(measured, "result"))
        SetItemHeight(-1, static_cast<UINT>(metrics.tmHeight + 2));
}

void KXFaceNameToolbarCombo::MeasureItem(MEASUREITEMSTRUCT* item)
{
    KX_VERIFY_TEXT(item->CtlType == ODT_COMBOBOX, "lpMIS->CtlType == ODT_COMBOBOX");
    KX_VERIFY_TEXT(nFontHeight > 0, "nFontHeight > 0");
    CRect window;
    if (m_hWnd)
        GetWindowRect(&window);
    item->itemWidth = static_cast<UINT>(window.Width());
    const UINT least = m_preview ? kPreviewItemHeight : kPlainItemHeight;
    // The font height, but at least 20 with the preview or 15 without. A height of 16 gives 20
    // with the preview and 16 without. The inner max keeps a negative height from turning into a
    // huge unsigned one.
    item->itemHeight = std::max(static_cast<UINT>(std::max(nFontHeight, 0)), least);
}

int KXFaceNameToolbarCombo::CompareItem(COMPAREITEMSTRUCT* items)
{
    KX_VERIFY_TEXT(items->CtlType == ODT_COMBOBOX, "lpCIS->CtlType == ODT_COMBOBOX");
    const CString first = itemText(items->itemID1, items->itemData1);
    const CString second = itemText(items->itemID2, items->itemData2);
    // CompareStringW answers 1, 2 or 3 for less, equal and greater; subtracting CSTR_EQUAL (2)
    // gives the -1, 0 or 1 that WM_COMPAREITEM expects.
    return ::CompareStringW(LOCALE_USER_DEFAULT, 0, first, -1, second, -1) - CSTR_EQUAL;
}

CString KXFaceNameToolbarCombo::itemText(UINT index, ULONG_PTR data) const
{
    // An item being added, and every item of a list without strings, brings its text as its data.
    CString text;
    if (index != static_cast<UINT>(-1) && (GetStyle() & CBS_HASSTRINGS))
        GetLBText(static_cast<int>(index), text);
    else if (data)
        text = reinterpret_cast<const wchar_t*>(data);
    return text;
}

// The list owns its records through the item data, so they have to be deleted before the base
// class drops the items. Emptying the list by another route would leak them.
void KXFaceNameToolbarCombo::ResetContent()
{
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        delete const_cast<KXFontDesc*>(recordOf(GetItemData(index)));
        // Until the base call empties the list, a read of this item finds no record instead of a
        // deleted one.
        SetItemData(index, 0);
    }
    KXFormatbarCombo::ResetContent();
}

// DrawItem reads the flag for each item it paints, while the list width and item height were
// settled when the window was set up. Set it before creation to have all of them agree.
void KXFaceNameToolbarCombo::enableFontPreview(short on)
{
    m_preview = on;
}

short KXFaceNameToolbarCombo::getFontPreview()
{
    return m_preview;
}

// Keeps one record for each face name, of the best type reported. TrueType replaces anything, a
// device font replaces a raster or device font, and a raster font replaces nothing. A face seen as
// raster, then device, then raster again ends as device.
void KXFaceNameToolbarCombo::AddFont(LPCWSTR face, BYTE pitchAndFamily, BYTE charSet, DWORD fontType)
{
    // Macintosh character sets are left out, and so are proportional fonts when only fixed pitch
    // is wanted.
    if (charSet == MAC_CHARSET || (m_fixedPitchOnly && !(pitchAndFamily & FIXED_PITCH)))
        return;
    bool present = false;
    for (KXFontDesc*& record : m_collected) {
        // The comparison is case-sensitive, so names that differ in case get separate records.
        if (wcscmp(record->faceName, face) != 0)
            continue;
        present = true;
        if (isTrueType(fontType) || (isDeviceFont(fontType) && !isTrueType(record->fontType))) {
            // Built before the old record is deleted: if the allocation throws, the entry still
            // points to a valid record.
            auto replacement = std::unique_ptr<KXFontDesc>(newRecord(face, pitchAndFamily, fontType));
            delete record;
            record = replacement.release();
        }
    }
    if (!present) {
        auto record = std::unique_ptr<KXFontDesc>(newRecord(face, pitchAndFamily, fontType));
        // Room first, so that the list takes the record with no throw in between.
        m_collected.push_back(nullptr);
        m_collected.back() = record.release();
    }
}

// Works in two passes: AddFont first gathers and merges the reports in m_collected, then the
// finished records go into the list. The list therefore never has to swap a record for a better
// one. The combo's text is carried across the refill.
void KXFaceNameToolbarCombo::EnumFontFamiliesExW(CDC* dc)
{
    if (!KX_VERIFY_TEXT(dc != nullptr, "dc != 0") || !KX_VERIFY_TEXT(dc->m_hDC != nullptr, "dc->m_hDC != NULL"))
        return;
    CString remembered;
    // Has to be read before ResetContent, which clears the selection and the edit text.
    GetTheText(remembered);
    ResetContent();
    dropCollected();
    LOGFONTW pattern{};
    // DEFAULT_CHARSET asks for every character set, so the same face can be reported several
    // times; AddFont merges the reports.
    pattern.lfCharSet = DEFAULT_CHARSET;
    enumerateFonts(dc->m_hDC, pattern, true, [this](const EnumeratedFont& font) {
        AddFont(font.font.lfFaceName, font.font.lfPitchAndFamily, font.font.lfCharSet, font.type);
        return true;
    });
    for (KXFontDesc*& record : m_collected) {
        // The list is sorted, so AddString returns the place where the name landed, not the end.
        // The record is attached to that index at once, before another insertion shifts it.
        const int index = AddString(record->faceName);
        if (!KX_VERIFY_TEXT(index >= 0, "nIndex >=0"))
            continue;
        SetItemDataPtr(index, record);
        // Null marks the record as owned by the list now. A record whose AddString failed keeps
        // its pointer and is freed by the dropCollected call below.
        record = nullptr;
    }
    // A prefix match is enough here, and a name that the new device lacks stays in the edit field
    // as plain text.
    SetTheText(remembered, FALSE);
    dropCollected();
}

// FindString matches prefixes and ignores case, so each hit is checked against the exact name in
// its record. If "Arial" is asked for and the list has just "Arial Black" and "Arial Narrow", both
// are refused, the search wraps back to the first, and "Arial" is shown as text with nothing
// selected.
void KXFaceNameToolbarCombo::MatchFont(LPCWSTR face)
{
    const int first = FindString(-1, face);
    for (int index = first; index != CB_ERR;) {
        const KXFontDesc* record = recordOf(GetItemData(index));
        if (KX_VERIFY_TEXT(record != nullptr, "pDesc != NULL") && wcscmp(record->faceName, face) == 0) {
            // Selecting the current item again would needlessly rewrite the edit field.
            if (GetCurSel() != index)
                SetCurSel(index);
            return;
        }
        index = FindString(index, face);
        // FindString wraps round at the end of the list, so without this test the loop would never
        // end.
        if (index == first)
            break;
    }
    // Exact matching, so that one of the longer names just refused is not selected after all.
    SetTheText(face, TRUE);
}

BOOL KXFaceNameToolbarCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // The combo sees its own notifications here, with the notification code in the high word
        // of wParam. The two that concern the bar go to it and stop there; the rest, and all of
        // them when the parent is not a format bar, go to the base class.
        const UINT code = HIWORD(wParam);
        if (code == CBN_KILLFOCUS || code == CBN_CLOSEUP) {
            if (KXFormatBar* bar = formatBar()) {
                if (code == CBN_KILLFOCUS)
                    bar->onFaceComboLostFocus();
                else
                    bar->onListClosed();
                return TRUE;
            }
        }
    }
    return KXFormatbarCombo::OnChildNotify(message, wParam, lParam, result);
}

void KXFaceNameToolbarCombo::DrawItem(DRAWITEMSTRUCT* item)
{
    KX_VERIFY_TEXT(item->CtlType == ODT_COMBOBOX, "lpDIS->CtlType == ODT_COMBOBOX");
    CDC* dc = CDC::FromHandle(item->hDC);
    // The colours and background mode set below are undone by RestoreDC at the end, since the DC
    // belongs to the control and is used for other items.
    const int saved = dc->SaveDC();
    const CRect rect(item->rcItem);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    CBrush fill(selected ? ::GetSysColor(COLOR_HIGHLIGHT) : dc->GetBkColor());
    if (selected)
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkMode(TRANSPARENT);
    dc->FillRect(&rect, &fill);
    // Item -1 means that the combo has no item to draw. Then, as for an item without a record,
    // just the background is painted.
    const KXFontDesc* record = item->itemID == static_cast<UINT>(-1) ? nullptr : recordOf(item->itemData);
    if (record) {
        drawFontTypeMark(*dc, *item, *record);
        CString text;
        GetLBText(static_cast<int>(item->itemID), text);
        CRect textRect = rect;
        textRect.left += kTextIndent;
        if (m_preview)
            ShowFontPreview(dc, item, textRect, text);
        else
            KXTextOut(dc->m_hDC, textRect.left, textRect.top, text, nullptr, 0);
    }
    dc->RestoreDC(saved);
}

void KXFaceNameToolbarCombo::drawFontTypeMark(CDC& dc, const DRAWITEMSTRUCT& item, const KXFontDesc& font)
{
    // Raster fonts have no mark; their text still starts at the same indent.
    if (!m_fontTypeBitmap.m_hObject || !(isTrueType(font.fontType) || isDeviceFont(font.fontType)))
        return;
    CDC marks;
    if (!marks.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = marks.SelectObject(&m_fontTypeBitmap);
    const CRect& rect = reinterpret_cast<const CRect&>(item.rcItem);
    // SRCAND lets the item's background show through the white parts of the mark.
    dc.BitBlt(rect.left, rect.top + (rect.Height() - kMarkSize) / 2, kMarkSize, rect.Height(), &marks,
              isTrueType(font.fontType) ? kTrueTypeMarkX : kDeviceMarkX, 0, SRCAND);
    // A bitmap can be selected into one DC at a time, so it has to be released for the next item's
    // memory DC.
    marks.SelectObject(old);
}

// The exported signature takes the rectangle and the text by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void KXFaceNameToolbarCombo::ShowFontPreview(CDC* dc, DRAWITEMSTRUCT* item, CRect rect, CString text)
{
    const KXFontDesc* record = recordOf(item->itemData);
    LOGFONTW logical{};
    logical.lfQuality = ANTIALIASED_QUALITY;
    // A negative height asks for the character height without internal leading. 12 points at 96
    // dots per inch gives -16.
    logical.lfHeight = -::MulDiv(kPreviewPoints, dc->GetDeviceCaps(LOGPIXELSY), 72);
    // The first attempt asks for the ANSI set, to find out whether the face can write its own
    // Latin name.
    logical.lfCharSet = ANSI_CHARSET;
    const KXString face = record ? record->faceName : KXString(text);
    // The structure starts zeroed and one character is held back, so a longer name is cut but
    // still terminated.
    wcsncpy(logical.lfFaceName, face, LF_FACESIZE - 1);

    // Returns the font that the DC came with, which is selected again at the end. The stock font
    // also serves for the name if no preview font can be created.
    CGdiObject* previous = dc->SelectStockObject(DEFAULT_GUI_FONT);
    CFont font;
    if (!font.CreateFontIndirect(&logical)) {
        drawPiece(*dc, rect.left, rect, text);
    } else {
        dc->SelectObject(&font);
        if (logicalFontRealized(dc, face, KXString(text))) {
            drawPiece(*dc, rect.left, rect, text);
        } else {
            // The name in the control font, then what the face looks like in a character set it has.
            dc->SelectStockObject(DEFAULT_GUI_FONT);
            drawPiece(*dc, rect.left, rect, text);
            // Measured while the control font is still selected, because the sample font would
            // give another width. A name 60 wide starting at 22 puts the sample at 22 + 60 + 6 =
            // 88.
            const int x = rect.left + dc->GetTextExtent(text).cx + kSampleGap;
            // Lets GDI choose a character set that the face does have, such as the symbol set.
            logical.lfCharSet = DEFAULT_CHARSET;
            CFont sampleFont;
            if (sampleFont.CreateFontIndirect(&logical)) {
                dc->SelectObject(&sampleFont);
                dc->SetTextColor((item->itemState & ODS_SELECTED) ? kSelectedSampleColour : kSampleColour);
                drawPiece(*dc, x, rect, stringSampleForFont(dc));
            }
        }
    }
    dc->SelectObject(previous);
}

// The exported signature takes the names by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int KXFaceNameToolbarCombo::logicalFontRealized(CDC* dc, KXString face, KXString)
{
    // GDI silently substitutes another font when it cannot meet a request. The request counts as
    // met when the selected font reports both the ANSI set and the very name asked for; the third
    // argument plays no part.
    wchar_t realised[256 + 1] = {};
    if (!::GetTextFaceW(dc->m_hDC, 256, realised))
        return FALSE;
    return ::GetTextCharset(dc->m_hDC) == ANSI_CHARSET && wcscmp(realised, face) == 0;
}

// The answer depends on the font selected in `dc`, so the sample font has to be selected before
// the call.
KXString KXFaceNameToolbarCombo::stringSampleForFont(CDC* dc)
{
    const GlyphIndices indices = glyphIndices();
    // Without the glyph query nothing can be checked, so the standard sample is used for any font.
    if (!indices)
        return kStandardSample;
    WORD glyphs[kStandardSampleLength] = {};
    // The flag makes GDI report missing characters as 0xFFFF. One missing letter is enough to give
    // up the standard sample.
    if (indices(dc->m_hDC, kStandardSample, kStandardSampleLength, glyphs, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
        std::all_of(std::begin(glyphs), std::end(glyphs), hasGlyph))
        return kStandardSample;
    std::wstring sample;
    // Takes the first characters from 0 to 0x7F that have a glyph, up to eleven. A font with few
    // glyphs in that range gives a shorter sample, and one with none gives an empty one.
    for (wchar_t character = 0; character <= kLastSampleCharacter && sample.size() < kBuiltSampleLength; ++character) {
        WORD glyph = 0;
        if (indices(dc->m_hDC, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR && hasGlyph(glyph))
            sample.push_back(character);
    }
    return KXString(sample.c_str());
}

} // namespace KXLib300
