// Verify: the check values of every index block, of every record (when they can be checked
// without blob layout) and the table check value.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/crc.h"
#include "engine/crc_shift.h"
#include "engine/file_mapping.h"
#include "engine/moved_heads.h"
#include "engine/orvanto_bytes.h"
#include "engine/orvanto_table.h"

namespace vl {

using namespace orv;

namespace {

// Percentages of done / total, reported only when they change.
class Progress {
 public:
  Progress(const TOrvanto_Progress &callback, void *context, std::uint64_t total)
      : callback_(callback), context_(context), total_(total) {}
  bool report(std::uint8_t percent) {
    if (callback_) callback_(context_, percent, proceed_);
    return proceed_;
  }
  bool add(std::uint64_t bytes) {
    done_ += bytes;
    if (done_ < next_) return proceed_;
    const std::uint8_t percent =
        total_ == 0 ? 100 : static_cast<std::uint8_t>(std::min<double>(100.0, std::floor(100.0 * double(done_) / double(total_))));
    // The next byte count at which the percentage changes.
    next_ = total_ == 0 ? ~std::uint64_t(0) : static_cast<std::uint64_t>(std::ceil(double(total_) * (percent + 1) / 100.0));
    if (percent != last_) {
      last_ = percent;
      return report(percent);
    }
    return proceed_;
  }
  bool proceed() const { return proceed_; }
  // Bytes still to go before the percentage can change.
  std::uint64_t untilNext() const { return next_ > done_ ? next_ - done_ : 0; }

 private:
  const TOrvanto_Progress &callback_;
  void *context_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t next_ = 0;
  std::uint8_t last_ = 0;
  bool proceed_ = true;
};

constexpr std::size_t kRegion = 256 << 10;  // bytes taken at a time
constexpr std::size_t kWindow = 4 << 10;    // bytes combined at a time (their powers stay in the first cache)

// Bytes of the verified span: in place from a mapping of the file when the system gives one,
// else read a region at a time into one of two buffers.
class SpanSource {
 public:
  explicit SpanSource(OrvantoPageReader &file) : file_(file), mapping_(file.mapping()) {}
  const std::uint8_t *bytes(std::uint64_t at, std::size_t count, int buffer = 0) {
    // Bytes past the end of the file are not read (nor room made for them).
    if (at + count > file_.size()) throw EOrvanto_IO_Error(orv::kIoReading, static_cast<std::uint32_t>(count), 0);
    last_ = count;
    if (mapping_.data()) return mapping_.data() + at;
    std::vector<std::uint8_t> &b = buffers_[buffer];
    if (count > b.size()) b.resize(count);
    file_.readDirect(at, b.data(), count);
    return b.data();
  }
  std::size_t lastCount() const { return last_; }  // of the latest bytes()
  // Runs the pass; false when the mapped file was cut short under it.
  template <typename Work>
  bool run(Work &work) {
    if (!mapping_.data()) {
      work();
      return true;
    }
    return mapping_.runGuarded([](void *w) { (*static_cast<Work *>(w))(); }, &work);
  }

 private:
  OrvantoPageReader &file_;
  const OrvantoFileMapping &mapping_;
  std::vector<std::uint8_t> buffers_[2];
  std::size_t last_ = 0;
};

// Whether a[0] .. a[count] rise by at least g at every step. A step down wraps its difference
// past 2^32, which the sum of the differences then shows.
#if defined(__GNUC__) && !defined(__clang__)
#define VL_VECTORIZE __attribute__((optimize("tree-vectorize")))  // GCC vectorizes at -O2 only when asked
#else
#define VL_VECTORIZE
#endif
#if defined(__x86_64__)
#define VL_WIDER_VECTORS __attribute__((target_clones("avx2", "default")))  // chosen when loaded
#else
#define VL_WIDER_VECTORS
#endif
VL_WIDER_VECTORS VL_VECTORIZE bool risingBy(const std::uint32_t *a, std::uint32_t count, std::uint32_t g) {
  std::uint64_t sum = 0;
  std::uint32_t small = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t d = a[i + 1] - a[i];
    sum += d;
    small |= d < g;
  }
  return small == 0 && a[count] >= a[0] && sum == a[count] - a[0];
}

// How many of ends[0 .. n - 1] (rising) are at most v, searched outwards from `guess`: regions
// hold about as many records as the one before, and a search over the whole batch would wait on
// the second cache at every step.
std::uint32_t countUpTo(const std::uint32_t *ends, std::uint32_t n, std::uint64_t v, std::uint32_t guess) {
  guess = std::min(guess, n);
  std::uint32_t lo, hi;  // the count lies in [lo, hi]
  if (guess < n && ends[guess] <= v) {
    lo = guess + 1;
    hi = n;
    for (std::uint32_t step = 1; lo < n; step *= 2) {
      const std::uint32_t probe = std::min(lo + step - 1, n - 1);
      if (ends[probe] > v) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
  } else if (guess > 0 && ends[guess - 1] > v) {
    lo = 0;
    hi = guess - 1;
    for (std::uint32_t step = 1; step <= hi; step *= 2) {
      const std::uint32_t probe = hi - step;
      if (ends[probe] <= v) {
        lo = probe + 1;
        break;
      }
      hi = probe;
    }
  } else {
    return guess;
  }
  return lo + static_cast<std::uint32_t>(std::upper_bound(ends + lo, ends + hi, v, [](std::uint64_t x, std::uint32_t e) {
                return x < e;
              }) - (ends + lo));
}

std::uint32_t littleEndian(const std::uint8_t *p, std::size_t n) {
  if (n == 4) return getDword(p);
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

bool TOrvanto_iLow_Table::Verify(const TOrvanto_Progress &progress, void *context) {
  if (!IsOpen()) return false;
  if (rangeCount_ == 0 || last_ == 0) return true;
  const TOrvanto_Saved_State saved = SaveState();
  const bool refind = refind_;
  bool ok = true;
  std::uint64_t total = std::uint64_t(r1_ > r0_ ? r1_ - r0_ : 0);
  for (std::size_t i = 0; i < indexes_.count(); ++i) total += std::uint64_t(indexes_[i].entryWidth()) * recordCount_;
  Progress report(progress, context, total);
  try {
    error_.Reset();
    refind_ = true;
    SwitchIndex(0);
    SetInverse(false);
    SetUnique(false);
    WholeTable();
    report.report(0);
    SpanSource source(file_);

    std::uint32_t tableCrc = kTableCrcStart;  // with record checks
    const std::uint32_t stored = getDword(header_.data() + 2);
    bool tableMatches = false;
    // Owned out here: a file cut short under its mapping leaves the pass without unwinding it.
    std::vector<std::uint32_t> addresses, values, factors;
    // Index block i (entry array and jump table under one check) from byte `done` on, its
    // check continued from `crc`; whether the stored check matches.
    auto blockMatches = [&](std::size_t i, std::uint32_t crc, std::uint64_t done) {
      const TOrvanto_iLow_Index &index = indexes_[i];
      const std::uint64_t entries = std::uint64_t(index.entryWidth()) * recordCount_;
      const std::uint64_t length =
          entries + TOrvanto_DigSearch::storedLength(index.jumpTable.jumpCount(), index.jumpTable.width());
      const std::uint64_t at = absolute(index.blockOffset) + 1;
      while (done < length && report.proceed()) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kRegion));
        crc = orvCrc(crc, source.bytes(at + done, n), n);
        report.add(std::min<std::uint64_t>(n, entries - std::min(entries, done)));
        done += n;
      }
      return report.proceed() && getDword(source.bytes(at + length, 4)) == crc;
    };
    auto work = [&] {
      // The primary block's entries are checked with the address batches that read them (below).
      for (std::size_t i = 1; i < indexes_.count() && ok && report.proceed(); ++i)
        ok = blockMatches(i, kIndexStart + static_cast<std::uint32_t>(i), 0);
      if (!ok || !report.proceed()) return;

      // Records in primary order. Both checks run over each record rotated: body, then sizes and
      // bitmap (the head), then the stored check. Neither is computed over rotated bytes: with
      // record checks, the table check follows from them by combination; without, one pass over
      // the record area in file order is corrected for the moved heads (see below).
      const std::uint32_t k = CheckWidth();
      const bool perRecord = k > 0 && !fields_.hasBlobs();
      const std::uint32_t n = sizes_.N;
      const std::uint32_t headSize = n + fields_.bitmapSize();
      const TOrvanto_iLow_Index &primary = indexes_[0];
      const unsigned width = primary.entryWidth();

      // Addresses come from the primary entry array in batches: record r ends where r + 1 begins.
      // A batch holds the addresses of records batchStart .. batchStart + count (the last one the
      // end of the batch's last record).
      constexpr std::uint32_t kBatch = 8192;
      std::uint32_t batchStart = 0, batchCount = 0;
      const std::uint32_t g = headSize + k;
      // Every record of a batch lies in the record area in address order and holds at least its
      // head and stored check; else the table fails.
      bool addressesBad = false;
      // The primary block's check over the entries of the batches so far (they come in order).
      std::uint32_t primaryCrc = kIndexStart;
      auto loadBatch = [&](std::uint32_t r) {
        batchStart = r;
        batchCount = std::min(kBatch, recordCount_ - r);
        const std::uint32_t entries = std::min(batchCount + 1, recordCount_ - r);
        addresses.resize(std::size_t(batchCount) + 1);
        const std::uint8_t *p =
            source.bytes(absolute(primary.blockOffset) + 1 + std::uint64_t(r) * width, std::size_t(entries) * width, 1);
        // Checked here, the entries are then at hand for the copy.
        primaryCrc = orvCrc(primaryCrc, p, std::size_t(batchCount) * width);
        report.add(std::uint64_t(batchCount) * width);
        std::uint32_t *to = addresses.data();
        if (width == 4 && std::endian::native == std::endian::little) {
          std::memcpy(to, p, std::size_t(entries) * 4);
        } else {
          for (std::uint32_t i = 0; i < entries; ++i, p += width) to[i] = readLe(p, width);
        }
        if (entries == batchCount) to[batchCount] = r1_;
        if (to[0] < r0_ || to[batchCount] > r1_ || !risingBy(to, batchCount, g)) addressesBad = true;
      };
      auto matches = [&](std::uint32_t recordCrc, const std::uint8_t *stored) {
        return (recordCrc & checkMask(k)) == (littleEndian(stored, k) & checkMask(k));
      };

      // With record checks: record i (address a, end e, record check c, stored bytes s) takes the
      // table check t to crc(t, record) = shift(t ^ start_i, e - a) ^ crc(c, s), start_i being its
      // record check's start value; crc(c, s) is kResidue when the 4 stored bytes are c. Over a
      // window of records ending at w that is shift(t, w - first a) ^ the sum of
      // shift(start_i, w - a) ^ shift(crc(c, s), w - e).
      // Without: the rotated area S and the area F as stored differ only around each record
      // boundary b: with the head size h, (h zero bytes, S) xor (F, h zero bytes) holds at
      // [b - k, b + h) the bytes (head and stored check of the record before b) xor (its stored
      // check and the head after b). So raw(S) = shift(raw(F), h) ^ the sum over boundaries of
      // shift(raw(those k + h bytes), end of area - b); a piece of up to 4 of them from j counts as
      // shift(piece, end of area - b + k + h - j). Each record's head and stored check go in twice.
      std::uint32_t areaCrc = ~0u;   // raw(F) inverted: continued from the register 0
      std::uint32_t boundaries = 0;  // the sum over boundaries, up to the current window
      // Terms of the current window: value times factor (a sum of powers).
      std::size_t terms = 0;
      const std::uint32_t *powers = crc::detail::powerTable();
      auto powerOf = [powers](std::uint32_t e) { return e < crc::detail::kTablePowers ? powers[e] : crc::power(e); };
      std::uint8_t scratch[512];
      // The first batch's check also covers the first address.
      if (recordCount_) loadBatch(0);
      const std::uint32_t first = recordCount_ ? addresses[0] : r1_;
      std::optional<MovedHeads> movedHeads;
      if (!perRecord && MovedHeads::usable(headSize, k)) movedHeads.emplace(headSize, k, r1_);
      std::uint32_t r = 0, regionCount = 0;  // records in the latest region
      while (r < recordCount_ && ok && report.proceed()) {
        // The region: records r .. q - 1, [rs, re), at most kRegion bytes unless one record is
        // longer, within one batch of addresses; taken at once.
        if (r == batchStart + batchCount) loadBatch(r);  // the next batch
        if (addressesBad) {
          ok = false;
          break;
        }
        const std::uint32_t *bound = addresses.data() + (r - batchStart);  // bound[i - r]: address of record i
        const std::uint32_t batchEnd = batchStart + batchCount;
        const std::uint32_t rs = bound[0];
        // At most kRegion bytes unless one record is longer, and no further than the record that
        // moves the percentage.
        const std::uint32_t *ends = bound + 1, available = batchEnd - r;
        const std::uint64_t until = report.untilNext();
        std::uint32_t count = 1;
        if (until > kRegion) {
          count = countUpTo(ends, available, std::uint64_t(rs) + kRegion, regionCount);
        } else if (until > 0) {  // up to and with the record that crosses the next percentage
          count = countUpTo(ends, available, std::uint64_t(rs) + until - 1, regionCount);
          if (count < available && ends[count] <= std::uint64_t(rs) + kRegion) ++count;
        }
        regionCount = count;
        const std::uint32_t q = r + std::clamp<std::uint32_t>(count, 1, available);
        const std::uint32_t re = bound[q - r];
        const std::uint8_t *bytes = source.bytes(absolute(rs), re - rs);
        if (!perRecord) areaCrc = orvCrc(areaCrc, bytes, re - rs);
        if (movedHeads) {
          movedHeads->add(bytes, bound, q - r);
          r = q;
          report.add(re - rs);
          continue;
        }
        // Windows of at most kWindow bytes (or one record): records w .. x - 1, [ws, we).
        for (std::uint32_t w = r; w < q && ok && report.proceed();) {
          const std::uint32_t ws = bound[w - r];
          std::uint32_t x = w + 1;
          while (x < q && bound[x - r + 1] - ws <= kWindow) ++x;
          const std::uint32_t we = bound[x - r];
          const std::size_t most = std::size_t(x - w) * (perRecord ? 2 : (headSize + 3) / 4 + 1);
          if (values.size() < most) {
            values.resize(most);
            factors.resize(most);
          }
          terms = 0;
          for (std::uint32_t i = w; i < x; ++i) {
            const std::uint32_t a = bound[i - r], e = bound[i - r + 1];
            const std::uint8_t *head = bytes + (a - rs), *stored = bytes + (e - rs) - k;
            if (perRecord) {
              const std::uint8_t *body = head + headSize;
              const std::uint32_t bodySize = e - a - g;
              const std::uint32_t start = (a + n) ^ kRecordStart;
              std::uint32_t recordCrc;
              if (bodySize + headSize <= sizeof scratch) {  // one call over the record rotated into a scratch buffer
                std::memcpy(scratch, body, bodySize);
                std::memcpy(scratch + bodySize, head, headSize);
                recordCrc = orvCrc(start, scratch, bodySize + headSize);
              } else {
                recordCrc = orvCrc(orvCrc(start, body, bodySize), head, headSize);
              }
              if (!matches(recordCrc, stored)) {
                ok = false;
                break;
              }
              values[terms] = start;
              factors[terms++] = powerOf(we - a);
              values[terms] = k == 4 ? crc::kResidue : orvCrc(recordCrc, stored, k);
              factors[terms++] = powerOf(we - e);
            } else {
              // The head after boundary a (from k) and before boundary e (from 0); the stored
              // check before e (from h and from 0).
              const std::uint32_t size = e - a;
              for (std::uint32_t t = 0; t < headSize; t += 4) {
                const std::uint32_t piece = std::min<std::uint32_t>(4, headSize - t);
                values[terms] = t + 4 <= size ? getDword(head + t) & checkMask(piece) : littleEndian(head + t, piece);
                factors[terms++] = powerOf(we - a + g - k - t) ^ powerOf(we - e + g - t);
              }
              if (k) {
                values[terms] = littleEndian(stored, k);
                factors[terms++] = powerOf(we - e + k) ^ powerOf(we - e + g);
              }
            }
            if (!report.add(e - a)) break;
          }
          if (!ok || !report.proceed()) break;
          const std::uint32_t sum = crc::sumOfProducts(values.data(), factors.data(), terms);
          if (perRecord) tableCrc = crc::shift(tableCrc, we - ws) ^ sum;
          else boundaries = crc::shift(boundaries, we - ws) ^ sum;
          w = x;
        }
        r = q;
      }
      // The rest of the primary block (its jump table) once every batch was read.
      if (ok && report.proceed()) ok = blockMatches(0, primaryCrc, std::uint64_t(recordCount_) * width);
      if (!perRecord && ok && r == recordCount_) {
        // The stored check T holds when raw(S) == ~T ^ shift(~start, area length).
        // The moved-head sum compares both sides continued kLead bytes further.
        const std::uint32_t expected = ~stored ^ crc::shift(~kTableCrcStart, std::uint64_t(r1_ - first));
        const std::uint32_t lead = movedHeads ? MovedHeads::kLead : 0;
        if (movedHeads) boundaries = movedHeads->total();
        tableMatches = (crc::shift(~areaCrc, headSize + lead) ^ boundaries) == crc::shift(expected, lead);
      }
      if (perRecord) tableMatches = tableCrc == stored;
    };
    if (!source.run(work)) throw EOrvanto_IO_Error(orv::kIoReading, static_cast<std::uint32_t>(source.lastCount()), 0);
    ok = ok && report.proceed() && tableMatches;
  } catch (const EOrvanto_IO_Error &e) {
    recordIoError(error_, e);
    ok = false;
  } catch (const EOrvanto_Internal_Error &e) {
    recordInternalError(error_, e);
    ok = false;
  }
  report.report(101);
  const TOrvanto_Error_Class failure = error_;  // restoring the cursor clears it
  try {
    RestoreState(saved, std::nullopt);
  } catch (const EOrvanto_IO_Error &) {
  } catch (const EOrvanto_Internal_Error &) {
  }
  if (!ok && !failure.isClear()) error_ = failure;
  refind_ = refind;
  return ok;
}

}  // namespace vl
