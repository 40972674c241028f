// AES, table-driven, on words read in little-endian order.
#include "persistence/rijndael.h"

#include "core/kxassert.h"

#include <kxframe/exception.h>

#include <array>
#include <bit>

namespace {

using Word = uint32_t;
using Table = std::array<Word, 256>;

constexpr BYTE xtime(BYTE value)
{
    return static_cast<BYTE>((value << 1) ^ ((value & 0x80) ? 0x1B : 0));
}

/// Multiplication in the field of FIPS-197 section 4.
constexpr BYTE multiply(BYTE a, BYTE b)
{
    BYTE product = 0;
    for (; b != 0; b >>= 1, a = xtime(a)) {
        if (b & 1)
            product ^= a;
    }
    return product;
}

constexpr BYTE rotateLeft(BYTE value, int bits)
{
    return static_cast<BYTE>((value << bits) | (value >> (8 - bits)));
}

constexpr Word rotateRight(Word value, int bits)
{
    return std::rotr(value, bits);
}

constexpr std::array<BYTE, 256> makeSBox()
{
    // Inverses through powers of the generator 3: x^-1 = 3^(255 - log x).
    std::array<BYTE, 256> power{};
    std::array<int, 256> logarithm{};
    BYTE value = 1;
    for (int i = 0; i < 255; ++i, value = multiply(value, 3)) {
        power[i] = value;
        logarithm[value] = i;
    }
    std::array<BYTE, 256> box{};
    for (int x = 0; x < 256; ++x) {
        const BYTE b = x == 0 ? 0 : power[(255 - logarithm[x]) % 255];
        box[x] =
            static_cast<BYTE>(b ^ rotateLeft(b, 1) ^ rotateLeft(b, 2) ^ rotateLeft(b, 3) ^ rotateLeft(b, 4) ^ 0x63);
    }
    return box;
}

constexpr std::array<BYTE, 256> kSBox = makeSBox();

constexpr std::array<BYTE, 256> makeInverseSBox()
{
    std::array<BYTE, 256> box{};
    for (int x = 0; x < 256; ++x)
        box[kSBox[x]] = static_cast<BYTE>(x);
    return box;
}

constexpr std::array<BYTE, 256> kInverseSBox = makeInverseSBox();

constexpr Word column(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    return (Word{b0} << 24) | (Word{b1} << 16) | (Word{b2} << 8) | b3;
}

/// SubBytes and MixColumns of one byte, turned by `turn` byte positions.
constexpr Table makeForwardTable(int turn)
{
    Table table{};
    for (int x = 0; x < 256; ++x) {
        const BYTE s = kSBox[x];
        table[x] = rotateRight(column(multiply(s, 2), s, s, multiply(s, 3)), 8 * turn);
    }
    return table;
}

/// InvSubBytes and InvMixColumns of one byte, turned by `turn` byte positions.
constexpr Table makeInverseTable(int turn)
{
    Table table{};
    for (int x = 0; x < 256; ++x) {
        const BYTE s = kInverseSBox[x];
        table[x] = rotateRight(column(multiply(s, 14), multiply(s, 9), multiply(s, 13), multiply(s, 11)), 8 * turn);
    }
    return table;
}

constexpr std::array<Table, 4> kForward = {makeForwardTable(0), makeForwardTable(1), makeForwardTable(2),
                                           makeForwardTable(3)};
constexpr std::array<Table, 4> kInverse = {makeInverseTable(0), makeInverseTable(1), makeInverseTable(2),
                                           makeInverseTable(3)};

constexpr BYTE byteOf(Word word, int index)
{
    return static_cast<BYTE>(word >> (24 - 8 * index));
}

/// The library's word order: the first byte is the lowest.
Word load(const BYTE* bytes)
{
    return Word{bytes[0]} | (Word{bytes[1]} << 8) | (Word{bytes[2]} << 16) | (Word{bytes[3]} << 24);
}

void store(Word word, BYTE* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(word >> (8 * i));
}

Word subWord(Word word)
{
    return column(kSBox[byteOf(word, 0)], kSBox[byteOf(word, 1)], kSBox[byteOf(word, 2)], kSBox[byteOf(word, 3)]);
}

/// One round of a table-driven cipher on the four columns. Column i takes byte k from column (i + shift[k]) mod 4.
template <class Tables>
std::array<Word, 4> round(const Tables& tables, const std::array<Word, 4>& state, const int (&shift)[4],
                          const Word* roundKey)
{
    std::array<Word, 4> next{};
    for (int i = 0; i < 4; ++i) {
        next[i] = roundKey[i];
        for (int k = 0; k < 4; ++k)
            next[i] ^= tables[k][byteOf(state[(i + shift[k]) % 4], k)];
    }
    return next;
}

/// The last round: substitution and shift only.
std::array<Word, 4> lastRound(const std::array<BYTE, 256>& box, const std::array<Word, 4>& state, const int (&shift)[4],
                              const Word* roundKey)
{
    std::array<Word, 4> next{};
    for (int i = 0; i < 4; ++i) {
        next[i] = column(box[byteOf(state[i], 0)], box[byteOf(state[(i + shift[1]) % 4], 1)],
                         box[byteOf(state[(i + shift[2]) % 4], 2)], box[byteOf(state[(i + shift[3]) % 4], 3)]) ^
                  roundKey[i];
    }
    return next;
}

constexpr int kForwardShift[4] = {0, 1, 2, 3};
constexpr int kInverseShift[4] = {0, 3, 2, 1};

template <class Tables>
void cipher(const Tables& tables, const std::array<BYTE, 256>& box, const int (&shift)[4], const Word* roundKeys,
            int rounds, const BYTE* input, BYTE* output)
{
    std::array<Word, 4> state{};
    for (int i = 0; i < 4; ++i)
        state[i] = load(input + 4 * i) ^ roundKeys[i];
    for (int r = 1; r < rounds; ++r)
        state = round(tables, state, shift, roundKeys + 4 * r);
    state = lastRound(box, state, shift, roundKeys + 4 * rounds);
    for (int i = 0; i < 4; ++i)
        store(state[i], output + 4 * i);
}

} // namespace

Rijndael::Rijndael(const BYTE* key, int keyLength)
{
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) {
        KX_ASSERT(!"the key has 16, 24 or 32 bytes");
        AfxThrowInvalidArgException();
    }
    const int keyWords = keyLength / 4;
    m_rounds = keyWords + 6;
    const int words = 4 * (m_rounds + 1);
    m_roundKeys = std::make_unique<Word[]>(words);
    Word* w = m_roundKeys.get();
    for (int i = 0; i < keyWords; ++i)
        w[i] = load(key + 4 * i);
    Word roundConstant = 0x01000000;
    for (int i = keyWords; i < words; ++i) {
        Word temp = w[i - 1];
        if (i % keyWords == 0) {
            temp = subWord(rotateRight(temp, 24)) ^ roundConstant;
            roundConstant = Word{xtime(static_cast<BYTE>(roundConstant >> 24))} << 24;
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = subWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }
}

Rijndael::~Rijndael() = default;

// The forward cipher is the hot path of every encrypted stream, so its rounds are written out.
void RijndaelEncryption::processBlock(const BYTE* input, BYTE* output) const
{
    const Word* rk = m_roundKeys.get();
    const Table& t0 = kForward[0];
    const Table& t1 = kForward[1];
    const Table& t2 = kForward[2];
    const Table& t3 = kForward[3];
    Word s0 = load(input) ^ rk[0];
    Word s1 = load(input + 4) ^ rk[1];
    Word s2 = load(input + 8) ^ rk[2];
    Word s3 = load(input + 12) ^ rk[3];
    for (int r = 1; r < m_rounds; ++r) {
        rk += 4;
        const Word u0 = t0[s0 >> 24] ^ t1[(s1 >> 16) & 0xFF] ^ t2[(s2 >> 8) & 0xFF] ^ t3[s3 & 0xFF] ^ rk[0];
        const Word u1 = t0[s1 >> 24] ^ t1[(s2 >> 16) & 0xFF] ^ t2[(s3 >> 8) & 0xFF] ^ t3[s0 & 0xFF] ^ rk[1];
        const Word u2 = t0[s2 >> 24] ^ t1[(s3 >> 16) & 0xFF] ^ t2[(s0 >> 8) & 0xFF] ^ t3[s1 & 0xFF] ^ rk[2];
        const Word u3 = t0[s3 >> 24] ^ t1[(s0 >> 16) & 0xFF] ^ t2[(s1 >> 8) & 0xFF] ^ t3[s2 & 0xFF] ^ rk[3];
        s0 = u0;
        s1 = u1;
        s2 = u2;
        s3 = u3;
    }
    const std::array<Word, 4> state = lastRound(kSBox, {s0, s1, s2, s3}, kForwardShift, rk + 4);
    for (int i = 0; i < 4; ++i)
        store(state[i], output + 4 * i);
}

RijndaelDecryption::RijndaelDecryption(const BYTE* key, int keyLength) : Rijndael(key, keyLength)
{
    Word* w = m_roundKeys.get();
    for (int front = 0, back = 4 * m_rounds; front < back; front += 4, back -= 4) {
        for (int i = 0; i < 4; ++i)
            std::swap(w[front + i], w[back + i]);
    }
    // InvMixColumns alone: the tables also undo the substitution, which the forward box first applies.
    for (int i = 4; i < 4 * m_rounds; ++i) {
        const Word word = w[i];
        w[i] = kInverse[0][kSBox[byteOf(word, 0)]] ^ kInverse[1][kSBox[byteOf(word, 1)]] ^
               kInverse[2][kSBox[byteOf(word, 2)]] ^ kInverse[3][kSBox[byteOf(word, 3)]];
    }
}

void RijndaelDecryption::processBlock(const BYTE* input, BYTE* output) const
{
    cipher(kInverse, kInverseSBox, kInverseShift, m_roundKeys.get(), m_rounds, input, output);
}
