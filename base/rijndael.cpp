/*
 * Encrypts and decrypts 32-byte blocks with lookup tables that are computed at compile time. The
 * constructor expands the key into one schedule for encryption and derives a second from it for
 * decryption. Single blocks and CBC data both pass through encryptWords and decryptWords, which
 * include the chaining XOR. The block methods only read the schedules and do not test valid(), so
 * callers have to check it after construction.
 */
#include "base/rijndael.h"

#include <cstring>

namespace vorn {
namespace {

// State words are columns, big-endian: the top byte is row 0.
struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inv[256];
    // Table k serves the byte in row k: it is table 0 with each entry rotated right by 8k bits.
    // One lookup replaces a byte substitution and the column mixing for that byte.
    std::uint32_t te[4][256];
    std::uint32_t td[4][256];
    std::uint32_t rcon[32];
};

// Doubles a value in the field GF(2^8). When the top bit is shifted out, the XOR with 0x1b reduces
// the result: 0x80 becomes 0x1b.
constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

// Multiplies by shift and add in the same field: for b = 3 both low bits are set, so the result is
// a XOR xtime(a).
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
        // Zero has no inverse and keeps 0 here, so its S-box entry is just the constant 0x63.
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
        // XORs the inverse with its own left rotations by 1 to 4 bits. For i = 1 the inverse is 1,
        // the rotations are 2, 4, 8 and 16, the XOR of all five is 0x1f, and 0x63 turns that into
        // 0x7c.
        for (int k = 0; k < 4; ++k) {
            x = static_cast<std::uint8_t>((x << 1) | (x >> 7));
            s ^= x;
        }
        s ^= 0x63;
        t.sbox[i] = s;
        t.inv[s] = static_cast<std::uint8_t>(i);
    }
    // Needs its own loop: inv is filled in S-box order, so an entry may be written only by a later
    // i of the loop above.
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = t.sbox[i];
        // The coefficients 2, 1, 1, 3 are what a row 0 byte contributes to rows 0 to 3 in
        // MixColumns; 14, 9, 13, 11 below are those of the inverse.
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
    // Successive doublings of 1 in the top byte. A 16-byte key needs the most: its last use is at
    // word 116, entry 116 / 4 - 1 = 28, so 32 entries are enough.
    for (auto& c : t.rcon) {
        c = std::uint32_t{r} << 24;
        r = xtime(r);
    }
    return t;
}

constexpr Tables kT = makeTables();

// Built by shifts, so the big-endian word is the same on any host byte order.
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
    // Any other length returns with valid_ still false and both schedules zero.
    if (key.size() % 4 != 0 || nk < 4 || nk > 8) return;
    for (std::size_t i = 0; i < nk; ++i) encKeys_[i] = load32(key.data() + 4 * i);
    for (std::size_t i = nk; i < kWords; ++i) {
        std::uint32_t temp = encKeys_[i - 1];
        if (i % nk == 0) {
            // Starts each group of nk words: rotate left by one byte, substitute, then XOR the
            // round constant. With a 32-byte key, word 8 uses entry 0 and word 16 entry 1.
            temp = subWord((temp << 8) | (temp >> 24)) ^ kT.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            // Only 28- and 32-byte keys get this extra substitution, at the fifth word of each
            // group.
            temp = subWord(temp);
        }
        encKeys_[i] = encKeys_[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse, middle ones through InvMixColumns.
    for (int round = 0; round <= kRounds; ++round) {
        for (int c = 0; c < 8; ++c) {
            // Round 0 of decryption takes encryption words 112 to 119, and round 14 takes words 0
            // to 7.
            const std::uint32_t w = encKeys_[(kRounds - round) * 8 + c];
            // decColumn applies InvMixColumns to the state before the key is XORed in, so the
            // middle keys must have gone through the same transform. The outer two keys meet no
            // column mixing and stay as they are.
            decKeys_[round * 8 + c] = (round == 0 || round == kRounds) ? w : invMixColumn(w);
        }
    }
    valid_ = true;
}

namespace {

// The state is eight column words kept in separate variables, not an array, so it stays in
// general registers (as an array the compiler packs it into vector lanes and shuffles, which
// is much slower). Nb = 8 shifts rows 1, 2 and 3 by 1, 3 and 4 columns.
inline std::uint32_t encColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t k) {
    // The caller does the row shift by choosing which columns to pass as a to d; the lookups do
    // the rest of the round.
    return kT.te[0][b0(a)] ^ kT.te[1][b1(b)] ^ kT.te[2][b2(c)] ^ kT.te[3][b3(d)] ^ k;
}

inline std::uint32_t decColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t k) {
    return kT.td[0][b0(a)] ^ kT.td[1][b1(b)] ^ kT.td[2][b2(c)] ^ kT.td[3][b3(d)] ^ k;
}

inline std::uint32_t lastColumn(const std::uint8_t* box, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t d, std::uint32_t k) {
    // The last round substitutes bytes without mixing columns, so it uses the plain box: sbox to
    // encrypt, inv to decrypt.
    return ((std::uint32_t{box[b0(a)]} << 24) | (std::uint32_t{box[b1(b)]} << 16) | (std::uint32_t{box[b2(c)]} << 8) |
            box[b3(d)]) ^
           k;
}

inline void encryptWords(const std::uint8_t* in, std::uint8_t* out, const std::uint32_t* rk, const std::uint8_t* chain) {
    // Input and chain are loaded in full before anything is written, so `out` may overlap either
    // of them.
    std::uint32_t s0 = load32(in) ^ load32(chain) ^ rk[0], s1 = load32(in + 4) ^ load32(chain + 4) ^ rk[1],
                  s2 = load32(in + 8) ^ load32(chain + 8) ^ rk[2], s3 = load32(in + 12) ^ load32(chain + 12) ^ rk[3],
                  s4 = load32(in + 16) ^ load32(chain + 16) ^ rk[4], s5 = load32(in + 20) ^ load32(chain + 20) ^ rk[5],
                  s6 = load32(in + 24) ^ load32(chain + 24) ^ rk[6], s7 = load32(in + 28) ^ load32(chain + 28) ^ rk[7];
    for (int round = 1; round < 14; ++round) {
        rk += 8;
        // Column c takes its rows from columns c, c+1, c+3 and c+4 modulo 8; for column 5 these
        // are 5, 6, 0 and 1.
        const std::uint32_t t0 = encColumn(s0, s1, s3, s4, rk[0]), t1 = encColumn(s1, s2, s4, s5, rk[1]),
                            t2 = encColumn(s2, s3, s5, s6, rk[2]), t3 = encColumn(s3, s4, s6, s7, rk[3]),
                            t4 = encColumn(s4, s5, s7, s0, rk[4]), t5 = encColumn(s5, s6, s0, s1, rk[5]),
                            t6 = encColumn(s6, s7, s1, s2, rk[6]), t7 = encColumn(s7, s0, s2, s3, rk[7]);
        // The state is replaced only after all eight new columns exist, since each of them reads
        // four old ones.
        s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;
    }
    rk += 8;
    const std::uint8_t* box = kT.sbox;
    store32(out, lastColumn(box, s0, s1, s3, s4, rk[0]));
    store32(out + 4, lastColumn(box, s1, s2, s4, s5, rk[1]));
    store32(out + 8, lastColumn(box, s2, s3, s5, s6, rk[2]));
    store32(out + 12, lastColumn(box, s3, s4, s6, s7, rk[3]));
    store32(out + 16, lastColumn(box, s4, s5, s7, s0, rk[4]));
    store32(out + 20, lastColumn(box, s5, s6, s0, s1, rk[5]));
    store32(out + 24, lastColumn(box, s6, s7, s1, s2, rk[6]));
    store32(out + 28, lastColumn(box, s7, s0, s2, s3, rk[7]));
}

// `chain` (the previous ciphertext block or the IV) is read after the rounds, so `out` may
// be `in` but not `chain`.
inline void decryptWords(const std::uint8_t* in, std::uint8_t* out, const std::uint32_t* rk, const std::uint8_t* chain) {
    std::uint32_t s0 = load32(in) ^ rk[0], s1 = load32(in + 4) ^ rk[1], s2 = load32(in + 8) ^ rk[2],
                  s3 = load32(in + 12) ^ rk[3], s4 = load32(in + 16) ^ rk[4], s5 = load32(in + 20) ^ rk[5],
                  s6 = load32(in + 24) ^ rk[6], s7 = load32(in + 28) ^ rk[7];
    for (int round = 1; round < 14; ++round) {
        rk += 8;
        // Shifts the other way: column c reads c, c-1, c-3 and c-4 modulo 8, so column 0 reads 0,
        // 7, 5 and 4.
        const std::uint32_t t0 = decColumn(s0, s7, s5, s4, rk[0]), t1 = decColumn(s1, s0, s6, s5, rk[1]),
                            t2 = decColumn(s2, s1, s7, s6, rk[2]), t3 = decColumn(s3, s2, s0, s7, rk[3]),
                            t4 = decColumn(s4, s3, s1, s0, rk[4]), t5 = decColumn(s5, s4, s2, s1, rk[5]),
                            t6 = decColumn(s6, s5, s3, s2, rk[6]), t7 = decColumn(s7, s6, s4, s3, rk[7]);
        s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;
    }
    rk += 8;
    const std::uint8_t* box = kT.inv;
    // Undoes the XOR that encryption applied first. This store comes before the later chain words
    // are loaded, which is why the two buffers must differ.
    store32(out, lastColumn(box, s0, s7, s5, s4, rk[0]) ^ load32(chain));
    store32(out + 4, lastColumn(box, s1, s0, s6, s5, rk[1]) ^ load32(chain + 4));
    store32(out + 8, lastColumn(box, s2, s1, s7, s6, rk[2]) ^ load32(chain + 8));
    store32(out + 12, lastColumn(box, s3, s2, s0, s7, rk[3]) ^ load32(chain + 12));
    store32(out + 16, lastColumn(box, s4, s3, s1, s0, rk[4]) ^ load32(chain + 16));
    store32(out + 20, lastColumn(box, s5, s4, s2, s1, rk[5]) ^ load32(chain + 20));
    store32(out + 24, lastColumn(box, s6, s5, s3, s2, rk[6]) ^ load32(chain + 24));
    store32(out + 28, lastColumn(box, s7, s6, s4, s3, rk[7]) ^ load32(chain + 28));
}

// As a chain value it changes nothing in the XOR, so the single-block calls can share the CBC
// routines.
constexpr std::uint8_t kZeroBlock[32] = {};

}  // namespace

void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    encryptWords(in, out, encKeys_.data(), kZeroBlock);
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    decryptWords(in, out, decKeys_.data(), kZeroBlock);
}

void Rijndael256::encryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const {
    const std::uint8_t* chain = iv;
    for (std::size_t off = 0; off + kBlockSize <= size; off += kBlockSize) {
        encryptWords(data + off, data + off, encKeys_.data(), chain);
        // Points at the ciphertext just written in place, which the next block is chained to. The
        // caller's IV is not updated.
        chain = data + off;
    }
}

void Rijndael256::decryptCbc(std::uint8_t* data, std::size_t size, const std::uint8_t* iv) const {
    // Last block first: each block's predecessor is still ciphertext when it is needed.
    for (std::size_t i = size / kBlockSize; i > 0; --i) {
        std::uint8_t* block = data + (i - 1) * kBlockSize;
        // For 64 bytes, block 1 is decrypted against block 0, then block 0 against the IV.
        decryptWords(block, block, decKeys_.data(), i > 1 ? block - kBlockSize : iv);
    }
}

}  // namespace vorn
