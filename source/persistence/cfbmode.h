// Cipher feedback mode over the library's block cipher, as a byte stream cipher.
#pragma once

#include "persistence/rijndael.h"

#include <array>

/// One direction of one stream, continuous across calls: processing a byte string in pieces gives what processing
/// it whole gives. A state is never set back to its vector; a restarted stream gets a new state.
class CFBMode
{
public:
    /// `cipher` (a forward one, in both directions) is not owned and must outlive the state. `iv` holds 16 bytes.
    /// `feedbackSize` counts the bytes of a segment, 1 to 16; 0 means 16, as the library always uses.
    CFBMode(const Rijndael* cipher, const BYTE* iv, int feedbackSize = 0);

    BYTE encrypt(BYTE plain);
    BYTE decrypt(BYTE cipherByte);
    /// `source` and `target` may be the same place; 0 bytes do nothing.
    void encrypt(const BYTE* source, BYTE* target, size_t count);
    void encrypt(BYTE* data, size_t count) { encrypt(data, data, count); }
    void decrypt(const BYTE* source, BYTE* target, size_t count);
    void decrypt(BYTE* data, size_t count) { decrypt(data, data, count); }
    /// Starts the next segment now, as the next byte would.
    void refresh();

private:
    static constexpr int kBlockSize = Rijndael::blockSize();

    void startSegmentIfDone();

    const Rijndael* m_cipher;
    int m_feedbackSize;
    /// Bytes of the current segment already used.
    int m_position;
    std::array<BYTE, kBlockSize> m_register;
    /// The cipher's output for the register; each used byte is replaced by the ciphertext it produced or consumed.
    std::array<BYTE, kBlockSize> m_feedback;
};
