#include "engine/moved_heads.h"

#include <algorithm>
#include <cassert>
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
constexpr std::uint32_t kWindow = 32768;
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

// Four 128-bit lanes with their own carry-less products; loads of the g bytes alone (masked
// loads do not touch the bytes they leave out).
#define VL_WIDE __attribute__((target("avx512f,avx512vl,avx512bw,vpclmulqdq,pclmul,sse4.1")))
// GCC 12's AVX-512 intrinsics start from an undefined vector, which its own analysis reports.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

bool hasWide() {
  static const bool usable = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("vpclmulqdq");
  return usable;
}

// The boundaries at ends[0 .. n - 1], four at a time, one to a 128-bit lane (bytes[0] is the
// byte at `first`). `head` is the head before ends[0] and afterwards the head after the last
// boundary taken; `low` and `high` gather the products. Where four boundaries reach past
// `windowEnd`, they are folded into `low` and `high` and `move(e)` starts a window that holds
// boundary e and returns its end. Stops before four that span more than a window; returns how
// many were taken (a multiple of 4).
template <unsigned H, unsigned K, typename Move>
VL_WIDE std::uint32_t wideBoundaries(const std::uint8_t *bytes, std::uint32_t first, const std::uint32_t *ends,
                                     std::uint32_t n, std::uint32_t windowEnd, const std::uint32_t *powers,
                                     __m128i &head, __m128i &low, __m128i &high, Move move) {
  constexpr unsigned G = H + K;
  // Byte masks of the first b bytes of each lane.
  constexpr auto lanes = [](unsigned b) { return __mmask64(0x0001000100010001ull * ((1ull << b) - 1)); };
  const __m512i ones = _mm512_set1_epi8(-1);
  const __m512i headMask = _mm512_maskz_mov_epi8(lanes(H), ones), checkMask = _mm512_maskz_mov_epi8(lanes(K), ones);
  // Power i goes to the first word of lane i, the rest of the lane stays zero.
  const __m512i spread = _mm512_set_epi32(0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0);
  // powers[base - e] for boundary e (the difference is small even where the sum wraps).
  const auto baseOf = [](std::uint32_t windowEnd) { return windowEnd + G + MovedHeads::kLead - 12; };
  std::uint32_t base = baseOf(windowEnd);
  const std::uint8_t *at = bytes - first - K;           // at + e: the check before boundary e
  constexpr __mmask16 term = __mmask16((1u << G) - 1);  // the G bytes loaded; the rest is never read
  __m512i lo = _mm512_setzero_si512(), hi = _mm512_setzero_si512();
  const auto fold = [](__m512i x) VL_WIDE {
    const __m256i y = _mm256_xor_si256(_mm512_castsi512_si256(x), _mm512_extracti64x4_epi64(x, 1));
    return _mm_xor_si128(_mm256_castsi256_si128(y), _mm256_extracti128_si256(y, 1));
  };
  __m512i before = _mm512_zextsi128_si512(head);
  before = _mm512_shuffle_i32x4(before, before, 0);  // lane 3: the head before the next four
  std::uint32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const std::uint32_t e0 = ends[j], e1 = ends[j + 1], e2 = ends[j + 2], e3 = ends[j + 3];
    if (e3 > windowEnd) [[unlikely]] {
      if (e3 - e0 > kWindow) break;
      low = _mm_xor_si128(low, fold(lo));
      high = _mm_xor_si128(high, fold(hi));
      lo = hi = _mm512_setzero_si512();
      windowEnd = move(e0);
      base = baseOf(windowEnd);
    }
    const auto load = [&](std::uint32_t e) VL_WIDE { return _mm_maskz_loadu_epi8(term, at + e); };
    __m512i stored = _mm512_zextsi128_si512(load(e0));
    stored = _mm512_inserti32x4(stored, load(e1), 1);
    stored = _mm512_inserti32x4(stored, load(e2), 2);
    stored = _mm512_inserti32x4(stored, load(e3), 3);
    const __m512i heads = _mm512_and_si512(_mm512_bsrli_epi128(stored, K), headMask);
    // Lane i: the head after boundary i - 1 (lane 0: the one carried in).
    const __m512i previous = _mm512_alignr_epi64(heads, before, 6);
    const __m512i moved = _mm512_or_si512(previous, _mm512_bslli_epi128(_mm512_and_si512(stored, checkMask), H));
    const __m512i v = _mm512_xor_si512(stored, moved);
    const __m128i p = _mm_setr_epi32(static_cast<int>(powers[base - e0]), static_cast<int>(powers[base - e1]),
                                     static_cast<int>(powers[base - e2]), static_cast<int>(powers[base - e3]));
    const __m512i f = _mm512_maskz_permutexvar_epi32(0x1111, spread, _mm512_zextsi128_si512(p));
    lo = _mm512_xor_si512(lo, _mm512_clmulepi64_epi128(v, f, 0x00));
    hi = _mm512_xor_si512(hi, _mm512_clmulepi64_epi128(v, f, 0x01));
    before = heads;
  }
  if (j == 0) return 0;
  head = _mm512_extracti32x4_epi32(before, 3);
  low = _mm_xor_si128(low, fold(lo));
  high = _mm_xor_si128(high, fold(hi));
  return j;
}
#pragma GCC diagnostic pop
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

bool MovedHeads::wideUsable() {
#if defined(__x86_64__)
  return hasWide();
#else
  return false;
#endif
}

void MovedHeads::moveTo(std::uint32_t e) {
  // The next window ends kWindow bytes after boundary e, or with the area; finished windows are
  // put together in batches, away from the loop over boundaries.
  const auto next = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(e) + kWindow, end_));
  if (sum_[0] | sum_[1] | sum_[2]) {
    if (pendingCount_ == kPending) combine();
    pending_[pendingCount_++] = {{sum_[0], sum_[1], sum_[2]}, windowEnd_};
    sum_[0] = sum_[1] = sum_[2] = 0;
  }
  windowEnd_ = next;
}

std::uint32_t MovedHeads::Window::onto(std::uint32_t value, std::uint32_t from) const {
  std::uint64_t s[3] = {sum[0], sum[1], sum[2]};
  if (value != 0) {
    // value times its power: a product of two running values (x^62 in bit 0), which lines up
    // with the sum at bit 96, so that one reduction serves both.
    const std::uint32_t power = crc::power(end - from);
#if defined(__x86_64__)
    const std::uint64_t product = crc::detail::sumOfProductsClmul(&value, &power, 1);
#else
    const std::uint64_t product = crc::detail::carrylessPortable(value, power);
#endif
    s[1] ^= product << 32;
    s[2] ^= product >> 32;
  }
  return reduceWide(s);
}

std::uint32_t MovedHeads::throughPending(std::uint32_t &end) const {
  std::uint32_t value = before_;
  end = beforeEnd_;
  for (std::uint32_t i = 0; i < pendingCount_; ++i) {
    value = pending_[i].onto(value, end);
    end = pending_[i].end;
  }
  return value;
}

void MovedHeads::combine() {
  before_ = throughPending(beforeEnd_);
  pendingCount_ = 0;
}

std::uint32_t MovedHeads::total() const {
  std::uint32_t from;
  std::uint32_t value = throughPending(from);
  value = Window{{sum_[0], sum_[1], sum_[2]}, windowEnd_}.onto(value, from);
  return value == 0 || windowEnd_ >= end_ ? value : crc::shift(value, end_ - windowEnd_);
}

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
  const bool wide = wide_ && count > 8;
  for (std::uint32_t i = 0; i + 1 < count;) {
    if (wide) {
      // A window for four boundaries starts at the first of them.
      const auto move = [&](std::uint32_t e) VL_CLMUL {
        flush();
        moveTo(e);
        return windowEnd_;
      };
      i += wideBoundaries<H, K>(bytes, first, bound + i + 1, count - 1 - i, windowEnd, powers, head, low, high, move);
      windowEnd = windowEnd_;
      if (i + 1 == count) break;
    }
    const std::uint32_t e = bound[i + 1];
    boundary(e, load<G>(bytes + (e - K - first), limit, termMask));
    ++i;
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
  // What the caller promises: a layout summed here, whole records in increasing order, each at
  // least h + k bytes long, within the record area.
  assert(h_ <= 12 && k_ <= 4);
  assert(count == 0 || bound[count] <= end_);
  for (std::uint32_t i = 0; i < count; ++i) assert(bound[i + 1] >= bound[i] && bound[i + 1] - bound[i] >= h_ + k_);
#if defined(__x86_64__)
  if (count > 0) (this->*kRuns[k_][h_])(bytes, bound, count);
#else
  (void)bytes;
  (void)bound;
  (void)count;
#endif
}

}  // namespace vl
