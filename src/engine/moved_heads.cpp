#include "engine/moved_heads.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/crc_shift.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vl {

namespace {

static_assert(std::endian::native == std::endian::little, "records are read as little-endian words");

// Terms are summed over windows this long (their powers come from the table), each relative to
// its window's end + h + kLead.
constexpr std::uint32_t kWindow = 16384;
static_assert(kWindow + 32 < crc::detail::kTablePowers);

// A sum of products of 128-bit and 32-bit running values (159 bits: x^158 in bit 0) to a running value.
std::uint32_t reduceWide(const std::uint64_t sum[3]) {
  const std::uint64_t w0 = sum[0] << 1, w1 = (sum[1] << 1) | (sum[0] >> 63), w2 = (sum[2] << 1) | (sum[1] >> 63);
  using crc::detail::timesX32;
  std::uint32_t r = static_cast<std::uint32_t>(w0);
  r = timesX32(r) ^ static_cast<std::uint32_t>(w0 >> 32);
  r = timesX32(r) ^ static_cast<std::uint32_t>(w1);
  r = timesX32(r) ^ static_cast<std::uint32_t>(w1 >> 32);
  return timesX32(r) ^ static_cast<std::uint32_t>(w2);
}

#if defined(__x86_64__)
#define VL_CLMUL __attribute__((target("pclmul,sse4.1")))

// 16 bytes from p, of which the first n count; the run ends at `limit`.
template <unsigned N>
VL_CLMUL inline __attribute__((always_inline)) __m128i load(const std::uint8_t *p, const std::uint8_t *limit,
                                                            __m128i mask) {
  if (limit - p >= 16) [[likely]]
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), mask);
  alignas(16) std::uint8_t copy[16] = {};
  std::memcpy(copy, p, N);
  return _mm_load_si128(reinterpret_cast<const __m128i *>(copy));
}

VL_CLMUL inline __m128i maskOf(unsigned bytes) {
  alignas(16) std::uint8_t m[16] = {};
  std::memset(m, 0xFF, bytes);
  return _mm_load_si128(reinterpret_cast<const __m128i *>(m));
}
#endif

}  // namespace

bool MovedHeads::usable(std::uint32_t h, std::uint32_t k) {
#if defined(__x86_64__)
  return crc::detail::hasCarrylessMultiply() && k <= 4 && h <= 12 && h + k >= 1;
#else
  (void)h;
  (void)k;
  return false;
#endif
}

void MovedHeads::moveTo(std::uint32_t e) {
  // Windows end at end_ - j * kWindow, so the last one ends with the area.
  const std::uint32_t next = end_ - ((end_ - e) / kWindow) * kWindow;
  const std::uint32_t current = reduceWide(sum_) ^ before_;
  before_ = current == 0 ? 0 : crc::shift(current, next - windowEnd_);
  sum_[0] = sum_[1] = sum_[2] = 0;
  windowEnd_ = next;
}

std::uint32_t MovedHeads::total() const { return reduceWide(sum_) ^ before_; }

#if defined(__x86_64__)
// The records of one run with H and K known to the compiler. Each term is 16 bytes V at q (its
// g bytes, then zeros): raw(V) continued to the window's end is V * x^(8 (end - q - 12)), the
// product of V as a 128-bit running value and one power; kLead keeps that exponent positive.
template <unsigned H, unsigned K>
VL_CLMUL void MovedHeads::addRun(const std::uint8_t *bytes, const std::uint32_t *bound, std::uint32_t count) {
  constexpr unsigned G = H + K;
  const __m128i headMask = maskOf(H), checkMask = maskOf(K), termMask = maskOf(G);
  const std::uint32_t first = bound[0];
  const std::uint8_t *limit = bytes + (bound[count] - first);
  const std::uint32_t *powers = crc::detail::powerTable();
  __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();  // products of the low and high halves
  const auto flush = [&]() VL_CLMUL {
    alignas(16) std::uint64_t a[2], b[2];
    _mm_store_si128(reinterpret_cast<__m128i *>(a), low);
    _mm_store_si128(reinterpret_cast<__m128i *>(b), high);
    // V's high half holds the lower powers: its products start a word later.
    sum_[0] ^= a[0];
    sum_[1] ^= a[1] ^ b[0];
    sum_[2] ^= b[1];
    low = high = _mm_setzero_si128();
  };
  const auto add = [&](__m128i v, std::uint32_t power) VL_CLMUL {
    const __m128i f = _mm_cvtsi32_si128(static_cast<int>(power));
    low = _mm_xor_si128(low, _mm_clmulepi64_si128(v, f, 0x00));
    high = _mm_xor_si128(high, _mm_clmulepi64_si128(v, f, 0x01));
  };
  if (bound[1] > windowEnd_) moveTo(bound[1]);
  // The first head as stored (the run before ended without it); it may lie windows back.
  __m128i head = load<H>(bytes, limit, headMask);
  add(head, crc::power(windowEnd_ + H + kLead - first - 12));
  std::uint32_t windowEnd = windowEnd_;
  // Check before e and head after it as stored; head and check before e as moved. The run's
  // last record takes only its check: the next run starts with its head.
  const auto boundary = [&](std::uint32_t e, __m128i stored) VL_CLMUL {
    if (e > windowEnd) [[unlikely]] {
      flush();
      moveTo(e);
      windowEnd = windowEnd_;
    }
    const __m128i moved = _mm_or_si128(head, _mm_slli_si128(_mm_and_si128(stored, checkMask), H));
    head = _mm_and_si128(_mm_srli_si128(stored, K), headMask);
    add(_mm_xor_si128(stored, moved), powers[windowEnd + G + kLead - e - 12]);
  };
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    const std::uint32_t e = bound[i + 1];
    boundary(e, load<G>(bytes + (e - K - first), limit, termMask));
  }
  const std::uint32_t e = bound[count];
  boundary(e, load<K>(bytes + (e - K - first), limit, checkMask));
  flush();
}

namespace {

using Run = void (MovedHeads::*)(const std::uint8_t *, const std::uint32_t *, std::uint32_t);

template <unsigned K, unsigned... H>
constexpr std::array<Run, sizeof...(H)> runsFor(std::integer_sequence<unsigned, H...>) {
  return {&MovedHeads::addRun<H, K>...};
}

// kRuns[K][H] for K <= 4, H <= 12.
constexpr std::array<std::array<Run, 13>, 5> kRuns = {
    runsFor<0>(std::make_integer_sequence<unsigned, 13>()), runsFor<1>(std::make_integer_sequence<unsigned, 13>()),
    runsFor<2>(std::make_integer_sequence<unsigned, 13>()), runsFor<3>(std::make_integer_sequence<unsigned, 13>()),
    runsFor<4>(std::make_integer_sequence<unsigned, 13>())};

}  // namespace
#endif

void MovedHeads::add(const std::uint8_t *bytes, const std::uint32_t *bound, std::uint32_t count) {
#if defined(__x86_64__)
  if (count > 0) (this->*kRuns[k_][h_])(bytes, bound, count);
#else
  (void)bytes;
  (void)bound;
  (void)count;
#endif
}

}  // namespace vl
