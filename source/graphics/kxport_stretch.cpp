// The stretch mode of bitmap output.
#include <kxlib/winutil.h>

#include "graphics/kxport_stretch.h"

namespace KXLib300 {

// Halftone needs all three conditions: on an NT system 8 bits still gives colour-on-colour, while
// 24 gives halftone. The brush origin is touched only for halftone.
StretchModeSaver::StretchModeSaver(CDC* dc, CPoint brushOrigin, unsigned short bitsPerPixel, BOOL forceColorOnColor)
    : m_dc(dc), m_halftone(bitsPerPixel > 8 && IsWindowsNT() && !forceColorOnColor)
{
    if (m_halftone) {
        m_previousStretchMode = m_dc->SetStretchBltMode(HALFTONE);
        ::SetBrushOrgEx(m_dc->GetSafeHdc(), brushOrigin.x, brushOrigin.y, &m_previousBrushOrigin);
    } else {
        m_previousStretchMode = m_dc->SetStretchBltMode(COLORONCOLOR);
    }
}

StretchModeSaver::~StretchModeSaver()
{
    if (m_halftone)
        ::SetBrushOrgEx(m_dc->GetSafeHdc(), m_previousBrushOrigin.x, m_previousBrushOrigin.y, nullptr);
    // SetStretchBltMode returns zero when it fails, and then there is no earlier mode to restore.
    if (m_previousStretchMode > 0)
        m_dc->SetStretchBltMode(m_previousStretchMode);
}

} // namespace KXLib300
