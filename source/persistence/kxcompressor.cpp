// The implode compressor's work buffers.
#include <kxlib/kxcompressor.h>

#include <kxframe/exception.h>

namespace KXLib300 {
namespace {

/// Allocates `buffer` unless it exists; false when memory runs out.
bool allocate(std::unique_ptr<BYTE[]>& buffer, int size)
{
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

void KXCompressorBufferGroup::freeBuffer()
{
    m_explode.reset();
    m_implode.reset();
    m_input.reset();
    m_output.reset();
}

} // namespace KXLib300
