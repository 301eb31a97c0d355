/*
 * Encrypts and decrypts 32-byte blocks, singly or chained in CBC mode, with the 256-bit-block form
 * of Rijndael. The constructor expands the key once into two round-key schedules, which the const
 * methods then only read. Each of those methods loads bytes into eight column words, runs fourteen
 * rounds on table lookups and stores the result. The tables are worked out from field arithmetic
 * at compile time.
 */
#include "core/rijndael.h"

#include <cstring>

namespace vorn {
namespace {

// State words are columns, big-endian: the top byte is row 0.
struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inv[256];
    std::uint32_t te[4][256];
    std::uint32_t td[4][256];
    std::uint32_t rcon[32];
};

// Doubles a field element: the bit shifted out of the top is folded back with 0x1b, so 0x80 gives
// 0x1b while 0x40 simply gives 0x80.
constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

// Multiplies by shift and add, where adding is XOR: gmul(3, 7) gathers 3, 6 and 12 and returns 3 ^
// 6 ^ 12 = 9. The loop ends when b has no bits left, so a zero in either place gives zero.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr std::uint32_t rotr8(std::uint32_t x) { return (x >> 8) | (x << 24); }

constexpr Tables makeTables() {
    Tables t{};
    // S-box from the multiplicative inverse and the affine map.
    for (int i = 0; i < 256; ++i) {
        // Zero has no inverse and keeps 0 here, which makes sbox[0] the bare constant 0x63.
        std::uint8_t invx = 0;
        if (i != 0) {
            for (int j = 1; j < 256; ++j) {
                if (gmul(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)) == 1) {
                    invx = static_cast<std::uint8_t>(j);
                    break;
                }
            }
        }
        // XORs the inverse with its four left rotations. For i = 1 that is 1 ^ 2 ^ 4 ^ 8 ^ 16 =
        // 0x1f, and the constant turns it into 0x7c.
        std::uint8_t s = invx;
        std::uint8_t x = invx;
        for (int k = 0; k < 4; ++k) {
            x = static_cast<std::uint8_t>((x << 1) | (x >> 7));
            s ^= x;
        }
        s ^= 0x63;
        t.sbox[i] = s;
        t.inv[s] = static_cast<std::uint8_t>(i);
    }
    // Needs the complete inv table, so it cannot be merged into the loop above: inv[i] may be
    // filled by a later i.
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = t.sbox[i];
        // One lookup does the S-box and the column mixing for a byte. Entry 0 has s = 0x63 and
        // becomes 0xc66363a5; the tables for rows 1 to 3 are the same words turned by one more
        // byte each.
        const std::uint32_t e = (std::uint32_t{gmul(s, 2)} << 24) | (std::uint32_t{s} << 16) |
                                (std::uint32_t{s} << 8) | gmul(s, 3);
        const std::uint8_t v = t.inv[i];
        const std::uint32_t d = (std::uint32_t{gmul(v, 14)} << 24) | (std::uint32_t{gmul(v, 9)} << 16) |
                                (std::uint32_t{gmul(v, 13)} << 8) | gmul(v, 11);
        t.te[0][i] = e;
        t.td[0][i] = d;
        for (int k = 1; k < 4; ++k) {
            t.te[k][i] = rotr8(t.te[k - 1][i]);
            t.td[k][i] = rotr8(t.td[k - 1][i]);
        }
    }
    std::uint8_t r = 1;
    for (auto& c : t.rcon) {
        c = std::uint32_t{r} << 24;
        r = xtime(r);
    }
    return t;
}

constexpr Tables kT = makeTables();

inline std::uint32_t load32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline void store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

inline std::uint32_t subWord(std::uint32_t w) {
    return (std::uint32_t{kT.sbox[w >> 24]} << 24) | (std::uint32_t{kT.sbox[(w >> 16) & 0xff]} << 16) |
           (std::uint32_t{kT.sbox[(w >> 8) & 0xff]} << 8) | kT.sbox[w & 0xff];
}

inline std::uint32_t invMixColumn(std::uint32_t w) {
    // Td applied to S(x) undoes the S-box, leaving InvMixColumns alone.
    return kT.td[0][kT.sbox[w >> 24]] ^ kT.td[1][kT.sbox[(w >> 16) & 0xff]] ^
           kT.td[2][kT.sbox[(w >> 8) & 0xff]] ^ kT.td[3][kT.sbox[w & 0xff]];
}

inline std::uint8_t b0(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 24); }
inline std::uint8_t b1(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 16); }
inline std::uint8_t b2(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 8); }
inline std::uint8_t b3(std::uint32_t w) { return static_cast<std::uint8_t>(w); }

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t> key) {
    const std::size_t nk = key.size() / 4;
    // Accepts 16, 20, 24, 28 or 32 bytes. Any other length returns before valid_ is set, and the
    // cipher methods do not test that flag themselves, so the caller has to.
    if (key.size() % 4 != 0 || nk < 4 || nk > 8) return;
    for (std::size_t i = 0; i < nk; ++i) encKeys_[i] = load32(key.data() + 4 * i);
    for (std::size_t i = nk; i < kWords; ++i) {
        std::uint32_t temp = encKeys_[i - 1];
        if (i % nk == 0) {
            // The word is rotated one byte to the left before substitution. With a 4-word key, the
            // 120 words of fifteen round keys take i up to 116 here, which reads rcon[28] of 32.
            temp = subWord((temp << 8) | (temp >> 24)) ^ kT.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = subWord(temp);
        }
        encKeys_[i] = encKeys_[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse, middle ones through InvMixColumns.
    for (int round = 0; round <= kRounds; ++round) {
        for (int c = 0; c < 8; ++c) {
            // decColumn mixes the state before it adds the round key. Mixing is linear, so the key
            // must be mixed as well for the sum to match; the first and last keys meet no mixing
            // and stay as they are.
            const std::uint32_t w = encKeys_[(kRounds - round) * 8 + c];
            decKeys_[round * 8 + c] = (round == 0 || round == kRounds) ? w : invMixColumn(w);
        }
    }
    valid_ = true;
}

namespace {

// State and round keys as eight column words; every index below is a constant, so the
// state stays in registers. Nb = 8 shifts rows 1, 2 and 3 by 1, 3 and 4 columns.
struct Block {
    std::uint32_t w[8];
};

inline Block loadBlockFromWords(const std::uint32_t* words) {
    Block b;
    for (int c = 0; c < 8; ++c) b.w[c] = words[c];
    return b;
}

// The lower rows of the new column come from columns further right, wrapping at 8: column 6 takes
// its bytes from columns 6, 7, 1 and 2.
template <int C>
inline std::uint32_t encColumn(const Block& s, const std::uint32_t* rk) {
    return kT.te[0][b0(s.w[C])] ^ kT.te[1][b1(s.w[(C + 1) & 7])] ^ kT.te[2][b2(s.w[(C + 3) & 7])] ^
           kT.te[3][b3(s.w[(C + 4) & 7])] ^ rk[C];
}

// Takes the rows from the left instead, written as + 7, + 5 and + 4 to stay non-negative: column 1
// reads columns 1, 0, 6 and 5.
template <int C>
inline std::uint32_t decColumn(const Block& s, const std::uint32_t* rk) {
    return kT.td[0][b0(s.w[C])] ^ kT.td[1][b1(s.w[(C + 7) & 7])] ^ kT.td[2][b2(s.w[(C + 5) & 7])] ^
           kT.td[3][b3(s.w[(C + 4) & 7])] ^ rk[C];
}

template <int C>
inline std::uint32_t encLastColumn(const Block& s, const std::uint32_t* rk) {
    return ((std::uint32_t{kT.sbox[b0(s.w[C])]} << 24) | (std::uint32_t{kT.sbox[b1(s.w[(C + 1) & 7])]} << 16) |
            (std::uint32_t{kT.sbox[b2(s.w[(C + 3) & 7])]} << 8) | kT.sbox[b3(s.w[(C + 4) & 7])]) ^
           rk[C];
}

template <int C>
inline std::uint32_t decLastColumn(const Block& s, const std::uint32_t* rk) {
    return ((std::uint32_t{kT.inv[b0(s.w[C])]} << 24) | (std::uint32_t{kT.inv[b1(s.w[(C + 7) & 7])]} << 16) |
            (std::uint32_t{kT.inv[b2(s.w[(C + 5) & 7])]} << 8) | kT.inv[b3(s.w[(C + 4) & 7])]) ^
           rk[C];
}

inline Block encRound(const Block& s, const std::uint32_t* rk) {
    return {{encColumn<0>(s, rk), encColumn<1>(s, rk), encColumn<2>(s, rk), encColumn<3>(s, rk),
             encColumn<4>(s, rk), encColumn<5>(s, rk), encColumn<6>(s, rk), encColumn<7>(s, rk)}};
}

inline Block decRound(const Block& s, const std::uint32_t* rk) {
    return {{decColumn<0>(s, rk), decColumn<1>(s, rk), decColumn<2>(s, rk), decColumn<3>(s, rk),
             decColumn<4>(s, rk), decColumn<5>(s, rk), decColumn<6>(s, rk), decColumn<7>(s, rk)}};
}

inline Block loadBlock(const std::uint8_t* p) {
    Block b;
    for (int c = 0; c < 8; ++c) b.w[c] = load32(p + 4 * c);
    return b;
}

inline void storeBlock(std::uint8_t* p, const Block& b) {
    for (int c = 0; c < 8; ++c) store32(p + 4 * c, b.w[c]);
}

inline Block xorBlocks(const Block& a, const Block& b) {
    Block r;
    for (int c = 0; c < 8; ++c) r.w[c] = a.w[c] ^ b.w[c];
    return r;
}

inline Block encryptWords(Block s, const std::uint32_t* rk) {
    s = xorBlocks(s, loadBlockFromWords(rk));
    for (int round = 1; round < 14; ++round) s = encRound(s, rk + 8 * round);
    const std::uint32_t* last = rk + 8 * 14;
    return {{encLastColumn<0>(s, last), encLastColumn<1>(s, last), encLastColumn<2>(s, last),
             encLastColumn<3>(s, last), encLastColumn<4>(s, last), encLastColumn<5>(s, last),
             encLastColumn<6>(s, last), encLastColumn<7>(s, last)}};
}

inline Block decryptWords(Block s, const std::uint32_t* rk) {
    s = xorBlocks(s, loadBlockFromWords(rk));
    for (int round = 1; round < 14; ++round) s = decRound(s, rk + 8 * round);
    const std::uint32_t* last = rk + 8 * 14;
    return {{decLastColumn<0>(s, last), decLastColumn<1>(s, last), decLastColumn<2>(s, last),
             decLastColumn<3>(s, last), decLastColumn<4>(s, last), decLastColumn<5>(s, last),
             decLastColumn<6>(s, last), decLastColumn<7>(s, last)}};
}

}  // namespace

// The block is loaded whole before anything is stored, so in and out may be the same buffer.
void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    storeBlock(out, encryptWords(loadBlock(in), encKeys_.data()));
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    storeBlock(out, decryptWords(loadBlock(in), decKeys_.data()));
}

// Works in place on whole blocks; a tail shorter than a block is left as it was, so padding is up
// to the caller. iv must supply a full block.
void Rijndael256::encryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const {
    Block chain = loadBlock(iv);
    for (std::size_t off = 0; off + kBlockSize <= size; off += kBlockSize) {
        chain = encryptWords(xorBlocks(loadBlock(data + off), chain), encKeys_.data());
        storeBlock(data + off, chain);
    }
}

void Rijndael256::decryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const {
    // Last block first: each block's predecessor is still ciphertext when it is needed, so
    // no chain has to be carried through the rounds.
    const std::size_t blocks = size / kBlockSize;
    for (std::size_t i = blocks; i > 0; --i) {
        std::uint8_t* block = data + (i - 1) * kBlockSize;
        const Block previous = loadBlock(i > 1 ? block - kBlockSize : iv);
        storeBlock(block, xorBlocks(decryptWords(loadBlock(block), decKeys_.data()), previous));
    }
}

}  // namespace vorn
