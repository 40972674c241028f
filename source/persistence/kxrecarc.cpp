// The record archive's life, its configuration and its writer.
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/kxutf8.h"
#include "persistence/record_format.h"
#include "persistence/record_window.h"
#include "persistence/twip_fields.h"

#include <kxsettings.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXRecordArchive, KXObject)

KXRecordArchive::KXRecordArchive(KXFileBase* file, unsigned short defaultSchema, unsigned short saveFormat)
    : m_defaultSchema(defaultSchema), m_saveFormat(saveFormat), m_iv(settings::kDefaultVector)
{
    // A window that cannot be had leaves the archive without a buffer, and every later call then reports that. The
    // file is the archive's all the same: it is deleted now, for nothing else would close it.
    if (file && setFilePointer(file) != KXRNoError)
        delete file;
}

KXRecordArchive::~KXRecordArchive()
{
    releaseCompressor();
    KXFileBase* const file = m_permanentBuffer ? m_permanentBuffer->getFilePointer() : nullptr;
    delete m_permanentBuffer;
    if (file && m_closeOwnFile)
        file->close();
    delete file;
    m_writeInfos.deleteAll();
    m_readInfos.deleteAll();
    releaseTemporaryFileBuffer();
}

KXReturn KXRecordArchive::noBuffer() const
{
    return recordFailure(FEInvalidFile);
}

KXReturn KXRecordArchive::setFilePointer(KXFileBase* file)
{
    if (m_permanentBuffer)
        return m_permanentBuffer->setFilePointer(file);
    if (!file)
        return KXRNoError;
    KX_ASSERT(!m_compressed);
    m_permanentBuffer = new (std::nothrow) RecordWindow(file, ZLibBufferSize);
    if (!m_permanentBuffer)
        return recordFailure(KXRMemoryFull);
    if (!m_compressed)
        m_currentBuffer = m_permanentBuffer;
    return KXRNoError;
}

KXReturn KXRecordArchive::setFileBufferSize(unsigned long size)
{
    return m_permanentBuffer ? m_permanentBuffer->setBufferSize(size) : KXRNoError;
}

KXReturn KXRecordArchive::flushBuffer()
{
    return m_currentBuffer ? m_currentBuffer->flushBuffer() : KXRNoError;
}

KXReturn KXRecordArchive::reserveInfo(KXInfoList& list, unsigned short level)
{
    if (level < list.size())
        return KXRNoError;
    auto* added = new (std::nothrow) KXRecordInfo;
    if (!added)
        return KXRMemoryFull;
    if (!list.add(added)) {
        delete added;
        return KXRMemoryFull;
    }
    return KXRNoError;
}

KXReturn KXRecordArchive::pushInfo(KXInfoList& list, unsigned short& level, const KXRecordInfo& entry)
{
    KX_RETURN_IF_FAILED(reserveInfo(list, level));
    KXRecordInfo& slot = *list.at(level);
    slot.start = entry.start;
    slot.lengthBytes = entry.lengthBytes;
    slot.maskByte = entry.maskByte;
    slot.enhancedStrings = entry.enhancedStrings;
    slot.length = entry.length;
    ++level;
    return KXRNoError;
}

KXReturn KXRecordArchive::startRecord(unsigned short type, unsigned short schema, unsigned short lengthBytes)
{
    if (!KX_VERIFY(lengthBytes == 0 || lengthBytes == 1 || lengthBytes == 2 || lengthBytes == 4))
        return recordFailure(KXRProgrammingError);
    if (!m_currentBuffer)
        return noBuffer();
    if ((lengthBytes == 1 || lengthBytes == 2) && !m_allowShortLengthFields)
        lengthBytes = 4;

    const bool writeSchema = schema != m_defaultSchema || m_alwaysWriteSchema;
    const BYTE flags = static_cast<BYTE>(record::lengthFlags(lengthBytes) | (writeSchema ? record::kSchemaFlag : 0) |
                                         (m_writeStringsEnhanced ? record::kEnhancedStringsFlag : 0) |
                                         (m_useSimpleEncryption ? record::kMaskedFlag : 0));
    BYTE header[6] = {};
    size_t size = 0;
    if (type > record::kLastShortType) {
        header[size++] = flags | record::kLongFormFlag;
        header[size++] = 0;
        header[size++] = static_cast<BYTE>(type >> 8);
    } else {
        header[size++] = static_cast<BYTE>(flags | (type >> 8));
    }
    header[size++] = static_cast<BYTE>(type);
    if (writeSchema) {
        header[size++] = static_cast<BYTE>(schema >> 8);
        header[size++] = static_cast<BYTE>(schema);
    }

    // The entry comes first, so that running out of memory leaves nothing written.
    const BYTE maskByte = m_useSimpleEncryption ? static_cast<BYTE>(type) : 0;
    KXRecordInfo entry;
    entry.lengthBytes = lengthBytes;
    entry.maskByte = maskByte;
    entry.enhancedStrings = m_writeStringsEnhanced;
    if (reserveInfo(m_writeInfos, m_writeLevel) != KXRNoError)
        return recordFailure(KXRMemoryFull);

    KX_RETURN_IF_FAILED(storeBlock(header, static_cast<unsigned long>(size)));
    // The placeholder goes out unmasked: endRecord writes the length over it.
    static constexpr BYTE kPlaceholder[4] = {};
    RecordWindow* const window = windowOf(m_currentBuffer);
    if (lengthBytes != 0 && !window->tryWrite(kPlaceholder, lengthBytes))
        KX_RETURN_IF_FAILED(window->write(kPlaceholder, lengthBytes));
    m_mask ^= maskByte;
    entry.start = window->position();
    return pushInfo(m_writeInfos, m_writeLevel, entry);
}

KXReturn KXRecordArchive::endRecord()
{
    if (m_writeLevel == 0)
        return recordFailure(KXRProgrammingError);
    const KXRecordInfo& entry = *m_writeInfos.at(--m_writeLevel);
    m_mask ^= entry.maskByte;
    m_writeStringsEnhanced = entry.enhancedStrings;
    if (!m_currentBuffer)
        return noBuffer();

    const unsigned long end = windowOf(m_currentBuffer)->position();
    const unsigned long length = end - entry.start;
    if (entry.lengthBytes == 0) {
        if (!KX_VERIFY(length == 0))
            return recordFailure(KXRProgrammingError);
        return KXRNoError;
    }
    if ((entry.lengthBytes == 1 && length > 0xFF) || (entry.lengthBytes == 2 && length > 0xFFFF))
        return recordFailure(KXRProgrammingError);

    // The length goes under the enclosing mask, which is in force again.
    BYTE field[4];
    record::putBigEndian(static_cast<uint32_t>(length), field);
    const BYTE* const bytes = field + 4 - entry.lengthBytes;
    BYTE masked[4];
    for (unsigned short i = 0; i < entry.lengthBytes; ++i)
        masked[i] = bytes[i] ^ m_mask;
    return windowOf(m_currentBuffer)->patch(entry.start - entry.lengthBytes, masked, entry.lengthBytes);
}

KXReturn KXRecordArchive::storeBlock(const void* data, unsigned long count)
{
    // Most values fit the window unmasked; the rest takes the longer way.
    if (m_currentBuffer && m_mask == 0 && windowOf(m_currentBuffer)->tryWrite(data, count))
        return KXRNoError;
    return storeThroughMask(data, count);
}

KXReturn KXRecordArchive::storeThroughMask(const void* data, unsigned long count)
{
    if (!m_currentBuffer)
        return noBuffer();
    RecordWindow* const window = windowOf(m_currentBuffer);
    if (m_mask == 0)
        return count != 0 ? window->write(data, count) : KXRNoError;
    // Masked through a copy: the caller's bytes may be constant, and stay as they were.
    const auto* in = static_cast<const BYTE*>(data);
    BYTE chunk[512];
    while (count != 0) {
        const unsigned long take = std::min<unsigned long>(count, sizeof chunk);
        for (unsigned long i = 0; i < take; ++i)
            chunk[i] = in[i] ^ m_mask;
        if (!window->tryWrite(chunk, take))
            KX_RETURN_IF_FAILED(window->write(chunk, take));
        in += take;
        count -= take;
    }
    return KXRNoError;
}

template <class T>
KXReturn KXRecordArchive::storeBigEndian(T value)
{
    BYTE bytes[sizeof(T)];
    record::putBigEndian(std::bit_cast<record::UnsignedOf<T>>(value), bytes);
    return storeBlock(bytes, sizeof bytes);
}

KXReturn KXRecordArchive::store(unsigned char value)
{
    return storeBlock(&value, 1);
}

KXReturn KXRecordArchive::store(signed char value)
{
    return storeBlock(&value, 1);
}

// The exported overloads, one for each value type, all written most significant byte first.
#define KX_STORE_VALUE(Type) \
    KXReturn KXRecordArchive::store(Type value) \
    { \
        return storeBigEndian(value); \
    }
KX_STORE_VALUE(unsigned short)
KX_STORE_VALUE(short)
KX_STORE_VALUE(long)
KX_STORE_VALUE(unsigned long)
KX_STORE_VALUE(float)
KX_STORE_VALUE(double)
#undef KX_STORE_VALUE

KXReturn KXRecordArchive::storeCompressed(unsigned short value)
{
    BYTE bytes[2];
    const unsigned long size = record::compress16(value, bytes);
    return storeBlock(bytes, size);
}

KXReturn KXRecordArchive::storeCompressed(short value)
{
    KX_ASSERT(value >= 0);
    return storeCompressed(static_cast<unsigned short>(value < 0 ? 0 : value));
}

KXReturn KXRecordArchive::storeEnum(int value)
{
    KX_ASSERT(value >= SHRT_MIN && value <= SHRT_MAX);
    // Only 0 to 32767 have a compressed form; the others are written as 0, as stored files have them.
    return storeCompressed(static_cast<unsigned short>(value >= 0 && value <= SHRT_MAX ? value : 0));
}

KXReturn KXRecordArchive::storeCompressed(long value)
{
    // Negative twips are written as 0 without a check: the form has never held them.
    return storeCompressed(static_cast<unsigned long>(value < 0 ? 0 : value));
}

KXReturn KXRecordArchive::storeCompressed(unsigned long value)
{
    BYTE bytes[4];
    const unsigned long size = record::compress32(value, bytes);
    return storeBlock(bytes, size);
}

KXReturn KXRecordArchive::store(TwipPoint value)
{
    return twips::forEachField(value, [this](long field) { return storeCompressed(field); });
}

KXReturn KXRecordArchive::store(TwipSize value)
{
    return twips::forEachField(value, [this](long field) { return storeCompressed(field); });
}

KXReturn KXRecordArchive::store(const TwipRect& value)
{
    return twips::forEachField(value, [this](long field) { return storeCompressed(field); });
}

KXReturn KXRecordArchive::store(const wchar_t* text)
{
    if (!text)
        return storeUTF8(nullptr, 0);
    return store(text, static_cast<unsigned long>(wcslen(text)));
}

KXReturn KXRecordArchive::store(const wchar_t* text, unsigned long length)
{
    if (!text)
        return storeUTF8(nullptr, 0);
    KX_ASSERT(text[length] == L'\0');
    // A UTF-16 unit takes at most three bytes, a surrogate pair four.
    const unsigned long long capacity = 3ULL * length + 3;
    if (capacity > 0xFFFFFFFFULL)
        return recordFailure(KXRMemoryFull);
    BYTE local[1024];
    std::unique_ptr<BYTE[]> heap;
    BYTE* bytes = local;
    if (capacity > sizeof local) {
        heap.reset(new (std::nothrow) BYTE[capacity]);
        if (!heap)
            return recordFailure(KXRMemoryFull);
        bytes = heap.get();
    }
    const wchar_t* source = text;
    BYTE* target = bytes;
    Utf16ToUtf8(source, text + length + 1, target, bytes + capacity, Utf8Lenient);
    return storeUTF8(bytes, static_cast<unsigned long>(target - bytes));
}

KXReturn KXRecordArchive::storeUTF8(const unsigned char* bytes, unsigned long count)
{
    if (m_writeStringsEnhanced) {
        const unsigned long stored = bytes ? count : 0;
        KX_RETURN_IF_FAILED(store(stored));
        return stored != 0 ? storeBlock(bytes, stored) : KXRNoError;
    }
    KX_ASSERT(bytes != nullptr && count != 0);
    if (!bytes || count == 0) {
        // The simple form has no null text; an empty one keeps a reader in step with what follows.
        static constexpr unsigned char kEmpty = 0;
        return storeBlock(&kEmpty, 1);
    }
    return storeBlock(bytes, count);
}

void KXRecordArchive::getEncryptionIV(unsigned char iv[16]) const
{
    std::memcpy(iv, m_iv.data(), m_iv.size());
}

} // namespace KXLib300
