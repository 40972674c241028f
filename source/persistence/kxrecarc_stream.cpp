// The record archive's compressed stream: the plain stream header record, the temporary file of plain records while
// writing, and the zlib stream, encrypted with the document's key, that follows the header.
#include <kxlib/kxdoc.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/kxzfcmps.h"
#include "persistence/record_window.h"

#include <bcrypt.h>

#include <new>

namespace KXLib300 {

namespace {

/// Whether the body of the stream is encrypted, as the header says; writers always say so.
constexpr short kEncryptedStream = 1;
// Its type sets the stored width: loadStreamHeader reads this field back as a short.
constexpr short kChartStylesEncrypted = 1;
/// The temporary file is read and written by the archive alone.
constexpr unsigned int kTemporaryFileMode = CFile::modeReadWrite | CFile::shareExclusive;

/// A vector from the system's cryptographically secure source; safe on any thread.
KXReturn drawVector(std::array<unsigned char, 16>& iv)
{
    // The flag is required with a null provider handle. Zero is the success status.
    if (BCryptGenRandom(nullptr, iv.data(), static_cast<ULONG>(iv.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return recordFailure(KXRLowSystemResources);
    return KXRNoError;
}

} // namespace

// The fields must keep the order in which loadStreamHeader reads them; there they take 2 + 2 + 2 +
// 16 + 2 = 24 bytes, which fits the one-byte length. The vector is drawn before the record is
// started, so a failure there leaves no half-written header.
KXReturn KXRecordArchive::storeStreamHeader()
{
    if (!KX_VERIFY(m_document != nullptr))
        return recordFailure(KXRProgrammingError);
    std::array<unsigned char, 16> iv{};
    KX_RETURN_IF_FAILED(drawVector(iv));
    KX_RETURN_IF_FAILED(startRecord(KXStreamHeaderRecord, m_defaultSchema, kOneByteLength));
    KX_RETURN_IF_FAILED(store(kEncryptedStream));
    m_document->setEncryptionVersion(KXDefaultEncryptionVersion);
    KX_RETURN_IF_FAILED(store(m_document->getEncryptionVersion()));
    KX_RETURN_IF_FAILED(store(static_cast<short>(m_document->useFixedEncryptionKey())));
    // Kept in the archive because compress needs the same vector when the body is finally written.
    m_iv = iv;
    KX_RETURN_IF_FAILED(storeBlock(m_iv.data(), static_cast<unsigned long>(m_iv.size())));
    m_chartStylesEncrypted = TRUE;
    KX_RETURN_IF_FAILED(store(kChartStylesEncrypted));
    KX_RETURN_IF_FAILED(endRecord());
    // Only after endRecord: from here on the current buffer is the temporary file, while the
    // header belongs in the permanent one.
    return initializeForCompressing();
}

KXReturn KXRecordArchive::initializeForCompressing()
{
    KX_RETURN_IF_FAILED(createTemporaryFileBuffer());
    m_compressed = TRUE;
    m_currentBuffer = m_temporaryBuffer;
    return KXRNoError;
}

// The file and its window are separate objects, and each failure path has to undo what exists so
// far.
KXReturn KXRecordArchive::createTemporaryFileBuffer()
{
    if (!KX_VERIFY(m_temporaryBuffer == nullptr))
        return recordFailure(KXRProgrammingError);
    auto* file = new (std::nothrow) KXFile;
    if (!file)
        return recordFailure(KXRMemoryFull);
    if (const KXReturn status = file->makeTempFile(nullptr, kTemporaryFileMode); status != KXRNoError) {
        delete file;
        return status;
    }
    m_temporaryBuffer = new (std::nothrow) RecordWindow(file, ZLibBufferSize);
    if (!m_temporaryBuffer) {
        // The name is taken before closing, and the file is closed before removal, since it is
        // open without sharing.
        const KXString name = file->getFileName();
        file->close();
        delete file;
        KXFile::Remove(name);
        return recordFailure(KXRMemoryFull);
    }
    return KXRNoError;
}

void KXRecordArchive::releaseTemporaryFileBuffer()
{
    if (!m_temporaryBuffer)
        return;
    // Fetched before the window is deleted, as the file is closed, removed and deleted separately
    // afterwards.
    KXFileBase* const file = m_temporaryBuffer->getFilePointer();
    // Otherwise the current buffer would point at a deleted window. After compress the archive
    // therefore has no current buffer.
    if (m_currentBuffer == m_temporaryBuffer)
        m_currentBuffer = nullptr;
    delete m_temporaryBuffer;
    m_temporaryBuffer = nullptr;
    auto* const diskFile = dynamic_cast<KXFile*>(file);
    KX_ASSERT(diskFile != nullptr);
    if (diskFile) {
        const KXString name = diskFile->getFileName();
        diskFile->close();
        KXFile::Remove(name);
    }
    delete file;
}

KXReturn KXRecordArchive::createCompressorForCompressing()
{
    if (!KX_VERIFY(m_permanentBuffer && m_temporaryBuffer && m_compressed))
        return recordFailure(KXRProgrammingError);
    // The compressor works on the files themselves, beneath the windows, so the windows must stop
    // buffering before it is made.
    KX_RETURN_IF_FAILED(m_temporaryBuffer->setBufferSize(0));
    KX_RETURN_IF_FAILED(m_permanentBuffer->setBufferSize(0));
    m_compressor = new (std::nothrow)
        KXZFileBufferCompressor(m_temporaryBuffer->getFilePointer(), m_permanentBuffer->getFilePointer());
    return m_compressor ? KXRNoError : recordFailure(KXRMemoryFull);
}

KXReturn KXRecordArchive::compress()
{
    // Also while reading: the compressor then decompresses, and has nothing to write.
    if (!m_compressed || !m_temporaryBuffer)
        return KXRNoError;
    if (!KX_VERIFY(m_document != nullptr))
        return recordFailure(KXRProgrammingError);
    // Every record must have been ended by now, as the temporary file is compressed as a whole.
    KX_ASSERT(m_writeLevel == 0);
    KX_RETURN_IF_FAILED(createCompressorForCompressing());
    const KXBool encrypt = m_document->isAlwaysEncrypt() || m_document->isEncrypted();
    unsigned char key[16];
    m_document->getEncryptionKey(key);
    unsigned long compressedLength = 0;
    const KXReturn status = m_compressor->compress(compressedLength, encrypt, key, m_iv.data());
    // Wiped before the status is looked at, so the key does not stay on the stack after a failure
    // either.
    SecureZeroMemory(key, sizeof key);
    KX_RETURN_IF_FAILED(status);
    // The compressor goes first, because it was given the temporary file that the next call
    // deletes.
    releaseCompressor();
    releaseTemporaryFileBuffer();
    return KXRNoError;
}

KXReturn KXRecordArchive::loadStreamHeader()
{
    if (!KX_VERIFY(m_document != nullptr))
        return recordFailure(KXRProgrammingError);
    unsigned short schema = m_defaultSchema;
    unsigned long length = 0;
    // Accepts schemas up to the archive's default and passes over other records until the header
    // or the stop record. The header stays open, so the loads below are bounded by it.
    KX_RETURN_IF_FAILED(loadNextRecordHeader(KXStreamHeaderRecord, schema, KXStopRecord, length));
    short encrypted = 0, fixedKey = 0;
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(load(encrypted));
    m_document->setIsEncrypted(encrypted);
    KX_RETURN_IF_FAILED(load(version));
    m_document->setEncryptionVersion(version);
    KX_RETURN_IF_FAILED(load(fixedKey));
    m_document->setUseFixedEncryptionKey(fixedKey);
    // The vector is present only when the flag is set; reading it regardless would take the bytes
    // of the next field.
    if (encrypted != 0)
        KX_RETURN_IF_FAILED(loadBlock(m_iv.data(), static_cast<unsigned long>(m_iv.size())));
    m_chartStylesEncrypted = FALSE;
    // A header may end before this field, and the setting is then FALSE.
    if (getNBytesLeftInRecord() != 0) {
        short chartStyles = 0;
        KX_RETURN_IF_FAILED(load(chartStyles));
        m_chartStylesEncrypted = chartStyles;
    }
    // Passes over any further fields and leaves the position at the first byte of the body, which
    // createCompressorForDecompressing notes as its start.
    KX_RETURN_IF_FAILED(skipRestOfRecord());
    return initializeForDecompressing();
}

// Needs the header record closed and the position at the body. A second call without endDecompress
// in between is refused, as m_compressed is still set.
KXReturn KXRecordArchive::initializeForDecompressing()
{
    if (!KX_VERIFY(!m_compressed))
        return recordFailure(KXRProgrammingError);
    KX_RETURN_IF_FAILED(createCompressorForDecompressing());
    m_compressed = TRUE;
    KXReturn status = m_compressor->beginDecompress();
    if (status == KXRNoError) {
        // The body is decrypted in every case: the header's flag only says whether it carries a vector.
        unsigned char key[16];
        m_document->getEncryptionKey(key);
        status = m_compressor->setEncryption(key, m_iv.data());
        SecureZeroMemory(key, sizeof key);
    }
    // The first failure is what the caller gets; the result of this clean-up is dropped.
    if (status != KXRNoError)
        m_compressor->endDecompress();
    return status;
}

KXReturn KXRecordArchive::createCompressorForDecompressing()
{
    if (!m_permanentBuffer)
        return noBuffer();
    // Taken before buffering is switched off, and from the window, since the file's own position
    // can be ahead of what has been read through it.
    const unsigned long bodyStart = m_permanentBuffer->getPosition();
    KX_RETURN_IF_FAILED(m_permanentBuffer->setBufferSize(0));
    m_compressor = new (std::nothrow) KXZFileBufferCompressor(m_permanentBuffer->getFilePointer(), bodyStart);
    return m_compressor ? KXRNoError : recordFailure(KXRMemoryFull);
}

KXReturn KXRecordArchive::endDecompress()
{
    // Also while writing: the records then wait for compress.
    if (!m_compressed || !m_compressor || m_temporaryBuffer)
        return KXRNoError;
    // The compressor is released whatever the outcome, and the status is returned afterwards.
    const KXReturn status = m_compressor->endDecompress();
    releaseCompressor();
    return status;
}

void KXRecordArchive::releaseCompressor()
{
    delete m_compressor;
    m_compressor = nullptr;
    // With the flag cleared, a repeated compress or endDecompress does nothing and succeeds.
    m_compressed = FALSE;
}

} // namespace KXLib300
