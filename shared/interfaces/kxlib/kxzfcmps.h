// A file-to-file compressor for hosts, writing and reading the library's compressed stream: one zlib stream at level
// 3, optionally encrypted as a whole with the library's AES in 128-bit CFB mode (docs/file-formats.md).
#pragma once

#include <kxlib/kxfile.h>
#include <kxlib/kxobject.h>

#include <memory>

namespace KXLib300 {

/// Each call sets up and tears down its own zlib stream, buffers and cipher; between calls the object keeps only its
/// files, counters and sink. Damaged or cut-off data, any failure of zlib's and input shorter than its length give
/// KXRMemoryFull, as stored streams have always been reported; file statuses pass through. Not safe for
/// concurrent use; the sink is not owned.
class KXLIB_API KXZCompressor : public KXObject
{
    DECLARE_DYNAMIC(KXZCompressor)

public:
    /// `totalRecords` is passed to the sink unchanged.
    explicit KXZCompressor(KXStatusSink* sink = nullptr, unsigned long totalRecords = 0);
    ~KXZCompressor() override;

    /// Compresses `inFileLength` bytes from `inFileOffset` of `inFile`, never looking past them, to `outFile` at its
    /// current position; `outLength` receives the length of the stream written. Without `inFile` (offset and length
    /// then 0) the input comes from a subclass's read and its length from getInputLength. `readFlag` goes to every
    /// read unchanged. `key` and `iv` hold 16 bytes each and are used when `encrypt` is non-zero.
    virtual KXReturn compress(KXFileBase* inFile, unsigned long inFileOffset, unsigned long inFileLength,
                              KXFileBase* outFile, unsigned long& outLength, short readFlag, const BYTE key[16],
                              const BYTE iv[16], short encrypt);
    /// Decompresses the stream in `inFileLength` bytes from `inFileOffset` onto the end of `outFile`; `outLength`
    /// receives the bytes produced. With `preExtend` the output is extended ahead in growing steps from `sizeHint`
    /// bytes on, and cut back at the end. checkForCancel answering true ends it with KXRUserCancelled.
    virtual KXReturn decompress(KXFileBase* inFile, unsigned long inFileOffset, unsigned long inFileLength,
                                KXFileBase* outFile, unsigned long& outLength, short preExtend, unsigned long sizeHint,
                                short decrypt, const BYTE key[16], const BYTE iv[16]);
    virtual unsigned long getSavedInFileLength();
    virtual unsigned long getCurrentInputBytesRead();
    /// The input file's length, 0 without one.
    virtual unsigned long getInputLength();
    virtual KXBool hasValidInFile();
    virtual KXBool hasValidOutFile();
    /// Up to `count` bytes (at most ZLibBufferSize) from the input file; 0 when the file reports an error.
    virtual unsigned short read(BYTE* buffer, unsigned short count, short flag);
    /// Asked before each step of decompress; the base never cancels.
    virtual KXBool checkForCancel();

    KXStatusSink* getStatusSink() const { return m_pStatusSink; }
    void setStatusSink(KXStatusSink* sink) { m_pStatusSink = sink; }
    unsigned long getSavedTotalRecords() const { return m_savedTotalRecords; }

protected:
    /// Counts `count` more input bytes; TRUE, once per 500 ms at most, when a report is due.
    KXBool updateStatus(unsigned long count);
    void updateStatusSink(unsigned long count);
    /// Both buffers, or KXRMemoryFull with neither.
    KXReturn allocateBuffers();
    void deallocateBuffers();
    void errorCleanup();
    /// Writes to the output file at its position; nothing for 0.
    KXReturn flushToDisk(const BYTE* buffer, unsigned long count);

    KXFileBase* m_pInFile = nullptr;
    KXFileBase* m_pOutFile = nullptr;
    unsigned long m_nInFileLength = 0;
    unsigned long m_inputBytesRead = 0;
    KXStatusSink* m_pStatusSink;
    unsigned long m_lastReportTick = 0;
    unsigned long m_currentTick = 0;
    unsigned long m_savedTotalRecords;

private:
    std::unique_ptr<BYTE[]> m_inBuffer;
    std::unique_ptr<BYTE[]> m_outBuffer;
};

} // namespace KXLib300
