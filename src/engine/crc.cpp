#include "engine/crc.h"

#include <libdeflate.h>

namespace vl {

std::uint32_t orvCrc(std::uint32_t start, const void *data, std::size_t length) {
  // libdeflate answers a null buffer with its initial value, not with `start`.
  if (length == 0) return start;
  return libdeflate_crc32(start, data, length);
}

}  // namespace vl
