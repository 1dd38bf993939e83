#include "reference/fulltext/search_ranking.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace vl::fulltext {

namespace {

// Documents in increasing order, each with its positions (increasing): a term's postings, or the
// documents where a clause matches with the positions where it starts.
using DocPositions = PostingList;

// Far above any BM25 score: documents whose caption holds every clause come first, then topics and
// records, then dictionary terms that only mention the words in their definitions.
constexpr double kTierStep = 1000.0;

void stopIfCancelled(const RankingOptions &options) {
  if (options.cancelled && options.cancelled()) throw SearchCancelled{};
}

// Two lists as one: a document in both gets the positions of both, in order.
DocPositions mergeLists(const DocPositions &a, const DocPositions &b) {
  DocPositions out;
  out.documents.reserve(a.size() + b.size());
  out.ends.reserve(a.size() + b.size());
  out.positions.reserve(a.positions.size() + b.positions.size());
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a.documents[i] < b.documents[j])) {
      out.append(a.documents[i], a.positionsAt(i));
      ++i;
    } else if (i == a.size() || b.documents[j] < a.documents[i]) {
      out.append(b.documents[j], b.positionsAt(j));
      ++j;
    } else {
      const std::size_t from = out.positions.size();
      const auto pa = a.positionsAt(i), pb = b.positionsAt(j);
      out.positions.resize(from + pa.size() + pb.size());
      std::merge(pa.begin(), pa.end(), pb.begin(), pb.end(), out.positions.begin() + std::ptrdiff_t(from));
      out.documents.push_back(a.documents[i]);
      out.ends.push_back(static_cast<std::uint32_t>(out.positions.size()));
      ++i;
      ++j;
    }
  }
  return out;
}

// Every document a term occurs in, with its positions (a prefix, or a word's singular and
// plural, merge their words).
DocPositions termPositions(WordIndex &index, const QueryTerm &term, const RankingOptions &options) {
  std::vector<std::string> blobs;
  if (term.prefix) {
    blobs = index.prefixPostings(term.folded, options.maxPrefixWords);
  } else {
    for (const std::string &form : wordForms(term.folded))
      if (auto blob = index.postings(form)) blobs.push_back(std::move(*blob));
  }
  DocPositions all;
  for (const std::string &blob : blobs) {
    stopIfCancelled(options);
    DocPositions postings = decodePostingList(blob, index.documents());
    all = all.empty() ? std::move(postings) : mergeLists(all, postings);
  }
  return all;
}

struct ClauseMatch {
  // Documents with the positions where the clause starts: a single word's postings (kept by the
  // term lists), or a phrase's own; `words` (phrases only, same documents) holds every matched word.
  const DocPositions *single = nullptr;
  DocPositions phrase;
  DocPositions words;
  const DocPositions &starts() const { return single ? *single : phrase; }
  std::span<const std::uint32_t> wordsAt(std::size_t i) const {
    return single ? single->positionsAt(i) : words.positionsAt(i);
  }
};

// The postings of each term, decoded once per search (a word typed alone is also a word of the
// phrase the typed words form).
class TermLists {
 public:
  TermLists(WordIndex &index, const RankingOptions &options) : index_(index), options_(options) {}
  const DocPositions &of(const QueryTerm &term) {
    const std::string key = (term.prefix ? "*" : "=") + term.folded;
    auto it = lists_.find(key);
    if (it == lists_.end()) it = lists_.emplace(key, termPositions(index_, term, options_)).first;
    return it->second;
  }

 private:
  WordIndex &index_;
  const RankingOptions &options_;
  std::map<std::string, DocPositions> lists_;
};

// Where a phrase starts in one document (document `first` of its first term's list): appended to
// `starts` and, with every word of it, to `words` (when given). False when it does not start
// there.
class PhraseFinder {
 public:
  PhraseFinder(const QueryClause &clause, std::vector<const DocPositions *> terms)
      : clause_(clause), terms_(std::move(terms)), lists_(terms_.size()) {}
  const std::vector<const DocPositions *> &terms() const { return terms_; }
  bool starts(std::size_t first, std::vector<std::uint32_t> &starts, std::vector<std::uint32_t> *words);

 private:
  const QueryClause &clause_;
  std::vector<const DocPositions *> terms_;
  std::vector<std::span<const std::uint32_t>> lists_;  // each term's positions in the document
};

bool PhraseFinder::starts(std::size_t first, std::vector<std::uint32_t> &starts, std::vector<std::uint32_t> *words) {
  const std::uint32_t document = terms_.front()->documents[first];
  const std::size_t count = terms_.size();
  lists_[0] = terms_.front()->positionsAt(first);
  for (std::size_t t = 1; t < count; ++t) {
    const std::size_t other = terms_[t]->find(document);
    if (other == DocPositions::npos) return false;
    lists_[t] = terms_[t]->positionsAt(other);
  }
  const QueryClause &clause = clause_;
  const auto &lists = lists_;
  const std::size_t before = starts.size();
  for (const std::uint32_t start : lists[0]) {
    bool phrase = true;
    for (std::size_t t = 1; t < count && phrase; ++t)
      phrase = std::binary_search(lists[t].begin(), lists[t].end(), start + clause.terms[t].offset);
    if (!phrase) continue;
    starts.push_back(start);
    if (words)
      for (std::size_t t = 0; t < count; ++t) words->push_back(start + clause.terms[t].offset);
  }
  return starts.size() > before;
}

std::vector<const DocPositions *> clauseTerms(TermLists &lists, const QueryClause &clause) {
  std::vector<const DocPositions *> terms;
  for (const QueryTerm &term : clause.terms) terms.push_back(&lists.of(term));
  return terms;
}

ClauseMatch matchClause(TermLists &lists, const QueryClause &clause) {
  ClauseMatch match;
  const std::vector<const DocPositions *> terms = clauseTerms(lists, clause);
  for (const DocPositions *t : terms)
    if (t->empty()) return match;
  if (terms.size() == 1) {
    match.single = terms.front();
    return match;
  }
  PhraseFinder phrase(clause, terms);
  for (std::size_t first = 0; first < terms.front()->size(); ++first) {
    const std::uint32_t document = terms.front()->documents[first];
    if (!phrase.starts(first, match.phrase.positions, &match.words.positions)) continue;
    match.phrase.documents.push_back(document);
    match.phrase.ends.push_back(static_cast<std::uint32_t>(match.phrase.positions.size()));
    match.words.documents.push_back(document);
    match.words.ends.push_back(static_cast<std::uint32_t>(match.words.positions.size()));
  }
  return match;
}

double idf(double total, double df) { return std::log(1.0 + (total - df + 0.5) / (df + 0.5)); }

// The `limit` best hits, best first; only they get their matched words.
void keepBestHits(std::vector<SearchHit> &hits, const std::vector<ClauseMatch> &matches, std::size_t limit) {
  const auto better = [](const SearchHit &a, const SearchHit &b) {
    return a.score != b.score ? a.score > b.score : a.document < b.document;
  };
  const std::size_t kept = std::min(hits.size(), limit);
  std::partial_sort(hits.begin(), hits.begin() + std::ptrdiff_t(kept), hits.end(), better);
  hits.resize(kept);
  for (SearchHit &hit : hits) {
    for (const ClauseMatch &m : matches) {
      const auto words = m.wordsAt(m.starts().find(hit.document));
      hit.positions.insert(hit.positions.end(), words.begin(), words.end());
    }
    std::sort(hit.positions.begin(), hit.positions.end());
    hit.positions.erase(std::unique(hit.positions.begin(), hit.positions.end()), hit.positions.end());
  }
}

}  // namespace

std::vector<SearchHit> runSearch(WordIndex &index, const Query &query, const RankingOptions &options) {
  std::vector<SearchHit> hits;
  if (query.empty()) return hits;
  const DocumentTable &documents = index.documents();
  const double total = static_cast<double>(documents.documents.size());
  const double average = std::max(1.0, documents.averageLength());
  const auto saturate = [&](double tf, double length) {
    return tf * (options.k1 + 1) / (tf + options.k1 * (1 - options.b + options.b * length / average));
  };

  TermLists lists(index, options);
  std::vector<ClauseMatch> matches;
  for (const QueryClause &clause : query.clauses) {
    stopIfCancelled(options);
    matches.push_back(matchClause(lists, clause));
    if (matches.back().starts().empty()) return hits;
  }
  // Where the typed words stand together, asked only of the documents that match every clause,
  // and the weight of that.
  std::optional<PhraseFinder> together;
  double togetherWeight = 0;
  if (!query.together.terms.empty()) {
    together.emplace(query.together, clauseTerms(lists, query.together));
    for (const ClauseMatch &m : matches)
      togetherWeight += options.togetherWeight * idf(total, double(m.starts().size()));
  }
  std::vector<double> weights;
  for (const ClauseMatch &m : matches) weights.push_back(idf(total, double(m.starts().size())));
  // The rarest clause drives the intersection.
  const auto rarest = std::min_element(matches.begin(), matches.end(), [](const ClauseMatch &a, const ClauseMatch &b) {
    return a.starts().size() < b.starts().size();
  });
  std::vector<std::uint32_t> near;
  for (std::size_t d = 0; d < rarest->starts().size(); ++d) {
    if ((d + 1) % 4096 == 0) stopIfCancelled(options);
    const std::uint32_t doc = rarest->starts().documents[d];
    const IndexedDocument &document = documents.documents[doc];
    const double length = document.length();
    SearchHit hit;
    hit.document = doc;
    bool all = true;
    bool inCaption = true;
    for (std::size_t c = 0; c < matches.size() && all; ++c) {
      const DocPositions &starts = matches[c].starts();
      const std::size_t at = &matches[c] == &*rarest ? d : starts.find(doc);
      if (at == DocPositions::npos) {
        all = false;
        break;
      }
      double tf = 0;
      bool clauseInCaption = false;
      for (const std::uint32_t p : starts.positionsAt(at)) {
        tf += document.fieldOf(p) == 0 ? options.captionWeight : 1.0;
        clauseInCaption |= document.fieldOf(p) == 0;
      }
      inCaption &= clauseInCaption;
      hit.score += weights[c] * saturate(tf, length);
    }
    if (!all) continue;
    if (together) {
      const std::size_t first = together->terms().front()->find(doc);
      near.clear();
      if (first != DocPositions::npos && together->starts(first, near, nullptr))
        hit.score += togetherWeight * saturate(double(near.size()), length);
    }
    hit.score += inCaption ? 2 * kTierStep : document.kind == DocumentKind::Term ? 0 : kTierStep;
    hits.push_back(std::move(hit));
  }
  keepBestHits(hits, matches, options.limit);
  return hits;
}

}  // namespace vl::fulltext
