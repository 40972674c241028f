// Work buffers of the port that live on the stack while they are small.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace KXLib300 {

/// `count` zeroed values: on the stack up to `Inline`, on the heap above, so that a long text cannot exhaust the
/// stack. Null from data() when the heap has no room.
template <class T, std::size_t Inline>
class ScratchBuffer
{
public:
    explicit ScratchBuffer(std::size_t count)
    {
        if (count <= Inline) {
            m_data = m_inline.data();
        } else {
            m_heap.reset(new (std::nothrow) T[count]());
            m_data = m_heap.get();
        }
    }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    T* data() { return m_data; }
    T& operator[](std::size_t index) { return m_data[index]; }

private:
    std::array<T, Inline> m_inline{};
    std::unique_ptr<T[]> m_heap;
    T* m_data = nullptr;
};

} // namespace KXLib300
