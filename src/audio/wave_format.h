#pragma once
// RIFF WAVE images: reading the PCM description and data of a wave file in memory, and the
// 44-byte header of a PCM wave file. Plain C++ (no Qt), so the reader can be fuzzed on its own.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

struct WaveFormat {
  std::uint16_t channels = 1;        // 1 or 2
  std::uint32_t sampleRate = 22050;  // frames per second
  std::uint16_t bitsPerSample = 16;  // 8 (unsigned) or 16 (signed, little-endian)
  std::uint32_t bytesPerFrame() const { return static_cast<std::uint32_t>(channels) * (bitsPerSample / 8u); }
  bool operator==(const WaveFormat &) const = default;
};

enum class WaveError : std::uint8_t {
  None,
  NotRiff,        // no "RIFF" ... "WAVE" header
  NoFormat,       // no complete "fmt " chunk
  NotPcm,         // a compressed or floating-point encoding
  BadChannels,    // neither mono nor stereo
  BadBits,        // neither 8 nor 16 bits per sample
  BadRate,        // rate 0 or above 384 kHz
  BadBlockAlign,  // the frame size does not match channels and bits
  NoData,         // no "data" chunk
};

// Portuguese text for the user.
const char *waveErrorText(WaveError error);

struct WaveImage {
  WaveError error = WaveError::None;
  WaveFormat format;
  std::size_t dataOffset = 0;  // the PCM bytes: [dataOffset, dataOffset + dataSize)
  std::size_t dataSize = 0;    // whole frames only; a data chunk cut short is played up to the cut
  bool ok() const { return error == WaveError::None; }
};

// Chunks may come in any order; odd-sized chunks are followed by one pad byte; unknown chunks
// are skipped. WAVE_FORMAT_EXTENSIBLE is accepted when its sub-format is PCM.
WaveImage parseWave(const std::uint8_t *data, std::size_t size);

inline constexpr std::size_t kWaveHeaderSize = 44;
// A canonical header ("RIFF", "fmt " of 16 bytes, "data") for `dataSize` bytes of PCM.
std::string waveHeader(const WaveFormat &format, std::uint32_t dataSize);

}  // namespace vl
