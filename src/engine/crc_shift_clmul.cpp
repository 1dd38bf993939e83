// The sum of products of crc_shift.cpp with the processor's carry-less multiplication; built
// with that instruction enabled, used only where the processor has it.
#include "engine/crc_shift.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace vl::crc::detail {

bool hasCarrylessMultiply() {
  static const bool has = __builtin_cpu_supports("pclmul");
  return has;
}

__attribute__((target("pclmul,sse4.1"))) std::uint64_t sumOfProductsClmul(const std::uint32_t *values,
                                                                          const std::uint32_t *factors,
                                                                          std::size_t count) {
  __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i x = _mm_set_epi64x(values[i + 1], values[i]);
    const __m128i y = _mm_set_epi64x(factors[i + 1], factors[i]);
    a = _mm_xor_si128(a, _mm_clmulepi64_si128(x, y, 0x00));
    b = _mm_xor_si128(b, _mm_clmulepi64_si128(x, y, 0x11));
  }
  if (i < count)
    a = _mm_xor_si128(a, _mm_clmulepi64_si128(_mm_cvtsi32_si128(static_cast<int>(values[i])),
                                              _mm_cvtsi32_si128(static_cast<int>(factors[i])), 0x00));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_xor_si128(a, b)));
}

}  // namespace vl::crc::detail
#endif
