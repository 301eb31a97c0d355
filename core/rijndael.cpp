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

constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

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
        std::uint8_t invx = 0;
        if (i != 0) {
            for (int j = 1; j < 256; ++j) {
                if (gmul(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)) == 1) {
                    invx = static_cast<std::uint8_t>(j);
                    break;
                }
            }
        }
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
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = t.sbox[i];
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
    if (key.size() % 4 != 0 || nk < 4 || nk > 8) return;
    for (std::size_t i = 0; i < nk; ++i) encKeys_[i] = load32(key.data() + 4 * i);
    for (std::size_t i = nk; i < kWords; ++i) {
        std::uint32_t temp = encKeys_[i - 1];
        if (i % nk == 0) {
            temp = subWord((temp << 8) | (temp >> 24)) ^ kT.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = subWord(temp);
        }
        encKeys_[i] = encKeys_[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse, middle ones through InvMixColumns.
    for (int round = 0; round <= kRounds; ++round) {
        for (int c = 0; c < 8; ++c) {
            const std::uint32_t w = encKeys_[(kRounds - round) * 8 + c];
            decKeys_[round * 8 + c] = (round == 0 || round == kRounds) ? w : invMixColumn(w);
        }
    }
    valid_ = true;
}

// Nb = 8 shifts rows 1, 2 and 3 left by 1, 3 and 4 columns.
void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = encKeys_.data();
    std::uint32_t s[8];
    std::uint32_t t[8];
    for (int c = 0; c < 8; ++c) s[c] = load32(in + 4 * c) ^ rk[c];
    for (int round = 1; round < kRounds; ++round) {
        rk += 8;
        for (int c = 0; c < 8; ++c) {
            t[c] = kT.te[0][b0(s[c])] ^ kT.te[1][b1(s[(c + 1) & 7])] ^ kT.te[2][b2(s[(c + 3) & 7])] ^
                   kT.te[3][b3(s[(c + 4) & 7])] ^ rk[c];
        }
        std::memcpy(s, t, sizeof s);
    }
    rk += 8;
    for (int c = 0; c < 8; ++c) {
        const std::uint32_t w = (std::uint32_t{kT.sbox[b0(s[c])]} << 24) |
                                (std::uint32_t{kT.sbox[b1(s[(c + 1) & 7])]} << 16) |
                                (std::uint32_t{kT.sbox[b2(s[(c + 3) & 7])]} << 8) |
                                kT.sbox[b3(s[(c + 4) & 7])];
        store32(out + 4 * c, w ^ rk[c]);
    }
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = decKeys_.data();
    std::uint32_t s[8];
    std::uint32_t t[8];
    for (int c = 0; c < 8; ++c) s[c] = load32(in + 4 * c) ^ rk[c];
    for (int round = 1; round < kRounds; ++round) {
        rk += 8;
        for (int c = 0; c < 8; ++c) {
            t[c] = kT.td[0][b0(s[c])] ^ kT.td[1][b1(s[(c + 7) & 7])] ^ kT.td[2][b2(s[(c + 5) & 7])] ^
                   kT.td[3][b3(s[(c + 4) & 7])] ^ rk[c];
        }
        std::memcpy(s, t, sizeof s);
    }
    rk += 8;
    for (int c = 0; c < 8; ++c) {
        const std::uint32_t w = (std::uint32_t{kT.inv[b0(s[c])]} << 24) |
                                (std::uint32_t{kT.inv[b1(s[(c + 7) & 7])]} << 16) |
                                (std::uint32_t{kT.inv[b2(s[(c + 5) & 7])]} << 8) |
                                kT.inv[b3(s[(c + 4) & 7])];
        store32(out + 4 * c, w ^ rk[c]);
    }
}

void Rijndael256::encryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const {
    const std::uint8_t* prev = iv;
    for (std::size_t off = 0; off + kBlockSize <= size; off += kBlockSize) {
        std::uint8_t* block = data + off;
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= prev[i];
        encryptBlock(block, block);
        prev = block;
    }
}

void Rijndael256::decryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const {
    std::uint8_t prev[kBlockSize];
    std::uint8_t cipher[kBlockSize];
    std::memcpy(prev, iv, kBlockSize);
    for (std::size_t off = 0; off + kBlockSize <= size; off += kBlockSize) {
        std::uint8_t* block = data + off;
        std::memcpy(cipher, block, kBlockSize);
        decryptBlock(block, block);
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= prev[i];
        std::memcpy(prev, cipher, kBlockSize);
    }
}

}  // namespace vorn
