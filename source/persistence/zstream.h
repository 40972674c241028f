// A thin layer over zlib's deflate and inflate whose callers count in 16-bit units.
//
// A caller hands a step its buffers and counts, and after the step passes back exactly the counts that the step left
// (with the same buffers), until a count reaches 0: then it may hand new input, or new output space, of its own.
// Anything else is a count mismatch and fails.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// One zlib stream; made by an Init and freed by the matching End.
struct ZStream;

enum ZStreamResult
{
    ZStreamOK = 0,       ///< progress made, or nothing to do; the stream is not finished
    ZStreamEnd = 1,      ///< zlib reported the end of the stream
    ZStreamError = 2,    ///< a bad argument, a count mismatch, or any failure of zlib's, damaged data among them
    ZStreamNoMemory = 3, ///< the stream object could not be made
};

/// What the compressed-stream layers report for any failure of zlib's, and for damaged or cut-off data. Stored
/// streams have always been reported so, and callers of the library test for it.
inline constexpr KXReturn KXRZStreamFailed = KXRMemoryFull;

// The compressors are their callers.

/// `level` lies in -1 (zlib's default) to 9. On failure `stream` is left as it was.
int ZStreamDeflateInit(ZStream*& stream, int level);
int ZStreamInflateInit(ZStream*& stream);

/// Compresses `in` into `out`. With `finish` it ends the stream, and needs to be called again, with new output
/// space, until it returns ZStreamEnd. Without it, returns once all input is taken or the output is full.
int ZStreamDeflate(ZStream* stream, bool finish, const BYTE* in, unsigned short& inCount, BYTE* out,
                   unsigned short& outCount);

/// Expands `in` into `out` until the input is used up, the output is full or the stream ends. A stream that asks
/// for a preset dictionary is damaged here: the library never writes one. A call that can make no progress (no
/// input left before the end of the stream) fails.
int ZStreamInflate(ZStream* stream, const BYTE* in, unsigned short& inCount, BYTE* out, unsigned short& outCount);

/// End the stream and free it; null does nothing. ZStreamError when zlib reports one (deflate's end does so for a
/// stream that was not finished; inflate's does not); the object is freed in any case.
int ZStreamDeflateEnd(ZStream* stream);
int ZStreamInflateEnd(ZStream* stream);

/// zlib's running totals of bytes consumed and produced.
int ZStreamTotals(const ZStream* stream, unsigned long& totalIn, unsigned long& totalOut);

} // namespace KXLib300
