// The messages of the font manager, a block of the status codes with its own caption.
#pragma once

#define GRCaption KX_STATUS(14400)
/// A face could not be added to the font cache.
#define GRNoFontFace KX_STATUS(14405)
