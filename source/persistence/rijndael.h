// The library's block cipher: AES (FIPS-197) with key, input and output read as little-endian 32-bit words.
//
// FIPS-197 reads them big-endian, so with R the reversal of the bytes of every 4-byte group,
//     E(K, P) = R(AES-Encrypt(R(K), R(P)))   and   D(K, C) = R(AES-Decrypt(R(K), R(C))).
// Every encrypted stream that the library has stored depends on this order: it is not standard AES and must not
// become it.
#pragma once

#include <kxlib/kxdefs.h>

#include <cstdint>
#include <memory>

// The compressed streams are its users.

/// A key schedule and a block function. Not deleted through this class: the destructor is not virtual.
class Rijndael
{
public:
    static constexpr int blockSize() { return 16; }

    /// 16 bytes from `input` to `output`, which may be the same place.
    virtual void processBlock(const BYTE* input, BYTE* output) const = 0;
    virtual void processBlock(BYTE* block) const = 0;

    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

protected:
    /// `keyLength` is 16, 24 or 32; any other throws the framework's invalid-argument exception. A failed
    /// allocation throws its memory exception.
    Rijndael(const BYTE* key, int keyLength);
    ~Rijndael();

    int m_rounds;
    /// 4 x (rounds + 1) words.
    std::unique_ptr<uint32_t[]> m_roundKeys;
};

/// The forward cipher, also the only one that CFB mode needs in both directions.
class RijndaelEncryption final : public Rijndael
{
public:
    RijndaelEncryption(const BYTE* key, int keyLength) : Rijndael(key, keyLength) {}

    void processBlock(const BYTE* input, BYTE* output) const override;
    void processBlock(BYTE* block) const override { processBlock(block, block); }
};

/// The equivalent inverse cipher, its round keys reversed and passed through InvMixColumns.
class RijndaelDecryption final : public Rijndael
{
public:
    RijndaelDecryption(const BYTE* key, int keyLength);

    void processBlock(const BYTE* input, BYTE* output) const override;
    void processBlock(BYTE* block) const override { processBlock(block, block); }
};
