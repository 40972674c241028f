// An editable copy of a dialog template, in either of the two forms.
//
// Both forms are: a fixed header, the menu, the class and the title (each a text or an ordinal), the font when the
// style says so, and then the items, each starting on a four-byte boundary. Changing the font changes only the part
// before the items; the items move as one block to the next boundary, so that each keeps its alignment.
#include <kxframe/dialog_template.h>
#include <kxframe/scoped.h>
#include <kxframe/string.h>

#include "dialogs/template_words.h"

#include <vector>

namespace {

using namespace afx::dialog_template;

constexpr size_t kItemSize = 18;         // DLGITEMTEMPLATE
constexpr size_t kExtendedItemSize = 24; // DLGITEMTEMPLATEEX
/// No template of a resource is larger; a walk that runs past this is reading something that is no template.
constexpr size_t kMaxTemplateSize = 0x100000;

size_t aligned(size_t offset)
{
    return (offset + 3) & ~size_t{3};
}

/// Past a text or an ordinal (the marker and a word).
size_t skipTextOrOrdinal(const BYTE* p, size_t offset)
{
    if (wordAt(p, offset) == kOrdinalMarker)
        return offset + 4;
    while (wordAt(p, offset) != 0 && offset < kMaxTemplateSize)
        offset += 2;
    return offset + 2;
}

/// Where the parts of a template lie.
struct Layout
{
    bool extended;
    DWORD style;
    size_t styleOffset;
    size_t fontOffset; ///< Where the font begins, or would begin.
    size_t itemsOffset;
    size_t end;
};

bool layoutOf(const BYTE* p, Layout& layout)
{
    layout.extended = isExtended(p);
    layout.styleOffset = layout.extended ? kExtendedStyleOffset : kStyleOffset;
    layout.style = dwordAt(p, layout.styleOffset);
    const WORD items = wordAt(p, layout.extended ? 16 : 8);
    size_t offset = layout.extended ? kExtendedHeaderSize : kHeaderSize;
    offset = skipTextOrOrdinal(p, offset); // menu
    offset = skipTextOrOrdinal(p, offset); // class
    offset = skipTextOrOrdinal(p, offset); // title (an ordinal would be odd, but is read as one)
    layout.fontOffset = offset;
    if (layout.style & DS_SETFONT) {
        offset += layout.extended ? 6 : 2; // size, and weight, italic and character set
        offset = skipTextOrOrdinal(p, offset);
    }
    layout.itemsOffset = aligned(offset);
    offset = layout.itemsOffset;
    for (WORD i = 0; i < items && offset < kMaxTemplateSize; ++i) {
        offset = aligned(offset) + (layout.extended ? kExtendedItemSize : kItemSize);
        offset = skipTextOrOrdinal(p, offset); // class
        offset = skipTextOrOrdinal(p, offset); // title
        offset += 2 + wordAt(p, offset);       // creation data and its size
    }
    layout.end = items == 0 ? layout.itemsOffset : offset;
    return layout.end < kMaxTemplateSize;
}

HGLOBAL blockOf(const BYTE* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    const afx::GlobalView<BYTE> view(block);
    if (!view.get()) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(view.get(), bytes, size);
    return block;
}

} // namespace

CDialogTemplate::CDialogTemplate(const DLGTEMPLATE* source)
{
    if (source)
        copyFrom(reinterpret_cast<const BYTE*>(source));
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
}

bool CDialogTemplate::copyFrom(const BYTE* source)
{
    Layout layout{};
    if (!layoutOf(source, layout))
        return false;
    HGLOBAL block = blockOf(source, layout.end);
    if (!block)
        return false;
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
    m_hTemplate = block;
    return true;
}

BOOL CDialogTemplate::Load(HGLOBAL source)
{
    const afx::GlobalView<BYTE> view(source);
    return view.get() && copyFrom(view.get());
}

BOOL CDialogTemplate::GetFont(CString& face, WORD& pointSize) const
{
    const afx::GlobalView<BYTE> view(m_hTemplate);
    Layout layout{};
    if (!view.get() || !layoutOf(view.get(), layout) || !(layout.style & DS_SETFONT))
        return FALSE;
    pointSize = wordAt(view.get(), layout.fontOffset);
    face = reinterpret_cast<const wchar_t*>(view.get() + layout.fontOffset + (layout.extended ? 6 : 2));
    return TRUE;
}

BOOL CDialogTemplate::SetFont(const wchar_t* face, WORD pointSize)
{
    if (!face)
        return FALSE;
    std::vector<BYTE> result;
    {
        const afx::GlobalView<BYTE> view(m_hTemplate);
        Layout layout{};
        if (!view.get() || !layoutOf(view.get(), layout))
            return FALSE;
        const BYTE* old = view.get();
        result.assign(old, old + layout.fontOffset);
        const DWORD style = layout.style | DS_SETFONT;
        memcpy(result.data() + layout.styleOffset, &style, sizeof style);
        const auto append = [&](const void* data, size_t size) {
            const auto* bytes = static_cast<const BYTE*>(data);
            result.insert(result.end(), bytes, bytes + size);
        };
        append(&pointSize, sizeof pointSize);
        if (layout.extended) {
            // A font that the template named keeps its weight, slant and character set.
            const bool had = layout.style & DS_SETFONT;
            const WORD weight = had ? wordAt(old, layout.fontOffset + 2) : FW_NORMAL;
            const BYTE italic = had ? old[layout.fontOffset + 4] : 0;
            const BYTE charset = had ? old[layout.fontOffset + 5] : DEFAULT_CHARSET;
            append(&weight, sizeof weight);
            append(&italic, 1);
            append(&charset, 1);
        }
        append(face, (wcslen(face) + 1) * sizeof(wchar_t));
        result.resize(aligned(result.size()));
        append(old + layout.itemsOffset, layout.end - layout.itemsOffset);
    }
    HGLOBAL block = blockOf(result.data(), result.size());
    if (!block)
        return FALSE;
    GlobalFree(std::exchange(m_hTemplate, block));
    return TRUE;
}

BOOL CDialogTemplate::SetSystemFont(WORD pointSize)
{
    LOGFONTW font{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font))
        return FALSE;
    if (pointSize == 0) {
        const HDC screen = GetDC(nullptr);
        const int perInch = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
        pointSize = static_cast<WORD>(MulDiv(std::abs(font.lfHeight), 72, perInch));
    }
    return SetFont(font.lfFaceName, pointSize);
}

namespace {

/// The average character width and the height of a font, which are four and eight dialog units.
SIZE baseUnitsOf(HDC screen, const LOGFONTW& font)
{
    const afx::UniqueGdi<HFONT> made(CreateFontIndirectW(&font));
    if (!made) {
        const LONG units = GetDialogBaseUnits();
        return {LOWORD(units), HIWORD(units)};
    }
    const afx::Selection selected(screen, made.get());
    static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32W(screen, kAlphabet, 52, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    return {(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace

BOOL CDialogTemplate::GetSizeInDialogUnits(SIZE* size) const
{
    const afx::GlobalView<BYTE> view(m_hTemplate);
    Layout layout{};
    if (!size || !view.get() || !layoutOf(view.get(), layout))
        return FALSE;
    const size_t extentOffset = layout.extended ? 22 : 14;
    size->cx = static_cast<short>(wordAt(view.get(), extentOffset));
    size->cy = static_cast<short>(wordAt(view.get(), extentOffset + 2));
    return TRUE;
}

BOOL CDialogTemplate::GetSizeInPixels(SIZE* size) const
{
    SIZE units{};
    if (!size || !GetSizeInDialogUnits(&units))
        return FALSE;
    SIZE base{};
    const afx::GlobalView<BYTE> view(m_hTemplate);
    Layout layout{};
    layoutOf(view.get(), layout);
    const afx::UniqueDC screen(CreateCompatibleDC(nullptr));
    if ((layout.style & DS_SETFONT) && screen) {
        const BYTE* font = view.get() + layout.fontOffset;
        LOGFONTW description{};
        description.lfHeight = -MulDiv(wordAt(font, 0), GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
        description.lfWeight = layout.extended ? wordAt(font, 2) : FW_NORMAL;
        description.lfItalic = layout.extended ? font[4] : 0;
        description.lfCharSet = layout.extended ? font[5] : DEFAULT_CHARSET;
        wcsncpy_s(description.lfFaceName, reinterpret_cast<const wchar_t*>(font + (layout.extended ? 6 : 2)),
                  _TRUNCATE);
        base = baseUnitsOf(screen.get(), description);
    } else {
        const LONG dialogUnits = GetDialogBaseUnits();
        base = {LOWORD(dialogUnits), HIWORD(dialogUnits)};
    }
    size->cx = MulDiv(units.cx, base.cx, 4);
    size->cy = MulDiv(units.cy, base.cy, 8);
    return TRUE;
}

HGLOBAL CDialogTemplate::Detach()
{
    return std::exchange(m_hTemplate, nullptr);
}
