// The hosts' file-to-file zlib compressor.
#include <kxlib/kxzfcmps.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/cfbmode.h"
#include "persistence/kxfaststream.h"
#include "persistence/zstream.h"

#include <kxframe/exception.h>

#include <algorithm>

namespace KXLib300 {
namespace {

constexpr int kCompressionLevel = 3;
constexpr unsigned long kReportInterval = 500; // milliseconds
constexpr unsigned long kGrowthStep = 131072;
constexpr unsigned long kLargestGrowthStep = 10485760;
constexpr unsigned short kBufferSize = ZLibBufferSize;

/// One call's zlib stream and cipher, ended however the call ends.
class CallState
{
public:
    explicit CallState(bool deflating) : m_deflating(deflating) {}
    CallState(const CallState&) = delete;
    ~CallState()
    {
        if (m_stream)
            end();
    }

    KXReturn start(bool ciphered, const BYTE* key, const BYTE* iv)
    {
        const int started =
            m_deflating ? ZStreamDeflateInit(m_stream, kCompressionLevel) : ZStreamInflateInit(m_stream);
        if (started != ZStreamOK)
            return recordFailure(KXRZStreamFailed);
        if (!ciphered)
            return KXRNoError;
        if (!key || !iv)
            return recordFailure(KXRProgrammingError);
        const bool made = afx::succeeds([&] {
            m_cipher = std::make_unique<RijndaelEncryption>(key, 16);
            m_cfb = std::make_unique<CFBMode>(m_cipher.get(), iv);
        });
        return made ? KXRNoError : recordFailure(KXRMemoryFull);
    }

    /// Ends the stream; KXRZStreamFailed when zlib reports an error.
    KXReturn end()
    {
        const int ended = m_deflating ? ZStreamDeflateEnd(m_stream) : ZStreamInflateEnd(m_stream);
        m_stream = nullptr;
        return ended == ZStreamOK ? KXRNoError : recordFailure(KXRZStreamFailed);
    }

    ZStream* stream() const { return m_stream; }
    unsigned long totalOut() const
    {
        unsigned long in = 0, out = 0;
        ZStreamTotals(m_stream, in, out);
        return out;
    }
    CFBMode* cfb() const { return m_cfb.get(); }

private:
    bool m_deflating;
    ZStream* m_stream = nullptr;
    std::unique_ptr<RijndaelEncryption> m_cipher;
    std::unique_ptr<CFBMode> m_cfb;
};

} // namespace

IMPLEMENT_DYNAMIC(KXZCompressor, KXObject)

KXZCompressor::KXZCompressor(KXStatusSink* sink, unsigned long totalRecords)
    : m_pStatusSink(sink), m_savedTotalRecords(totalRecords)
{}

KXZCompressor::~KXZCompressor() = default;

unsigned long KXZCompressor::getSavedInFileLength()
{
    return m_nInFileLength;
}

unsigned long KXZCompressor::getCurrentInputBytesRead()
{
    return m_inputBytesRead;
}

unsigned long KXZCompressor::getInputLength()
{
    if (!m_pInFile)
        return 0;
    const unsigned long length = m_pInFile->getLength();
    return length == KXUnknownLength ? 0 : length;
}

KXBool KXZCompressor::hasValidInFile()
{
    return m_pInFile != nullptr;
}

KXBool KXZCompressor::hasValidOutFile()
{
    return m_pOutFile != nullptr;
}

unsigned short KXZCompressor::read(BYTE* buffer, unsigned short count, short /*flag*/)
{
    if (!m_pInFile)
        return 0;
    unsigned long got = 0;
    if (m_pInFile->read(buffer, std::min<unsigned long>(count, ZLibBufferSize), got) != KXRNoError)
        return 0;
    return static_cast<unsigned short>(got);
}

KXBool KXZCompressor::checkForCancel()
{
    return FALSE;
}

KXBool KXZCompressor::updateStatus(unsigned long count)
{
    m_inputBytesRead += count;
    m_currentTick = GetTickCount();
    if (m_currentTick - m_lastReportTick <= kReportInterval)
        return FALSE;
    m_lastReportTick = m_currentTick;
    return TRUE;
}

void KXZCompressor::updateStatusSink(unsigned long count)
{
    if (getSavedInFileLength() != 0 && updateStatus(count) && m_pStatusSink)
        m_pStatusSink->showPercentage(getCurrentInputBytesRead(), getSavedInFileLength(), m_savedTotalRecords, 0);
}

KXReturn KXZCompressor::allocateBuffers()
{
    if (!afx::succeeds([&] {
            m_inBuffer = std::make_unique<BYTE[]>(kBufferSize);
            m_outBuffer = std::make_unique<BYTE[]>(kBufferSize);
        })) {
        deallocateBuffers();
        return recordFailure(KXRMemoryFull);
    }
    return KXRNoError;
}

void KXZCompressor::deallocateBuffers()
{
    m_inBuffer.reset();
    m_outBuffer.reset();
}

void KXZCompressor::errorCleanup()
{
    deallocateBuffers();
}

KXReturn KXZCompressor::flushToDisk(const BYTE* buffer, unsigned long count)
{
    if (count == 0)
        return KXRNoError;
    if (!m_pOutFile)
        return recordFailure(KXRProgrammingError);
    return m_pOutFile->write(buffer, count);
}

KXReturn KXZCompressor::compress(KXFileBase* inFile, unsigned long inFileOffset, unsigned long inFileLength,
                                 KXFileBase* outFile, unsigned long& outLength, short readFlag, const BYTE key[16],
                                 const BYTE iv[16], short encrypt)
{
    outLength = 0;
    m_pInFile = inFile;
    m_pOutFile = outFile;
    if (!outFile || (!inFile && (inFileOffset != 0 || inFileLength != 0)))
        return recordFailure(KXRProgrammingError);
    KX_RETURN_IF_FAILED(allocateBuffers());
    const auto fail = [this](KXReturn status) {
        errorCleanup();
        return status;
    };
    unsigned long length = 0;
    if (inFile) {
        unsigned long ignored = 0;
        if (const KXReturn status = inFile->seek(inFileOffset, CFile::begin, ignored); status != KXRNoError)
            return fail(status);
        length = inFileLength;
    } else {
        length = getInputLength();
    }
    m_nInFileLength = length;
    m_inputBytesRead = 0;
    CallState call(true);
    if (const KXReturn status = call.start(encrypt != 0, key, iv); status != KXRNoError)
        return fail(status);

    unsigned long taken = 0;
    unsigned short availableIn = 0;
    unsigned short availableOut = kBufferSize;
    bool finish = false;
    for (;;) {
        if (availableIn == 0 && !finish) {
            const auto wanted = static_cast<unsigned short>(std::min<unsigned long>(kBufferSize, length - taken));
            const unsigned short got = read(m_inBuffer.get(), wanted, readFlag);
            if (got != wanted)
                return fail(recordFailure(KXRZStreamFailed));
            taken += got;
            updateStatusSink(got);
            finish = taken == length;
            availableIn = got;
        }
        const int step =
            ZStreamDeflate(call.stream(), finish, m_inBuffer.get(), availableIn, m_outBuffer.get(), availableOut);
        if (step == ZStreamError)
            return fail(recordFailure(KXRZStreamFailed));
        if (availableOut == 0 || step == ZStreamEnd) {
            const unsigned long full = kBufferSize - availableOut;
            if (encrypt)
                call.cfb()->encrypt(m_outBuffer.get(), full);
            if (const KXReturn status = flushToDisk(m_outBuffer.get(), full); status != KXRNoError)
                return fail(status);
            availableOut = kBufferSize;
        }
        if (step == ZStreamEnd) {
            outLength = call.totalOut();
            const KXReturn status = call.end();
            deallocateBuffers();
            return status;
        }
    }
}

KXReturn KXZCompressor::decompress(KXFileBase* inFile, unsigned long inFileOffset, unsigned long inFileLength,
                                   KXFileBase* outFile, unsigned long& outLength, short preExtend,
                                   unsigned long sizeHint, short decrypt, const BYTE key[16], const BYTE iv[16])
{
    outLength = 0;
    m_pInFile = inFile;
    m_pOutFile = outFile;
    if (!inFile || !outFile)
        return recordFailure(KXRProgrammingError);
    KX_RETURN_IF_FAILED(allocateBuffers());
    const auto fail = [this](KXReturn status) {
        errorCleanup();
        return status;
    };
    unsigned long startLength = 0;
    unsigned long ignored = 0;
    KXReturn status = outFile->seekToEnd(startLength);
    if (status == KXRNoError)
        status = inFile->seek(inFileOffset, CFile::begin, ignored);
    if (status != KXRNoError)
        return fail(status);

    unsigned long produced = 0;
    {
        KXFastStreamOutput output(outFile, 0, sizeHint, preExtend ? kGrowthStep : 0, TRUE, kLargestGrowthStep);
        m_nInFileLength = inFileLength;
        m_inputBytesRead = 0;
        CallState call(false);
        status = call.start(decrypt != 0, key, iv);
        if (status != KXRNoError)
            return fail(status);
        unsigned long taken = 0;
        unsigned short availableIn = 0;
        unsigned short availableOut = kBufferSize;
        for (;;) {
            if (checkForCancel()) {
                call.end();
                return fail(recordFailure(KXRUserCancelled));
            }
            if (availableIn == 0) {
                const auto wanted =
                    static_cast<unsigned short>(std::min<unsigned long>(kBufferSize, inFileLength - taken));
                const unsigned short got = read(m_inBuffer.get(), wanted, 1);
                if (got != wanted)
                    return fail(recordFailure(KXRZStreamFailed));
                taken += got;
                if (decrypt)
                    call.cfb()->decrypt(m_inBuffer.get(), got);
                updateStatusSink(got);
                availableIn = got;
            }
            // With all input taken and no end yet, the step fails: the stream is cut off.
            const int step =
                ZStreamInflate(call.stream(), m_inBuffer.get(), availableIn, m_outBuffer.get(), availableOut);
            if (step == ZStreamError)
                return fail(recordFailure(KXRZStreamFailed));
            if (availableOut == 0 || step == ZStreamEnd) {
                status = output.write(m_outBuffer.get(), kBufferSize - availableOut);
                if (status != KXRNoError)
                    return fail(status);
                availableOut = kBufferSize;
            }
            if (step == ZStreamEnd) {
                produced = call.totalOut();
                status = call.end();
                if (status != KXRNoError)
                    return fail(status);
                break;
            }
        }
    } // the output is cut back to what was written
    deallocateBuffers();
    // The cut comes last and cannot report; a file of another length has lost output.
    if (outFile->getLength() != startLength + produced)
        return recordFailure(FEGeneric);
    outLength = produced;
    return KXRNoError;
}

} // namespace KXLib300
