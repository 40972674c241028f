// The implode compressor's work buffers.
#pragma once

#include <kxlib/kxdefs.h>

#include <memory>

namespace KXLib300 {

/// The four buffers that one compression or expansion works in. They are large, so a group is made once for the
/// module, or once per thread in thread-safe mode, and reused. Each buffer is null until allocated.
class KXLIB_API KXCompressorBufferGroup
{
public:
    /// The sizes that the compressor asks for.
    static constexpr int kExplodeWorkSize = 12596;
    static constexpr int kImplodeWorkSize = 36312;
    static constexpr int kTransferSize = 0xFF00;

    KXCompressorBufferGroup() = default;
    KXCompressorBufferGroup(const KXCompressorBufferGroup&) = delete;
    KXCompressorBufferGroup& operator=(const KXCompressorBufferGroup&) = delete;
    virtual ~KXCompressorBufferGroup();

    /// Allocates the buffers that are missing, with those sizes; TRUE when all four exist afterwards. A buffer that
    /// exists keeps its size.
    int allocBuffer(int explodeSize, int implodeSize, int inputSize, int outputSize);
    void freeBuffer();

    BYTE* explodeBuffer() const { return m_explode.get(); }
    BYTE* implodeBuffer() const { return m_implode.get(); }
    BYTE* inputBuffer() const { return m_input.get(); }
    BYTE* outputBuffer() const { return m_output.get(); }

private:
    std::unique_ptr<BYTE[]> m_explode;
    std::unique_ptr<BYTE[]> m_implode;
    std::unique_ptr<BYTE[]> m_input;
    std::unique_ptr<BYTE[]> m_output;
};

} // namespace KXLib300
