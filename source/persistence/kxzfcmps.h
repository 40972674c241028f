// The record archive's compressor: a file buffer that deflates a whole file onto the end of another, or reads a
// compressed stream back decompressed, with random access.
//
// The compressed stream is one zlib stream at level 3 and nothing else, optionally encrypted as a whole with the
// library's AES in 128-bit CFB mode; its length is stored nowhere (docs/file-formats.md).
#pragma once

#include "persistence/cfbmode.h"

#include <kxlib/kxfile.h>

#include <memory>

namespace KXLib300 {

struct ZStream;

/// Made for one direction. Writing: construct with an output file, compress, destroy. Reading: construct with a start
/// offset, beginDecompress, setEncryption when the stream is encrypted, any mix of read, skip, seekDecompressed and
/// getDecompressedPosition, endDecompress, destroy.
///
/// The inherited window is the input side: bytes of the file holding the compressed stream (or of the file to
/// compress). The inherited write, seek, getPosition and getLength act on those compressed bytes; a reader moves only
/// through skip and seekDecompressed. Neither file is owned. Damaged or cut-off data, and any failure of zlib's, give
/// KXRZStreamFailed. Hosts use KXZCompressor.
class KXZFileBufferCompressor : public KXFileBuffer
{
public:
    /// Both files are required.
    KXZFileBufferCompressor(KXFileBase* file, KXFileBase* outputFile);
    /// `startOffset` is where the compressed stream begins in `file`.
    KXZFileBufferCompressor(KXFileBase* file, unsigned long startOffset);
    ~KXZFileBufferCompressor() override;

    /// Compresses all of the input file onto the end of the output file; `compressedLength` receives the length of
    /// the stream written. `key` and `iv` (16 bytes each) are read only when `encrypt` is non-zero. Releases both
    /// windows, also on failure.
    KXReturn compress(unsigned long& compressedLength, KXBool encrypt, const BYTE* key, const BYTE* iv);

    KXReturn beginDecompress();
    /// Every later refill of the input is decrypted, from the stream's first byte.
    KXReturn setEncryption(const BYTE* key, const BYTE* iv);
    /// Decompressed bytes. Past the end of the data the read ends short, with success.
    KXReturn read(void* buffer, unsigned long count, unsigned long& bytesRead) override;
    /// FEEndOfFile when the data ends first.
    KXReturn skip(unsigned long count);
    /// `from` is CFile::begin or CFile::current; the end is unknown, so CFile::end gives KXRNotImplemented. The last
    /// 100 bytes before the window stay at hand; a target further back inflates again from the start.
    KXReturn seekDecompressed(unsigned long position, CFile::SeekPosition from, unsigned long& newPosition);
    unsigned long getDecompressedPosition() const { return m_outputBase + m_outputBuffer.offset; }
    /// Decompressed bytes left in the window.
    unsigned long getNBytesAvailableInOutputBuffer() const { return m_outputBuffer.nBytes - m_outputBuffer.offset; }
    /// Ends the stream and releases both windows.
    KXReturn endDecompress();

private:
    KXReturn startCompressing();
    KXReturn deflateAll(unsigned long& compressedLength, bool encrypt);
    KXReturn writeOutput(unsigned long count, bool encrypt);
    KXReturn fillOutputWindow();
    KXReturn refillInput();
    KXReturn take(BYTE* buffer, unsigned long count, unsigned long& taken);
    KXReturn allocateWindows();
    void releaseWindows();
    void endStream();

    KXFileBase* m_pOutputFile = nullptr;
    /// Compressing: where the output window goes in the output file. Decompressing: the decompressed position of the
    /// window's first byte.
    unsigned long m_outputBase = 0;
    KXBuffer m_outputBuffer;
    unsigned long m_startOffset = 0;
    ZStream* m_stream = nullptr;
    bool m_deflating = false;
    /// zlib reported the end: asked again, it would report it again and give nothing.
    bool m_streamEnded = false;
    BYTE m_key[16] = {};
    BYTE m_iv[16] = {};
    std::unique_ptr<RijndaelEncryption> m_cipher;
    std::unique_ptr<CFBMode> m_cfbDecryption;
    std::unique_ptr<CFBMode> m_cfbEncryption;
};

} // namespace KXLib300
