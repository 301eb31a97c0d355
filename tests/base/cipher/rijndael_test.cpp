/*
 * Checks the 256-bit block cipher by itself: single blocks against known answers read from a data
 * file, the key lengths it refuses, and CBC over several blocks. Encryption and decryption run in
 * place on one buffer, so each round trip starts from the ciphertext just made.
 */
#include "base/rijndael.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/base/cipher/hex.h"

namespace {

struct Vector {
    std::string key, plain, cipher;
};

std::vector<Vector> loadVectors() {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/tests/data/rijndael-256-kat.txt");
    std::vector<Vector> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Vector v;
        fields >> v.key >> v.plain >> v.cipher;
        out.push_back(v);
    }
    return out;
}

TEST(Rijndael256, KnownAnswerVectorsForEveryKeySize) {
    const auto vectors = loadVectors();
    // The exact count matters: a file that could not be opened yields no vectors, and the loop
    // below would then pass without checking anything.
    ASSERT_EQ(vectors.size(), 5u);
    for (const auto& v : vectors) {
        SCOPED_TRACE("key " + v.key);
        const auto key = fromHex(v.key);
        const vorn::Rijndael256 cipher(key);
        ASSERT_TRUE(cipher.valid());
        auto block = fromHex(v.plain);
        ASSERT_EQ(block.size(), 32u);
        cipher.encryptBlock(block.data(), block.data());
        EXPECT_EQ(toHex(block.data(), block.size()), v.cipher);
        // The block now holds the ciphertext, so decrypting it must bring back v.plain.
        cipher.decryptBlock(block.data(), block.data());
        EXPECT_EQ(toHex(block.data(), block.size()), v.plain);
    }
}

TEST(Rijndael256, RejectsKeysOfOtherLengths) {
    for (std::size_t size : {0u, 8u, 15u, 17u, 33u, 36u}) {
        const std::vector<std::uint8_t> key(size, 7);
        EXPECT_FALSE(vorn::Rijndael256(key).valid()) << size;
    }
}

TEST(Rijndael256, CbcChainsBlocksAndInvertsInPlace) {
    const std::vector<std::uint8_t> key(32, 0x11);
    const vorn::Rijndael256 cipher(key);
    const std::vector<std::uint8_t> iv(32, 0x22);
    std::vector<std::uint8_t> data(96, 0x33);  // three equal blocks
    const auto plain = data;
    cipher.encryptCbc(data.data(), data.size(), iv.data());
    // Equal plaintext blocks must encrypt differently, because CBC mixes the previous ciphertext
    // block into each one; without chaining the first two would match.
    EXPECT_NE(std::vector(data.begin(), data.begin() + 32), std::vector(data.begin() + 32, data.begin() + 64));
    cipher.decryptCbc(data.data(), data.size(), iv.data());
    EXPECT_EQ(data, plain);
}

}  // namespace
