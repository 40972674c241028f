// The process-wide factory of the current look.
#include <kxlib/kxtheme.h>

#include <kxlib/kximage.h>

#include "controls/kxtheme_impl.h"
#include "core/kxassert.h"

#include <array>
#include <cstdlib>

namespace KXLib300 {

KXThemeFactory* KXThemeFactory::TheInstance = nullptr;
KXThemeFactory::themeType KXThemeFactory::CurrentTheme = KXThemeFactory::themeClassic;

namespace {

/// Alpha, red, green and blue of each entry.
constexpr std::array<unsigned char, 13 * 4> kPastelTable{
    0xFF, 0x00, 0x00, 0x00, // opaque black
    0xFF, 0xFF, 0xFF, 0xFF, // opaque white
    0xAF, 0xFF, 0xFF, 0xFF, //
    0x4B, 0xFF, 0xFF, 0xFF, //
    0x96, 0x00, 0x32, 0xFF, // 4 to 7 follow the highlight colour
    0x4B, 0x00, 0x32, 0xFF, //
    0xC8, 0x19, 0x32, 0xFF, //
    0x32, 0x00, 0x32, 0xFF, //
    0x96, 0xFC, 0x96, 0x25, //
    0xFF, 0xFF, 0x8B, 0x2C, // opaque orange
    0xC8, 0x19, 0x32, 0xFF, // follows the grey-text colour
    0xFF, 0x02, 0x3E, 0x80, //
    0xFF, 0x00, 0x5A, 0xAF, //
};

void destroyAtUnload()
{
    KXThemeFactory::Destroy();
}

/// A new factory of the look; null when memory ran out.
KXThemeFactory* makeFactory(KXThemeFactory::themeType theme)
{
    if (theme == KXThemeFactory::themePastel)
        return newOrNull<KXPastelThemeFactory>();
    return newOrNull<KXClassicThemeFactory>();
}

} // namespace

KXThemeFactory::~KXThemeFactory()
{
    if (TheInstance == this)
        TheInstance = nullptr;
}

KXThemeFactory* KXThemeFactory::Instance()
{
    // Once GDI+ has been shut down the pastel look can no longer draw: the classic look takes over, and the pastel
    // factory goes without a call to GDI+.
    if (TheInstance && CurrentTheme == themePastel && !IsGdiplusLoaded())
        Destroy();
    if (TheInstance)
        return TheInstance;
    CurrentTheme = IsGdiplusLoaded() ? themePastel : themeClassic;
    TheInstance = makeFactory(CurrentTheme);
    std::atexit(destroyAtUnload);
    return TheInstance;
}

short KXThemeFactory::SetTheme(themeType theme)
{
    if (!TheInstance)
        Instance();
    if (theme == CurrentTheme && TheInstance)
        return 1;
    if (theme != themeClassic && theme != themePastel) {
        KX_ASSERT(0);
        return 0;
    }
    if (theme == themePastel && !IsGdiplusLoaded())
        return 0;
    KXThemeFactory* const made = makeFactory(theme);
    if (!made)
        return 0;
    KXThemeFactory* const previous = TheInstance;
    TheInstance = made;
    CurrentTheme = theme;
    delete previous;
    return 1;
}

KXThemeFactory::themeType KXThemeFactory::GetCurrentTheme()
{
    Instance();
    return CurrentTheme;
}

void KXThemeFactory::Destroy()
{
    delete TheInstance;
    TheInstance = nullptr;
}

void UnloadKXThemeLibrary()
{
    KXThemeFactory::Destroy();
}

KXThemeSelect* KXClassicThemeFactory::createSelect(CDC* dc, COLORREF colour1, COLORREF colour2)
{
    return newOrNull<KXClassicSelect>(dc, colour1, colour2);
}

KXThemeRulerHilite* KXClassicThemeFactory::createRulerHilite(CWnd* owner)
{
    return newOrNull<KXClassicRulerHilite>(owner);
}

KXThemeGuideline* KXClassicThemeFactory::createGuideline()
{
    return newOrNull<KXClassicGuideline>();
}

KXPastelThemeFactory::KXPastelThemeFactory() : palette(kPastelTable.data(), kPastelTable.size() / 4) {}

KXThemeSelect* KXPastelThemeFactory::createSelect(CDC* dc, COLORREF colour1, COLORREF colour2)
{
    return newOrNull<KXPastelSelect>(dc, colour1, colour2, &palette);
}

KXThemeRulerHilite* KXPastelThemeFactory::createRulerHilite(CWnd* owner)
{
    return newOrNull<KXPastelRulerHilite>(owner, &palette);
}

KXThemeGuideline* KXPastelThemeFactory::createGuideline()
{
    return newOrNull<KXPastelGuideline>(&palette);
}

} // namespace KXLib300
