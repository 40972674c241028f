// The library's AES and its CFB mode, against FIPS-197, NIST SP 800-38A and the openssl command, through the word
// swap R that separates the library's byte order from the standard's.
#include "support/files.h"
#include "support/host.h"

#include "persistence/cfbmode.h"

#include <random>

using kxtest::Bytes;
using kxtest::hex;

namespace {

/// R: the bytes of every 4-byte group reversed.
Bytes swapWords(Bytes bytes)
{
    // Bytes 00 11 22 33 become 33 22 11 00. One to three bytes left over at the end stay as they
    // are, and a second call restores the input.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                     bytes.begin() + static_cast<std::ptrdiff_t>(i + 4));
    return bytes;
}

// The same seed gives the same bytes on every run, so a failure can be repeated.
Bytes randomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(random());
    return bytes;
}

// Uses the call with separate input and output, while decryptBlock uses the one that works in
// place, so both forms are tested. The key's size in bytes selects the variant of AES.
Bytes encryptBlock(const Bytes& key, const Bytes& plain)
{
    const RijndaelEncryption cipher(key.data(), static_cast<int>(key.size()));
    Bytes out(16);
    cipher.processBlock(plain.data(), out.data());
    return out;
}

Bytes decryptBlock(const Bytes& key, const Bytes& ciphered)
{
    const RijndaelDecryption cipher(key.data(), static_cast<int>(key.size()));
    // The call below overwrites its buffer, so it works on a copy and the caller's bytes stay
    // unchanged.
    Bytes out(ciphered);
    cipher.processBlock(out.data());
    return out;
}

// One block serves all three key lengths, because an AES block has 16 bytes whatever the key.
const Bytes kFipsPlain = hex("00112233445566778899aabbccddeeff");

// FIPS-197 appendix C: the library's cipher is AES once key, input and output are word-swapped.
TEST(CipherAes, MatchesTheStandardThroughTheWordSwap)
{
    // One vector for each key length: 16, 24 and 32 bytes.
    const struct
    {
        const char* key;
        const char* cipher;
    } vectors[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& v : vectors) {
        const Bytes key = hex(v.key);
        // Swapping undoes itself, so it can be applied to the expected result instead of the
        // library's output.
        EXPECT_EQ(encryptBlock(swapWords(key), swapWords(kFipsPlain)), swapWords(hex(v.cipher))) << v.key;
        EXPECT_EQ(decryptBlock(swapWords(key), swapWords(hex(v.cipher))), swapWords(kFipsPlain)) << v.key;
        // Stored streams depend on the swap: the standard's byte order must not give the standard's result.
        EXPECT_NE(encryptBlock(key, kFipsPlain), hex(v.cipher)) << v.key;
    }
}

TEST(CipherAes, DecryptsWhatItEncryptsForEveryKeyLength)
{
    for (const size_t keyLength : {16u, 24u, 32u}) {
        const Bytes key = randomBytes(keyLength, static_cast<unsigned>(keyLength));
        for (unsigned seed = 0; seed < 20; ++seed) {
            const Bytes plain = randomBytes(16, seed);
            const Bytes ciphered = encryptBlock(key, plain);
            // A cipher that merely copied its input would pass the round trip below, and this
            // check catches it.
            EXPECT_NE(ciphered, plain);
            EXPECT_EQ(decryptBlock(key, ciphered), plain);
        }
    }
    // 20 bytes is no AES key length, so the constructor has to throw before there is a cipher to
    // use.
    const BYTE key[20] = {};
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { RijndaelEncryption(key, 20); }));
}

// Starts from the vector with a new state on each call, so its result can stand for the whole
// stream when other ways of calling are compared. The output is as long as the input, without
// padding.
Bytes cfbEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain)
{
    const RijndaelEncryption cipher(key.data(), static_cast<int>(key.size()));
    CFBMode state(&cipher, iv.data());
    Bytes out(plain.size());
    state.encrypt(plain.data(), out.data(), plain.size());
    return out;
}

// SP 800-38A F.3.13 and F.3.14, CFB128-AES128.
TEST(CipherCfb, MatchesTheStandardVectorsThroughTheWordSwap)
{
    // Four blocks, because each block of ciphertext feeds the next one: an error in the feedback
    // would leave the first block right and spoil the later ones.
    const Bytes key = hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                            "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    const Bytes ciphered = hex("3b3fd92eb72dad20333449f8e83cfb4a c8a64537a0b3a93fcde3cdad9f1ce58b"
                               "26751f67a3cbb140b1808cf187a4f4df c04b05357c5d1c0eeac4c66f9ff7f2e6");
    EXPECT_EQ(cfbEncrypt(swapWords(key), swapWords(iv), swapWords(plain)), swapWords(ciphered));

    // Decryption in CFB also needs the encrypting cipher. The mode encrypts its register and
    // combines the result with the data by XOR, so it never runs the block cipher backwards.
    const RijndaelEncryption cipher(swapWords(key).data(), 16);
    CFBMode state(&cipher, swapWords(iv).data());
    Bytes back = swapWords(ciphered);
    state.decrypt(back.data(), back.size());
    EXPECT_EQ(back, swapWords(plain));
}

// Pieces of any size, the single-byte calls and one call give the same stream, in both directions.
TEST(CipherCfb, ContinuesAcrossCallsOfAnySize)
{
    const Bytes key = randomBytes(16, 1);
    const Bytes iv = randomBytes(16, 2);
    const Bytes plain = randomBytes(64512, 3);
    const Bytes whole = cfbEncrypt(key, iv, plain);
    // One cipher serves all the states below, since the position in the stream belongs to CFBMode.
    const RijndaelEncryption cipher(key.data(), 16);

    const auto inPieces = [&](std::initializer_list<size_t> sizes, bool decrypting) {
        CFBMode state(&cipher, iv.data());
        Bytes data = decrypting ? whole : plain;
        size_t done = 0;
        // Runs through the sizes again and again until the data is used up. A size of 0 makes a
        // call with nothing to do, which must leave the state as it was.
        for (auto size = sizes.begin(); done < data.size(); ++size) {
            // Wraps around before the size is read, as the end of the list must not be
            // dereferenced.
            if (size == sizes.end())
                size = sizes.begin();
            // The last piece is cut to what is left. The six sizes add up to 4151, so after 15
            // rounds 2247 bytes remain, and the final 4096 shrinks to 2192.
            const size_t n = std::min(*size, data.size() - done);
            // Pieces of one byte take the overload that returns the byte, so the mixed list
            // switches between both kinds of call within one stream.
            if (n == 1)
                data[done] = decrypting ? state.decrypt(data[done]) : state.encrypt(data[done]);
            else if (decrypting)
                state.decrypt(data.data() + done, n);
            else
                state.encrypt(data.data() + done, n);
            done += n;
        }
        return data;
    };
    for (const bool decrypting : {false, true}) {
        const Bytes& expected = decrypting ? plain : whole;
        EXPECT_EQ(inPieces({16}, decrypting), expected);
        EXPECT_EQ(inPieces({1}, decrypting), expected);
        EXPECT_EQ(inPieces({7, 0, 16, 1, 31, 4096}, decrypting), expected);
    }

    // A refresh ends the current segment at once: the next byte starts a new one.
    CFBMode early(&cipher, iv.data());
    // Four bytes before the refresh and sixteen after it.
    Bytes shortened(plain.begin(), plain.begin() + 20);
    early.encrypt(shortened.data(), 4);
    early.refresh();
    early.encrypt(shortened.data() + 4, 16);
    EXPECT_TRUE(std::equal(shortened.begin(), shortened.begin() + 4, whole.begin()));
    // Without the refresh, byte 4 would use the fifth byte of the first key stream block, as in
    // the whole stream. After it a new block is used from its start, so the rest differs.
    EXPECT_FALSE(std::equal(shortened.begin() + 4, shortened.end(), whole.begin() + 4));
}

// Shorter segments keep the same rule: one call or many, the same stream, and decryption undoes it.
TEST(CipherCfb, ShorterSegmentsRoundTrip)
{
    const Bytes key = randomBytes(16, 4);
    const Bytes iv = randomBytes(16, 5);
    const Bytes plain = randomBytes(1000, 6);
    const RijndaelEncryption cipher(key.data(), 16);
    // Segment lengths in bytes. With 15, the 1000 bytes end inside a segment, as 66 segments take
    // 990 and leave 10; with 8 they come out even.
    for (const int segment : {1, 8, 15}) {
        CFBMode whole(&cipher, iv.data(), segment);
        Bytes once = plain;
        whole.encrypt(once.data(), once.size());
        // Each way of calling has its own state from the same vector. Sharing one would continue
        // the stream instead of starting it again.
        CFBMode bytewise(&cipher, iv.data(), segment);
        Bytes each = plain;
        for (BYTE& b : each)
            b = bytewise.encrypt(b);
        EXPECT_EQ(each, once) << segment;
        // Decryption has to begin at the vector too, with the same segment length.
        CFBMode back(&cipher, iv.data(), segment);
        back.decrypt(once.data(), once.size());
        EXPECT_EQ(once, plain) << segment;
    }
}

// OpenSSL's aes-128-cfb, given the swapped key, vector and data, gives the swapped result of ours.
TEST(CipherCfb, AgreesWithOpenSsl)
{
    const Bytes key = randomBytes(16, 7);
    const Bytes iv = randomBytes(16, 8);
    // 200004 is a multiple of 4, so the word swap covers each byte, but not of 16, so the last CFB
    // segment holds just four bytes.
    const Bytes plain = randomBytes(200004, 9);
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"plain", swapWords(plain));
    // The openssl options for key and vector take hex digits, two for each byte with the high half
    // first.
    const auto toHex = [](const Bytes& bytes) {
        std::string text;
        for (const BYTE b : bytes) {
            text += "0123456789abcdef"[b >> 4];
            text += "0123456789abcdef"[b & 15];
        }
        return text;
    };
    const kxtest::CommandResult run =
        kxtest::runShell(folder, "openssl enc -aes-128-cfb -nopad -K " + toHex(swapWords(key)) + " -iv " +
                                     toHex(swapWords(iv)) + " -in plain -out ciphered");
    // Stops here if the command did not run, since there would be no output file to compare.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(swapWords(kxtest::readFile(folder / L"ciphered")), cfbEncrypt(key, iv, plain));
}

} // namespace
