#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/crc.h"
#include "engine/crc_shift.h"
#include "engine/moved_heads.h"

using namespace vl;

// The sum against the check computed the long way, over the records with their heads moved:
// every head and check width, one boundary at a time and four at once, runs cut anywhere,
// records longer than a window and than the table of powers, runs of records no longer than
// their head and check (the area ends right after the last), a run of one record, and an area
// of more windows than are put together at once; near the start of the file and ending at the
// last offset a file can have.
TEST(MovedHeads, MatchesTheCheckOverMovedHeads) {
  if (!MovedHeads::usable(5, 4)) GTEST_SKIP() << "no carry-less multiply here";
  std::mt19937 random(11);
  std::vector<bool> lanes{false};
  if (MovedHeads::wideUsable()) lanes.push_back(true);
  for (const bool wide : lanes) {
    for (std::uint32_t k = 0; k <= 4; ++k) {
      for (std::uint32_t h = 0; h <= 12; ++h) {
        if (!MovedHeads::usable(h, k)) continue;
        const std::uint32_t g = h + k;
        std::vector<std::uint32_t> at{0};  // record i at at[i] in the area
        for (int i = 0; i < 3500; ++i) {
          const bool tiny = (i >= 60 && i < 90) || i >= 3480;
          const std::uint32_t size = i == 40 ? 70000 : i == 41 ? 9000 : tiny ? g + random() % 3 : g + random() % 700;
          at.push_back(at.back() + size);
        }
        std::vector<std::uint8_t> area(at.back());
        for (std::size_t i = 0; i < area.size(); i += 4) {
          const std::uint32_t word = random();
          std::memcpy(area.data() + i, &word, std::min<std::size_t>(4, area.size() - i));
        }
        // Expected: the stream of body, head, check for every record.
        std::vector<std::uint8_t> moved;
        for (std::size_t i = 0; i + 1 < at.size(); ++i) {
          const std::uint8_t *record = area.data() + at[i];
          const std::uint32_t size = at[i + 1] - at[i];
          moved.insert(moved.end(), record + h, record + size - k);
          moved.insert(moved.end(), record, record + h);
          moved.insert(moved.end(), record + size - k, record + size);
        }
        const std::uint32_t rawMoved = ~orvCrc(~0u, moved.data(), moved.size());
        const std::uint32_t rawStored = ~orvCrc(~0u, area.data(), area.size());

        // Near the start of the file and ending at the last offset it can have.
        for (const std::uint32_t base : {1000u, 0xFFFFFFFFu - at.back()}) {
          std::vector<std::uint32_t> bound;
          for (const std::uint32_t a : at) bound.push_back(base + a);
          MovedHeads sum(h, k, bound.back(), wide);
          for (std::size_t r = 0; r + 1 < bound.size();) {
            const std::size_t q = std::min(bound.size() - 1, r + 1 + random() % (r < 10 ? 2 : 30));
            sum.add(area.data() + at[r], bound.data() + r, static_cast<std::uint32_t>(q - r));
            r = q;
          }
          EXPECT_EQ(crc::shift(rawStored, h + MovedHeads::kLead) ^ sum.total(), crc::shift(rawMoved, MovedHeads::kLead))
              << "h=" << h << " k=" << k << " wide=" << wide << " base=" << base;
        }
      }
    }
  }
}
