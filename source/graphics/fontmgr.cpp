// The font manager: finding fonts in the cache, measuring them on the document's printer, and clearing out unused
// ones.
#include <kxlib/ids/fonts.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/kxprinter.h>

#include "core/kxassert.h"

#include <cstring>
#include <new>

namespace KXLib300 {
namespace {

/// Heights of a twip LOGFONTW that a face can have: below 256 points.
constexpr long kLargestLogFontHeight = 5119;

// Calls one of the IFont property getters through a member pointer and reduces its HRESULT to
// success or failure.
template <class Value, class Property>
bool read(IFont* font, Property property, Value& value)
{
    return SUCCEEDED((font->*property)(&value));
}

} // namespace

IMPLEMENT_SERIAL(FontManager, KXObject, 0)

FontManager::FontManager() = default;

FontManager::FontManager(Printer* printer) : m_printer(printer) {}

// The printer's port lets go of its font before the faces and their fonts are deleted. The printer
// itself is not deleted here.
FontManager::~FontManager()
{
    deselectFromPrinter();
    for (int index = static_cast<int>(m_faces.size()) - 1; index >= 0; --index)
        m_faces.deleteAt(index);
}

// Null without a printer, or when the printer's port has no usable device context. Callers then
// skip selecting and measuring.
KXPort* FontManager::measuringPort() const
{
    if (!m_printer)
        return nullptr;
    KXPort& port = m_printer->getICPort();
    return port.getDC() && port.getDC()->GetSafeHdc() ? &port : nullptr;
}

void FontManager::deselectFromPrinter() const
{
    if (KXPort* port = measuringPort())
        port->selectFont(nullptr, 0);
}

TypeFace* FontManager::lookupFace(const wchar_t* name) const
{
    for (TypeFace* face : m_faces) {
        if (face->getName() == name)
            return face;
    }
    return nullptr;
}

// Null when memory runs out for the face or for its place in the list. A face that could not be
// listed has no owner yet and is deleted here.
TypeFace* FontManager::addFace(const wchar_t* name, FontFamily family, FontPitch pitch, short flag)
{
    auto* face = new (std::nothrow) TypeFace(name, family, pitch, flag);
    if (face && !m_faces.add(face)) {
        delete face;
        return nullptr;
    }
    return face;
}

// Only the name decides the match. Family, pitch and flag are used just for a new face, so a face
// already in the cache keeps its own whatever the caller passes.
TypeFace* FontManager::findFace(const wchar_t* name, FontFamily family, FontPitch pitch, short flag)
{
    TypeFace* face = lookupFace(name);
    return face ? face : addFace(name, family, pitch, flag);
}

// Looks for a font with these attributes in its face and makes one if there is none. Without a
// measuring port the font is returned unmeasured. If measuring fails the result is null, yet the
// font stays in the cache, and the next request for it finds it and tries again.
LogicalFont* FontManager::findFont(const wchar_t* faceName, FontFamily family, FontPitch pitch, long size, short italic,
                                   short underlined, short struckOut, unsigned short weight)
{
    TypeFace* face = findFace(faceName, family, pitch, 0);
    if (!face) {
        KXError(GRNoFontFace);
        return nullptr;
    }
    KX_ASSERT(m_printer != nullptr);
    KXPort* port = measuringPort();
    for (LogicalFont* font : face->getFonts()) {
        if (!font->matches(size, italic, underlined, struckOut, weight))
            continue;
        // A font that its printer could not measure before is measured again, rather than served with no metrics.
        if (font->isMeasured() || !port)
            return font;
        return font->addPrinterMetrics(*port) ? font : nullptr;
    }
    auto* font = new (std::nothrow) LogicalFont(face, size, italic, underlined, struckOut, weight);
    if (!font)
        return nullptr;
    // Once added, the font belongs to its face. That is why it is deleted when adding fails but
    // not when measuring fails below.
    if (!face->getFonts().add(font)) {
        delete font;
        return nullptr;
    }
    if (!port)
        return font;
    return font->addPrinterMetrics(*port) ? font : nullptr;
}

// The height must be positive and in twips, so 240 asks for 12 points. The high four bits of
// lfPitchAndFamily are the family and the low four the pitch: 0x22 splits into 0x20, swiss, and
// 0x02, variable pitch.
LogicalFont* FontManager::findFont(const LOGFONTW* font)
{
    KX_ASSERT(font->lfFaceName[0] != L'\0');
    KX_ASSERT(font->lfHeight > 0 && font->lfHeight <= kLargestLogFontHeight);
    return findFont(font->lfFaceName, static_cast<FontFamily>(font->lfPitchAndFamily & 0xF0),
                    static_cast<FontPitch>(font->lfPitchAndFamily & 0x0F), font->lfHeight, font->lfItalic,
                    font->lfUnderline, font->lfStrikeOut, LOWORD(font->lfWeight));
}

// Null unless the description sets every attribute in KXFontComplete, since there is nothing here
// to fill a gap from.
LogicalFont* FontManager::findFont(KXFontDesc& desc)
{
    if ((desc.mask & KXFontComplete) != KXFontComplete)
        return nullptr;
    return findFont(desc.faceName, static_cast<FontFamily>(desc.pitchAndFamily & 0xF0),
                    static_cast<FontPitch>(desc.pitchAndFamily & 0x0F), desc.size, (desc.style & KXFontItalic) != 0,
                    (desc.style & KXFontUnderline) != 0, (desc.style & KXFontStrikeOut) != 0,
                    static_cast<unsigned short>(desc.weight));
}

// Takes each attribute from the description where its mask sets it and from `base` otherwise.
// Family and pitch follow the face: they come from the description only if it sets the face.
LogicalFont* FontManager::findFont(KXFontDesc& desc, LogicalFont* base)
{
    KX_ASSERT(base != nullptr);
    if (!base)
        return findFont(desc);
    const auto has = [&](unsigned long attribute) { return (desc.mask & attribute) != 0; };
    const bool face = has(KXFontFace);
    // The mask decides, not the value: a description that sets italic to off yields 0 even when
    // the base font is italic.
    const auto style = [&](unsigned long attribute, short own) -> short {
        return has(attribute) ? (desc.style & attribute) != 0 : own;
    };
    return findFont(face ? desc.faceName : base->getFaceName(),
                    face ? static_cast<FontFamily>(desc.pitchAndFamily & 0xF0) : base->getFamily(),
                    face ? static_cast<FontPitch>(desc.pitchAndFamily & 0x0F) : base->getPitch(),
                    has(KXFontSize) ? desc.size : base->getSize(), style(KXFontItalic, base->isItalic()),
                    style(KXFontUnderline, base->isUnderlined()), style(KXFontStrikeOut, base->isStruckOut()),
                    has(KXFontWeight) ? static_cast<unsigned short>(desc.weight) : base->getWeight());
}

// Null as soon as one property cannot be read. IFont has no family or pitch, so general values are
// passed, which matter only if the face is new to the cache.
LogicalFont* FontManager::findFont(IFont* font)
{
    BSTR name = nullptr;
    if (!read(font, &IFont::get_Name, name))
        return nullptr;
    const KXString face(name);
    // The BSTR from get_Name belongs to the caller. It is freed before the other properties are
    // read, so their early return cannot leak it.
    SysFreeString(name);
    SHORT charSet = 0;
    CY size{};
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strikethrough = FALSE;
    SHORT weight = 0;
    if (!read(font, &IFont::get_Charset, charSet) || !read(font, &IFont::get_Size, size) ||
        !read(font, &IFont::get_Italic, italic) || !read(font, &IFont::get_Underline, underline) ||
        !read(font, &IFont::get_Strikethrough, strikethrough) || !read(font, &IFont::get_Weight, weight))
        return nullptr;
    // The currency size is rounded to whole points before it becomes twips: 8.25 points becomes 8,
    // then 160 twips. A size that does not fit an unsigned short, such as a negative one, fails
    // the conversion.
    USHORT points = 0;
    if (FAILED(VarUI2FromCy(size, &points)))
        return nullptr;
    return findFont(face, anyFamily, defaultPitch, static_cast<long>(points) * 20, italic ? TRUE : FALSE,
                    underline ? TRUE : FALSE, strikethrough ? TRUE : FALSE, static_cast<unsigned short>(weight));
}

unsigned short FontManager::getFontCount() const
{
    unsigned long count = 0;
    for (TypeFace* face : m_faces)
        count += face->getFonts().size();
    return static_cast<unsigned short>(count);
}

// Deletes the fonts whose use count is 0, then the faces left without fonts. A pointer to a font
// that was not counted as in use is dead afterwards.
KXReturn FontManager::removeUnusedFonts()
{
    // The printer's port may have one of the fonts to go selected.
    deselectFromPrinter();
    for (int faceIndex = 0; faceIndex < static_cast<int>(m_faces.size());) {
        FontArray& fonts = m_faces[faceIndex]->getFonts();
        // The index moves on only past a font that stays, because after a deletion the next font
        // takes its place. With use counts 0, 0, 1 it stays at 0 for two deletions and then steps
        // over the third font. The loop over the faces works the same way.
        for (int index = 0; index < static_cast<int>(fonts.size());) {
            if (fonts[index]->getUseCount() == 0)
                fonts.deleteAt(index);
            else
                ++index;
        }
        if (fonts.size() == 0)
            m_faces.deleteAt(faceIndex);
        else
            ++faceIndex;
    }
    return KXRNoError;
}

// Measures every cached font again on the current printer. It stops at the first failure, so the
// fonts after that one are not measured by this call.
KXBool FontManager::updateFontMetrics()
{
    KXPort* port = measuringPort();
    if (!port)
        return FALSE;
    // Deselects first, so that the port does not hold a font whose metrics are being made again.
    port->selectFont(nullptr, 0);
    for (TypeFace* face : m_faces) {
        for (LogicalFont* font : face->getFonts()) {
            if (!font->addPrinterMetrics(*port))
                return FALSE;
        }
    }
    return TRUE;
}

// FALSE means that the fonts could not all be measured, not that the printer was refused: it is
// set in either case. A null printer is accepted and also gives FALSE.
KXBool FontManager::setPrinter(Printer* printer)
{
    // The old printer's port must not keep a printer font that is about to be made again.
    deselectFromPrinter();
    m_printer = printer;
    return updateFontMetrics();
}

// Copies the description unchanged, so the matched font is the original one. If either pointer is
// null, nothing is written.
void FontManager::GetEnglishFont(const LOGFONTW* originalFont, LOGFONTW* matchedFont)
{
    KX_ASSERT(originalFont != nullptr && matchedFont != nullptr);
    if (originalFont && matchedFont)
        *matchedFont = *originalFont;
}

} // namespace KXLib300
