// Three-dimensional edges, frames, icons and bitmaps of the image and drop-down buttons, in device pixels.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/dc.h>

namespace KXLib300 {

/// Draws on a device context it is given and does not own. Without a context, most operations do nothing. It keeps
/// its own table of sixteen edge colours, of which entries 0 to 7 serve in drawing:
/// 0 face fill, 1 alternate fill, 2 outer light edge, 3 inner light edge, 4 inner dark edge, 5 outer dark edge,
/// 6 text, 7 frame. Used by the thread that paints.
class KXLIB_API CDC16
{
public:
    /// The tiling states: none, a tile given as an index, as row and column, or by its pixel origin.
    enum : short
    {
        tilingNone = 0,
        tilingByIndex = 1,
        tilingByRowColumn = 2,
        tilingByOrigin = 3,
    };

    /// With a table, its 16 entries are copied; with null, entries 0 to 7 take the classic button colours.
    explicit CDC16(CDC* dc = nullptr, unsigned long* edgeColors = nullptr);
    CDC16(const CDC16&) = default;
    CDC16& operator=(const CDC16&) = default;
    virtual ~CDC16();

    /// Copies 16 entries.
    void SetEdgeColors(unsigned long* colors);
    /// Stores the five values as given. A tile given by index becomes row and column at the next GetBitmapSize.
    void SetTiling(short state, short tileWidth, short tileHeight, short tileRow, short tileColumn);

    /// The bitmap resource `name` of the module that was current when this object was made; the caller owns it.
    HBITMAP LoadBitmap(const wchar_t* name);
    /// `which` 0 gives the tile's size at (0, 0), 1 the whole bitmap, 2 the tile's rectangle within the bitmap; with
    /// no tiling, always the whole bitmap. Returns the bytes of bitmap description read, 0 when none was read in this
    /// call (so an invalid handle gives 0 when the whole bitmap is asked for).
    int GetBitmapSize(HBITMAP bitmap, CRect* rect, short which);

    void FrameRect(CRect* rect, COLORREF color);
    void FillRect(CRect* rect, COLORREF color);
    /// Sides 0x8000 left, 0x4000 right, 0x2000 top, 0x1000 bottom; 0x200 draws each as a diagonal, 0x400 shortens
    /// each by a pixel at both ends, 0x80 makes the pen 2 wide. The rectangle's edges are inclusive.
    void DrawLine(CRect* rect, COLORREF color, unsigned flags);
    /// Shrinks `rect` in place while drawing. `edge`: 1 raised outer, 2 sunken outer, 4 raised inner, 8 sunken inner.
    /// `flags`: sides 1 left, 2 top, 4 right, 8 bottom; 0x10 diagonal, 0x40 a frame first, 0x80 without corner
    /// pixels, 0x100 or 0x200 fill first, 0x400 the system colours rather than the table, 0x1000 a 2-pixel pen.
    /// Flag 0x8000 is reserved and ignored. Always TRUE.
    int DrawEdge(CRect* rect, unsigned edge, unsigned flags);

    /// Copies `sourceRect` to (x, y), leaving out the colour of its top-left pixel and drawing black, dark grey, light
    /// grey and white in the system's button text, shadow, face and highlight colours.
    static void DrawTransparentIcon(CDC* source, CRect sourceRect, CDC* target, long x, long y);
    /// The disabled look: every pixel that is neither background nor light, in the shadow colour, with a highlight
    /// one pixel right and down.
    static void DrawEmbossedIcon(CDC* source, CRect sourceRect, CDC* target, long x, long y);

    /// Draws the bitmap, or its tile, at the rectangle's top-left corner. `style`: 0 normal, 1 black mask, 2 etched,
    /// 3 embossed (transparent only).
    void DrawBitmap(CRect* rect, HBITMAP bitmap, unsigned transparent, unsigned style);
    /// `flags` & 0x0F: 1 text without prefixes, 2 text with prefixes, 3 a transparent bitmap, 4 an opaque one; other
    /// kinds draw nothing. For bitmaps 0x20 embossed, 0x10 etched, 0x80 mask. FALSE without a context, else TRUE.
    int DrawImage(CRect* rect, void* image, unsigned flags);

protected:
    CDC* dc;
    HINSTANCE instance;
    short tilingState;
    short tileWidth;
    short tileHeight;
    /// Index (state 1), row (state 2) or y origin in pixels (state 3).
    short tileRow;
    /// Column (state 2) or x origin in pixels (state 3).
    short tileColumn;
    COLORREF edgeColors[16];
};

} // namespace KXLib300
