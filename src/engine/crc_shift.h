#pragma once
// Arithmetic on check values (CRC-32, zlib's reflected polynomial 0xEDB88320), so that the check
// of a long stream can be put together from the checks of its pieces without reading them again.
//
// shift(v, n) is what n more bytes do to a difference between two running values: for every
// n-byte M, orvCrc(a, M) ^ orvCrc(b, M) == shift(a ^ b, n); so a check continued from one start
// value follows from the same check continued from another. The running value after bytes m
// from the register 0 ("raw", orvCrc(~0u, m) == ~raw(m)) is linear in m; for up to 4 bytes with
// little-endian value v it is shift(v, |m|), and raw(X + Y) == shift(raw(X), |Y|) ^ raw(Y).
#include <array>
#include <cstddef>
#include <cstdint>

namespace vl::crc {

// a * b modulo the polynomial, both as running values (the constant term in bit 31).
std::uint32_t multiply(std::uint32_t a, std::uint32_t b);

// x^(8 n) modulo the polynomial: shift(v, n) == multiply(v, power(n)).
std::uint32_t power(std::uint64_t n);

std::uint32_t shift(std::uint32_t v, std::uint64_t n);

// The check of a 4-byte value continued over its own little-endian bytes; the same for every
// value: orvCrc(c, le32(c)) == kResidue for all c.
inline constexpr std::uint32_t kResidue = 0x2144DF1Cu;

// Sum (xor) of shift(values[i], exponents[i]) over i.
std::uint32_t sumOfShifts(const std::uint32_t *values, const std::uint32_t *exponents, std::size_t count);
// Sum of multiply(values[i], factors[i]) over i; a factor may be a sum of powers, so that one
// product shifts a value by several lengths at once.
std::uint32_t sumOfProducts(const std::uint32_t *values, const std::uint32_t *factors, std::size_t count);

namespace detail {
inline constexpr std::uint32_t kPolynomial = 0xEDB88320u;
// kSlices[s][b]: byte b in the lowest byte of the register, after s + 1 zero bytes.
inline constexpr auto kSlices = [] {
  std::array<std::array<std::uint32_t, 256>, 4> t{};
  for (std::uint32_t b = 0; b < 256; ++b) {
    std::uint32_t c = b;
    for (int i = 0; i < 8; ++i) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    t[0][b] = c;
  }
  for (int s = 1; s < 4; ++s)
    for (std::uint32_t b = 0; b < 256; ++b) t[s][b] = (t[s - 1][b] >> 8) ^ t[0][t[s - 1][b] & 0xFF];
  return t;
}();
// shift(v, 4) from the tables.
inline std::uint32_t timesX32(std::uint32_t v) {
  return kSlices[3][v & 0xFF] ^ kSlices[2][(v >> 8) & 0xFF] ^ kSlices[1][(v >> 16) & 0xFF] ^ kSlices[0][v >> 24];
}
// power(n) from a table for n < kTablePowers.
inline constexpr std::size_t kTablePowers = 36864;
const std::uint32_t *powerTable();
std::uint32_t reduce(std::uint64_t product);  // product of two running values, carry-less, to a running value
std::uint64_t carrylessPortable(std::uint32_t a, std::uint32_t b);
#if defined(__x86_64__)
bool hasCarrylessMultiply();
std::uint64_t sumOfProductsClmul(const std::uint32_t *values, const std::uint32_t *factors, std::size_t count);
#endif
}  // namespace detail

}  // namespace vl::crc
