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
        total_ == 0
            ? 100
            : static_cast<std::uint8_t>(std::min<double>(100.0, std::floor(100.0 * double(done_) / double(total_))));
    // The next byte count at which the percentage changes.
    next_ =
        total_ == 0 ? ~std::uint64_t(0) : static_cast<std::uint64_t>(std::ceil(double(total_) * (percent + 1) / 100.0));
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
  return lo + static_cast<std::uint32_t>(
                  std::upper_bound(ends + lo, ends + hi, v, [](std::uint64_t x, std::uint32_t e) { return x < e; }) -
                  (ends + lo));
}

std::uint32_t littleEndian(const std::uint8_t *p, std::size_t n) {
  if (n == 4) return getDword(p);
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

// The steps of the record loop, kept in it: out of line, their terms would pass through memory.
#if defined(__GNUC__)
#define VL_INLINE [[gnu::always_inline]] inline
#else
#define VL_INLINE inline
#endif

// One Verify pass over an open table, in the order its errors are reported: the secondary index
// blocks, then the records in primary order (the primary block's entries with the batches of
// addresses read from them), then the primary block's jump table, then the table check.
//
// Records: both checks run over each record rotated: body, then sizes and bitmap (the head), then
// the stored check. Neither is computed over rotated bytes: with record checks, the table check
// follows from them by combination; without, one pass over the record area in file order is
// corrected for the moved heads (see addRecordTerms and addBoundaryTerms).
class TOrvanto_Table_Verifier {
 public:
  TOrvanto_Table_Verifier(TOrvanto_iLow_Table &table, Progress &report)
      : table_(table),
        report_(report),
        source_(table.file_),
        stored_(getDword(table.header_.data() + 2)),
        k_(table.CheckWidth()),
        perRecord_(k_ > 0 && !table.fields_.hasBlobs()),
        n_(table.sizes_.N),
        headSize_(n_ + table.fields_.bitmapSize()),
        g_(headSize_ + k_),
        width_(table.indexes_[0].entryWidth()),
        powers_(crc::detail::powerTable()) {}

  // The bytes Verify reads for its percentages: the record area and every entry array.
  static std::uint64_t bytesToCheck(const TOrvanto_iLow_Table &t) {
    std::uint64_t total = std::uint64_t(t.r1_ > t.r0_ ? t.r1_ - t.r0_ : 0);
    for (std::size_t i = 0; i < t.indexes_.count(); ++i)
      total += std::uint64_t(t.indexes_[i].entryWidth()) * t.recordCount_;
    return total;
  }

  // Whether every check matched (a stopped pass does not).
  bool run() {
    auto work = [this] { pass(); };
    if (!source_.run(work))
      throw EOrvanto_IO_Error(orv::kIoReading, static_cast<std::uint32_t>(source_.lastCount()), 0);
    return ok_ && report_.proceed() && tableMatches_;
  }

 private:
  // Records are verified a region at a time (several windows), windows of up to kWindow bytes
  // summed at once; addresses come from the primary entry array kBatch at a time.
  static constexpr std::uint32_t kBatch = 8192;

  // Terms of the current window: value times factor (a sum of powers).
  struct Terms {
    std::uint32_t *values;
    std::uint32_t *factors;
    std::size_t count;
  };

  void pass() {
    // The primary block's entries are checked with the address batches that read them.
    for (std::size_t i = 1; i < table_.indexes_.count() && ok_ && report_.proceed(); ++i)
      ok_ = blockMatches(i, kIndexStart + static_cast<std::uint32_t>(i), 0);
    if (!ok_ || !report_.proceed()) return;
    checkRecords();
    // The rest of the primary block (its jump table) once every batch was read.
    if (ok_ && report_.proceed()) ok_ = blockMatches(0, primaryCrc_, std::uint64_t(table_.recordCount_) * width_);
    if (!perRecord_ && ok_ && record_ == table_.recordCount_) tableMatches_ = areaMatches();
    if (perRecord_) tableMatches_ = tableCrc_ == stored_;
  }

  // Index block i (entry array and jump table under one check) from byte `done` on, its check
  // continued from `crc`; whether the stored check matches.
  bool blockMatches(std::size_t i, std::uint32_t crc, std::uint64_t done) {
    const TOrvanto_iLow_Index &index = table_.indexes_[i];
    const std::uint64_t entries = std::uint64_t(index.entryWidth()) * table_.recordCount_;
    const std::uint64_t length =
        entries + TOrvanto_DigSearch::storedLength(index.jumpTable.jumpCount(), index.jumpTable.width());
    const std::uint64_t at = table_.absolute(index.blockOffset) + 1;
    while (done < length && report_.proceed()) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kRegion));
      crc = orvCrc(crc, source_.bytes(at + done, n), n);
      report_.add(std::min<std::uint64_t>(n, entries - std::min(entries, done)));
      done += n;
    }
    return report_.proceed() && getDword(source_.bytes(at + length, 4)) == crc;
  }

  void checkRecords() {
    const std::uint32_t count = table_.recordCount_;
    // The first batch's check also covers the first address.
    if (count) loadBatch(0);
    first_ = count ? addresses_[0] : table_.r1_;
    if (!perRecord_ && MovedHeads::usable(headSize_, k_)) movedHeads_.emplace(headSize_, k_, table_.r1_);
    while (record_ < count && ok_ && report_.proceed()) {
      if (record_ == batchStart_ + batchCount_) loadBatch(record_);  // the next batch
      if (addressesBad_) {
        ok_ = false;
        break;
      }
      checkNextRegion();
    }
  }

  // A batch holds the addresses of records batchStart_ .. batchStart_ + batchCount_ (the last one
  // the end of the batch's last record): record r ends where r + 1 begins. Every record of a batch
  // must lie in the record area in address order and hold at least its head and stored check.
  void loadBatch(std::uint32_t r) {
    const std::uint32_t recordCount = table_.recordCount_;
    batchStart_ = r;
    batchCount_ = std::min(kBatch, recordCount - r);
    const std::uint32_t entries = std::min(batchCount_ + 1, recordCount - r);
    addresses_.resize(std::size_t(batchCount_) + 1);
    const std::uint8_t *p =
        source_.bytes(table_.absolute(table_.indexes_[0].blockOffset) + 1 + std::uint64_t(r) * width_,
                      std::size_t(entries) * width_, 1);
    // Checked here, the entries are then at hand for the copy.
    primaryCrc_ = orvCrc(primaryCrc_, p, std::size_t(batchCount_) * width_);
    report_.add(std::uint64_t(batchCount_) * width_);
    std::uint32_t *to = addresses_.data();
    if (width_ == 4 && std::endian::native == std::endian::little) {
      std::memcpy(to, p, std::size_t(entries) * 4);
    } else {
      for (std::uint32_t i = 0; i < entries; ++i, p += width_) to[i] = readLe(p, width_);
    }
    if (entries == batchCount_) to[batchCount_] = table_.r1_;
    if (to[0] < table_.r0_ || to[batchCount_] > table_.r1_ || !risingBy(to, batchCount_, g_)) addressesBad_ = true;
  }

  // The region: the next records of the batch, at most kRegion bytes unless one record is longer,
  // taken at once.
  void checkNextRegion() {
    const std::uint32_t *bound = addresses_.data() + (record_ - batchStart_);  // bound[i]: address of record_ + i
    const std::uint32_t count = regionSize(bound, batchStart_ + batchCount_ - record_);
    const std::uint32_t rs = bound[0], re = bound[count];
    const std::uint8_t *bytes = source_.bytes(table_.absolute(rs), re - rs);
    if (!perRecord_) areaCrc_ = orvCrc(areaCrc_, bytes, re - rs);
    if (movedHeads_) {
      movedHeads_->add(bytes, bound, count);
      record_ += count;
      report_.add(re - rs);
      return;
    }
    checkWindows(bound, count, bytes);
    record_ += count;
  }

  // How many of the `available` records from bound[0] the region takes: at most kRegion bytes
  // unless one record is longer, and no further than the record that moves the percentage.
  std::uint32_t regionSize(const std::uint32_t *bound, std::uint32_t available) {
    const std::uint32_t rs = bound[0];
    const std::uint32_t *ends = bound + 1;
    const std::uint64_t until = report_.untilNext();
    std::uint32_t count = 1;
    if (until > kRegion) {
      count = countUpTo(ends, available, std::uint64_t(rs) + kRegion, regionCount_);
    } else if (until > 0) {  // up to and with the record that crosses the next percentage
      count = countUpTo(ends, available, std::uint64_t(rs) + until - 1, regionCount_);
      if (count < available && ends[count] <= std::uint64_t(rs) + kRegion) ++count;
    }
    regionCount_ = count;
    return std::clamp<std::uint32_t>(count, 1, available);
  }

  // Windows of at most kWindow bytes (or one record) over the region's `count` records, whose
  // bytes start at bound[0]: records w .. x - 1, [bound[w], bound[x]).
  void checkWindows(const std::uint32_t *bound, std::uint32_t count, const std::uint8_t *bytes) {
    for (std::uint32_t w = 0; w < count && ok_ && report_.proceed();) {
      const std::uint32_t ws = bound[w];
      std::uint32_t x = w + 1;
      while (x < count && bound[x + 1] - ws <= kWindow) ++x;
      const std::uint32_t we = bound[x];
      Terms terms = termsFor(x - w);
      if (!windowTerms(bound, w, x, bytes, terms)) break;
      const std::uint32_t sum = crc::sumOfProducts(terms.values, terms.factors, terms.count);
      if (perRecord_)
        tableCrc_ = crc::shift(tableCrc_, we - ws) ^ sum;
      else
        boundaries_ = crc::shift(boundaries_, we - ws) ^ sum;
      w = x;
    }
  }

  // Room for the terms of `records` records.
  Terms termsFor(std::uint32_t records) {
    const std::size_t most = std::size_t(records) * (perRecord_ ? 2 : (headSize_ + 3) / 4 + 1);
    if (values_.size() < most) {
      values_.resize(most);
      factors_.resize(most);
    }
    return {values_.data(), factors_.data(), 0};
  }

  // The terms of records w .. x - 1 of the region; false when a record check does not match or
  // the pass was stopped.
  VL_INLINE bool windowTerms(const std::uint32_t *bound, std::uint32_t w, std::uint32_t x, const std::uint8_t *bytes,
                             Terms &terms) {
    const std::uint32_t rs = bound[0], we = bound[x];
    for (std::uint32_t i = w; i < x; ++i) {
      const std::uint32_t a = bound[i], e = bound[i + 1];
      const std::uint8_t *head = bytes + (a - rs), *stored = bytes + (e - rs) - k_;
      if (perRecord_) {
        if (!addRecordTerms(head, stored, a, e, we, terms)) {
          ok_ = false;
          break;
        }
      } else {
        addBoundaryTerms(head, stored, a, e, we, terms);
      }
      if (!report_.add(e - a)) break;
    }
    return ok_ && report_.proceed();
  }

  // With record checks: record i (address a, end e, record check c, stored bytes s) takes the
  // table check t to crc(t, record) = shift(t ^ start_i, e - a) ^ crc(c, s), start_i being its
  // record check's start value; crc(c, s) is kResidue when the 4 stored bytes are c. Over a
  // window of records ending at w that is shift(t, w - first a) ^ the sum of
  // shift(start_i, w - a) ^ shift(crc(c, s), w - e). False when the record check does not match.
  VL_INLINE bool addRecordTerms(const std::uint8_t *head, const std::uint8_t *stored, std::uint32_t a, std::uint32_t e,
                                std::uint32_t we, Terms &terms) {
    const std::uint8_t *body = head + headSize_;
    const std::uint32_t bodySize = e - a - g_;
    const std::uint32_t start = (a + n_) ^ kRecordStart;
    std::uint32_t recordCrc;
    std::uint8_t scratch[512];
    if (bodySize + headSize_ <= sizeof scratch) {  // one call over the record rotated into a scratch buffer
      std::memcpy(scratch, body, bodySize);
      std::memcpy(scratch + bodySize, head, headSize_);
      recordCrc = orvCrc(start, scratch, bodySize + headSize_);
    } else {
      recordCrc = orvCrc(orvCrc(start, body, bodySize), head, headSize_);
    }
    if ((recordCrc & checkMask(k_)) != (littleEndian(stored, k_) & checkMask(k_))) return false;
    terms.values[terms.count] = start;
    terms.factors[terms.count++] = powerOf(we - a);
    terms.values[terms.count] = k_ == 4 ? crc::kResidue : orvCrc(recordCrc, stored, k_);
    terms.factors[terms.count++] = powerOf(we - e);
    return true;
  }

  // Without: the rotated area S and the area F as stored differ only around each record
  // boundary b: with the head size h, (h zero bytes, S) xor (F, h zero bytes) holds at
  // [b - k, b + h) the bytes (head and stored check of the record before b) xor (its stored
  // check and the head after b). So raw(S) = shift(raw(F), h) ^ the sum over boundaries of
  // shift(raw(those k + h bytes), end of area - b); a piece of up to 4 of them from j counts as
  // shift(piece, end of area - b + k + h - j). Each record's head and stored check go in twice:
  // the head after boundary a (from k) and before boundary e (from 0); the stored check before e
  // (from h and from 0).
  VL_INLINE void addBoundaryTerms(const std::uint8_t *head, const std::uint8_t *stored, std::uint32_t a,
                                  std::uint32_t e, std::uint32_t we, Terms &terms) const {
    const std::uint32_t size = e - a;
    for (std::uint32_t t = 0; t < headSize_; t += 4) {
      const std::uint32_t piece = std::min<std::uint32_t>(4, headSize_ - t);
      terms.values[terms.count] = t + 4 <= size ? getDword(head + t) & checkMask(piece) : littleEndian(head + t, piece);
      terms.factors[terms.count++] = powerOf(we - a + g_ - k_ - t) ^ powerOf(we - e + g_ - t);
    }
    if (k_) {
      terms.values[terms.count] = littleEndian(stored, k_);
      terms.factors[terms.count++] = powerOf(we - e + k_) ^ powerOf(we - e + g_);
    }
  }

  VL_INLINE std::uint32_t powerOf(std::uint32_t e) const {
    return e < crc::detail::kTablePowers ? powers_[e] : crc::power(e);
  }

  // Without record checks: whether the stored table check holds. It does when
  // raw(S) == ~T ^ shift(~start, area length); the moved-head sum compares both sides continued
  // kLead bytes further.
  bool areaMatches() const {
    const std::uint32_t expected = ~stored_ ^ crc::shift(~kTableCrcStart, std::uint64_t(table_.r1_ - first_));
    const std::uint32_t lead = movedHeads_ ? MovedHeads::kLead : 0;
    const std::uint32_t boundaries = movedHeads_ ? movedHeads_->total() : boundaries_;
    return (crc::shift(~areaCrc_, headSize_ + lead) ^ boundaries) == crc::shift(expected, lead);
  }

  TOrvanto_iLow_Table &table_;
  Progress &report_;
  SpanSource source_;
  const std::uint32_t stored_;  // the table check
  const std::uint32_t k_;       // record check width
  const bool perRecord_;        // records checked one by one (with record checks, without blobs)
  const std::uint32_t n_, headSize_, g_;
  const unsigned width_;  // of the primary entries
  const std::uint32_t *powers_;

  bool ok_ = true;
  bool tableMatches_ = false;
  // Owned out here: a file cut short under its mapping leaves the pass without unwinding it.
  std::vector<std::uint32_t> addresses_, values_, factors_;
  std::optional<MovedHeads> movedHeads_;
  std::uint32_t batchStart_ = 0, batchCount_ = 0;
  bool addressesBad_ = false;
  // The primary block's check over the entries of the batches so far (they come in order).
  std::uint32_t primaryCrc_ = kIndexStart;
  std::uint32_t record_ = 0;                 // the next record to check
  std::uint32_t regionCount_ = 0;            // records in the latest region
  std::uint32_t first_ = 0;                  // the first record's address
  std::uint32_t tableCrc_ = kTableCrcStart;  // with record checks
  std::uint32_t areaCrc_ = ~0u;              // without: raw(F) inverted, continued from the register 0
  std::uint32_t boundaries_ = 0;             // without: the sum over boundaries, up to the current window
};

bool TOrvanto_iLow_Table::Verify(const TOrvanto_Progress &progress, void *context) {
  if (!IsOpen()) return false;
  if (rangeCount_ == 0 || last_ == 0) return true;
  const TOrvanto_Saved_State saved = SaveState();
  const bool refind = refind_;
  bool ok = false;
  Progress report(progress, context, TOrvanto_Table_Verifier::bytesToCheck(*this));
  try {
    error_.Reset();
    refind_ = true;
    SwitchIndex(0);
    SetInverse(false);
    SetUnique(false);
    WholeTable();
    report.report(0);
    ok = TOrvanto_Table_Verifier(*this, report).run();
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
