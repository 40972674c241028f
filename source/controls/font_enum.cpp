// Font enumeration in wide text on every system.
#include "controls/font_enum.h"

#include <kxlib/winutil.h>

#include <exception>

namespace KXLib300 {

namespace {

using Visitor = std::function<bool(const EnumeratedFont&)>;

/// What the callbacks reach through their parameter. An exception of the visitor must not cross the system's
/// enumeration: it ends the enumeration and is thrown again once the system has returned.
struct Enumeration
{
    const Visitor& visit;
    std::exception_ptr failure;

    int report(const EnumeratedFont& font)
    {
        try {
            return visit(font) ? 1 : 0;
        } catch (...) {
            failure = std::current_exception();
            return 0;
        }
    }
};

int CALLBACK wideProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM enumeration)
{
    // Both calls hand over an ENUMLOGFONTW at least, whose style name follows the LOGFONT.
    EnumeratedFont reported{*font, *metrics, reinterpret_cast<const ENUMLOGFONTW*>(font)->elfStyle, type};
    return reinterpret_cast<Enumeration*>(enumeration)->report(reported);
}

void widen(const char* narrow, wchar_t* wide, int size)
{
    if (!::MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide, size))
        wide[0] = L'\0';
    wide[size - 1] = L'\0';
}

int CALLBACK narrowProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM enumeration)
{
    EnumeratedFont reported;
    static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LOGFONTW, lfFaceName));
    memcpy(&reported.font, font, offsetof(LOGFONTA, lfFaceName));
    widen(font->lfFaceName, reported.font.lfFaceName, LF_FACESIZE);
    wchar_t style[LF_FACESIZE];
    widen(reinterpret_cast<const char*>(reinterpret_cast<const ENUMLOGFONTA*>(font)->elfStyle), style, LF_FACESIZE);
    reported.styleName = style;
    TEXTMETRICW& wide = reported.metrics;
    wide.tmHeight = metrics->tmHeight;
    wide.tmAscent = metrics->tmAscent;
    wide.tmDescent = metrics->tmDescent;
    wide.tmInternalLeading = metrics->tmInternalLeading;
    wide.tmExternalLeading = metrics->tmExternalLeading;
    wide.tmAveCharWidth = metrics->tmAveCharWidth;
    wide.tmMaxCharWidth = metrics->tmMaxCharWidth;
    wide.tmWeight = metrics->tmWeight;
    wide.tmItalic = metrics->tmItalic;
    wide.tmPitchAndFamily = metrics->tmPitchAndFamily;
    wide.tmCharSet = metrics->tmCharSet;
    reported.type = type;
    return reinterpret_cast<Enumeration*>(enumeration)->report(reported);
}

void enumerate(HDC dc, const LOGFONTW& pattern, bool everyCharSet, Enumeration& enumeration)
{
    const auto parameter = reinterpret_cast<LPARAM>(&enumeration);
    if (!IsWindows95()) {
        if (everyCharSet)
            ::EnumFontFamiliesExW(dc, const_cast<LOGFONTW*>(&pattern), wideProc, parameter, 0);
        else
            ::EnumFontFamiliesW(dc, pattern.lfFaceName[0] ? pattern.lfFaceName : nullptr, wideProc, parameter);
        return;
    }
    LOGFONTA narrow{};
    memcpy(&narrow, &pattern, offsetof(LOGFONTA, lfFaceName));
    if (!::WideCharToMultiByte(CP_ACP, 0, pattern.lfFaceName, -1, narrow.lfFaceName, LF_FACESIZE, nullptr, nullptr))
        narrow.lfFaceName[0] = '\0';
    narrow.lfFaceName[LF_FACESIZE - 1] = '\0';
    if (everyCharSet)
        ::EnumFontFamiliesExA(dc, &narrow, narrowProc, parameter, 0);
    else
        ::EnumFontFamiliesA(dc, narrow.lfFaceName[0] ? narrow.lfFaceName : nullptr, narrowProc, parameter);
}

} // namespace

void enumerateFonts(HDC dc, const LOGFONTW& pattern, bool everyCharSet, const Visitor& visit)
{
    Enumeration enumeration{visit, nullptr};
    enumerate(dc, pattern, everyCharSet, enumeration);
    if (enumeration.failure)
        std::rethrow_exception(enumeration.failure);
}

} // namespace KXLib300
