// Any bytes read as a result file without crashing; repairing keeps every record a reader saw, and
// a repaired file stores and reads back a section exactly.
#include <cstdint>
#include <cstdlib>

#include "learning/ranking_image.h"

namespace {

bool same(const vl::ScoreRecord &a, const vl::ScoreRecord &b) { return a.encode() == b.encode(); }

bool sameList(const QList<vl::ScoreRecord> &a, const QList<vl::ScoreRecord> &b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using vl::RankingImage;
  RankingImage image(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  QList<vl::RankingSection> before;
  for (int s = 1; s <= RankingImage::kSections; ++s) {
    before << image.section(s);
    for (const vl::ScoreRecord &r : before.back().records) (void)vl::fromDayCount(r.finish);
  }
  image.repair();
  if (!image.sound() || image.bytes().size() != RankingImage::kFileSize) std::abort();
  for (int s = 1; s <= RankingImage::kSections; ++s) {
    const vl::RankingSection after = image.section(s);
    if (!after.valid) std::abort();
    if (before[s - 1].valid && (!sameList(before[s - 1].records, after.records) || before[s - 1].title != after.title))
      std::abort();
  }
  // Store a section's records reversed and read them back.
  const int target = size > 0 ? 1 + data[0] % RankingImage::kSections : 1;
  QList<vl::ScoreRecord> records = image.section(target).records;
  std::reverse(records.begin(), records.end());
  image.storeRecords(target, records);
  if (!sameList(image.section(target).records, records)) std::abort();
  return 0;
}
