// libFuzzer target: the spot block appended to hot-spot pictures and the persisted "Spots" and
// "MaskItems" properties. Damage must raise EHotImageError, nothing else.
#include "controls/hot_spot.h"
#include "controls/hot_spot_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  vl::THotSpots spots;
  try {
    (void)vl::LoadFromTrailer(bytes, spots);
  } catch (const vl::EHotImageError &) {
  }
  try {
    vl::readSpotsProperty(bytes, spots);
    const QByteArray again = vl::writeSpotsProperty(spots);
    vl::THotSpots copy;
    if (!again.isEmpty()) vl::readSpotsProperty(again, copy);
  } catch (const vl::EHotImageError &) {
  }
  try {
    vl::readMaskItemsProperty(bytes, spots);
    (void)vl::writeMaskItemsProperty(spots);
  } catch (const vl::EHotImageError &) {
  }
  return 0;
}
