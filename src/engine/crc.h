#pragma once
// The engine's check value: CRC-32 (zlib's convention) continued from a block-specific start value.
#include <cstddef>
#include <cstdint>

namespace vl {

std::uint32_t orvCrc(std::uint32_t start, const void *data, std::size_t length);

}  // namespace vl
