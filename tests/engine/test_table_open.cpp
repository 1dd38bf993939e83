/*
 * Builds Orvanto tables in memory with the fixtures and checks how they open and verify. Each test
 * makes a Module from table contents, may damage its image bytes and call rewrite, then opens the
 * table by name through Opened. The opening tests compare structure, information and error fields
 * (code, section, sequence, operation) with what the contents or the damage imply. The Verify
 * tests cover progress callbacks, record, index and table checks across read windows, and a file
 * cut short after opening, and the ByteSource tests run each case with and without a file mapping.
 * Damage inside a checked area is resealed where a case needs only a deeper check to find it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/crc.h"
#include "engine/file_mapping.h"
#include "engine/orvanto_block.h"
#include "engine/table_format.h"
#include "table_fixtures.h"

using namespace vl;
using namespace vl::test;

namespace {

// Builds a table from three words, adds a Memo column "Obs" (second argument 5) with a value in
// every record, and sets a description, flagA and values[2], so the tests can read each of them
// back; the tests expect three columns and two indexes from it.
OrvantoTableContents sample() {
  OrvantoTableContents s = wordTable({"pare", "siga", "atenção"});
  s.columns.push_back(C::Memo("Obs", 5));
  for (auto &r : s.records) r.push_back(S("observação"));
  s.description = cp("Placas de regulamentação");
  s.flagA = 1;
  s.values[2] = 77;
  return s;
}

// Recomputes a running check stored after `length` bytes from `from`.
void reseal(Image &image, std::size_t from, std::size_t length, std::uint32_t start) {
  // The check runs over `length` bytes starting at `from`, seeded with `start`, and is stored
  // little-endian in the four bytes right after them: a value 0x11223344 becomes the bytes 44 33
  // 22 11. The damage cases call it so a section's own check matches again and only the deeper
  // validation can fail.
  const std::uint32_t crc = orvCrc(start, image.data() + from, length);
  for (int i = 0; i < 4; ++i) image[from + length + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// One corruption case: `apply` edits the module image, and `code`, `section` and `sequence` are
// the LastError fields expected when the open fails.
struct Damage {
  const char *what;
  std::function<void(Module &)> apply;
  std::uint16_t code;
  std::uint32_t section, sequence;
};

}  // namespace

// The table name is given with blanks and in capitals, and FindColumn(" obs ") finds column 2, so
// names are expected to match after trimming and regardless of case; an unknown column gives -1.
TEST(TableOpen, ReadsStructureAndInformation) {
  Module m(sample());
  Opened o(m, "  PALAVRAS ");
  ASSERT_TRUE(o.open());
  auto &t = o.t();
  EXPECT_EQ(t.ColumnCount(), 3u);
  EXPECT_EQ(t.FindColumn(" obs "), 2);
  EXPECT_EQ(t.FindColumn("nada"), -1);
  EXPECT_EQ(t.IndexCount(), 2u);
  EXPECT_EQ(t.IndexByName("porpalavra"), 1);
  EXPECT_EQ(t.IndexOptions(1), 0x06);
  EXPECT_EQ(t.SegmentInfo(1, 0).first, 0);
  const auto defs = t.IndexDefinitions();
  ASSERT_EQ(defs.size(), 2u);
  // Index 0 is reported under the name <Primary>, and index 1 is the case-insensitive one over
  // Palavra.
  EXPECT_EQ(defs[0].name, "<Primary>");
  EXPECT_EQ(defs[1].fields, "Palavra");
  EXPECT_TRUE(defs[1].caseInsensitive);
  // GetInfo on o.table reports the header values sample() set: three records, three columns, two
  // indexes, check width 4, flagA, locale 0x0416, values[2] and the description.
  const TOrvanto_Table_Info info = o.table->GetInfo();
  EXPECT_EQ(info.RecordCount, 3u);
  EXPECT_EQ(info.ColumnCount, 3);
  EXPECT_EQ(info.IndexCount, 2);
  EXPECT_EQ(info.CheckWidth, 4);
  EXPECT_TRUE(info.FlagA);
  EXPECT_FALSE(info.FlagB);
  EXPECT_EQ(info.LocaleId, 0x0416u);
  EXPECT_EQ(info.Values[2], 77u);
  EXPECT_EQ(info.Description, cp("Placas de regulamentação"));
  // Right after opening, the cursor sits before the first record.
  EXPECT_EQ(t.State(), orvCsBeforeFirst);
  EXPECT_TRUE(t.Verify());
}

TEST(TableOpen, GetInfoOpensOnlyForTheCall) {
  Module m(sample());
  Opened o(m, "palavras");
  // GetInfo reads the header of a table that was never opened and leaves it closed afterwards.
  EXPECT_EQ(o.table->GetInfo().RecordCount, 3u);
  EXPECT_FALSE(o.table->IsOpen());
  o.table->SetTableName("nenhuma");
  // When the name matches no table, GetInfo raises code 152 with the operation "Active" instead of
  // returning.
  try {
    o.table->GetInfo();
    ADD_FAILURE();
  } catch (const EOrvanto_Engine_Error &e) {
    EXPECT_EQ(e.operation(), "Active");
    EXPECT_EQ(e.code(), 152);
  }
}

TEST(TableOpen, NamesAndMissingTables) {
  Module m(sample());
  Opened o(m, "");
  // An empty table name fails only at open time, with code 150 under "TB Open".
  try {
    o.table->OpenOrRaise();
    ADD_FAILURE();
  } catch (const EOrvanto_Engine_Error &e) {
    EXPECT_EQ(e.code(), 150);
    EXPECT_EQ(e.operation(), "TB Open");
  }
  // 127 characters is the longest name accepted; one more raises code 151 in SetTableName itself,
  // before any open.
  EXPECT_NO_THROW(o.table->SetTableName(std::string(127, 'x')));
  try {
    o.table->SetTableName(std::string(128, 'x'));
    ADD_FAILURE();
  } catch (const EOrvanto_Engine_Error &e) {
    EXPECT_EQ(e.code(), 151);
    EXPECT_EQ(e.operation(), "Table");
  }
  // The long name of x characters names no table, so Open returns false and records code 152 in
  // LastError instead of throwing.
  EXPECT_FALSE(o.table->Open());
  EXPECT_EQ(o.table->LastError().code, 152);
  EXPECT_FALSE(o.db.IsOpen());  // the database goes back to closed
}

TEST(TableOpen, ClosingTheDatabaseClosesItsTables) {
  Module m(sample());
  Opened o(m, "palavras");
  ASSERT_TRUE(o.open());
  // Closing the database closes the table opened through it, and the same table can then be opened
  // again.
  o.db.Close();
  EXPECT_FALSE(o.table->IsOpen());
  EXPECT_TRUE(o.open());
}

TEST(TableOpen, DamagedStructuresGiveTheirCodes) {
  // Offsets go through m.at; 484 is where the column section starts, and layout() gives the size
  // template, descriptor and block offsets. A single flipped bit gives code 153 from the check of
  // the section hit, and section and sequence say which section and which member of it.
  const Damage cases[] = {
      {"header check", [](Module &m) { m.image[m.at(143 + 20)] ^= 1; }, 153, 1, 0},
      {"properties check", [](Module &m) { m.image[m.at(204 + 100)] ^= 1; }, 153, 1, 0},
      {"size template check", [](Module &m) { m.image[m.at(m.layout().templateOffset + 4)] ^= 1; }, 153, 1, 1},
      {"column section check", [](Module &m) { m.image[m.at(484 + 4 + 1 + 2)] ^= 1; }, 153, 2, 0},
      {"invalid column type",
       [](Module &m) {
         // Second column's type byte: after column 0 (4 + 1 + 7 + 1 bytes).
         const std::size_t c1 = m.at(484 + 4 + 1 + 7 + 1);
         // Type 8 is written and the column check is resealed, so the check passes and the open
         // must fail on the type of column 1 (sequence 1).
         m.image[c1] = 8;
         // The column check covers from 484 up to four bytes before the size template and is
         // seeded with orv::kColumnsStart + 3.
         reseal(m.image, m.at(484), m.layout().templateOffset - 484 - 4, orv::kColumnsStart + 3);
       },
       153, 2, 1},
      {"blank column name",
       [](Module &m) {
         m.image[m.at(484 + 4 + 1 + 7 + 1 + 4 + 1)] = ' ';  // "N" -> " "
         reseal(m.image, m.at(484), m.layout().templateOffset - 484 - 4, orv::kColumnsStart + 3);
       },
       153, 2, 1},
      {"index descriptor check", [](Module &m) { m.image[m.at(m.layout().descriptorsOffset + 5)] ^= 1; }, 153, 3, 0},
      {"distinct count zero",
       [](Module &m) {
         // The four bytes at offset 1 + 128 + 1 into the first descriptor are zeroed, and the
         // descriptor is resealed over its 140 bytes (1 + 128 + 1 + 4 + 3 + 3) from
         // orv::kIndexStart + 2, so the open fails with code 160, section 0, sequence 1, not with
         // a check error.
         const std::size_t d = m.at(m.layout().descriptorsOffset + 1 + 128 + 1);
         for (int i = 0; i < 4; ++i) m.image[d + i] = 0;
         reseal(m.image, m.at(m.layout().descriptorsOffset), 1 + 128 + 1 + 4 + 3 + 3, orv::kIndexStart + 2);
       },
       160, 0, 1},
      {"duplicate bits above 32",
       [](Module &m) {
         // The byte keeps 0x40 set and carries 33 in its low bits, past the 32 the case name
         // gives; the same reseal leaves only that value to fail.
         m.image[m.at(m.layout().descriptorsOffset + 1 + 128 + 1 + 4)] = 0x40 | 33;
         reseal(m.image, m.at(m.layout().descriptorsOffset), 1 + 128 + 1 + 4 + 3 + 3, orv::kIndexStart + 2);
       },
       160, 0, 1},
      {"primary marker", [](Module &m) { m.image[m.at(m.layout().blockOffsets[0])] = '?'; }, 153, 3, 0},
      {"secondary marker", [](Module &m) { m.image[m.at(m.layout().blockOffsets[1])] = '?'; }, 153, 3, 1},
      {"truncated file", [](Module &m) { m.image.resize(m.at(m.layout().blockOffsets[1]) + 1); }, 120, 123, 0},
  };
  // Each case starts from a fresh module so damage never builds up, and rewrite runs after apply
  // and before Opened. The marker cases replace the first byte of an index block with '?'. The
  // truncated file ends one byte past the start of the secondary block, and for it only code 120
  // and section 123 are compared, not the sequence.
  for (const auto &c : cases) {
    Module m(sample());
    c.apply(m);
    m.rewrite();
    Opened o(m, "palavras");
    EXPECT_FALSE(o.open()) << c.what;
    const auto e = o.table->LastError();
    EXPECT_EQ(e.code, c.code) << c.what;
    EXPECT_EQ(e.section, c.section) << c.what;
    if (c.code != 120) {
      EXPECT_EQ(e.sequence, c.sequence) << c.what;
    }
    // A failed open must leave the table closed.
    EXPECT_FALSE(o.table->IsOpen()) << c.what;
  }
}

TEST(TableOpen, SecondaryIndexOnEmptyTableCannotBeWritten) {
  OrvantoTableContents s = wordTable({});
  // With no records, the Module constructor is expected to throw std::invalid_argument for the
  // table wordTable gives.
  EXPECT_THROW(Module m(s), std::invalid_argument);
}

TEST(TableOpen, EmptyTableWithoutIndexesOpensAndVerifies) {
  OrvantoTableContents s = wordTable({});
  // Clearing the indexes is what lets an empty table be written at all, as the previous test
  // shows.
  s.indexes.clear();
  Module m(s);
  Opened o(m, "palavras");
  ASSERT_TRUE(o.open());
  // An empty table opens in state orvCsEmpty; Next finds nothing, ReadRecord still returns true,
  // and Verify passes.
  EXPECT_EQ(o.t().State(), orvCsEmpty);
  EXPECT_FALSE(o.t().Next(o.buffer.data()));
  EXPECT_TRUE(o.t().ReadRecord(o.buffer.data()));
  EXPECT_TRUE(o.t().Verify());
}

TEST(TableVerify, ProgressRunsFromZeroTo101AndCanStop) {
  // 300 records give Verify enough steps to report many distinct percentages.
  std::vector<const char *> words(300, "palavra");
  Module m(wordTable(words));
  Opened o(m, "palavras");
  ASSERT_TRUE(o.open());
  std::vector<int> seen;
  auto record = [&](void *, std::uint8_t percent, bool &) { seen.push_back(percent); };
  // The cursor is moved to record 7 first so the test can see Verify put it back.
  o.t().GoTo(7);
  EXPECT_TRUE(o.t().Verify(record, nullptr));
  EXPECT_EQ(o.t().Position(), 7u);  // the cursor comes back
  ASSERT_GE(seen.size(), 3u);
  // The percentages start at 0 and reach 100, and a final 101 comes after that; the loop requires
  // each value up to the 100 to rise strictly.
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 101);
  EXPECT_EQ(seen[seen.size() - 2], 100);
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  int calls = 0;
  // Setting proceed to false at 50 stops Verify, which then returns false; since the values rise
  // strictly, at most 51 calls lead up to the 50, well under the limit of 60.
  auto stop = [&](void *, std::uint8_t percent, bool &proceed) {
    ++calls;
    if (percent == 50) proceed = false;
  };
  EXPECT_FALSE(o.t().Verify(stop, nullptr));
  EXPECT_LT(calls, 60);
}

// Every case opens cleanly, so the damage sits only where Verify looks: a record byte, a secondary
// index entry, or the check of the primary index block, with check widths 4, 2 or 0 and with or
// without a Blob column.
TEST(TableVerify, DamageFoundByVerify) {
  enum Damage { kRecord, kIndexEntry, kPrimaryCheck };
  struct Case {
    const char *what;
    std::uint8_t k;
    bool blobs;
    Damage damage;
  };
  const Case cases[] = {{"record byte, K=4", 4, false, kRecord},
                        {"record byte, K=0", 0, false, kRecord},
                        {"index entry", 2, false, kIndexEntry},
                        {"record byte with blobs", 4, true, kRecord},
                        {"primary index block check", 4, false, kPrimaryCheck},
                        {"primary index block check, with blobs", 4, true, kPrimaryCheck}};
  for (const auto &c : cases) {
    OrvantoTableContents s = wordTable({"um", "dois", "tres"});
    s.checkWidth = c.k;
    if (c.blobs) {
      s.columns.push_back(C::Blob("B"));
      for (auto &r : s.records) r.push_back(S("x"));
    }
    Module m(s);
    // The flipped byte is recordAddresses[1] + 3, three bytes into the second record.
    if (c.damage == kRecord) m.image[m.at(m.layout().recordAddresses[1] + 1 + 1 + 1)] ^= 0x01;
    // The flipped byte is the second byte of the secondary index block.
    if (c.damage == kIndexEntry) m.image[m.at(m.layout().blockOffsets[1] + 1)] ^= 0x01;
    if (c.damage == kPrimaryCheck) {  // after the entries (the primary index has no jump table)
      const OrvantoTableLayout &l = m.layout();
      // With no jump table the block holds one byte, one entry per record, then its check; with
      // three records and an entry width w, the flipped byte is at blockOffsets[0] + 1 + 3w.
      ASSERT_EQ(l.jumpOffsets[0], 0u);
      m.image[m.at(l.blockOffsets[0] + 1 + l.entryWidths[0] * std::uint32_t(l.recordAddresses.size()))] ^= 0x01;
    }
    // Nothing is resealed here, so the stale checks are what Verify must catch.
    m.rewrite();
    Opened o(m, "palavras");
    ASSERT_TRUE(o.open()) << c.what;
    EXPECT_FALSE(o.t().Verify()) << c.what;
  }
}

// Verify takes the bytes from a mapping of the file, or reads them when the system gives none.
class ByteSource : public testing::TestWithParam<bool> {
 protected:
  // SetUp turns file mapping on or off for the whole test, and TearDown turns it back on so later
  // tests run with mapping enabled.
  void SetUp() override { OrvantoFileMapping::setEnabled(GetParam()); }
  void TearDown() override { OrvantoFileMapping::setEnabled(true); }
};
// Each ByteSource test runs twice, named Mapped and Read.
INSTANTIATE_TEST_SUITE_P(TableVerify, ByteSource, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "Mapped" : "Read"; });

namespace {

// Verify passes on the module as written; then `damage` changes the record ending at `end` (the
// first, a middle and the last record in turn) and Verify must give `verified`.
void verifyWithDamagedRecords(Module &m, const char *table, const std::string &what,
                              const std::function<void(Module &, std::uint32_t end)> &damage, bool verified) {
  {
    // The undamaged module must verify first; the block closes that table before the image
    // changes.
    Opened o(m, table);
    ASSERT_TRUE(o.open()) << what;
    EXPECT_TRUE(o.t().Verify()) << what;
  }
  const OrvantoTableLayout &l = m.layout();
  // The undamaged image is restored before each damage, so each run changes one record only.
  const Image original = m.image;
  // The damaged records are 0, size / 2 and size - 1; with 24000 records that is 0, 12000 and
  // 23999.
  for (const std::size_t r : {std::size_t(0), l.recordAddresses.size() / 2, l.recordAddresses.size() - 1}) {
    m.image = original;
    // Record r ends where record r + 1 starts, or at recordEnd for the last record.
    damage(m, r + 1 < l.recordAddresses.size() ? l.recordAddresses[r + 1] : l.recordEnd);
    m.rewrite();
    Opened o(m, table);
    ASSERT_TRUE(o.open()) << what;
    EXPECT_EQ(o.t().Verify(), verified) << what << ", record " << r;
  }
}

}  // namespace

// Tables larger than Verify's read window (a record longer than it, too), with one record's stored
// check changed and the table check value resealed to match, so only the record check can find it.
TEST_P(ByteSource, RecordChecksAcrossReadWindows) {
  struct Case {
    const char *what;
    std::uint8_t k;
    std::size_t memo;
    bool recordChecked;
  };
  // recordChecked says whether the changed stored check makes Verify fail; it is false for the two
  // cases with a Memo or Blob column, where Verify is expected to pass.
  const Case cases[] = {{"K=4", 4, 0, true},
                        {"K=1", 1, 0, true},
                        {"K=3", 3, 0, true},
                        {"K=2 with a Memo", 2, 40, false},
                        {"K=4 with a record longer than the window", 4, 1536 * 1024, false}};
  for (const auto &c : cases) {
    OrvantoTableContents s;
    s.name = "longa";
    s.checkWidth = c.k;
    s.columns = {C::String("Texto", 200), C::Fixed("N", orv::ctInteger)};
    // A length above 0xFFFF chooses a Blob column instead of a Memo.
    if (c.memo) s.columns.push_back(c.memo > 0xFFFF ? C::Blob("M") : C::Memo("M"));
    // 24000 records whose text adds up to 96 x characters span several read windows; in the last
    // case record 5 holds 1536 * 1024 bytes of Blob.
    for (int i = 0; i < 24000; ++i) {
      std::string text = "registro " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
      s.records.push_back({text, I(i)});
      if (c.memo) s.records.back().push_back(std::string(i == 5 ? c.memo : std::size_t(i % 50), 'm'));
    }
    Module m(s);
    const auto changeStoredCheck = [&c](Module &mod, std::uint32_t end) {
      const OrvantoTableLayout &l = mod.layout();
      // The stored check is taken to be the record's last k bytes, so with k = 4 and end = 1000 it
      // starts at 996.
      const std::uint32_t changed = end - c.k;  // first stored check byte
      mod.image[mod.at(changed)] ^= 0x5A;
      // The table check is linear in the bytes: crc(t, M xor D) = crc(t, M) xor crc(0, D) xor crc(0, zeros).
      std::vector<std::uint8_t> delta(l.recordEnd - changed, 0);
      // Zeroes of the length from the changed byte to recordEnd give crc(0, zeros); delta then
      // marks the one xored byte, and both terms are xored into the old value, which treats the
      // table check as ending at recordEnd.
      const std::uint32_t zeros = orvCrc(0, delta.data(), delta.size());
      delta[0] = 0x5A;
      const std::uint32_t sealed = l.tableCheck ^ orvCrc(0, delta.data(), delta.size()) ^ zeros;
      std::uint8_t *header = &mod.image[mod.at(orv::kTableHeaderOffset)];
      // The resealed table check goes into header bytes 2 to 5, little-endian.
      for (int i = 0; i < 4; ++i) header[2 + i] = static_cast<std::uint8_t>(sealed >> (8 * i));
      // Changing the table check would fail the header's own check, so that check is recomputed
      // over kTableHeaderSize bytes with the 16-bit word stored right after them, and written into
      // the four bytes after that word.
      const auto word =
          static_cast<std::uint16_t>(header[orv::kTableHeaderSize] | header[orv::kTableHeaderSize + 1] << 8);
      const std::uint32_t check = orv::blockCheck(header, orv::kTableHeaderSize, word);
      for (int i = 0; i < 4; ++i) header[orv::kTableHeaderSize + 2 + i] = static_cast<std::uint8_t>(check >> (8 * i));
    };
    verifyWithDamagedRecords(m, "longa", c.what, changeStoredCheck, !c.recordChecked);
  }
}

// Every record layout Verify meets, over several read windows: with and without a sizes area,
// record checks of every width, checks through the table check value alone (blob columns, K=0).
// A changed body byte in the first, a middle or the last record must be found in each.
TEST_P(ByteSource, EveryRecordLayoutAcrossWindows) {
  struct Case {
    const char *what;
    std::uint8_t k;
    int layout;
  };
  // layout 0 has only fixed-size columns; 1 adds a String, 2 a String and a Memo, 3 a String and a
  // Blob, and 4 a String and eight Memos.
  const Case cases[] = {{"fixed columns, K=4", 4, 0},
                        {"fixed columns, K=0", 0, 0},
                        {"String, K=1", 1, 1},
                        {"String, K=3", 3, 1},
                        {"String, K=0", 0, 1},
                        {"String and Memo, K=4", 4, 2},
                        {"String and Blob, K=2", 2, 3},
                        {"String and Memo, K=0", 0, 2},
                        {"String and eight Memos (a long head), K=4", 4, 4}};
  for (const auto &c : cases) {
    OrvantoTableContents s;
    s.name = "camadas";
    s.checkWidth = c.k;
    s.columns = {C::Fixed("N", orv::ctInteger), C::Bytes("B", 6)};
    if (c.layout >= 1) s.columns.push_back(C::String("Texto", 300, 2));
    if (c.layout == 2) s.columns.push_back(C::Memo("M", 8));
    if (c.layout == 3) s.columns.push_back(C::Blob("M"));
    if (c.layout == 4)
      for (int m = 0; m < 8; ++m) s.columns.push_back(C::Memo("M" + std::to_string(m), 8));
    for (int i = 0; i < 3000; ++i) {
      s.records.push_back({I(i), std::string("b" + std::to_string(i % 7))});
      // The String lengths, i * 37 % 290, stay under 290 and so within the column's 300; every
      // fifth Memo or Blob value is empty.
      if (c.layout >= 1)
        s.records.back().push_back(
            std::string(static_cast<std::size_t>(i * 37 % 290), static_cast<char>('a' + i % 26)));
      if (c.layout == 2 || c.layout == 3)
        s.records.back().push_back(std::string(static_cast<std::size_t>(i % 5 == 0 ? 0 : i % 400), 'm'));
      if (c.layout == 4)
        for (int m = 0; m < 8; ++m)
          s.records.back().push_back(std::string(static_cast<std::size_t>((i + m) % 60), 'm'));
    }
    Module m(s);
    // The flipped byte is the one just before the stored check, end - k - 1; with k = 0 it is the
    // record's last byte, found only through the table check.
    const auto changeLastBodyByte = [&c](Module &mod, std::uint32_t end) { mod.image[mod.at(end - c.k - 1)] ^= 0x20; };
    // Every layout expects Verify to fail.
    verifyWithDamagedRecords(m, "camadas", c.what, changeLastBodyByte, false);
  }
}

// Another program cuts the file short after the table was opened: Verify fails with a read
// error, with and without record checks, and the process goes on.
TEST_P(ByteSource, FileCutShortAfterOpeningIsAReadError) {
  // Each pass writes 20000 records, once without and once with a Memo column.
  for (const bool blobs : {false, true}) {
    OrvantoTableContents s;
    s.name = "cortada";
    s.columns = {C::String("Texto", 200)};
    if (blobs) s.columns.push_back(C::Memo("M"));
    for (int i = 0; i < 20000; ++i) {
      s.records.push_back({"registro " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), 'x')});
      if (blobs) s.records.back().push_back(std::string(static_cast<std::size_t>(i % 40), 'm'));
    }
    Module m(s);
    Opened o(m, "cortada");
    ASSERT_TRUE(o.open());
    // A first pass leaves the file mapped; the cut comes under that mapping.
    EXPECT_TRUE(o.t().Verify()) << "blobs " << blobs;
    const OrvantoTableLayout &l = m.layout();
    // The file is cut at the start of the middle record, so every later record lies past its end.
    std::filesystem::resize_file(m.file->path(), m.at(l.recordAddresses[l.recordAddresses.size() / 2]));
    EXPECT_FALSE(o.t().Verify()) << "blobs " << blobs;
    // The failure is reported as code 120 in section orv::kIoReading, the same code the
    // truncated-file open case expects.
    EXPECT_EQ(o.t().LastError().code, 120) << "blobs " << blobs;
    EXPECT_EQ(o.t().LastError().section, orv::kIoReading) << "blobs " << blobs;
  }
}
