// The stored document list and postings: they read back as written, and damaged bytes give
// IndexFormatError (never a crash, a hang or a huge allocation).
#include <gtest/gtest.h>

#include <random>

#include "reference/fulltext/index_format.h"

using namespace vl::fulltext;

namespace {

// Builds three tables and five documents covering every kind. The fields include an empty one
// (record 2 has lengths 2, 1, 0, 30) and a text of 100000 words, so the encoding has to carry both
// very small and very large numbers.
DocumentTable sampleDocuments() {
  DocumentTable t;
  // The third name holds a byte above 0x7F; the round trip below compares the names byte for byte.
  t.tables = {"toc", "Placas", "Dicion\xE1rio"};
  t.documents = {
      {DocumentKind::Topic, 0, 1, {3, 400}},       {DocumentKind::Topic, 0, 7, {2, 1}},
      {DocumentKind::Record, 1, 2, {2, 1, 0, 30}}, {DocumentKind::Term, 2, 150, {1, 60}},
      {DocumentKind::Topic, 0, 9, {1, 100000}},
  };
  return t;
}

// The postings are in ascending document order, and each position is below its document's length.
// Document 0 has length 3 + 400 = 403, so 402 is its last position; document 2 has length 33, so
// 32 is its last; document 4 has length 100001, so 100000 is its last.
std::vector<Posting> samplePostings() {
  return {{0, {0, 2, 3, 50, 402}}, {2, {32}}, {3, {0}}, {4, {1, 99999, 100000}}};
}

}  // namespace

TEST(IndexFormat, DocumentsReadBackAsWritten) {
  const DocumentTable t = sampleDocuments();
  const DocumentTable back = decodeDocuments(encodeDocuments(t));
  ASSERT_EQ(back.tables, t.tables);
  ASSERT_EQ(back.documents.size(), t.documents.size());
  for (std::size_t i = 0; i < t.documents.size(); ++i) {
    EXPECT_EQ(back.documents[i].kind, t.documents[i].kind);
    EXPECT_EQ(back.documents[i].table, t.documents[i].table);
    EXPECT_EQ(back.documents[i].record, t.documents[i].record);
    EXPECT_EQ(back.documents[i].fieldLengths, t.documents[i].fieldLengths);
  }
  // length() sums the field lengths: 2 + 1 + 0 + 30 = 33.
  EXPECT_EQ(t.documents[2].length(), 33u);
  // Positions 0 and 1 fall in field 0 and position 2 in field 1. Field 2 is empty, so position 3
  // opens field 3, and a position past the end (500 against a length of 33) still reports the last
  // field.
  EXPECT_EQ(t.documents[2].fieldOf(1), 0u);
  EXPECT_EQ(t.documents[2].fieldOf(2), 1u);
  EXPECT_EQ(t.documents[2].fieldOf(3), 3u);  // the empty field holds nothing
  EXPECT_EQ(t.documents[2].fieldOf(500), 3u);
}

TEST(IndexFormat, PostingsReadBackAsWritten) {
  const DocumentTable t = sampleDocuments();
  const auto postings = samplePostings();
  // The decoder takes the same document table as the encoder, since it checks positions against
  // document lengths, as the "position beyond the document" case shows.
  const auto back = decodePostings(encodePostings(postings, t), t);
  ASSERT_EQ(back.size(), postings.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].document, postings[i].document);
    EXPECT_EQ(back[i].positions, postings[i].positions);
  }
}

TEST(IndexFormat, RandomPostingsReadBackAsWritten) {
  // The fixed seed makes every run produce the same postings.
  std::mt19937 random(20);
  DocumentTable t;
  t.tables = {"toc"};
  // 300 documents, each with a caption of 1 to 3 words and a text of 0 to 1999 words.
  for (std::uint32_t d = 0; d < 300; ++d)
    t.documents.push_back(
        {DocumentKind::Topic, 0, d + 1, {std::uint32_t(1 + random() % 3), std::uint32_t(random() % 2000)}});
  for (int round = 0; round < 200; ++round) {
    std::vector<Posting> postings;
    for (std::uint32_t d = 0; d < t.documents.size(); ++d) {
      // round % 40 sets how many documents are chosen. Round 0 divides by 1, so every document is
      // kept; round 39 keeps about one in 40.
      if (random() % (1 + round % 40) != 0) continue;
      Posting p{d, {}};
      const std::uint32_t length = t.documents[d].length();
      for (std::uint32_t pos = 0; pos < length; ++pos)
        if (random() % (1 + round % 7 * 30) == 0) p.positions.push_back(pos);
      // A posting with no positions gets the document's last valid position. The length is at
      // least 1 because every caption has 1 to 3 words.
      if (p.positions.empty()) p.positions.push_back(length - 1);
      postings.push_back(std::move(p));
    }
    // encodePostings refuses an empty list (see the last test), so those rounds are skipped.
    if (postings.empty()) continue;
    const auto back = decodePostings(encodePostings(postings, t), t);
    ASSERT_EQ(back.size(), postings.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      ASSERT_EQ(back[i].document, postings[i].document);
      ASSERT_EQ(back[i].positions, postings[i].positions);
    }
  }
}

TEST(IndexFormat, DamagedBytesAreReported) {
  const DocumentTable t = sampleDocuments();
  const std::string documents = encodeDocuments(t);
  const std::string postings = encodePostings(samplePostings(), t);
  struct Case {
    const char *name;
    std::string bytes;
    bool isDocuments;
  } cases[] = {
      {"empty document list", "", true},
      {"wrong magic", "VLW2" + documents.substr(4), true},
      {"document list cut short", documents.substr(0, documents.size() - 1), true},
      {"bytes after the document list", documents + "x", true},
      {"unknown document kind", std::string("VLW1\x01\x01x\x01\x07\x00\x01\x01\x05", 13), true},
      {"table number beyond the tables", std::string("VLW1\x01\x01x\x01\x00\x01\x01\x01\x05", 13), true},
      {"no fields", std::string("VLW1\x01\x01x\x01\x00\x00\x01\x00", 12), true},
      {"nine fields", std::string("VLW1\x01\x01x\x01\x00\x00\x01\x09", 12) + std::string(9, '\x01'), true},
      {"overlong varint", std::string("VLW1\xFF\xFF\xFF\xFF\xFF\x01", 10), true},
      {"empty postings", "", false},
      {"no documents", std::string("\x00\x00", 2), false},
      {"more documents than the list", std::string("\x06\x00\xFF", 3), false},
      {"rice parameter too large", std::string("\x01\x19\x00", 3), false},
      {"postings cut short", postings.substr(0, postings.size() - 1), false},
      {"bytes after the postings", postings + std::string(1, '\0'), false},
      // one entry: document 1 (gap 1, k 0: 10), count 1 (gamma: 1), position 3 of a document of
      // length 3 (j 1: 10 1): 1011 0100, past the end
      {"position beyond the document", std::string("\x01\x00\xB4", 3), false},
      {"all ones", std::string("\x04\x00", 2) + std::string(40, '\xFF'), false},
  };
  // Each case must throw IndexFormatError itself, and not some other exception. The case name is
  // printed when a case fails.
  for (const Case &c : cases) {
    EXPECT_THROW(c.isDocuments ? (void)decodeDocuments(c.bytes) : (void)decodePostings(c.bytes, t), IndexFormatError)
        << c.name;
  }
}

// Every cut and every flipped bit of valid postings either reads as a valid list or is reported.
TEST(IndexFormat, EveryCutAndFlippedBitIsSafe) {
  const DocumentTable t = sampleDocuments();
  const std::string postings = encodePostings(samplePostings(), t);
  // A damaged input passes if it throws IndexFormatError or if it decodes to a list that keeps the
  // invariants: strictly increasing document numbers within the table, and non-empty sorted
  // positions below the document's length. Any other exception escapes the try block and fails the
  // test.
  const auto check = [&](const std::string &bytes) {
    try {
      std::int64_t previous = -1;
      for (const Posting &p : decodePostings(bytes, t)) {
        ASSERT_GT(static_cast<std::int64_t>(p.document), previous);
        ASSERT_LT(p.document, t.documents.size());
        previous = p.document;
        ASSERT_FALSE(p.positions.empty());
        ASSERT_TRUE(std::is_sorted(p.positions.begin(), p.positions.end()));
        ASSERT_LT(p.positions.back(), t.documents[p.document].length());
      }
    } catch (const IndexFormatError &) {
    }
  };
  // Every proper prefix is tried, the empty one included.
  for (std::size_t n = 0; n < postings.size(); ++n) check(postings.substr(0, n));
  for (std::size_t bit = 0; bit < postings.size() * 8; ++bit) {
    std::string damaged = postings;
    // bit / 8 picks the byte and bit % 8 the bit within it; for example, bit 13 flips 0x20 in byte
    // 1.
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    check(damaged);
  }
}

TEST(IndexFormat, WriterRefusesWhatItCannotStore) {
  const DocumentTable t = sampleDocuments();
  // The writer reports bad input with std::invalid_argument, while the reader uses
  // IndexFormatError.
  EXPECT_THROW(encodePostings({}, t), std::invalid_argument);
  EXPECT_THROW(encodePostings({{1, {0}}, {0, {0}}}, t), std::invalid_argument);  // out of order
  EXPECT_THROW(encodePostings({{1, {3}}}, t), std::invalid_argument);            // length 3
  EXPECT_THROW(encodePostings({{9, {0}}}, t), std::invalid_argument);            // no such document
  DocumentTable bad = t;
  // A document with no fields cannot be written, just as the "no fields" case is refused on
  // reading.
  bad.documents[0].fieldLengths.clear();
  EXPECT_THROW(encodeDocuments(bad), std::invalid_argument);
}
