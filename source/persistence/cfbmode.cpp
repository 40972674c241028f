// CFB mode of NIST SP 800-38A, one byte at a time, with whole segments in one step where they line up.
#include "persistence/cfbmode.h"

#include "core/kxassert.h"

#include <algorithm>
#include <cstring>

CFBMode::CFBMode(const Rijndael* cipher, const BYTE* iv, int feedbackSize)
    : m_cipher(cipher), m_feedbackSize(feedbackSize == 0 ? kBlockSize : feedbackSize), m_position(0)
{
    KX_ASSERT(cipher != nullptr && iv != nullptr);
    if (m_feedbackSize < 1 || m_feedbackSize > kBlockSize) {
        KX_ASSERT(!"a segment has 1 to 16 bytes");
        m_feedbackSize = kBlockSize;
    }
    std::memcpy(m_register.data(), iv, kBlockSize);
    m_cipher->processBlock(m_register.data(), m_feedback.data());
}

void CFBMode::refresh()
{
    // The register moves left by one segment and takes in the segment's ciphertext, which the feedback buffer
    // holds by now.
    std::memmove(m_register.data(), m_register.data() + m_feedbackSize, kBlockSize - m_feedbackSize);
    std::memcpy(m_register.data() + kBlockSize - m_feedbackSize, m_feedback.data(), m_feedbackSize);
    m_cipher->processBlock(m_register.data(), m_feedback.data());
    m_position = 0;
}

// A finished segment is followed by the next only when a byte needs it, so a call that ends on a boundary leaves
// the refresh to the next call.
void CFBMode::startSegmentIfDone()
{
    if (m_position == m_feedbackSize)
        refresh();
}

BYTE CFBMode::encrypt(BYTE plain)
{
    startSegmentIfDone();
    const auto ciphered = static_cast<BYTE>(m_feedback[m_position] ^ plain);
    m_feedback[m_position++] = ciphered;
    return ciphered;
}

BYTE CFBMode::decrypt(BYTE cipherByte)
{
    startSegmentIfDone();
    const BYTE key = m_feedback[m_position];
    m_feedback[m_position++] = cipherByte;
    return static_cast<BYTE>(cipherByte ^ key);
}

void CFBMode::encrypt(const BYTE* source, BYTE* target, size_t count)
{
    // Whole blocks in words while the segments are blocks; the bytes and their order are those of the loop below.
    if (m_feedbackSize == kBlockSize) {
        while (count >= kBlockSize && (m_position == kBlockSize || m_position == 0)) {
            if (m_position == kBlockSize)
                refresh();
            for (int i = 0; i < kBlockSize; i += 8) {
                uint64_t word = 0;
                uint64_t key = 0;
                std::memcpy(&word, source + i, 8);
                std::memcpy(&key, m_feedback.data() + i, 8);
                word ^= key;
                std::memcpy(m_feedback.data() + i, &word, 8);
                std::memcpy(target + i, &word, 8);
            }
            m_position = kBlockSize;
            source += kBlockSize;
            target += kBlockSize;
            count -= kBlockSize;
        }
    }
    while (count > 0) {
        startSegmentIfDone();
        const size_t run = std::min<size_t>(count, m_feedbackSize - m_position);
        BYTE* feedback = m_feedback.data() + m_position;
        for (size_t i = 0; i < run; ++i)
            target[i] = feedback[i] ^= source[i];
        m_position += static_cast<int>(run);
        source += run;
        target += run;
        count -= run;
    }
}

void CFBMode::decrypt(const BYTE* source, BYTE* target, size_t count)
{
    if (m_feedbackSize == kBlockSize) {
        while (count >= kBlockSize && (m_position == kBlockSize || m_position == 0)) {
            if (m_position == kBlockSize)
                refresh();
            for (int i = 0; i < kBlockSize; i += 8) {
                uint64_t cipherWord = 0;
                uint64_t key = 0;
                std::memcpy(&cipherWord, source + i, 8);
                std::memcpy(&key, m_feedback.data() + i, 8);
                std::memcpy(m_feedback.data() + i, &cipherWord, 8);
                const uint64_t plain = cipherWord ^ key;
                std::memcpy(target + i, &plain, 8);
            }
            m_position = kBlockSize;
            source += kBlockSize;
            target += kBlockSize;
            count -= kBlockSize;
        }
    }
    while (count > 0) {
        startSegmentIfDone();
        const size_t run = std::min<size_t>(count, m_feedbackSize - m_position);
        BYTE* feedback = m_feedback.data() + m_position;
        for (size_t i = 0; i < run; ++i) {
            const BYTE cipherByte = source[i];
            target[i] = static_cast<BYTE>(cipherByte ^ feedback[i]);
            feedback[i] = cipherByte;
        }
        m_position += static_cast<int>(run);
        source += run;
        target += run;
        count -= run;
    }
}
