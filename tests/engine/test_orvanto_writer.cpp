// The writer's layout and check values, checked against zlib and the fixed offsets of the format.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "engine/orvanto_bytes.h"
#include "orvanto_test_support.h"

using namespace vl;
using namespace vl::test;

namespace {

// Continues a zlib CRC-32 from `start`, so chained calls give the check of the joined ranges; the
// length is narrowed to zlib's `uInt`.
std::uint32_t zcrc(std::uint32_t start, const std::uint8_t *data, std::size_t length) {
  return static_cast<std::uint32_t>(crc32(start, data, static_cast<uInt>(length)));
}

// Reads through the format's own helpers at a byte offset; `image[at]` gives no bounds check, so
// `at` must lie inside the image.
std::uint32_t dword(const Image &image, std::size_t at) { return orv::getDword(&image[at]); }
std::uint16_t word(const Image &image, std::size_t at) { return orv::getWord(&image[at]); }

// Stored check of a block with W: crc over W first, then the data.
void expectBlockWithWord(const Image &image, std::size_t at, std::size_t length, const char *what) {
  // The layout is data, then a 2-byte word, then a 4-byte check, so each block takes length + 6
  // bytes: the identification at 0 has its word at 10, its check at 12, and the next block starts
  // at 16.
  const std::uint32_t afterWord = zcrc(0xFADA0005, &image[at + length], 2);
  EXPECT_EQ(dword(image, at + length + 2), zcrc(afterWord, &image[at], length)) << what;
}

// The 4-byte check follows the data directly; for entries and the footer it sits at 137..140.
void expectBlockWithoutWord(const Image &image, std::size_t at, std::size_t length, const char *what) {
  EXPECT_EQ(dword(image, at + length), zcrc(0xFADA0005, &image[at], length)) << what;
}

// Records every base it is handed and returns 8 bytes whose first dword is an absolute position,
// so a test can see whether the content was placed where the base said.
class RecordingProducer : public OrvantoSectionProducer {
 public:
  std::vector<std::uint8_t> produce(std::uint32_t base) override {
    bases.push_back(base);
    Image bytes(8);
    orv::putDword(bytes.data(), base + 143);  // an absolute position computed from the base
    orv::putDword(bytes.data() + 4, 0xC0FFEE);
    return bytes;
  }
  std::vector<std::uint32_t> bases;
};

}  // namespace

// The fixed blocks chain by the length + 6 rule: 0+10+6 = 16, 16+321+6 = 343, 343+10+6 = 359,
// 359+538+6 = 903.
TEST(OrvantoWriter, FixedBlocksHoldTheirFieldsAndChecks) {
  OrvantoModuleWriter w = sampleWriter();
  w.setBlockWord(OrvantoBlock::Identification, 0x1234);
  w.setBlockWord(OrvantoBlock::MainHeader, 0xBEEF);
  w.setBlockWord(OrvantoBlock::DirectoryHeader, 7);
  w.setBlockWord(OrvantoBlock::Properties, 0xFFFF);
  OrvantoModuleLayout layout;
  const Image image = w.build(&layout);

  EXPECT_EQ(std::memcmp(image.data(), "Orvanto\x1A\x01\x01", 10), 0);
  EXPECT_EQ(word(image, 10), 0x1234);
  expectBlockWithWord(image, 0, 10, "identification");
  EXPECT_EQ(word(image, 16 + 321), 0xBEEF);
  expectBlockWithWord(image, 16, 321, "main header");
  expectBlockWithWord(image, 343, 10, "directory header");
  expectBlockWithWord(image, 359, 538, "properties");

  EXPECT_EQ(image[16 + 149], 0);        // password flag
  EXPECT_EQ(word(image, 16 + 150), 0);  // user-area size
  EXPECT_EQ(std::memcmp(&image[16 + 152], sampleGuid().data(), 16), 0);
  EXPECT_EQ(word(image, 343), 4);  // every entry counts, kind 7 included
  EXPECT_EQ(orv::fixedText(&image[359], 128), sampleProperties().title);
  EXPECT_EQ(dword(image, 359 + 128), 0x030104C8u);
  EXPECT_EQ(image[359 + 132], 1);
  EXPECT_EQ(image[359 + 147], 0xF1);
  EXPECT_EQ(orv::fixedText(&image[359 + 154], 128), sampleProperties().text);
  EXPECT_EQ(orv::fixedText(&image[359 + 282], 256), sampleProperties().description);
  // With no user area, the first entry follows the properties block directly at 903.
  EXPECT_EQ(layout.firstEntryPosition, 903u);
  EXPECT_EQ(layout.userAreaPosition, 0u);
  EXPECT_EQ(layout.fileSize, image.size());
}

// Each entry holds its own position at +0 and the next entry's at +4; the next one starts 143
// bytes plus its content later, e.g. 903+143+40 = 1086.
TEST(OrvantoWriter, DirectoryIsChainedThroughEntryContent) {
  OrvantoModuleLayout layout;
  const Image image = sampleWriter().build(&layout);
  ASSERT_EQ(layout.entries.size(), 4u);
  const std::size_t contentSizes[] = {40, 3, 0, 1000};
  std::uint32_t expected = 903;
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const auto &e = layout.entries[i];
    EXPECT_EQ(e.position, expected) << i;
    EXPECT_EQ(dword(image, e.position), e.position) << i;
    EXPECT_EQ(dword(image, e.position + 4), e.nextPosition) << i;
    EXPECT_EQ(e.nextPosition, e.position + 143 + contentSizes[i]) << i;
    EXPECT_EQ(image[e.position + 8], e.kind) << i;
    EXPECT_EQ(orv::fixedText(&image[e.position + 9], 128), e.name) << i;
    expectBlockWithoutWord(image, e.position, 137, "entry");
    expected = e.nextPosition;
  }
  // Content begins at +143, two bytes past the end of the entry's check at +141.
  EXPECT_EQ(image[layout.entries[0].position + 143], 0xAB);  // content right after the spare bytes
  EXPECT_EQ(layout.footerPosition, expected);
  EXPECT_EQ(image[layout.footerPosition + 8], 1);
  EXPECT_EQ(dword(image, layout.footerPosition), layout.footerPosition);
  expectBlockWithoutWord(image, layout.footerPosition, 137, "footer");
  // The footer is 137 bytes plus its 4-byte check and ends the file.
  EXPECT_EQ(image.size(), layout.footerPosition + 141u);
}

TEST(OrvantoWriter, ProducerGetsTheEntryPositionAsBase) {
  auto producer = std::make_shared<RecordingProducer>();
  OrvantoModuleWriter w;
  w.setUserArea(Image(10, 0x42));
  w.addTable("a", producer);
  w.addTable("b", producer);
  OrvantoModuleLayout layout;
  const Image image = w.build(&layout);
  // The user area takes the first-entry slot at 903, and its size goes into the main header's word
  // at 16+150.
  EXPECT_EQ(layout.userAreaPosition, 903u);
  EXPECT_EQ(word(image, 16 + 150), 10);
  EXPECT_EQ(dword(image, 903 + 10), zcrc(0xFADA0005, &image[903], 10));  // the user area's 4 trailing bytes
  ASSERT_EQ(producer->bases.size(), 2u);
  // 903 + 10 bytes of user area + 4 check bytes = 917; the second base is 917 + 143 + 8 = 1068.
  EXPECT_EQ(producer->bases[0], 903u + 10 + 4);
  EXPECT_EQ(producer->bases[1], producer->bases[0] + 143 + 8);
  for (const auto base : producer->bases) EXPECT_EQ(dword(image, base + 143), base + 143);
}

// Names must fit a 128-byte field with at least one byte to spare, so 127 passes and 128 throws;
// the user-area size must fit in 16 bits.
TEST(OrvantoWriter, RejectsTextsThatDoNotFit) {
  OrvantoModuleWriter w;
  EXPECT_THROW(w.addTable(std::string(128, 'x')), std::length_error);
  EXPECT_NO_THROW(w.addTable(std::string(127, 'x')));
  OrvantoModuleProperties p;
  p.title = std::string(128, 't');
  w.setProperties(p);
  // Property lengths are checked only when `build` runs, not by `setProperties`.
  EXPECT_THROW(w.build(), std::length_error);
  p.title = std::string(127, 't');
  p.description = std::string(256, 'd');
  w.setProperties(p);
  EXPECT_THROW(w.build(), std::length_error);
  EXPECT_THROW(w.setUserArea(Image(65536)), std::length_error);
}

TEST(OrvantoWriter, SealRecomputesAPatchedBlock) {
  Image image = sampleWriter().build();
  const Image original = image;
  image[16 + 149] = 1;
  // Resealing recomputes the check at 16+321+2 = 339 over the word and the patched header.
  orvSealBlock(image, 16, 321, true);
  expectBlockWithWord(image, 16, 321, "resealed main header");
  EXPECT_NE(dword(image, 16 + 323), dword(original, 16 + 323));
  // A 137-byte block starting 10 bytes before the end would run past the image, so the call
  // throws.
  EXPECT_THROW(orvSealBlock(image, image.size() - 10, 137, false), std::out_of_range);
}

TEST(OrvantoWriter, WriteFileReplacesTheTarget) {
  TempFile file;
  file.write(Image(5, 1));
  sampleWriter().writeFile(file.path());
  std::ifstream in(file.path(), std::ios::binary);
  const Image written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, sampleWriter().build());
  // After the target is replaced, no file named path + ".tmp" is left.
  EXPECT_FALSE(std::filesystem::exists(file.path() + ".tmp"));
  EXPECT_THROW(sampleWriter().writeFile("/nonexistent-folder/x.cdb"), std::runtime_error);
}
