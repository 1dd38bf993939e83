/*
 * Checks the CP1252 conversion and the CRC helpers against fixed values and zlib's crc32.
 * Conversion is checked in both directions; unmappable or malformed UTF-8 turns into '?', and
 * upper-casing is checked too. orvCrc must equal crc32 for the same start and continue across
 * split buffers. crc::shift, multiply and power combine checks computed from different starting
 * values, and sumOfShifts XORs many shifted values; each is checked against a direct computation.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/cp1252.h"
#include "engine/crc.h"
#include "engine/crc_shift.h"

#include <vector>

using namespace vl;

TEST(Cp1252, HighBlockRoundTrips) {
  struct Case {
    unsigned char byte;
    const char *utf8;
  };
  const Case cases[] = {{0x80, "€"}, {0x85, "…"}, {0x8A, "Š"}, {0x93, "“"}, {0x96, "–"},
                        {0x9F, "Ÿ"}, {0xE7, "ç"}, {0xC3, "Ã"}, {0xBA, "º"}, {0x41, "A"}};
  for (const auto &c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(cp1252ToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(utf8ToCp1252(c.utf8), byte) << c.utf8;
  }
  EXPECT_EQ(cp1252ToUtf8("\x81"), "\xC2\x81");  // unassigned: kept as the C1 control
}

TEST(Cp1252, UnmappableAndMalformedBecomeReplacement) {
  EXPECT_EQ(utf8ToCp1252("a\xE4\xB8\xAD"
                         "b"),
            "a?b");                        // CJK
  EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");  // truncated sequence
  EXPECT_EQ(utf8ToCp1252("\xFF"
                         "x"),
            "?x");
}

TEST(Cp1252, UpperCasing) {
  // ß, µ and ÷ have no single-byte upper form in CP1252 and stay as they are, while ÿ, œ and š map
  // to Ÿ, Œ and Š.
  EXPECT_EQ(cp1252Upper(utf8ToCp1252("ação é ÿ œ š ß µ ÷")), utf8ToCp1252("AÇÃO É Ÿ Œ Š ß µ ÷"));
}

TEST(Crc, MatchesZlibAndContinues) {
  const std::string data = "Orvanto\x1A\x01\x01";
  const std::uint32_t start = 0xFADA0005;
  EXPECT_EQ(orvCrc(start, data.data(), data.size()),
            crc32(start, reinterpret_cast<const Bytef *>(data.data()), data.size()));
  // The result of the first three bytes is used as the start for the rest, so the start value acts
  // as the running register.
  const std::uint32_t split = orvCrc(orvCrc(start, data.data(), 3), data.data() + 3, data.size() - 3);
  EXPECT_EQ(split, orvCrc(start, data.data(), data.size()));
  // Empty input returns the start unchanged.
  EXPECT_EQ(orvCrc(start, nullptr, 0), start);
}

// Combination arithmetic against zlib's crc32 over real bytes: lengths inside and past the power
// table, short pieces, and the processor's multiplication against the portable one.
TEST(CrcShift, ContinuesChecksFromAnotherStart) {
  std::vector<std::uint8_t> bytes(70000);
  std::uint32_t seed = 12345;
  // A fixed-seed linear congruential generator makes the bytes the same on every run.
  for (auto &b : bytes) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  const auto zlib = [&](std::uint32_t start, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(start, bytes.data(), static_cast<uInt>(n)));
  };
  for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(4), std::size_t(5),
                              std::size_t(52), std::size_t(20479), std::size_t(20480), std::size_t(70000)}) {
    const std::uint32_t a = 0xFADA0006u, b = 0x12345678u;
    // CRC linearity: the check from a equals the check from b XOR the shifted difference a^b. For
    // n = 0, crc32 returns its start, so this reads a == b ^ (a ^ b).
    EXPECT_EQ(zlib(a, n), zlib(b, n) ^ crc::shift(a ^ b, n)) << n;
    // Shifting by n bytes equals multiplying by the precomputed power for n.
    EXPECT_EQ(crc::shift(a, n), crc::multiply(a, crc::power(n))) << n;
  }
  for (const std::uint32_t c : {0u, 1u, 0xFADA0002u, 0xFFFFFFFFu}) {
    const std::uint8_t le[4] = {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), std::uint8_t(c >> 24)};
    // For each tested c, continuing from c over c's own four little-endian bytes gives the same
    // constant kResidue.
    EXPECT_EQ(orvCrc(c, le, 4), crc::kResidue) << c;
  }
  // Up to 4 bytes from the register 0 are the shifted little-endian value.
  for (std::size_t n = 1; n <= 4; ++n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(bytes[i]) << (8 * i);
    // Starting from ~0 and complementing the result cancels the inversions that crc32 applies on
    // entry and exit, which leaves the raw register run from 0.
    EXPECT_EQ(~orvCrc(~0u, bytes.data(), n), crc::shift(v, n)) << n;
  }
}

TEST(CrcShift, SumOfShiftsMatchesTheSum) {
  std::vector<std::uint32_t> values, exponents;
  std::uint32_t expected = 0, seed = 7;
  for (int i = 0; i < 301; ++i) {  // odd: the last product is taken alone
    values.push_back(seed = seed * 1664525u + 1013904223u);
    // Only i == 100 gets an exponent of 1000000; every other exponent is below 30000.
    exponents.push_back(i == 100 ? 1000000u : (seed >> 8) % 30000u);  // some past the table
    expected ^= crc::shift(values.back(), exponents.back());
  }
  EXPECT_EQ(crc::sumOfShifts(values.data(), exponents.data(), values.size()), expected);
  std::uint64_t portable = 0;
  // The carry-less products are XORed unreduced and reduced once at the end; this equals the sum
  // of the reduced shifts because the reduction is linear over XOR.
  for (std::size_t i = 0; i < values.size(); ++i)
    portable ^= crc::detail::carrylessPortable(values[i], crc::power(exponents[i]));
  EXPECT_EQ(crc::detail::reduce(portable), expected);
  // A count of zero gives 0.
  EXPECT_EQ(crc::sumOfShifts(values.data(), exponents.data(), 0), 0u);
}
