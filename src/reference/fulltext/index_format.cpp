#include "reference/fulltext/index_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace vl::fulltext {

namespace {

constexpr std::string_view kMagic = "VLW1";
constexpr unsigned kMaxRice = 24;

[[noreturn]] void damaged(const char *what) {
  throw IndexFormatError(std::string("O índice de palavras está danificado: ") + what + ".");
}

void putVarint(std::string &out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t byte(const char *what) {
    if (pos_ >= bytes_.size()) damaged(what);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::uint32_t varint(const char *what, std::uint32_t limit) {
    std::uint64_t v = 0;
    for (unsigned shift = 0;; shift += 7) {
      if (shift > 28) damaged(what);
      const std::uint8_t b = byte(what);
      v |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (v > limit) damaged(what);
    return static_cast<std::uint32_t>(v);
  }
  std::string_view take(std::size_t n, const char *what) {
    if (n > bytes_.size() - pos_) damaged(what);
    const std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::size_t position() const { return pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

class BitWriter {
 public:
  explicit BitWriter(std::string &out) : out_(out) {}
  void bit(bool b) {
    acc_ = static_cast<std::uint8_t>((acc_ << 1) | (b ? 1 : 0));
    if (++count_ == 8) flush();
  }
  void bits(std::uint64_t v, unsigned n) {
    for (unsigned i = n; i-- > 0;) bit((v >> i) & 1);
  }
  void rice(std::uint64_t v, unsigned k) {
    for (std::uint64_t q = v >> k; q > 0; --q) bit(true);
    bit(false);
    bits(v & ((std::uint64_t(1) << k) - 1), k);
  }
  void gamma(std::uint64_t v) {  // v >= 1
    const unsigned n = static_cast<unsigned>(std::bit_width(v)) - 1;
    for (unsigned i = 0; i < n; ++i) bit(false);
    bits(v, n + 1);
  }
  void finish() {
    while (count_ != 0) bit(false);
  }

 private:
  void flush() {
    out_.push_back(static_cast<char>(acc_));
    acc_ = 0;
    count_ = 0;
  }
  std::string &out_;
  std::uint8_t acc_ = 0;
  unsigned count_ = 0;
};

// Reads a bit stream a 64-bit window at a time: runs of equal bits are counted, not walked.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes), total_(bytes.size() * 8) {}
  bool bit() {
    if (pos_ >= total_) damaged("os dados terminam antes do fim");
    const bool b = (static_cast<std::uint8_t>(bytes_[pos_ / 8]) >> (7 - pos_ % 8)) & 1;
    ++pos_;
    return b;
  }
  // n <= 32
  std::uint64_t bits(unsigned n) {
    if (n > total_ - pos_) damaged("os dados terminam antes do fim");
    if (n == 0) return 0;
    const std::uint64_t v = window() >> (64 - n);
    pos_ += n;
    return v;
  }
  // Values above `limit` are damage; the unary part stops there too.
  std::uint64_t rice(unsigned k, std::uint64_t limit) {
    std::uint64_t q = 0;
    for (bool more = true; more;) {
      const unsigned ones = run(true, more);
      q += ones;
      if (q > (limit >> k)) damaged("um intervalo excede o limite");
    }
    const std::uint64_t v = (q << k) | bits(k);
    if (v > limit) damaged("um intervalo excede o limite");
    return v;
  }
  std::uint64_t gamma(std::uint64_t limit) {
    std::uint64_t n = 0;
    for (bool more = true; more;) {
      n += run(false, more);
      if (n > 32) damaged("uma contagem excede o limite");
    }
    const std::uint64_t v = (std::uint64_t(1) << n) | bits(unsigned(n));
    if (v > limit) damaged("uma contagem excede o limite");
    return v;
  }
  std::size_t remaining() const { return total_ - pos_; }
  // Only the zero padding of the last byte may remain.
  void finish() {
    if (total_ - pos_ >= 8) damaged("há dados depois do fim");
    while (pos_ < total_)
      if (bit()) damaged("há dados depois do fim");
  }

 private:
  // The bits from the current one on, most significant first; at least the first 57 (or all that
  // remain) are real, the rest zero.
  std::uint64_t window() const {
    const std::size_t at = pos_ / 8;
    std::uint64_t v = 0;
    if (at + 8 <= bytes_.size()) {
      std::memcpy(&v, bytes_.data() + at, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      return v << (pos_ % 8);
    }
    for (std::size_t i = 0; i < 8; ++i)
      v = (v << 8) | (at + i < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at + i]) : 0u);
    return v << (pos_ % 8);
  }
  // Skips the bits equal to `value` in the window and, when the window ends in a different bit,
  // that one too (`more` false then). Running out of bits is damage.
  unsigned run(bool value, bool &more) {
    if (pos_ >= total_) damaged("os dados terminam antes do fim");
    const std::uint64_t w = window();
    const unsigned real = static_cast<unsigned>(std::min<std::size_t>(64 - pos_ % 8, total_ - pos_));
    const unsigned same =
        std::min<unsigned>(static_cast<unsigned>(value ? std::countl_one(w) : std::countl_zero(w)), real);
    pos_ += same;
    more = same == real;
    if (!more) ++pos_;
    return same;
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t total_;
};

unsigned floorLog2(std::uint64_t v) { return v == 0 ? 0 : static_cast<unsigned>(std::bit_width(v)) - 1; }

unsigned positionParameter(std::uint32_t length, std::size_t count) {
  return floorLog2(count == 0 ? length : length / count);
}

// The Rice parameter that codes the gaps in the fewest bits.
unsigned bestRice(const std::vector<std::uint32_t> &gaps) {
  unsigned best = 0;
  std::uint64_t bestBits = ~std::uint64_t(0);
  for (unsigned k = 0; k <= kMaxRice; ++k) {
    std::uint64_t bits = 0;
    for (const std::uint32_t g : gaps) bits += (g >> k) + 1 + k;
    if (bits < bestBits) {
      bestBits = bits;
      best = k;
    }
  }
  return best;
}

}  // namespace

std::uint32_t IndexedDocument::length() const {
  return std::accumulate(fieldLengths.begin(), fieldLengths.end(), std::uint32_t{0});
}

unsigned IndexedDocument::fieldOf(std::uint32_t position) const {
  std::uint32_t end = 0;
  for (unsigned f = 0; f < fieldLengths.size(); ++f) {
    end += fieldLengths[f];
    if (position < end) return f;
  }
  return fieldLengths.empty() ? 0 : static_cast<unsigned>(fieldLengths.size() - 1);
}

double DocumentTable::averageLength() const {
  if (documents.empty()) return 0;
  double total = 0;
  for (const IndexedDocument &d : documents) total += d.length();
  return total / static_cast<double>(documents.size());
}

std::string encodeDocuments(const DocumentTable &documents) {
  std::string out(kMagic);
  putVarint(out, documents.tables.size());
  for (const std::string &name : documents.tables) {
    putVarint(out, name.size());
    out += name;
  }
  putVarint(out, documents.documents.size());
  for (const IndexedDocument &d : documents.documents) {
    if (d.fieldLengths.empty() || d.fieldLengths.size() > kMaxFields || d.table >= documents.tables.size() ||
        d.length() > kMaxDocumentLength)
      throw std::invalid_argument("documento sem lugar no índice de palavras");
    out.push_back(static_cast<char>(d.kind));
    putVarint(out, d.table);
    putVarint(out, d.record);
    out.push_back(static_cast<char>(d.fieldLengths.size()));
    for (const std::uint32_t n : d.fieldLengths) putVarint(out, n);
  }
  return out;
}

DocumentTable decodeDocuments(std::string_view bytes) {
  ByteReader in(bytes);
  if (in.take(kMagic.size(), "falta o cabeçalho") != kMagic) damaged("o cabeçalho não confere");
  DocumentTable table;
  const std::uint32_t tableCount = in.varint("número de tabelas", 4096);
  for (std::uint32_t i = 0; i < tableCount; ++i) {
    const std::uint32_t length = in.varint("nome de tabela", 127);
    table.tables.emplace_back(in.take(length, "nome de tabela"));
  }
  // Each document takes at least four bytes.
  const std::uint32_t count = in.varint("número de documentos", static_cast<std::uint32_t>(bytes.size() / 4));
  table.documents.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    IndexedDocument d;
    const std::uint8_t kind = in.byte("tipo de documento");
    if (kind > static_cast<std::uint8_t>(DocumentKind::Term)) damaged("tipo de documento desconhecido");
    d.kind = static_cast<DocumentKind>(kind);
    d.table = in.varint("tabela do documento", tableCount == 0 ? 0 : tableCount - 1);
    if (tableCount == 0) damaged("documento sem tabela");
    d.record = in.varint("registro do documento", 0x7FFFFFFF);
    const std::uint8_t fields = in.byte("campos do documento");
    if (fields == 0 || fields > kMaxFields) damaged("número de campos inválido");
    std::uint32_t total = 0;
    for (unsigned f = 0; f < fields; ++f) {
      d.fieldLengths.push_back(in.varint("tamanho de campo", kMaxDocumentLength));
      total += d.fieldLengths.back();
      if (total > kMaxDocumentLength) damaged("documento longo demais");
    }
    table.documents.push_back(std::move(d));
  }
  if (!in.atEnd()) damaged("há dados depois da lista de documentos");
  return table;
}

std::string encodePostings(const std::vector<Posting> &postings, const DocumentTable &documents) {
  if (postings.empty()) throw std::invalid_argument("palavra sem ocorrências");
  std::vector<std::uint32_t> gaps;
  std::int64_t previous = -1;
  for (const Posting &p : postings) {
    if (static_cast<std::int64_t>(p.document) <= previous || p.document >= documents.documents.size() ||
        p.positions.empty())
      throw std::invalid_argument("ocorrências fora de ordem");
    gaps.push_back(static_cast<std::uint32_t>(p.document - previous - 1));
    previous = p.document;
  }
  const unsigned k = bestRice(gaps);
  std::string out;
  putVarint(out, postings.size());
  out.push_back(static_cast<char>(k));
  BitWriter bits(out);
  for (std::size_t i = 0; i < postings.size(); ++i) {
    const Posting &p = postings[i];
    const std::uint32_t length = documents.documents[p.document].length();
    bits.rice(gaps[i], k);
    bits.gamma(p.positions.size());
    const unsigned j = positionParameter(length, p.positions.size());
    std::int64_t last = -1;
    for (const std::uint32_t position : p.positions) {
      if (static_cast<std::int64_t>(position) <= last || position >= length)
        throw std::invalid_argument("posição fora do documento");
      bits.rice(static_cast<std::uint64_t>(position - last - 1), j);
      last = position;
    }
  }
  bits.finish();
  return out;
}

PostingList decodePostingList(std::string_view bytes, const DocumentTable &documents) {
  ByteReader head(bytes);
  const std::uint32_t total = static_cast<std::uint32_t>(documents.documents.size());
  const std::uint32_t count = head.varint("número de documentos da palavra", total);
  if (count == 0) damaged("palavra sem documentos");
  const unsigned k = head.byte("parâmetro das ocorrências");
  if (k > kMaxRice) damaged("parâmetro das ocorrências inválido");
  BitReader bits(bytes.substr(head.position()));
  PostingList list;
  list.documents.resize(count);
  list.ends.resize(count);
  // Every position takes at least one bit: a sound list has no more positions than bits.
  list.positions.reserve(std::min<std::size_t>(bits.remaining(), std::size_t(count) * 4));
  std::int64_t previous = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t limit = total - 1 - static_cast<std::uint64_t>(previous + 1);
    if (previous + 1 >= static_cast<std::int64_t>(total)) damaged("documento fora da lista");
    const auto document = static_cast<std::uint32_t>(previous + 1 + static_cast<std::int64_t>(bits.rice(k, limit)));
    list.documents[i] = document;
    previous = document;
    const std::uint32_t length = documents.documents[document].length();
    if (length == 0) damaged("ocorrência em documento vazio");
    const std::uint64_t tf = bits.gamma(std::min<std::uint64_t>(length, bits.remaining()));
    const unsigned j = positionParameter(length, tf);
    std::int64_t last = -1;
    for (std::uint64_t n = 0; n < tf; ++n) {
      const std::uint64_t remaining = static_cast<std::uint64_t>(length - 1 - last);
      if (remaining == 0) damaged("posição fora do documento");
      last += 1 + static_cast<std::int64_t>(bits.rice(j, remaining - 1));
      list.positions.push_back(static_cast<std::uint32_t>(last));
    }
    list.ends[i] = static_cast<std::uint32_t>(list.positions.size());
  }
  bits.finish();
  return list;
}

std::vector<Posting> decodePostings(std::string_view bytes, const DocumentTable &documents) {
  const PostingList list = decodePostingList(bytes, documents);
  std::vector<Posting> postings(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto at = list.positionsAt(i);
    postings[i] = {list.documents[i], std::vector<std::uint32_t>(at.begin(), at.end())};
  }
  return postings;
}

std::size_t PostingList::find(std::uint32_t document) const {
  const auto it = std::lower_bound(documents.begin(), documents.end(), document);
  return it != documents.end() && *it == document ? std::size_t(it - documents.begin()) : npos;
}

void PostingList::append(std::uint32_t document, std::span<const std::uint32_t> at) {
  documents.push_back(document);
  positions.insert(positions.end(), at.begin(), at.end());
  ends.push_back(static_cast<std::uint32_t>(positions.size()));
}

}  // namespace vl::fulltext
