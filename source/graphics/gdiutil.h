// GDI utilities that stay inside the library.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Twips that `n` display pixels span across (X) or down (Y); 0 for 0 pixels, and at least 1 otherwise. The values
/// for 1 to 5 pixels are measured once per process.
long TwipsPerXPixel(unsigned short n);
long TwipsPerYPixel(unsigned short n);

/// The enhanced metafile of a placeable Windows metafile (a 22-byte header before the metafile itself), sized from
/// the header's bounding box and units per inch. Null for anything else, for a header with 0 units per inch, and when
/// the conversion fails. The caller owns the result.
HENHMETAFILE ConvertAPMToEMF(const unsigned char* bits, unsigned long size);

} // namespace KXLib300
