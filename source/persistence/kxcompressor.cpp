// The implode compressor and its work buffers.
#include <kxlib/kxcompressor.h>
#include <kxlib/kxmodule.h>
#include <kxlib/kxthreadstate.h>

#include "core/kxassert.h"
#include "persistence/kxfaststream.h"

#include <kxframe/exception.h>

#include <algorithm>
#include <cstring>

namespace KXLib300 {
namespace {

/// Allocates `buffer` unless it exists; false when memory runs out.
bool allocate(std::unique_ptr<BYTE[]>& buffer, int size)
{
    // An existing buffer counts as success whatever its size: `size` is not compared with it, so
    // the first successful allocation fixes the length until freeBuffer.
    return buffer || (size > 0 && afx::succeeds([&] { buffer = std::make_unique<BYTE[]>(size); }));
}

} // namespace

KXCompressorBufferGroup::~KXCompressorBufferGroup() = default;

int KXCompressorBufferGroup::allocBuffer(int explodeSize, int implodeSize, int inputSize, int outputSize)
{
    // Each is tried even when one before it failed, so that a later call has less to do.
    const bool explode = allocate(m_explode, explodeSize);
    const bool implode = allocate(m_implode, implodeSize);
    const bool input = allocate(m_input, inputSize);
    const bool output = allocate(m_output, outputSize);
    return explode && implode && input && output;
}

// The group stays usable: allocBuffer sees the empty pointers and allocates again.
void KXCompressorBufferGroup::freeBuffer()
{
    m_explode.reset();
    m_implode.reset();
    m_input.reset();
    m_output.reset();
}

} // namespace KXLib300

namespace KXLib300 {
namespace {

/// The module's group, for use outside thread-safe mode; freed when the library unloads.
KXCompressorBufferGroup moduleGroup;

// Buffer counts and offsets are narrowed to unsigned short, so this must not exceed 65535, or a
// full buffer would be counted wrong.
constexpr unsigned long kTransferSize = KXCompressorBufferGroup::kTransferSize;
constexpr unsigned kBinaryCompression = 0;
constexpr unsigned kDictionarySize = 4096;
constexpr unsigned long kReportInterval = 500; // milliseconds
constexpr unsigned long kStreamBufferSize = 65536;
// The first step by which unpacking extends its file. With geometric growth each step is half as
// large again, 131072, 196608, 294912 and so on, up to kLargestGrowthStep.
constexpr unsigned long kGrowthStep = 131072;
constexpr unsigned long kLargestGrowthStep = 10485760;

using ImplodeFunction = unsigned (*)(KXImplodeReadCallback, KXImplodeWriteCallback, char*, void*, unsigned*, unsigned*);

} // namespace

IMPLEMENT_DYNAMIC(KXCompressor, KXObject)

KXCompressor::KXCompressor(KXFileBase* inFile, KXFileBase* outFile, KXStatusSink* sink, unsigned long totalRecords)
    : m_pInFile(inFile), m_pOutFile(outFile), m_pStatusSink(sink), m_savedTotalRecords(totalRecords)
{
    // The result is dropped because a constructor cannot return it; run allocates again and checks
    // the buffers itself.
    InitCompressionBuffer();
}

// The work buffers stay behind, because they belong to the group and other compressors may use
// them next.
KXCompressor::~KXCompressor() = default;

// Outside thread-safe mode every compressor shares one group, so two runs must not overlap. The
// helpers look the group up afresh on each call, so the mode must not change during a run.
KXCompressorBufferGroup* KXCompressor::GetCompressorBufferGroup()
{
    const KXModule* module = KXModule::GetModule();
    if (!module || !module->inThreadSafeMode())
        return &moduleGroup;
    KX_THREAD_STATE* state = KxGetThreadState();
    return state ? state->getCompressorBufferGroup() : nullptr;
}

KXBool KXCompressor::InitCompressionBuffer()
{
    KXCompressorBufferGroup* group = GetCompressorBufferGroup();
    return group && group->allocBuffer(KXCompressorBufferGroup::kExplodeWorkSize,
                                       KXCompressorBufferGroup::kImplodeWorkSize, kTransferSize, kTransferSize);
}

// This empties the group for every compressor that uses it, so it must not be called during a run.
// The next run allocates again.
void KXCompressor::FreeCompressionBuffer()
{
    if (KXCompressorBufferGroup* group = GetCompressorBufferGroup())
        group->freeBuffer();
}

unsigned long KXCompressor::getInFileLength()
{
    if (!m_pInFile)
        return 0;
    const unsigned long length = m_pInFile->getLength();
    // An unknown length becomes 0, which UpdateStatusSink takes as a sign to report nothing.
    return length == KXUnknownLength ? 0 : length;
}

KXBool KXCompressor::hasValidInFile()
{
    return m_pInFile != nullptr;
}

KXBool KXCompressor::hasValidOutFile()
{
    return m_pOutFile != nullptr;
}

// Unread input and unflushed output are both discarded, not written.
void KXCompressor::clearBuffer()
{
    m_inputOffset = m_outputOffset = m_inputCount = m_outputCount = 0;
}

void KXCompressor::writeToBuffer(const BYTE* bytes, unsigned long count)
{
    KXCompressorBufferGroup* group = GetCompressorBufferGroup();
    // Comparing with the room left, instead of adding to the count, cannot overflow. Bytes are
    // taken whole or not at all, and a refusal shows only in m_transferFailed.
    if (!group || !group->outputBuffer() || count > kTransferSize - m_outputCount) {
        KX_ASSERT(!"the bytes fit the output buffer");
        m_transferFailed = true;
        return;
    }
    std::memcpy(group->outputBuffer() + m_outputCount, bytes, count);
    m_outputCount = static_cast<unsigned short>(m_outputCount + count);
    m_outputOffset = m_outputCount;
}

// Returns what is there, perhaps less than `count` and 0 when empty; 0xFFFFFFFF is kept apart for
// a missing buffer.
unsigned long KXCompressor::readFromBuffer(BYTE* buffer, unsigned long count)
{
    KXCompressorBufferGroup* group = GetCompressorBufferGroup();
    if (!group || !group->inputBuffer())
        return 0xFFFFFFFF;
    const unsigned long taken = std::min<unsigned long>(count, m_inputCount);
    std::memcpy(buffer, group->inputBuffer() + m_inputOffset, taken);
    m_inputOffset = static_cast<unsigned short>(m_inputOffset + taken);
    m_inputCount = static_cast<unsigned short>(m_inputCount - taken);
    return taken;
}

KXBool KXCompressor::flushToDisk()
{
    KXCompressorBufferGroup* group = GetCompressorBufferGroup();
    if (m_outputCount == 0)
        return TRUE;
    const bool written = group && group->outputBuffer() && m_pOutFile &&
                         m_pOutFile->write(group->outputBuffer(), m_outputCount) == KXRNoError;
    // The count is reset even after a failed write, so those bytes are dropped and not tried
    // again; the return value is the only sign of it.
    m_outputCount = m_outputOffset = 0;
    return written;
}

KXBool KXCompressor::readFromDisk()
{
    // Refilling over unread bytes would lose them, so the disk is read only once the buffer is
    // empty.
    if (m_inputCount != 0)
        return TRUE;
    KXCompressorBufferGroup* group = GetCompressorBufferGroup();
    m_inputOffset = 0;
    if (!group || !group->inputBuffer() || !m_pInFile)
        return FALSE;
    unsigned long got = 0;
    const KXReturn status = m_pInFile->read(group->inputBuffer(), kTransferSize, got);
    // At the end of the file the count stays 0 and the method still returns TRUE; read then hands
    // out 0 bytes.
    m_inputCount = static_cast<unsigned short>(status == KXRNoError ? got : 0);
    // The end of the file is the end of the input; any other failure is not.
    if (status != KXRNoError && status != FEEndOfFile) {
        KX_ASSERT(status == FEEndOfFile);
        return FALSE;
    }
    return TRUE;
}

KXBool KXCompressor::updateStatus(unsigned long count)
{
    m_currentInFilePos += count;
    m_currentTick = GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000200
    // gives 768 ms, which is over the interval.
    if (m_currentTick - m_lastReportTick <= kReportInterval)
        return FALSE;
    m_lastReportTick = m_currentTick;
    return TRUE;
}

void KXCompressor::UpdateStatusSink(unsigned long count)
{
    // updateStatus comes before the sink test because it also advances the position, which must
    // happen even when no report is due.
    if (m_savedInFileLength != 0 && updateStatus(count) && m_pStatusSink)
        m_pStatusSink->showPercentage(m_currentInFilePos, m_savedInFileLength, m_savedTotalRecords, 0);
}

// Refills at most once per call. Asked for 2048 bytes with 500 left, it takes the 500, reads from
// disk and adds up to 1548. A result of 0 means end of input or failure; m_transferFailed tells
// them apart.
unsigned long KXCompressor::read(BYTE* buffer, unsigned long count)
{
    unsigned long taken = readFromBuffer(buffer, count);
    if (taken == 0xFFFFFFFF) {
        m_transferFailed = true;
        return 0;
    }
    if (taken < count) {
        if (!readFromDisk())
            m_transferFailed = true;
        taken += readFromBuffer(buffer + taken, count - taken);
    }
    return taken;
}

// Unpacked bytes go to m_streamOutput, compressed ones through the output buffer. WriteBuffer
// cannot pass a failure back to the library, so the flag refuses all later writes and run checks
// it at the end.
unsigned long KXCompressor::write(const BYTE* bytes, unsigned long count)
{
    if (m_transferFailed)
        return 0;
    if (m_streamOutput) {
        if (m_streamOutput->write(bytes, count) != KXRNoError) {
            m_transferFailed = true;
            return 0;
        }
        m_bytesWritten += count;
        return count;
    }
    // In buffer-sized parts, so that no request is too large.
    for (unsigned long done = 0; done < count;) {
        // A full buffer is flushed in the same pass that fills it, so there is room here each time
        // and the loop always advances.
        const unsigned long part = std::min(count - done, kTransferSize - m_outputCount);
        writeToBuffer(bytes + done, part);
        done += part;
        if (m_outputCount == kTransferSize && !flushToDisk()) {
            m_transferFailed = true;
            return 0;
        }
    }
    m_bytesWritten += count;
    return count;
}

unsigned KXCompressor::ReadBuffer(char* buffer, unsigned* size, void* compressor)
{
    auto* self = static_cast<KXCompressor*>(compressor);
    const unsigned long count = self->read(reinterpret_cast<BYTE*>(buffer), *size);
    // Progress counts the bytes handed to the library, not those read ahead from disk.
    self->UpdateStatusSink(count);
    return static_cast<unsigned>(count);
}

void KXCompressor::WriteBuffer(char* buffer, unsigned* size, void* compressor)
{
    static_cast<KXCompressor*>(compressor)->write(reinterpret_cast<const BYTE*>(buffer), *size);
}

// A null file keeps the one from the constructor or an earlier run.
bool KXCompressor::run(bool compressing, KXFileBase* inFile, KXFileBase* outFile, short preExtend,
                       unsigned long sizeHint)
{
    if (!ImplodeDLL::loadImplodeDLL())
        return false;
    // The result is not needed: the test below checks just the buffers that this direction uses.
    InitCompressionBuffer();
    KXCompressorBufferGroup* group = GetCompressorBufferGroup();
    if (!group)
        return false;
    // Unread input belongs to the file it came from.
    if (inFile && inFile != m_pInFile)
        m_inputOffset = m_inputCount = 0;
    if (inFile)
        m_pInFile = inFile;
    if (outFile)
        m_pOutFile = outFile;
    BYTE* work = compressing ? group->implodeBuffer() : group->explodeBuffer();
    if (!m_pInFile || !m_pOutFile || !work || !group->inputBuffer() || !group->outputBuffer())
        return false;
    // Unpacking keeps its leftover input: disk reads fill the whole buffer and may have taken
    // bytes beyond the end of the previous compressed stream in the same file.
    if (compressing)
        clearBuffer();
    m_savedInFileLength = compressing ? getInFileLength() : m_pInFile->getLength();
    m_currentInFilePos = 0;
    m_transferFailed = false;
    m_bytesWritten = 0;
    if (compressing) {
        const auto implode = reinterpret_cast<ImplodeFunction>(reinterpret_cast<void*>(ImplodeDLL::implodeEntry()));
        unsigned type = kBinaryCompression;
        unsigned dictionarySize = kDictionarySize;
        const unsigned result =
            implode ? implode(ReadBuffer, WriteBuffer, reinterpret_cast<char*>(work), this, &type, &dictionarySize) : 1;
        // The last, partly filled buffer is still in memory here. Flushing before the results are
        // combined empties it even when implode failed.
        const bool flushed = flushToDisk();
        return result == 0 && flushed && !m_transferFailed;
    }
    unsigned long startLength = 0;
    // Unpacked data is appended. The old length is kept for the check at the end: 1000 bytes
    // before and 5000 written must give 6000.
    if (m_pOutFile->seekToEnd(startLength) != KXRNoError)
        return false;
    int result = -1;
    {
        KXFastStreamOutput output(m_pOutFile, kStreamBufferSize, sizeHint, preExtend ? kGrowthStep : 0, TRUE,
                                  kLargestGrowthStep);
        m_streamOutput = &output;
        result = explode(ReadBuffer, WriteBuffer, reinterpret_cast<char*>(work), this);
        // The output object dies with this block, so write must not find it through the pointer
        // afterwards.
        m_streamOutput = nullptr;
    }
    // The stream output writes its last bytes and cuts the file when it goes, and cannot report then.
    const bool complete = m_pOutFile->getLength() == startLength + m_bytesWritten;
    return result == 0 && !m_transferFailed && complete;
}

KXBool KXCompressor::compress(KXFileBase* inFile, KXFileBase* outFile)
{
    return run(true, inFile, outFile, FALSE, 0);
}

KXBool KXCompressor::uncompress(KXFileBase* inFile, KXFileBase* outFile, short preExtend, unsigned long sizeHint)
{
    return run(false, inFile, outFile, preExtend, sizeHint);
}

} // namespace KXLib300
