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
    /// What GetBitmapSize measures.
    enum : short
    {
        bitmapTileSize = 0,
        bitmapWhole = 1,
        bitmapTileRect = 2,
    };
    /// DrawLine's sides and looks. The rectangle's edges are inclusive.
    enum : unsigned
    {
        lineLeft = 0x8000,
        lineRight = 0x4000,
        lineTop = 0x2000,
        lineBottom = 0x1000,
        lineDiagonal = 0x200,  ///< each side as a diagonal
        lineShortened = 0x400, ///< each side a pixel shorter at both ends
        lineWide = 0x80,       ///< a pen 2 wide
    };
    /// DrawEdge's edges.
    enum : unsigned
    {
        edgeRaisedOuter = 0x1,
        edgeSunkenOuter = 0x2,
        edgeRaisedInner = 0x4,
        edgeSunkenInner = 0x8,
    };
    /// DrawEdge's sides and looks. Flag 0x8000 is reserved and ignored.
    enum : unsigned
    {
        sideLeft = 0x1,
        sideTop = 0x2,
        sideRight = 0x4,
        sideBottom = 0x8,
        sideAll = sideLeft | sideTop | sideRight | sideBottom,
        edgeDiagonal = 0x10,
        edgeFrame = 0x40,          ///< a frame first
        edgeNoCorners = 0x80,      ///< without the corner pixels
        edgeFillAlternate = 0x100, ///< filled first with the alternate fill
        edgeFillFace = 0x200,      ///< filled first with the face fill
        edgeSystemColors = 0x400,  ///< the system's colours rather than the table
        edgeWide = 0x1000,         ///< a 2-pixel pen
    };
    /// DrawImage's kinds (the low four bits) and the looks of its bitmaps.
    enum : unsigned
    {
        imageTextWithoutPrefixes = 1,
        imageTextWithPrefixes = 2,
        imageTransparentBitmap = 3,
        imageOpaqueBitmap = 4,
        imageKindMask = 0x0F,
        imageEtched = 0x10,
        imageEmbossed = 0x20,
        imageMask = 0x80,
    };
    /// DrawBitmap's styles.
    enum : unsigned
    {
        bitmapNormal = 0,
        bitmapMask = 1,
        bitmapEtched = 2,
        bitmapEmbossed = 3, ///< transparent bitmaps only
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
    /// `which`: bitmapTileSize gives the tile's size at (0, 0), bitmapWhole the whole bitmap, bitmapTileRect the
    /// tile's rectangle within the bitmap; with no tiling, always the whole bitmap. Returns the bytes of bitmap
    /// description read, 0 when none was read in this call (so an invalid handle gives 0 when the whole bitmap is
    /// asked for).
    int GetBitmapSize(HBITMAP bitmap, CRect* rect, short which);

    void FrameRect(CRect* rect, COLORREF color);
    void FillRect(CRect* rect, COLORREF color);
    /// `flags`: the sides to draw and their looks, from the line... values.
    void DrawLine(CRect* rect, COLORREF color, unsigned flags);
    /// Shrinks `rect` in place while drawing. `edge`: edgeRaisedOuter and the like; `flags`: the side... values and
    /// the edge... looks. Always TRUE.
    int DrawEdge(CRect* rect, unsigned edge, unsigned flags);

    /// Copies `sourceRect` to (x, y), leaving out the colour of its top-left pixel and drawing black, dark grey, light
    /// grey and white in the system's button text, shadow, face and highlight colours.
    static void DrawTransparentIcon(CDC* source, CRect sourceRect, CDC* target, long x, long y);
    /// The disabled look: every pixel that is neither background nor light, in the shadow colour, with a highlight
    /// one pixel right and down.
    static void DrawEmbossedIcon(CDC* source, CRect sourceRect, CDC* target, long x, long y);

    /// Draws the bitmap, or its tile, at the rectangle's top-left corner in `style`, one of bitmapNormal to
    /// bitmapEmbossed (bitmapMask draws black).
    void DrawBitmap(CRect* rect, HBITMAP bitmap, unsigned transparent, unsigned style);
    /// `flags`: one of imageTextWithoutPrefixes to imageOpaqueBitmap, for bitmaps with imageEtched, imageEmbossed or
    /// imageMask; other kinds draw nothing. FALSE without a context, else TRUE.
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
