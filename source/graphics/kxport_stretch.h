// The stretch mode that bitmap output runs under, restored when it is done.
#pragma once

#include <kxframe/dc.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Halftone stretching for images of more than 8 bits a pixel on systems of the NT family, unless
/// `forceColorOnColor`; colour-on-colour otherwise. Halftone resets the brush origin, so the origin is set after the
/// mode and put back before it. The context must outlive the saver.
class StretchModeSaver
{
public:
    StretchModeSaver(CDC* dc, CPoint brushOrigin, unsigned short bitsPerPixel, BOOL forceColorOnColor);
    StretchModeSaver(const StretchModeSaver&) = delete;
    StretchModeSaver& operator=(const StretchModeSaver&) = delete;
    ~StretchModeSaver();

private:
    CDC* m_dc;
    POINT m_previousBrushOrigin{};
    int m_previousStretchMode = -1;
    /// Decided once, so that the destructor undoes exactly what the constructor did.
    bool m_halftone;
};

} // namespace KXLib300
