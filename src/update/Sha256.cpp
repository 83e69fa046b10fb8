/*
 * Computes SHA-256 over data given in pieces. Update gathers bytes into 64-byte blocks. Blocks
 * sends whole blocks either to the portable compression or, on x86-64 processors that report SHA
 * extensions, to the hardware rounds. FinishHex adds the padding and bit length and prints the
 * eight state words as hex. The buffer, byte count and state are shared by all three, so every
 * Update must come before FinishHex. Which path is used is fixed once in the constructor.
 */
#include "update/Sha256.h"

#include <algorithm>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace warden {
namespace {

// The 64 SHA-256 round constants: entry i is added in round i, and the hardware path adds them
// four at a time.
constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass only 2 to 25, so neither shift reaches 32.
constexpr uint32_t Rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Reads 16 big-endian words and expands them to 64. It then runs 64 rounds on the copies a..h and
// adds the results back into state.
void PortableBlock(std::array<uint32_t, 8>& state, const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = (uint32_t{block[4 * i]} << 24) | (uint32_t{block[4 * i + 1]} << 16) |
               (uint32_t{block[4 * i + 2]} << 8) | uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 =
            h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 =
            (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding the results to the incoming state, rather than replacing it, chains this block onto
    // all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if defined(__x86_64__)
// True only when CPUID leaf 1 reports SSSE3 and SSE4.1 and leaf 7, subleaf 0, reports SHA. If
// either leaf is unsupported the result is false and the portable path is used.
bool HasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
    const bool sse41 = (c & bit_SSE4_1) != 0 && (c & bit_SSSE3) != 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return sse41 && (b & bit_SHA) != 0;
}

// The processor's SHA-256 rounds: several times the portable speed, so that
// checking a download never holds it back.
__attribute__((target("sha,sse4.1,ssse3"))) void ShaExtensionBlocks(std::array<uint32_t, 8>& state,
                                                                    const uint8_t* data,
                                                                    size_t count) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The SHA instructions take the eight words as the pairs ABEF and CDGH, so the state is
    // rearranged here on the way in and at the end on the way out.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    // The state stays in registers across all count blocks. The saved copies are added back after
    // each block, as the portable path does.
    for (; count > 0; --count, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i w[4];
        // Each group covers four rounds. w holds the last four groups: groups 0..3 load and
        // byte-swap the block, and each group from 4 on is derived from the four before it with
        // msg1, msg2 and a 4-byte shift.
        for (int group = 0; group < 16; ++group) {
            __m128i& words = w[group % 4];
            if (group < 4) {
                words = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteSwap);
            } else {
                const __m128i& last = w[(group + 3) % 4];
                words = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(words, w[(group + 1) % 4]),
                                  _mm_alignr_epi8(last, w[(group + 2) % 4], 4)),
                    last);
            }
            const __m128i message = _mm_add_epi32(
                words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
            // Each sha256rnds2 runs two rounds. The second call gets the upper two words of
            // message, so one group advances four rounds.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}
#else
bool HasShaExtensions() {
    return false;
}
#endif

}  // namespace

// portableOnly forces the portable path even on a capable processor. The starting state is the
// initial hash value fixed by SHA-256.
Sha256::Sha256(bool portableOnly)
    : m_shaExtensions(!portableOnly && HasShaExtensions()), m_state{0x6a09e667, 0xbb67ae85,
                                                                    0x3c6ef372, 0xa54ff53a,
                                                                    0x510e527f, 0x9b05688c,
                                                                    0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Blocks(const uint8_t* data, size_t count) {
#if defined(__x86_64__)
    if (m_shaExtensions) {
        ShaExtensionBlocks(m_state, data, count);
        return;
    }
#endif
    for (; count > 0; --count, data += 64) PortableBlock(m_state, data);
}

// A partial block left by an earlier call is topped up first and hashed only once full. Whole
// blocks then go straight from data, and at most 63 trailing bytes are kept. Example: with 10
// bytes buffered and 100 new bytes, 54 complete the buffer, which is hashed, and 46 stay buffered.
void Sha256::Update(std::string_view data) {
    m_length += data.size();
    auto bytes = reinterpret_cast<const uint8_t*>(data.data());
    size_t left = data.size();
    if (m_buffered > 0) {
        const size_t take = std::min(left, m_buffer.size() - m_buffered);
        std::copy(bytes, bytes + take, m_buffer.begin() + static_cast<long>(m_buffered));
        m_buffered += take;
        bytes += take;
        left -= take;
        if (m_buffered < m_buffer.size()) return;
        Blocks(m_buffer.data(), 1);
        m_buffered = 0;
    }
    Blocks(bytes, left / 64);
    bytes += left / 64 * 64;
    left %= 64;
    std::copy(bytes, bytes + left, m_buffer.begin());
    m_buffered = left;
}

std::string Sha256::FinishHex() {
    // The bit count is taken first because the padding Updates below also add to m_length.
    const uint64_t bits = m_length * 8;
    const uint8_t one = 0x80;
    Update(std::string_view(reinterpret_cast<const char*>(&one), 1));
    const uint8_t zero = 0;
    while (m_buffered != 56) Update(std::string_view(reinterpret_cast<const char*>(&zero), 1));
    uint8_t tail[8];
    // The length goes in most significant byte first. This Update completes the last block, so
    // m_state then holds the digest.
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(std::string_view(reinterpret_cast<const char*>(tail), 8));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint32_t word : m_state) {
        for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(word >> shift) & 0x0F];
    }
    return out;
}

}  // namespace warden
