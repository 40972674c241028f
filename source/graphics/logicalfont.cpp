// Logical fonts: one face, size and style with the metrics its printer realises, and the faces that hold them.
#include <kxlib/kxalert.h>
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

#include <usp10.h>

namespace KXLib300 {
namespace {

/// The longest face name that GDI keeps, with its terminator.
constexpr int kFaceUnits = LF_FACESIZE;

LOGFONTW makeLogFont(long height, unsigned short weight, short italic, short underlined, short struckOut,
                     BYTE pitchAndFamily, const wchar_t* face)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfUnderline = underlined ? TRUE : FALSE;
    font.lfStrikeOut = struckOut ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = pitchAndFamily;
    LStrCpy(font.lfFaceName, kFaceUnits, face);
    return font;
}

void freeScriptCache(void*& cache)
{
    if (cache)
        KX_VERIFY(SUCCEEDED(ScriptFreeCache(&cache)));
    cache = nullptr;
}

/// The face that `dc` realises for `font`, at most 31 characters.
KXString realisedFace(HDC dc)
{
    wchar_t face[kFaceUnits] = {};
    GetTextFaceW(dc, kFaceUnits, face);
    return face;
}

/// Selects a font into both handles of a context and puts the previous one back when it goes.
class FontSelection
{
public:
    FontSelection(CDC& dc, CFont& font) : m_dc(dc), m_previous(dc.SelectObject(&font)) {}
    FontSelection(const FontSelection&) = delete;
    ~FontSelection()
    {
        if (m_previous)
            m_dc.SelectObject(m_previous);
    }
    bool selected() const { return m_previous != nullptr; }

private:
    CDC& m_dc;
    CFont* m_previous;
};

} // namespace

BYTE LogicalFont::pitchAndFamily() const
{
    return static_cast<BYTE>(static_cast<int>(getFamily()) | static_cast<int>(getPitch()));
}

IMPLEMENT_SERIAL(LogicalFont, KXObject, 0)
IMPLEMENT_SERIAL(TypeFace, KXObject, 0)

// Logical fonts.

LogicalFont::LogicalFont() = default;

LogicalFont::LogicalFont(TypeFace* face, long size, short italic, short underlined, short struckOut,
                         unsigned short weight)
    : myFace(face), italic(italic), underlined(underlined), struckOut(struckOut), weight(weight), size(size)
{}

LogicalFont::~LogicalFont()
{
    forgetPrinterFont();
}

FontFamily LogicalFont::getFamily() const
{
    KX_ASSERT(myFace != nullptr);
    return myFace ? myFace->getFamily() : anyFamily;
}

FontPitch LogicalFont::getPitch() const
{
    KX_ASSERT(myFace != nullptr);
    return myFace ? myFace->getPitch() : defaultPitch;
}

const KXString& LogicalFont::getFaceName() const
{
    static const KXString none;
    KX_ASSERT(myFace != nullptr);
    return myFace ? myFace->getName() : none;
}

const KXString& LogicalFont::getMappedFaceName() const
{
    return mappedFaceName.IsEmpty() ? getFaceName() : mappedFaceName;
}

void LogicalFont::notUsingFont()
{
    KX_ASSERT(nUses > 0);
    --nUses;
}

void LogicalFont::SetFont(LogicalFont*& slot, LogicalFont* font)
{
    if (slot == font)
        return;
    if (slot)
        slot->notUsingFont();
    slot = font;
    if (font)
        font->usingFont();
}

KXBool LogicalFont::matches(long size, short italic, short underlined, short struckOut, unsigned short weight) const
{
    return this->size == size && this->italic == italic && this->underlined == underlined &&
           this->struckOut == struckOut && this->weight == weight;
}

void LogicalFont::forgetPrinterFont()
{
    freeScriptCache(printerScriptCache);
    freeScriptCache(displayScriptCache);
    printerFont.DeleteObject();
    mappedFaceName.Empty();
}

KXBool LogicalFont::addPrinterMetrics(KXPort& printerPort)
{
    CDC* dc = printerPort.getDC();
    KX_ASSERT(dc != nullptr);
    if (!dc)
        return FALSE;
    // The port may still have this font's printer font selected; it must not go on using a deleted one.
    if (printerFont.GetSafeHandle())
        printerPort.selectFont(nullptr, 0);
    forgetPrinterFont();

    const long emHeight = printerPort.docSizeToViewSize(TwipSize{0, size}).cy;
    const LOGFONTW wanted =
        makeLogFont(-emHeight, weight, italic, underlined, struckOut, pitchAndFamily(), getFaceName());
    CFont temporary;
    if (!temporary.CreateFontIndirect(&wanted))
        return FALSE;
    TEXTMETRICW metrics{};
    KXString face;
    {
        const FontSelection selection(*dc, temporary);
        if (!selection.selected() || !GetTextMetricsW(dc->m_hAttribDC, &metrics))
            return FALSE;
        face = realisedFace(dc->m_hAttribDC);
    }
    setPrinterMetrics(printerPort, &metrics);
    if (face != getFaceName())
        mappedFaceName = face;

    const BYTE family = metrics.tmPitchAndFamily & 0xF0;
    const BYTE pitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? variablePitch : fixedPitch;
    const LOGFONTW realised =
        makeLogFont(-(metrics.tmHeight - metrics.tmInternalLeading), static_cast<unsigned short>(metrics.tmWeight),
                    metrics.tmItalic, metrics.tmUnderlined, metrics.tmStruckOut, family | pitch, face);
    return printerFont.CreateFontIndirect(&realised);
}

void LogicalFont::setPrinterMetrics(KXPort& port, TEXTMETRICW* metrics)
{
    const TwipSize widest = port.viewSizeToDocSize(CSize(metrics->tmMaxCharWidth, metrics->tmAscent));
    maxCharWidth = widest.cx;
    ascent = widest.cy;
    const TwipSize average = port.viewSizeToDocSize(CSize(metrics->tmAveCharWidth, metrics->tmDescent));
    avgCharWidth = average.cx > 0 ? average.cx : maxCharWidth;
    descent = average.cy;
    extLeading = port.viewSizeToDocSize(CSize(0, metrics->tmExternalLeading)).cy;
    height = port.viewSizeToDocSize(CSize(0, metrics->tmHeight)).cy;
    notionalCharSet = static_cast<CharSet>(metrics->tmCharSet);
    deviceFont = (metrics->tmPitchAndFamily & TMPF_DEVICE) ? TRUE : FALSE;
}

LOGFONTW LogicalFont::getLogFont(short mapped) const
{
    LOGFONTW font = makeLogFont(height, weight, italic, underlined, struckOut, pitchAndFamily(),
                                mapped ? getMappedFaceName() : getFaceName());
    font.lfOutPrecision = 0;
    font.lfClipPrecision = 0;
    return font;
}

KXBool LogicalFont::getFontDesc(KXFontDesc& desc) const
{
    desc.mask = KXFontComplete;
    desc.faceName = getFaceName();
    desc.pitchAndFamily = pitchAndFamily();
    desc.size = size;
    desc.style = (italic ? KXFontItalic : 0) | (underlined ? KXFontUnderline : 0) | (struckOut ? KXFontStrikeOut : 0);
    desc.weight = weight;
    return TRUE;
}

KXBool LogicalFont::getMappedFontDesc(KXFontDesc& desc) const
{
    LOGFONTW font{};
    if (!printerFont.GetSafeHandle() || !printerFont.GetLogFont(&font))
        return FALSE;
    desc.mask = KXFontComplete;
    desc.faceName = font.lfFaceName;
    desc.pitchAndFamily = font.lfPitchAndFamily;
    desc.size = size;
    desc.style = (font.lfItalic ? KXFontItalic : 0) | (font.lfUnderline ? KXFontUnderline : 0) |
                 (font.lfStrikeOut ? KXFontStrikeOut : 0);
    desc.weight = static_cast<unsigned long>(font.lfWeight);
    return TRUE;
}

IFont* LogicalFont::getIFont() const
{
    const HDC screen = GetDC(nullptr);
    if (!screen)
        return nullptr;
    KXString face;
    {
        CDC dc;
        dc.Attach(screen);
        KXPort port(dc);
        const long emHeight = port.docSizeToViewSize(TwipSize{0, size}).cy;
        const LOGFONTW wanted =
            makeLogFont(-emHeight, weight, italic, underlined, struckOut, pitchAndFamily(), getFaceName());
        CFont font;
        if (font.CreateFontIndirect(&wanted)) {
            const FontSelection selection(dc, font);
            face = realisedFace(screen);
        }
        port.detach();
        dc.Detach();
    }
    ReleaseDC(nullptr, screen);

    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<wchar_t*>(static_cast<const wchar_t*>(face));
    desc.cySize = TwipsToCy(size);
    desc.sWeight = static_cast<SHORT>(weight);
    desc.sCharset = DEFAULT_CHARSET;
    desc.fItalic = italic ? TRUE : FALSE;
    desc.fUnderline = underlined ? TRUE : FALSE;
    desc.fStrikethrough = struckOut ? TRUE : FALSE;
    IFont* result = nullptr;
    const HRESULT created = OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(&result));
    KX_ASSERT(SUCCEEDED(created));
    return SUCCEEDED(created) ? result : nullptr;
}

// Faces.

TypeFace::TypeFace(const wchar_t* name, FontFamily family, FontPitch pitch, short flag)
    : name(name), family(family), pitch(pitch), flag(flag)
{}

TypeFace::~TypeFace()
{
    for (LogicalFont* font : fonts) {
        if (font && font->getUseCount() > 0)
            InternalError(nullptr, L"TypeFace::~TypeFace\nfont still in use: %s %d twip",
                          static_cast<const wchar_t*>(name), static_cast<int>(font->getSize()));
    }
    fonts.deleteAll();
}

TypeFace* FaceArray::findMember(const TypeFace* face) const
{
    return static_cast<TypeFace*>(KXObjectArray::findMember(face));
}

} // namespace KXLib300
