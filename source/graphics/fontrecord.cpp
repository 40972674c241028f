// The stored forms of fonts: the font record, and the archive form of the whole cache in older documents, which is
// read and no longer written.
#include <kxlib/ids/fonts.h>
#include <kxlib/kxarch.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxprinter.h>
#include <kxlib/kxrecarc.h>

#include "core/kxassert.h"
#include "graphics/load_object.h"

#include <algorithm>
#include <iterator>

namespace KXLib300 {
namespace {

constexpr unsigned short kFontRecord = 8;
constexpr unsigned short kFontSchema = 0x0700;

KXReturn fail(KXReturn code, unsigned long line)
{
    return KXRStoreError(code, line, __FILE_NAME__, KXRNoError, nullptr);
}

/// Older documents are read only.
KXReturn refuseToStore(KXArchive& archive)
{
    return archive.IsStoring() ? fail(KXRProgrammingError, __LINE__) : KXRNoError;
}

KXReturn loadVersion(KXArchive& archive)
{
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    return version == KXArchiveVersion ? KXRNoError : fail(KXRBadFormat, __LINE__);
}

bool isFamily(int value)
{
    return value == anyFamily || value == roman || value == swiss || value == modern || value == script ||
           value == decorative;
}

bool isPitch(int value)
{
    return value == defaultPitch || value == fixedPitch || value == variablePitch;
}

bool isCharSet(int value)
{
    static constexpr int kCharSets[] = {
        ansiCharSet,   defaultCharSet, symbolCharSet,  shiftJISCharSet, hangeulCharSet,    johabCharSet,
        gb2312CharSet, big5CharSet,    greekCharSet,   turkishCharSet,  vietnameseCharSet, hebrewCharSet,
        arabicCharSet, balticCharSet,  russianCharSet, thaiCharSet,     eastEuropeCharSet, oemCharSet};
    return std::find(std::begin(kCharSets), std::end(kCharSets), value) != std::end(kCharSets);
}

/// The font's stored fields, read or written; a record holds them in this order.
struct FontFields
{
    KXString face;
    int family = anyFamily;
    int pitch = defaultPitch;
    int charSet = defaultCharSet;
    unsigned short points = 0;
    short italic = 0;
    short underlined = 0;
    short struckOut = 0;
    unsigned short weight = FW_NORMAL;
    long size = 0;
};

KXReturn loadFields(KXRecordArchive& archive, FontFields& fields)
{
    unsigned long count = 0;
    KX_RETURN_IF_FAILED(archive.load(fields.face, count));
    KX_RETURN_IF_FAILED(archive.loadEnum(fields.family, count));
    KX_RETURN_IF_FAILED(archive.loadEnum(fields.pitch, count));
    KX_RETURN_IF_FAILED(archive.loadEnum(fields.charSet, count));
    KX_RETURN_IF_FAILED(archive.load(fields.points, count));
    KX_RETURN_IF_FAILED(archive.load(fields.italic, count));
    KX_RETURN_IF_FAILED(archive.load(fields.underlined, count));
    KX_RETURN_IF_FAILED(archive.load(fields.struckOut, count));
    KX_RETURN_IF_FAILED(archive.load(fields.weight, count));
    fields.size = static_cast<long>(fields.points) * 20;
    // Writers of the same schema before the exact size came did not write it.
    if (archive.getNBytesLeftInRecord() >= sizeof(long))
        KX_RETURN_IF_FAILED(archive.load(fields.size, count));
    return KXRNoError;
}

/// An object of the class that an older document must have at this place: a null pointer, or an object of another
/// class, is a damaged document.
template <class Class>
KXReturn loadElement(KXArchive& archive, Class*& object)
{
    const KXReturn status = loadTypedObject(archive, object);
    if (status == AEBadClass)
        return fail(KXRBadFormat, __LINE__);
    KX_RETURN_IF_FAILED(status);
    return object ? KXRNoError : fail(KXRBadFormat, __LINE__);
}

} // namespace

KXReturn FontManager::storeFont(KXRecordArchive& archive, LogicalFont* font)
{
    KX_ASSERT(font != nullptr);
    KX_RETURN_IF_FAILED(archive.startRecord(kFontRecord, kFontSchema, kOneByteLength));
    KX_RETURN_IF_FAILED(archive.store(static_cast<const wchar_t*>(font->getFaceName())));
    KX_RETURN_IF_FAILED(archive.storeEnum(font->getFamily()));
    KX_RETURN_IF_FAILED(archive.storeEnum(font->getPitch()));
    KX_RETURN_IF_FAILED(archive.storeEnum(defaultCharSet));
    KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned short>(font->getSize() / 20)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(font->isItalic() ? 1 : 0)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(font->isUnderlined() ? 1 : 0)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(font->isStruckOut() ? 1 : 0)));
    KX_RETURN_IF_FAILED(archive.store(font->getWeight()));
    KX_RETURN_IF_FAILED(archive.store(font->getSize()));
    return archive.endRecord();
}

KXReturn FontManager::loadFont(KXRecordArchive& archive, LogicalFont*& font)
{
    font = nullptr;
    unsigned short schema = kFontSchema;
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(kFontRecord, schema, KXStopRecord, length));
    FontFields fields;
    KX_RETURN_IF_FAILED(loadFields(archive, fields));
    KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    font = findFont(fields.face, static_cast<FontFamily>(fields.family), static_cast<FontPitch>(fields.pitch),
                    fields.size, fields.italic, fields.underlined, fields.struckOut, fields.weight);
    // A caller that goes on with no font would lose the text's font, so the load fails.
    return font ? KXRNoError : fail(GRNoFontFace, __LINE__);
}

// Older documents.

KXReturn FontManager::serialize(KXArchive& archive)
{
    KX_RETURN_IF_FAILED(refuseToStore(archive));
    KX_RETURN_IF_FAILED(loadVersion(archive));
    Printer* printer = nullptr;
    KX_RETURN_IF_FAILED(loadElement(archive, printer));
    m_printer = printer;
    unsigned long count = 0;
    KX_RETURN_IF_FAILED(archive.load(count));
    for (unsigned long index = 0; index < count; ++index) {
        TypeFace* face = nullptr;
        KX_RETURN_IF_FAILED(loadElement(archive, face));
        // A face listed twice would be deleted twice.
        if (m_faces.hasMember(face))
            return fail(KXRBadFormat, __LINE__);
        if (!m_faces.add(face)) {
            delete face;
            return fail(KXRMemoryFull, __LINE__);
        }
    }
    updateFontMetrics();
    return KXRNoError;
}

KXReturn TypeFace::serialize(KXArchive& archive)
{
    KX_RETURN_IF_FAILED(refuseToStore(archive));
    KX_RETURN_IF_FAILED(loadVersion(archive));
    KX_RETURN_IF_FAILED(archive.load(name));
    int first = 0;
    int second = 0;
    int charSet = 0;
    KX_RETURN_IF_FAILED(archive.loadEnum(first));
    KX_RETURN_IF_FAILED(archive.loadEnum(second));
    KX_RETURN_IF_FAILED(archive.loadEnum(charSet));
    KX_RETURN_IF_FAILED(archive.load(flag));
    // Writers put the family and the pitch in either of the two.
    const int both = first | second;
    KX_ASSERT(isFamily(both & 0xF0) && isPitch(both & 0x0F) && isCharSet(charSet));
    family = static_cast<FontFamily>(both & 0xF0);
    pitch = static_cast<FontPitch>(both & 0x0F);
    unsigned long count = 0;
    KX_RETURN_IF_FAILED(archive.load(count));
    for (unsigned long index = 0; index < count; ++index) {
        LogicalFont* font = nullptr;
        KX_RETURN_IF_FAILED(loadElement(archive, font));
        // A face owns the fonts it lists, each once, and each must name it: a font of another face, or one listed
        // twice, would be deleted twice or outlive its face. Such a font stays with whoever else holds it.
        if (font->myFace != this || fonts.hasMember(font))
            return fail(KXRBadFormat, __LINE__);
        if (!fonts.add(font)) {
            delete font;
            return fail(KXRMemoryFull, __LINE__);
        }
    }
    return KXRNoError;
}

KXReturn LogicalFont::serialize(KXArchive& archive)
{
    KX_RETURN_IF_FAILED(refuseToStore(archive));
    KX_RETURN_IF_FAILED(loadVersion(archive));
    TypeFace* face = nullptr;
    KX_RETURN_IF_FAILED(loadElement(archive, face));
    myFace = face;
    unsigned short values[5] = {};
    for (unsigned short& value : values)
        KX_RETURN_IF_FAILED(archive.load(value));
    italic = values[0] ? TRUE : FALSE;
    underlined = values[1] ? TRUE : FALSE;
    struckOut = values[2] ? TRUE : FALSE;
    weight = values[3];
    size = static_cast<long>(values[4]) * 20;
    return KXRNoError;
}

KXReturn LoadObject(KXArchive& archive, LogicalFont*& font)
{
    return loadTypedObject(archive, font);
}

KXReturn LoadObject(KXArchive& archive, TypeFace*& face)
{
    return loadTypedObject(archive, face);
}

KXReturn LoadObject(KXArchive& archive, FontManager*& manager)
{
    return loadTypedObject(archive, manager);
}

} // namespace KXLib300
