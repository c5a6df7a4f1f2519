/*
 * Computes SHA-256 over data fed in pieces. Add keeps a partial block in pending_ and hands whole
 * 64-byte blocks to Blocks, which runs ExtensionBlocks when the constructor chose the processor's
 * SHA instructions and PortableBlock otherwise. HexDigest finishes the message by feeding the
 * standard's padding through Add, then prints the eight state words. Both engines update the same
 * state_, so they yield the same digest.
 */
#include "cli/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined on x86 builds only; whether the instructions are used is decided at run time in the
// constructor.
#define FLUSHCFG_SHA_EXTENSIONS 1
#endif

namespace {

// The standard's 64 round constants, one per round; ExtensionBlocks loads them four at a time.
constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Every call here passes 1 to 31 bits, so neither shift reaches 32.
constexpr uint32_t RotateRight(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

void PortableBlock(std::array<uint32_t, 8>& state, const uint8_t* block) {
  uint32_t w[64];
  // The block's 16 words are read big-endian, as the standard requires.
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 | uint32_t{block[4 * i + 2]} << 8 |
           uint32_t{block[4 * i + 3]};
  // Expands the schedule to one word for each of the 64 rounds.
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const uint32_t choice = (e & f) ^ (~e & g);
    const uint32_t t1 = h + s1 + choice + RoundConstants[i] + w[i];
    const uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + s0 + majority;
  }
  // Each block's result is added to the running state, not stored over it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

#ifdef FLUSHCFG_SHA_EXTENSIONS
// Four rounds at a time with the SHA instructions; the state is held as ABEF and CDGH.
__attribute__((target("sha,sse4.1,ssse3"))) void ExtensionBlocks(std::array<uint32_t, 8>& state, const uint8_t* data,
                                                                 size_t count) {
  // Reverses the bytes inside each 32-bit word, turning the block's big-endian words into lane
  // values.
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  // Repacks the state from a..h order into the ABEF and CDGH lanes the round instruction takes.
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; count > 0; --count, data += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    __m128i message[4];
    for (int group = 0; group < 16; ++group) {
      __m128i& current = message[group % 4];
      __m128i& previous = message[(group + 3) % 4];
      __m128i& following = message[(group + 1) % 4];
      if (group < 4)
        current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteOrder);
      __m128i words =
          _mm_add_epi32(current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&RoundConstants[4 * group])));
      // Each group is four rounds: two on the low words here, then the high two are shifted down
      // for two more.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
      // The schedule is computed ahead of the rounds; these bounds stop that work once the last
      // groups' words exist.
      if (group >= 3 && group <= 14) {
        following = _mm_add_epi32(following, _mm_alignr_epi8(current, previous, 4));
        following = _mm_sha256msg2_epu32(following, current);
      }
      words = _mm_shuffle_epi32(words, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
      if (group >= 1 && group <= 12) previous = _mm_sha256msg1_epu32(previous, current);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Turns ABEF and CDGH back into a..h order in state.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

}  // namespace

Sha256::Sha256(Engine engine)
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {
#ifdef FLUSHCFG_SHA_EXTENSIONS
  // Portable always takes the plain rounds; Best uses the instructions only where the processor
  // reports them.
  extensions_ = engine == Engine::Best && __builtin_cpu_supports("sha");
#else
  (void)engine;
#endif
}

void Sha256::Blocks(const uint8_t* blocks, size_t count) {
#ifdef FLUSHCFG_SHA_EXTENSIONS
  // The whole run of blocks is handed over in one call, with the state repacked only once.
  if (extensions_) return ExtensionBlocks(state_, blocks, count);
#endif
  for (size_t k = 0; k < count; ++k) PortableBlock(state_, blocks + 64 * k);
}

void Sha256::Add(std::string_view bytes) {
  totalBytes_ += bytes.size();
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t left = bytes.size();
  // A partial block is filled first; when the input cannot complete it, the bytes wait. With 60
  // pending and 70 added, 4 complete that block, one more block comes straight from the input, and
  // 2 remain pending.
  if (pendingSize_ > 0) {
    const size_t taken = std::min(left, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, at, taken);
    pendingSize_ += taken;
    at += taken;
    left -= taken;
    if (pendingSize_ < pending_.size()) return;
    Blocks(pending_.data(), 1);
    pendingSize_ = 0;
  }
  Blocks(at, left / 64);
  at += left / 64 * 64;
  left %= 64;
  std::memcpy(pending_.data(), at, left);
  pendingSize_ = left;
}

std::string Sha256::HexDigest() {
  // Taken before the padding goes through Add, which would count it too.
  const uint64_t bits = totalBytes_ * 8;
  uint8_t tail[72] = {0x80};
  // Padding brings the pending bytes to 56 modulo 64, leaving 8 for the length: 10 pending give 46
  // bytes of padding, 60 give 60 and so two blocks. The most needed is 64 plus 8, the size of
  // tail.
  const size_t padding = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  // The message length in bits is appended big-endian.
  for (int i = 0; i < 8; ++i) tail[padding + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  Add(std::string_view(reinterpret_cast<const char*>(tail), padding + 8));
  std::string hex;
  constexpr char Digits[] = "0123456789abcdef";
  // Each state word is printed as eight hex digits, most significant first.
  for (uint32_t word : state_)
    for (int shift = 28; shift >= 0; shift -= 4) hex += Digits[(word >> shift) & 0xF];
  return hex;
}
