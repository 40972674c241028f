// The 16-bit zlib stream steps.
#include "persistence/zstream.h"

#include <kxframe/exception.h>

#include <zlib.h>

namespace KXLib300 {

struct ZStream
{
    z_stream zlib{};
};

namespace {

template <class Start>
int init(ZStream*& stream, Start&& start)
{
    ZStream* made = nullptr;
    if (!afx::succeeds([&] { made = new ZStream; }))
        return ZStreamNoMemory;
    if (start(&made->zlib) != Z_OK) {
        delete made;
        return ZStreamError;
    }
    stream = made;
    return ZStreamOK;
}

/// Steps 1 to 3 of every call: the counts must be those that the last call left, or new ones where it left none.
bool takeBuffers(z_stream& zlib, const BYTE* in, unsigned short inCount, BYTE* out, unsigned short outCount)
{
    if (outCount == 0)
        return false;
    if (zlib.avail_in == 0) {
        zlib.next_in = const_cast<Bytef*>(in);
        zlib.avail_in = inCount;
    }
    if (zlib.avail_out == 0) {
        zlib.next_out = out;
        zlib.avail_out = outCount;
    }
    return zlib.avail_in == inCount && zlib.avail_out == outCount;
}

/// zlib's counts fit, since they only shrink from what the caller gave.
unsigned short count(uInt available)
{
    return static_cast<unsigned short>(available);
}

int finished(int zlibResult)
{
    return zlibResult == Z_STREAM_END ? ZStreamEnd : ZStreamOK;
}

/// Whether an inflate result ends the call as a failure. The library never uses a preset dictionary, so a stream
/// that asks for one is damaged; left alone, it would ask again on every call.
bool inflateFailed(int zlibResult)
{
    return zlibResult < 0 || zlibResult == Z_NEED_DICT;
}

} // namespace

int ZStreamDeflateInit(ZStream*& stream, int level)
{
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
        return ZStreamError;
    return init(stream, [level](z_stream* zlib) { return deflateInit(zlib, level); });
}

int ZStreamInflateInit(ZStream*& stream)
{
    return init(stream, [](z_stream* zlib) { return inflateInit(zlib); });
}

int ZStreamDeflate(ZStream* stream, bool finish, const BYTE* in, unsigned short& inCount, BYTE* out,
                   unsigned short& outCount)
{
    if (!stream || !takeBuffers(stream->zlib, in, inCount, out, outCount))
        return ZStreamError;
    z_stream& zlib = stream->zlib;
    if (!finish && inCount == 0)
        return ZStreamOK;
    int result = Z_OK;
    do {
        result = deflate(&zlib, finish ? Z_FINISH : Z_NO_FLUSH);
        if (result < 0)
            return ZStreamError;
        inCount = count(zlib.avail_in);
        outCount = count(zlib.avail_out);
    } while (outCount != 0 && (finish ? result == Z_OK : inCount != 0));
    return finished(result);
}

int ZStreamInflate(ZStream* stream, const BYTE* in, unsigned short& inCount, BYTE* out, unsigned short& outCount)
{
    if (!stream || !takeBuffers(stream->zlib, in, inCount, out, outCount))
        return ZStreamError;
    z_stream& zlib = stream->zlib;
    // Without input the step may still give out what zlib holds; once that is done, zlib reports that it can make
    // no progress, which fails the call.
    const bool withInput = inCount != 0;
    int result = Z_OK;
    do {
        result = inflate(&zlib, Z_NO_FLUSH);
        if (inflateFailed(result))
            return ZStreamError;
        if (withInput)
            inCount = count(zlib.avail_in);
        outCount = count(zlib.avail_out);
    } while (result == Z_OK && outCount != 0 && (!withInput || inCount != 0));
    return finished(result);
}

int ZStreamDeflateEnd(ZStream* stream)
{
    if (!stream)
        return ZStreamOK;
    const int result = deflateEnd(&stream->zlib);
    delete stream;
    return result == Z_OK ? ZStreamOK : ZStreamError;
}

int ZStreamInflateEnd(ZStream* stream)
{
    if (!stream)
        return ZStreamOK;
    const int result = inflateEnd(&stream->zlib);
    delete stream;
    return result == Z_OK ? ZStreamOK : ZStreamError;
}

int ZStreamTotals(const ZStream* stream, unsigned long& totalIn, unsigned long& totalOut)
{
    if (!stream)
        return ZStreamError;
    totalIn = stream->zlib.total_in;
    totalOut = stream->zlib.total_out;
    return ZStreamOK;
}

} // namespace KXLib300
