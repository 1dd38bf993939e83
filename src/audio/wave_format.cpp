#include "audio/wave_format.h"

#include <cstring>

namespace vl {

namespace {

std::uint16_t le16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t *p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t *p, const char *tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail of the PCM sub-format GUID {00000001-0000-0010-8000-00AA00389B71} after its first two bytes.
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

WaveError readFormat(const std::uint8_t *p, std::size_t size, WaveFormat &format) {
  if (size < 16) return WaveError::NoFormat;
  std::uint16_t tag = le16(p);
  if (tag == kFormatExtensible) {
    if (size < 40 || le16(p + 16) < 22) return WaveError::NotPcm;
    if (std::memcmp(p + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0) return WaveError::NotPcm;
    tag = le16(p + 24);
  }
  if (tag != kFormatPcm) return WaveError::NotPcm;
  format.channels = le16(p + 2);
  format.sampleRate = le32(p + 4);
  format.bitsPerSample = le16(p + 14);
  if (format.channels != 1 && format.channels != 2) return WaveError::BadChannels;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return WaveError::BadBits;
  if (format.sampleRate == 0 || format.sampleRate > 384000) return WaveError::BadRate;
  if (le16(p + 12) != format.bytesPerFrame()) return WaveError::BadBlockAlign;
  return WaveError::None;
}

void put16(std::string &s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string &s, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

const char *waveErrorText(WaveError error) {
  switch (error) {
    case WaveError::None: return "";
    case WaveError::NotRiff: return "O arquivo não é um áudio WAVE (RIFF).";
    case WaveError::NoFormat: return "O áudio WAVE não descreve seu formato.";
    case WaveError::NotPcm: return "O áudio WAVE está comprimido; só é tocado áudio PCM.";
    case WaveError::BadChannels: return "O áudio WAVE não é mono nem estéreo.";
    case WaveError::BadBits: return "O áudio WAVE não tem 8 nem 16 bits por amostra.";
    case WaveError::BadRate: return "O áudio WAVE tem uma taxa de amostragem inválida.";
    case WaveError::BadBlockAlign: return "O áudio WAVE tem um tamanho de quadro inválido.";
    case WaveError::NoData: return "O áudio WAVE não contém dados de som.";
  }
  return "";
}

WaveImage parseWave(const std::uint8_t *data, std::size_t size) {
  WaveImage image;
  if (!data || size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE")) {
    image.error = WaveError::NotRiff;
    return image;
  }
  // The RIFF size may be wrong (files cut short or padded by other programs): the bytes present count.
  std::size_t end = size;
  const std::uint64_t declared = std::uint64_t{le32(data + 4)} + 8;
  if (declared >= 12 && declared < end) end = static_cast<std::size_t>(declared);
  bool haveFormat = false, haveData = false;
  WaveError formatError = WaveError::NoFormat;
  std::size_t pos = 12;
  while (end - pos >= 8 && !(haveFormat && haveData)) {
    const std::uint8_t *chunk = data + pos;
    const std::uint32_t chunkSize = le32(chunk + 4);
    const std::size_t body = pos + 8;
    const std::size_t available = end - body;
    if (tagIs(chunk, "fmt ") && !haveFormat) {
      formatError = chunkSize <= available ? readFormat(chunk + 8, chunkSize, image.format) : WaveError::NoFormat;
      if (formatError != WaveError::None) break;
      haveFormat = true;
    } else if (tagIs(chunk, "data") && !haveData) {
      image.dataOffset = body;
      image.dataSize = chunkSize < available ? chunkSize : available;
      haveData = true;
    }
    if (chunkSize >= available) break;
    pos = body + chunkSize + (chunkSize & 1u);
    if (pos > end) break;
  }
  if (!haveFormat) {
    image.error = formatError;
  } else if (!haveData) {
    image.error = WaveError::NoData;
  } else {
    image.dataSize -= image.dataSize % image.format.bytesPerFrame();
  }
  if (!image.ok()) image.dataOffset = image.dataSize = 0;
  return image;
}

std::string waveHeader(const WaveFormat &format, std::uint32_t dataSize) {
  std::string h;
  h.reserve(kWaveHeaderSize);
  h += "RIFF";
  put32(h, 36u + dataSize + (dataSize & 1u));
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, kFormatPcm);
  put16(h, format.channels);
  put32(h, format.sampleRate);
  put32(h, format.sampleRate * format.bytesPerFrame());
  put16(h, static_cast<std::uint16_t>(format.bytesPerFrame()));
  put16(h, format.bitsPerSample);
  h += "data";
  put32(h, dataSize);
  return h;
}

}  // namespace vl
