// The WAVE reader on arbitrary bytes: it must never read outside the image, and what it accepts
// must describe whole frames inside it.
#include <cstdint>
#include <cstdlib>

#include "audio/wave_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const vl::WaveImage wave = vl::parseWave(data, size);
  if (wave.ok()) {
    if (wave.dataOffset > size || wave.dataSize > size - wave.dataOffset) std::abort();
    if (wave.dataSize % wave.format.bytesPerFrame() != 0) std::abort();
    volatile std::uint8_t sink = 0;
    for (std::size_t i = 0; i < wave.dataSize; i += 97) sink = sink + data[wave.dataOffset + i];
  } else if (wave.dataSize != 0) {
    std::abort();
  }
  return 0;
}
