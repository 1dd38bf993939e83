#pragma once
// The table check runs over every record with its head (sizes and bitmap, h bytes) moved behind
// its body: body, head, stored check (k bytes). Shifted by h bytes, that stream differs from the
// record area as stored only around each record boundary: g = h + k bytes there (the head and
// check before it against the check before it and the head after it), and the first head. This
// sums the raw check of those differences, so that one pass over the stored bytes (and the sum)
// gives the check over the moved heads. Records come in address order, in runs of whole records.
#include <cstdint>

namespace vl {

class MovedHeads {
 public:
  // Whether this layout is summed here (the carry-less multiply is there, k <= 4, h <= 12).
  static bool usable(std::uint32_t h, std::uint32_t k);

  // Whether four boundaries can be summed at once here (AVX-512 with its carry-less multiply).
  static bool wideUsable();

  // The record area ends at `end`. `wide`: four boundaries at once where the processor can.
  MovedHeads(std::uint32_t h, std::uint32_t k, std::uint32_t end, bool wide = true)
      : h_(h), k_(k), end_(end), wide_(wide && wideUsable()) {}

  // Records i = 0 .. count - 1 at bound[i] .. bound[i + 1], each at least g bytes long, in
  // increasing order; bytes[0] is the byte at bound[0], and the run ends at bound[count].
  void add(const std::uint8_t *bytes, const std::uint32_t *bound, std::uint32_t count);

  // raw(differences) over the whole area, continued to its end + h and then kLead bytes further;
  // after the last record. Shifting is one-to-one, so checks compare in that form.
  std::uint32_t total() const;
  static constexpr std::uint32_t kLead = 16;

  // add() for one layout (public only so that the table of layouts can name it).
  template <unsigned H, unsigned K>
  void addRun(const std::uint8_t *bytes, const std::uint32_t *bound, std::uint32_t count);

 private:
  void moveTo(std::uint32_t e);  // to a window that starts at boundary e

  // A window's terms, not reduced (159 bits), relative to its end + h + kLead.
  struct Window {
    std::uint64_t sum[3];
    std::uint32_t end;
    // value (relative to from) carried to this window's end, plus its terms, reduced.
    std::uint32_t onto(std::uint32_t value, std::uint32_t from) const;
  };
  std::uint32_t throughPending(std::uint32_t &end) const;  // before_ carried through them; their end
  void combine();                                          // the pending windows into before_

  std::uint32_t h_, k_, end_;
  bool wide_;
  std::uint32_t windowEnd_ = 0;       // the current window
  std::uint64_t sum_[3] = {0, 0, 0};  // its terms
  static constexpr std::uint32_t kPending = 64;
  Window pending_[kPending];  // earlier windows not yet put together
  std::uint32_t pendingCount_ = 0;
  std::uint32_t before_ = 0, beforeEnd_ = 0;  // the windows before those, reduced, relative to beforeEnd_
};

}  // namespace vl
