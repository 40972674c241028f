// The record archive: a stream of typed, schema-tagged, length-prefixed records, big-endian and nested to any depth.
//
// A record is a header (flags, type, an optional schema word, a length field of 0, 1, 2 or 4 bytes) and then its
// value bytes, which may hold whole records in turn. Every record carries its length, so a reader skips what it does
// not know and reads only the fields its schema knows. A compressed stream starts with a plain stream header record
// (type KXStreamHeaderRecord) and keeps every later record in one zlib stream, encrypted with the document's key.
//
// One archive writes or reads one stream, on one thread. A failed call returns its status and has recorded it in the
// error chain, except where a comment says otherwise and for two statuses of the reader, which are only returned:
// KXRMemoryFull, and KXRProgrammingError for a read with no record open. After a failure other than KXRNoMoreRecords
// the stream is not to be used further.
#pragma once

#include <kxframe/file.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>
#include <kxlib/kxtwips.h>
#include <kxlib/ordcltn.h>

#include <array>
#include <memory>

namespace KXLib300 {

class KXDoc;
class KXFileBase;
class KXFileBuffer;
class KXZFileBufferCompressor;

/// The type of the stream header record of a compressed stream.
inline constexpr unsigned short KXStreamHeaderRecord = 0xFFFF;
/// The type at which every reader of the library stops looking for its record.
inline constexpr unsigned short KXStopRecord = 101;

/// The sizes of a record's length field that startRecord takes.
inline constexpr unsigned short kNoLength = 0;
inline constexpr unsigned short kOneByteLength = 1;
inline constexpr unsigned short kTwoByteLength = 2;
inline constexpr unsigned short kFourByteLength = 4;

/// Owns its file and the stack of open records (KXInfoList); see the top of this header for its threads and
/// failures.
class KXLIB_API KXRecordArchive : public KXObject
{
    DECLARE_DYNAMIC(KXRecordArchive)

    /// One open record, written or read.
    class KXRecordInfo : public KXObject
    {
    public:
        unsigned long start = 0;        ///< where its value bytes begin
        unsigned short lengthBytes = 0; ///< 0, 1, 2 or 4
        BYTE maskByte = 0;              ///< what it added to the mask; 0 when it is not masked
        KXBool enhancedStrings = FALSE; ///< writing: the setting at its start; reading: its own flag
        unsigned long length = 0;       ///< reading: its value length, as declared or raised
    };

    /// The nesting levels ever reached; the archive owns and deletes the entries, which are reused.
    class KXLIB_API KXInfoList : public KXObjectArray
    {
    public:
        KXRecordInfo* at(unsigned short level) const { return static_cast<KXRecordInfo*>((*this)[level]); }
    };

    /// Takes `file`, which may be null (see setFilePointer), and deletes it at the end, or at once when no window can
    /// be had on it (every later call then fails with FEInvalidFile). Records without a schema word
    /// have `defaultSchema`, which the writer and the reader of a stream must agree on. `saveFormat` is kept for the
    /// classes' record forms (getSaveFormat).
    KXRecordArchive(KXFileBase* file, unsigned short defaultSchema, unsigned short saveFormat);
    KXRecordArchive(const KXRecordArchive&) = delete;
    KXRecordArchive& operator=(const KXRecordArchive&) = delete;
    /// Writes a dirty window (a failure then is lost: flushBuffer first to hear of it), closes the file when
    /// closesOwnFile, deletes it, and removes a temporary file of records still present.
    ~KXRecordArchive() override;

    // The stream header of a compressed stream (kxrecarc_stream.cpp).

    /// Writes the stream header record and sends every later record to a temporary file, until compress.
    /// A document must be set: it gives the flags and, later, the key.
    virtual KXReturn storeStreamHeader();
    /// Reads the stream header record; every later load reads the decompressed body. A document must be set.
    virtual KXReturn loadStreamHeader();
    /// Compresses and encrypts the records written since storeStreamHeader onto the end of the stream, and removes
    /// the temporary file. 0, doing nothing, when the archive is not writing a compressed stream.
    KXReturn compress();
    /// Ends reading a compressed stream; 0 when the archive is not reading one.
    KXReturn endDecompress();
    void getEncryptionIV(unsigned char iv[16]) const;
    KXBool areChartStylesEncrypted() const { return m_chartStylesEncrypted; }

    // Configuration.

    void setCloseOwnFile(short value) { m_closeOwnFile = value; }
    KXBool closesOwnFile() const { return m_closeOwnFile; }
    void setDocument(KXDoc* document) { m_document = document; }
    KXDoc* getDocument() const { return m_document; }
    void setWriteStringsUsingEnhancedFormat(short value) { m_writeStringsEnhanced = value; }
    void setAlwaysWriteSchema(short value) { m_alwaysWriteSchema = value; }
    /// Masks the records started from now on (see docs/file-formats.md). The mask follows from the record types: it
    /// hides nothing from a reader who knows the format.
    void setUseSimpleEncryption(short value) { m_useSimpleEncryption = value; }
    /// When FALSE, records asked for with a 1- or 2-byte length field get a 4-byte one.
    void setAllowShortLengthFields(short value) { m_allowShortLengthFields = value; }
    unsigned short getSaveFormat() const { return m_saveFormat; }

    /// Moves the archive's window to `file`, which the archive then deletes at its end; the previous file is neither
    /// closed nor deleted. Without a window yet, makes one on `file` (KXRMemoryFull when it cannot; `file` then stays
    /// the caller's).
    KXReturn setFilePointer(KXFileBase* file);
    /// The size of the window on the archive's file; 0 without a window.
    KXReturn setFileBufferSize(unsigned long size);
    /// Writes the current window.
    KXReturn flushBuffer();

    // Writing (kxrecarc.cpp). Every byte written, headers included, passes through the mask in force.

    /// Opens a record at the current level. `lengthBytes` is 0, 1, 2 or 4. A failure leaves no record open.
    KXReturn startRecord(unsigned short type, unsigned short schema, unsigned short lengthBytes);
    /// Closes the innermost record and writes its length. KXRProgrammingError without an open record, when the
    /// length does not fit its field, or for value bytes in a record without a length field.
    KXReturn endRecord();

    /// The archive's own record form, as every object's; the stores below write values.
    using KXObject::store;
    KXReturn store(unsigned char value);
    KXReturn store(signed char value);
    KXReturn store(unsigned short value);
    KXReturn store(short value);
    KXReturn store(long value);
    KXReturn store(unsigned long value);
    KXReturn store(float value);
    KXReturn store(double value);
    /// 0 to 127 in one byte, 128 to 32767 in two; any other value is written as 0 after a failed check.
    KXReturn storeCompressed(unsigned short value);
    KXReturn storeCompressed(short value);
    /// As storeCompressed(short); the value must fit 16 bits.
    KXReturn storeEnum(int value);
    /// A twip: 0 to 32767 in two bytes, up to 2147483647 in four. A negative value is written as 0: a class that
    /// keeps negative twips stores them again as plain longs after its compressed fields.
    KXReturn storeCompressed(long value);
    /// As storeCompressed(long); a value above 0x7FFFFFFF is written as 0 after a failed check.
    KXReturn storeCompressed(unsigned long value);
    KXReturn store(TwipPoint value);
    KXReturn store(TwipSize value);
    KXReturn store(const TwipRect& value);
    /// UTF-8 with its terminating zero; the enhanced form puts a 32-bit byte count in front. A null text is the
    /// count 0 in the enhanced form; the simple form has none, and writes an empty text in its place.
    KXReturn store(const wchar_t* text);
    /// The units up to `length`, where the terminating zero must stand.
    KXReturn store(const wchar_t* text, unsigned long length);
    /// Raw bytes, masked on their way out; the caller's bytes stay as they are.
    KXReturn storeBlock(const void* data, unsigned long count);

    // Reading (kxrecarc_load.cpp).

    /// Reads the header at the current position and opens its record. `count`, when given, grows by its bytes.
    KXReturn loadTSLVHeader(unsigned short& type, unsigned short& schema, unsigned long& length,
                            unsigned long* count = nullptr);
    /// Opens the next record of `type` at the current level, skipping records of other types. `schema` brings in the
    /// newest schema the caller reads (a newer record gives KXRBadFormat, not recorded, and stays open) and brings
    /// back the record's own. At a record of `stopType` the result is KXRNoMoreRecords, and that record stays
    /// unread. `count`, when given, grows by every byte consumed.
    KXReturn loadNextRecordHeader(unsigned short type, unsigned short& schema, unsigned short stopType,
                                  unsigned long& length, unsigned long* count = nullptr);
    /// Whether the next header has `type`; consumes nothing.
    KXReturn isTSLVRecordOfType(unsigned short type, short& result);
    /// Whether the stream starts with the stream header of a compressed stream.
    KXReturn isCompressed(short& result) { return isTSLVRecordOfType(KXStreamHeaderRecord, result); }
    /// The innermost open record's value bytes not yet read; 0 with none open.
    unsigned long getNBytesLeftInRecord();
    /// Closes the innermost open record, skipping what was not read. KXRBadFormat (not recorded) when more was read
    /// than the record holds; KXRProgrammingError (not recorded) with no record open.
    KXReturn skipRestOfRecord();
    KXReturn skipRestOfRecord(unsigned long, unsigned long) { return skipRestOfRecord(); }
    /// FEEndOfFile when fewer than `count` bytes follow.
    KXReturn skipBlock(unsigned long count);
    KXReturn seekToBegin();
    /// Raw bytes, unmasked on their way in. Inside a record whose short length field has wrapped, reading past its
    /// declared end raises its length by whole turns of the field; with a field of 0 or 4 bytes it gives
    /// KXRReadPastRecord.
    KXReturn loadBlock(void* buffer, unsigned long count);

    // Each load has a second form whose counter grows by the bytes consumed, on success.

    KXReturn load(unsigned char& value);
    KXReturn load(signed char& value);
    KXReturn load(unsigned short& value);
    KXReturn load(short& value);
    KXReturn load(long& value);
    KXReturn load(unsigned long& value);
    KXReturn load(float& value);
    KXReturn load(double& value);
    KXReturn load8_16(unsigned short& value);
    KXReturn loadEnum(int& value);
    KXReturn loadTwip(long& value);
    KXReturn load(TwipPoint& value);
    KXReturn load(TwipSize& value);
    KXReturn load(TwipRect& value);
    /// An empty text for a null one.
    KXReturn load(KXString& text);
    /// `bstr` must be null; it receives a new BSTR, which the caller frees, or null for a null or empty text.
    KXReturn load(wchar_t*& bstr);

    KXReturn load(unsigned char& value, unsigned long& counter);
    KXReturn load(signed char& value, unsigned long& counter);
    KXReturn load(unsigned short& value, unsigned long& counter);
    KXReturn load(short& value, unsigned long& counter);
    KXReturn load(long& value, unsigned long& counter);
    KXReturn load(unsigned long& value, unsigned long& counter);
    KXReturn load(float& value, unsigned long& counter);
    KXReturn load(double& value, unsigned long& counter);
    KXReturn load8_16(unsigned short& value, unsigned long& counter);
    KXReturn loadEnum(int& value, unsigned long& counter);
    KXReturn loadTwip(long& value, unsigned long& counter);
    KXReturn load(TwipPoint& value, unsigned long& counter);
    KXReturn load(TwipSize& value, unsigned long& counter);
    KXReturn load(TwipRect& value, unsigned long& counter);
    KXReturn load(KXString& text, unsigned long& counter);
    KXReturn load(wchar_t*& bstr, unsigned long& counter);
    /// `text` receives a new array, which the caller frees with delete[], or null for a null text; `length` its
    /// units, the terminating zero among them. `count` grows by the bytes consumed.
    KXReturn load(wchar_t*& text, unsigned long& count, unsigned long& length);

protected:
    KXBool writeStringsUsingEnhancedFormat() const { return m_writeStringsEnhanced; }
    KXBool alwaysWriteSchema() const { return m_alwaysWriteSchema; }
    KXBool readStringsUsingEnhancedFormat() const { return m_readStringsEnhanced; }
    KXBool useSimpleEncryption() const { return m_useSimpleEncryption; }

    /// Converted string bytes, in the current form.
    KXReturn storeUTF8(const unsigned char* bytes, unsigned long count);
    /// The next string's bytes, in the current record's form, in the archive's scratch buffer (valid until the next
    /// string load); null for a null string. Always followed by a zero byte in the buffer.
    KXReturn loadUTF8(unsigned char*& bytes, unsigned long& length, unsigned long& count);
    KXReturn loadUTF8Simple(unsigned char*& bytes, unsigned long& length, unsigned long& count);
    KXReturn loadUTF8LengthPrefixed(unsigned char*& bytes, unsigned long& length, unsigned long& count);
    /// The next string as UTF-16 in the scratch buffer, always terminated; `length` counts the units converted (the
    /// terminating zero among them for well-formed text), 0 for a null string.
    KXReturn loadUTF16(wchar_t*& text, unsigned long& length, unsigned long& count);

    KXReturn pushReadInfo(unsigned long start, unsigned short lengthBytes, BYTE maskByte, KXBool enhancedStrings,
                          unsigned long length);
    KXReturn popReadInfo(KXRecordInfo*& info);
    KXRecordInfo* getTopReadInfo() const;
    /// Closes the innermost record without skipping anything.
    KXReturn resetReadState();
    unsigned long getPositionInLoading();
    KXReturn seekInLoading(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition);

    KXReturn initializeForCompressing();
    KXReturn initializeForDecompressing();
    KXReturn createTemporaryFileBuffer();
    void releaseTemporaryFileBuffer();
    KXReturn createCompressorForCompressing();
    KXReturn createCompressorForDecompressing();
    void releaseCompressor();

    KXFileBuffer* m_permanentBuffer = nullptr;
    KXFileBuffer* m_temporaryBuffer = nullptr;
    KXFileBuffer* m_currentBuffer = nullptr;
    KXZFileBufferCompressor* m_compressor = nullptr;
    KXBool m_compressed = FALSE;
    KXInfoList m_writeInfos;
    unsigned short m_writeLevel = 0;
    KXInfoList m_readInfos;
    unsigned short m_readLevel = 0;
    KXBool m_closeOwnFile = FALSE;
    unsigned short m_defaultSchema;
    KXDoc* m_document = nullptr;
    KXBool m_readStringsEnhanced = FALSE;
    KXBool m_writeStringsEnhanced = FALSE;
    KXBool m_alwaysWriteSchema = FALSE;
    KXBool m_useSimpleEncryption = FALSE;
    BYTE m_mask = 0;
    KXBool m_allowShortLengthFields = TRUE;
    KXBool m_readingHeader = FALSE;
    unsigned short m_saveFormat;
    std::unique_ptr<unsigned char[]> m_utf8Scratch;
    unsigned long m_utf8Capacity = 0;
    std::unique_ptr<wchar_t[]> m_utf16Scratch;
    unsigned long m_utf16Capacity = 0;
    std::array<unsigned char, 16> m_iv;
    KXBool m_chartStylesEncrypted = FALSE;

private:
    /// Makes sure an entry exists for `level`; KXRMemoryFull, not recorded, when it cannot.
    static KXReturn reserveInfo(KXInfoList& list, unsigned short level);
    KXReturn pushInfo(KXInfoList& list, unsigned short& level, const KXRecordInfo& entry);
    KXReturn noBuffer() const;
    KXReturn storeThroughMask(const void* data, unsigned long count);
    KXReturn loadBlockChecked(void* buffer, unsigned long count);
    /// The bytes of the next string: `count` of them, read into the scratch buffer as they arrive, so that a stored
    /// count larger than the data present costs no more memory than the data.
    KXReturn readIntoScratch(unsigned long count);
    KXReturn growUtf8Scratch(unsigned long size);
    /// Reads go to the compressor from loadStreamHeader to endDecompress.
    bool readingCompressed() const { return m_compressor != nullptr && m_temporaryBuffer == nullptr; }
    KXReturn readFromSource(void* buffer, unsigned long count, unsigned long& got);
    template <class T>
    KXReturn loadBigEndian(T& value);
    template <class T>
    KXReturn storeBigEndian(T value);
    template <class Load>
    KXReturn counted(unsigned long& counter, Load&& load);
};

} // namespace KXLib300
