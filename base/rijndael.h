#pragma once
// Rijndael with a 32-byte block (Nb = 8) and a 16- to 32-byte key, table-driven.
// A `Rijndael256` holds the expanded key schedule for one key; build it once per key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;

    // Key of 16, 20, 24, 28 or 32 bytes; `valid()` is false for any other length.
    explicit Rijndael256(std::span<const std::uint8_t> key);

    bool valid() const { return valid_; }

    // One block each; `in` and `out` may be the same buffer.
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC over whole blocks, in place; `iv` is 32 bytes. `size` must be a multiple of 32.
    void encryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const;
    void decryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const;

private:
    static constexpr int kRounds = 14;  // max(Nk, Nb) + 6 with Nb = 8
    static constexpr int kWords = 8 * (kRounds + 1);

    std::array<std::uint32_t, kWords> encKeys_{};
    std::array<std::uint32_t, kWords> decKeys_{};
    bool valid_ = false;
};

}  // namespace vorn
