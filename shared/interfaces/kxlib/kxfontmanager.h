// The font manager: one cache per document of the fonts it uses, by face, each font carrying the metrics that the
// document's printer realises for it, so that screens and printers lay text out alike. Font records, the stored form
// of a font, are read and written here too.
//
// A manager, its faces and fonts belong to the thread of their document; nothing is locked.
#pragma once

#include <kxframe/gdi.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>
#include <kxlib/ordcltn.h>

struct IFont;

namespace KXLib300 {

class KXArchive;
class KXPort;
class KXRecordArchive;
class Printer;
class TypeFace;

// The values are the GDI values.
enum FontFamily
{
    anyFamily = 0,
    roman = 0x10,
    swiss = 0x20,
    modern = 0x30,
    script = 0x40,
    decorative = 0x50
};
enum FontPitch
{
    defaultPitch = 0,
    fixedPitch = 1,
    variablePitch = 2
};
enum CharSet
{
    ansiCharSet = 0,
    defaultCharSet = 1,
    symbolCharSet = 2,
    shiftJISCharSet = 128,
    hangeulCharSet = 129,
    johabCharSet = 130,
    gb2312CharSet = 134,
    big5CharSet = 136,
    greekCharSet = 161,
    turkishCharSet = 162,
    vietnameseCharSet = 163,
    hebrewCharSet = 177,
    arabicCharSet = 178,
    balticCharSet = 186,
    russianCharSet = 204,
    thaiCharSet = 222,
    eastEuropeCharSet = 238,
    oemCharSet = 255,
};

// The attributes of a KXFontDesc. The style bits are also the bits of its `style`.
inline constexpr unsigned long KXFontWeight = 0x00000001;
inline constexpr unsigned long KXFontItalic = 0x00000002;
inline constexpr unsigned long KXFontUnderline = 0x00000004;
inline constexpr unsigned long KXFontStrikeOut = 0x00000008;
inline constexpr unsigned long KXFontFace = 0x20000000;
inline constexpr unsigned long KXFontSize = 0x80000000;
inline constexpr unsigned long KXFontComplete = 0xA000000F;

/// A font described in part: `mask` says which attributes are set. Font pickers intersect, merge and compare the
/// fonts of several items with it.
struct KXLIB_API KXFontDesc
{
    KXFontDesc() = default;
    KXFontDesc(unsigned long mask, const KXString& faceName, unsigned char pitchAndFamily, unsigned long fontType,
               long size, unsigned long style, unsigned long weight);

    /// Every field, whatever the mask; names case-sensitively.
    bool operator==(const KXFontDesc& other) const;
    bool operator!=(const KXFontDesc& other) const { return !(*this == other); }

    /// Takes every attribute that `other` sets.
    void merge(const KXFontDesc& other);
    /// Keeps only the attributes that both set alike; the others are cleared and reset.
    void intersect(const KXFontDesc& other);
    /// Whether `other` sets an attribute that this one does not, or sets it to another value.
    KXBool isChanged(const KXFontDesc& other) const;

    unsigned long mask = 0;
    /// The face attribute: name, pitch and family, and the font-type flags that enumeration reports (4 TrueType).
    KXString faceName;
    unsigned char pitchAndFamily = 0;
    unsigned long fontType = 0;
    /// In twips.
    long size = 0;
    /// KXFontItalic, KXFontUnderline, KXFontStrikeOut.
    unsigned long style = 0;
    unsigned long weight = 0;

private:
    KXBool isVarDiff(unsigned long attribute, const KXFontDesc& other) const;
    KXBool isBitChanged(unsigned long attribute, const KXFontDesc& other) const;
    void intersectBit(unsigned long attribute, const KXFontDesc& other);
};

/// One face, size and style, with the metrics of the font that the document's printer realises for it (in twips, 0
/// until measured), that printer font and two Uniscribe script caches. Its users count themselves with usingFont and
/// notUsingFont; the manager owns it.
class KXLIB_API LogicalFont : public KXObject
{
    DECLARE_SERIAL(LogicalFont)

    LogicalFont();
    LogicalFont(TypeFace* face, long size, short italic, short underlined, short struckOut, unsigned short weight);
    ~LogicalFont() override;

    long getSize() const { return size; }
    long getAscent() const { return ascent; }
    long getDescent() const { return descent; }
    long getExtLeading() const { return extLeading; }
    long getHeight() const { return height; }
    long getMaxCharWidth() const { return maxCharWidth; }
    long getAvgCharWidth() const { return avgCharWidth; }
    KXBool isItalic() const { return italic; }
    KXBool isUnderlined() const { return underlined; }
    KXBool isStruckOut() const { return struckOut; }
    unsigned short getWeight() const { return weight; }
    CharSet getNotionalCharSet() const { return notionalCharSet; }
    KXBool isDeviceFont() const { return deviceFont; }
    short getUseCount() const { return nUses; }
    FontFamily getFamily() const;
    FontPitch getPitch() const;
    const KXString& getFaceName() const;
    /// The face the printer used, else the face's own name.
    const KXString& getMappedFaceName() const;
    /// Empty until the font is measured.
    CFont& getPrinterFont() { return printerFont; }
    /// The printer's or the display's cache (a SCRIPT_CACHE), for Uniscribe to fill.
    void*& getScriptCache(short forPrinter) { return forPrinter ? printerScriptCache : displayScriptCache; }

    void usingFont() { ++nUses; }
    void notUsingFont();
    /// Moves `slot` to `font`, telling the old font and the new one; either may be null.
    static void SetFont(LogicalFont*& slot, LogicalFont* font);

    KXBool matches(long size, short italic, short underlined, short struckOut, unsigned short weight) const;

    /// Measures the font on `printerPort` (attached) and makes its printer font. FALSE, leaving the font
    /// unmeasured, when the port's context cannot realise it.
    KXBool addPrinterMetrics(KXPort& printerPort);
    void setPrinterMetrics(KXPort& printerPort, TEXTMETRICW* metrics);
    /// Whether addPrinterMetrics succeeded since the font was made or last renewed.
    KXBool isMeasured() const { return printerFont.GetSafeHandle() != nullptr; }

    /// In twips: the cell height, for the port to scale.
    LOGFONTW getLogFont() const { return getLogFont(FALSE); }
    /// The same with the face the printer used.
    LOGFONTW getMappedLogFont() const { return getLogFont(TRUE); }
    KXBool getFontDesc(KXFontDesc& desc) const;
    /// From the printer font; FALSE when it has none.
    KXBool getMappedFontDesc(KXFontDesc& desc) const;
    /// An OLE font with the face that the screen realises; the caller releases it. Null when it cannot be made.
    IFont* getIFont() const;

    /// Reads the archive form of older documents; storing gives KXRProgrammingError.
    KXReturn serialize(KXArchive& archive) override;

protected:
    friend class FontManager;
    friend class TypeFace;

    LOGFONTW getLogFont(short mapped) const;
    /// The face's family and pitch in one byte, as GDI has them.
    BYTE pitchAndFamily() const;
    /// Frees the script caches and the printer font, and forgets the mapped name.
    void forgetPrinterFont();

    short nUses = 0;
    TypeFace* myFace = nullptr;
    KXBool italic = FALSE;
    KXBool underlined = FALSE;
    KXBool struckOut = FALSE;
    unsigned short weight = FW_NORMAL;
    long size = 0;
    long ascent = 0;
    long descent = 0;
    long height = 0;
    long extLeading = 0;
    long avgCharWidth = 0;
    long maxCharWidth = 0;
    CharSet notionalCharSet = defaultCharSet;
    KXBool deviceFont = FALSE;
    CFont printerFont;
    KXString mappedFaceName;
    void* printerScriptCache = nullptr;
    void* displayScriptCache = nullptr;
};

/// The fonts of one face; owns them.
class FontArray : public KXTypedObjectArray<LogicalFont>
{
public:
    using KXTypedObjectArray::KXTypedObjectArray;
};

/// A face name (compared case-sensitively) with its family and pitch, and its fonts. Made by the manager only.
class TypeFace : public KXObject
{
    DECLARE_SERIAL(TypeFace)

    TypeFace() = default;
    TypeFace(const wchar_t* name, FontFamily family, FontPitch pitch, short flag);
    /// Reports each font still in use, then deletes the fonts.
    ~TypeFace() override;

    const KXString& getName() const { return name; }
    FontFamily getFamily() const { return family; }
    FontPitch getPitch() const { return pitch; }
    FontArray& getFonts() { return fonts; }

    /// Reads the archive form of older documents; storing gives KXRProgrammingError.
    KXReturn serialize(KXArchive& archive) override;

private:
    KXString name;
    FontFamily family = anyFamily;
    FontPitch pitch = defaultPitch;
    /// Kept from older documents; nothing reads it.
    short flag = 0;
    FontArray fonts;
};

/// The faces of a manager; owns them.
class KXLIB_API FaceArray : public KXTypedObjectArray<TypeFace>
{
public:
    FaceArray(int initialSize = 0, int growBy = 0) : KXTypedObjectArray(initialSize, growBy) {}
    FaceArray(const FaceArray& other) = default;
    FaceArray& operator=(const FaceArray& other) = default;
    TypeFace* findMember(const TypeFace* face) const;
};

/// The cache of a document's fonts, measured on its printer's information context. The manager takes no use of the
/// fonts it gives: callers count theirs.
class KXLIB_API FontManager : public KXObject
{
    DECLARE_SERIAL(FontManager)

    FontManager();
    /// The printer is not owned and must outlive the manager, or be replaced first.
    explicit FontManager(Printer* printer);
    /// Deselects any font from the printer's port first.
    ~FontManager() override;

    /// The cached font with these attributes, made and measured when new. Null when no face can be had, or when the
    /// printer cannot measure the font (which stays cached, unmeasured, and is measured again at the next request).
    /// Without a printer the font comes unmeasured.
    LogicalFont* findFont(const wchar_t* face, FontFamily family, FontPitch pitch, long size, short italic,
                          short underlined, short struckOut, unsigned short weight);
    /// A twip LOGFONTW with a face and a height from 1 to 5119.
    LogicalFont* findFont(const LOGFONTW* font);
    /// Null unless the description is complete (KXFontComplete).
    LogicalFont* findFont(KXFontDesc& desc);
    /// What the description sets, the rest from `base`.
    LogicalFont* findFont(KXFontDesc& desc, LogicalFont* base);
    /// Null when a property cannot be read.
    LogicalFont* findFont(IFont* font);

    unsigned short getFontCount() const;
    /// Deletes the fonts that nobody uses, and the faces left empty. Always 0.
    KXReturn removeUnusedFonts();
    /// Measures every font again on the printer; FALSE at the first that fails, or without a context to measure on.
    KXBool updateFontMetrics();
    /// Measures every font on the new printer; FALSE for no printer.
    KXBool setPrinter(Printer* printer);
    Printer* getPrinter() const { return m_printer; }
    const FaceArray& getFaces() const { return m_faces; }

    /// Copies the font unchanged; both must be given.
    static void GetEnglishFont(const LOGFONTW* originalFont, LOGFONTW* matchedFont);

    /// Writes the font record of `font`.
    KXReturn storeFont(KXRecordArchive& archive, LogicalFont* font);
    /// Reads the next font record and sets `font` to the cached font it describes. On failure `font` is null:
    /// GRNoFontFace when the font cannot be had (no face, or the printer cannot measure it), else the reader's status.
    KXReturn loadFont(KXRecordArchive& archive, LogicalFont*& font);
    /// Reads the archive form of older documents; storing gives KXRProgrammingError. The printer read with it becomes
    /// this manager's printer without being owned: the caller takes it from getPrinter and releases it after the
    /// manager. A face or font that is missing, of another class, listed twice or listed by a face it does not name
    /// is a damaged file (KXRBadFormat).
    KXReturn serialize(KXArchive& archive) override;

protected:
    TypeFace* lookupFace(const wchar_t* name) const;
    TypeFace* addFace(const wchar_t* name, FontFamily family, FontPitch pitch, short flag);
    TypeFace* findFace(const wchar_t* name, FontFamily family, FontPitch pitch, short flag);

private:
    /// The port of the printer's information context, when it has a context.
    KXPort* measuringPort() const;
    /// Lets the measuring port forget the font it has selected, before a font is renewed or deleted.
    void deselectFromPrinter() const;

    Printer* m_printer = nullptr;
    FaceArray m_faces;
};

/// Read one object of the class through the archive's object protocol; the caller owns it.
KXLIB_API KXReturn LoadObject(KXArchive& archive, LogicalFont*& font);
KXLIB_API KXReturn LoadObject(KXArchive& archive, TypeFace*& face);
KXLIB_API KXReturn LoadObject(KXArchive& archive, FontManager*& manager);

} // namespace KXLib300
