// Ranking on small fixtures with known term frequencies, all-words matching, phrases and
// prefixes, on an index in memory and on the same index stored in a module file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

#include "data/orvanto_db.h"
#include "fixture.h"
#include "reference/fulltext/search_ranking.h"
#include "reference/fulltext/search_session.h"
#include "support/qt_application.h"

using namespace vl::fulltext;
using vltest::cp;

namespace {

// Runs the query and maps each hit's document number, through the index's document table, to its
// record number, keeping the ranked order.
std::vector<std::uint32_t> records(WordIndex &index, const char *text) {
  std::vector<std::uint32_t> out;
  for (const SearchHit &h : runSearch(index, parseQuery(cp(text))))
    out.push_back(index.documents().documents[h.document].record);
  return out;
}

// Equal lengths (ten words each), so only the counts decide.
const std::vector<DocumentText> kCounts = {
    vltest::topicText(1, "Um", "faixa x x x x x x x x x"),
    vltest::topicText(2, "Dois", "faixa faixa faixa x x x x x x x"),
    vltest::topicText(3, "Tres", "faixa faixa x x x x x x x x"),
    vltest::topicText(4, "Quatro", "x x x x x x x x x x"),
};

}  // namespace

// Every document has a one-word caption and a ten-word text. Counts of 3, 2 and 1 "faixa" give the
// order 2, 3, 1, and record 4 has no "faixa" at all, so it is absent.
TEST(SearchRanking, MoreOccurrencesRankHigher) {
  MemoryWordIndex index(vltest::buildIndex(kCounts));
  EXPECT_EQ(records(index, "faixa"), (std::vector<std::uint32_t>{2, 3, 1}));
}

// Each text has one "sinal", in texts of 30, 4 and 11 words; the shortest text ranks first.
TEST(SearchRanking, ShorterDocumentsRankHigherAtEqualCounts) {
  MemoryWordIndex index(vltest::buildIndex({
      vltest::topicText(1, "A", "sinal x x x x x x x x x x x x x x x x x x x x x x x x x x x x x"),
      vltest::topicText(2, "B", "sinal x x x"),
      vltest::topicText(3, "C", "sinal x x x x x x x x x x"),
  }));
  EXPECT_EQ(records(index, "sinal"), (std::vector<std::uint32_t>{2, 3, 1}));
}

TEST(SearchRanking, RareWordsWeighMoreAndTheCaptionCountsTwice) {
  MemoryWordIndex index(vltest::buildIndex({
      // "comum" in every document, "raro" in one: the one with "raro" wins though it has
      // fewer "comum"
      vltest::topicText(1, "A", "comum comum comum raro x x x x x x"),
      vltest::topicText(2, "B", "comum comum comum comum x x x x x x"),
      vltest::topicText(3, "C", "comum x x x x x x x x x"),
      vltest::topicText(4, "Placa", "x x x x x x x x x x"),
      vltest::topicText(5, "E", "placa x x x x x x x x x"),
      vltest::topicText(6, "F", "comum x x x x x x x x x"),
  }));
  // parseQuery gets plain ASCII here, so no cp conversion is needed.
  const auto hits = runSearch(index, parseQuery("comum raro"));
  ASSERT_EQ(hits.size(), 1u);  // every word must match
  // Record 2 has four "comum" and record 1 has three. Records 3 and 6 each have one and match in
  // length; the test fixes their order as 3 before 6.
  EXPECT_EQ(records(index, "comum"), (std::vector<std::uint32_t>{2, 1, 3, 6}));
  // the caption's one "placa" beats one in the text of a document as long
  EXPECT_EQ(records(index, "placa"), (std::vector<std::uint32_t>{4, 5}));
}

// Record 1 holds each typed word twice but never close together. Record 2 holds "faixa de
// pedestres", which matches the together clause (FAIXA@0 PEDESTRES@2). That clause lifts record 2
// above record 1 despite its lower counts.
TEST(SearchRanking, TypedWordsStandingTogetherRankHigher) {
  MemoryWordIndex index(vltest::buildIndex({
      vltest::topicText(1, "Um", "pedestres x faixa x x pedestres x faixa x x"),
      vltest::topicText(2, "Dois", "a faixa de pedestres x x x x x x x"),
      vltest::topicText(3, "Tres", "x x x x x x x x x x x"),
  }));
  EXPECT_EQ(records(index, "faixa de pedestres"), (std::vector<std::uint32_t>{2, 1}));
  // without the stop word the typed words are not together in either
  EXPECT_EQ(records(index, "faixa pedestres"), (std::vector<std::uint32_t>{1, 2}));
}

TEST(SearchRanking, PhrasesAndPrefixes) {
  MemoryWordIndex index(vltest::buildIndex({
      vltest::topicText(1, "Travessia", "O pedestre atravessa na faixa de pedestres."),
      vltest::topicText(2, "Faixas", "A faixa da esquerda e os pedestres na calçada."),
      vltest::topicText(3, "Pedestrianismo", "Nada aqui."),
      vltest::topicText(4, "Outra", "Faixa de pedestres elevada; faixa de pedestres comum."),
  }));
  // "Faixas" in the caption of 2 counts twice
  EXPECT_EQ(records(index, "faixa pedestres"), (std::vector<std::uint32_t>{4, 2, 1}));
  // The phrase needs FAIXA followed, two places later, by PEDESTRES. Record 2's "faixa da
  // esquerda" does not fit, and record 3 has neither word.
  EXPECT_EQ(records(index, "\"faixa de pedestres\""), (std::vector<std::uint32_t>{4, 1}));
  EXPECT_EQ(records(index, "\"pedestres faixa\""), (std::vector<std::uint32_t>{}));
  // "pedestre" finds its plural too; "pedestrianismo" only as a prefix
  const auto plain = records(index, "pedestre");
  // Compared as sets because only which records are found matters here, not their order.
  EXPECT_EQ(std::set<std::uint32_t>(plain.begin(), plain.end()), (std::set<std::uint32_t>{1, 2, 4}));
  const auto prefix = records(index, "Pedestr*");
  // The prefix also reaches record 3 through its caption "Pedestrianismo".
  EXPECT_EQ(std::set<std::uint32_t>(prefix.begin(), prefix.end()), (std::set<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(records(index, "xyzzy").empty());
  // "de" is a stop word, so the query has no clauses and finds nothing.
  EXPECT_TRUE(records(index, "de").empty());
  // the positions of a phrase hit are all its words
  const auto hits = runSearch(index, parseQuery("\"faixa de pedestres\""));
  ASSERT_EQ(hits.size(), 2u);
  // hits[1] is record 1 (record 4 ranks first, see above). Its words are Travessia 0, O 1,
  // pedestre 2, atravessa 3, na 4, faixa 5, de 6, pedestres 7. The stop word at 6 is not listed.
  EXPECT_EQ(hits[1].positions, (std::vector<std::uint32_t>{5, 7}));  // the caption is word 0
}

TEST(SearchRanking, StoredIndexRanksAsTheMemoryIndex) {
  vltest::application();
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("m.cdb")).toStdString();
  vltest::SearchModule module;
  module.topics = {{"TEXT0001", "Travessia", "O pedestre atravessa na faixa de pedestres."},
                   {"TEXT0002", "Acostamento", "O acostamento não é faixa de rolamento."},
                   {"PLAC0001", "Placas", nullptr},
                   {"TEXT0003", "Faixas", "Faixa de pedestres, faixa exclusiva e faixa de retenção."}};
  module.signs = {{"Passagem sinalizada de pedestres", "Indica a faixa de pedestres adiante."},
                  {"Parada obrigatória", "Pare antes da linha."}};
  module.terms = {{"Faixa de pedestres", "Parte da pista marcada para a travessia de pedestres."},
                  {"Acostamento", "Parte da via ao lado da pista."}};
  // Writes the module together with its stored word index.
  module.writeWithIndex(path);

  SearchSession stored(path, richTextVisible);
  ASSERT_TRUE(stored.hasStoredIndex());
  // The third argument false makes the session ignore the stored index; it stays not ready until
  // setIndex gives it one.
  SearchSession scanned(path, richTextVisible, false);
  ASSERT_FALSE(scanned.ready());
  {
    vl::TOrvantoDB database;
    database.setFileName(path);
    database.setConnected(true);
    ModuleDocuments documents(database, richTextVisible);
    WordIndexBuilder builder;
    documents.collect([&](DocumentText &&d) { builder.add(d); });
    scanned.setIndex(std::make_unique<MemoryWordIndex>(builder.finish()));
  }
  // The queries cover a stop word inside a phrase, case, prefixes, an accented word and a word
  // that is absent.
  for (const char *text : {"faixa de pedestres", "\"faixa de pedestres\"", "acostamento", "ACOSTAMENTO", "pedestre*",
                           "faix* pedest*", "parada", "retenção", "xyzzy"}) {
    const auto a = stored.search(parseQuery(cp(text)));
    const auto b = scanned.search(parseQuery(cp(text)));
    ASSERT_EQ(a.size(), b.size()) << text;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].document.record, b[i].document.record) << text;
      EXPECT_EQ(a[i].table, b[i].table) << text;
      // The scores only need to agree to within a few ULPs, not bit for bit.
      EXPECT_DOUBLE_EQ(a[i].hit.score, b[i].hit.score) << text;
    }
  }
  // topics, signs and terms all appear for "faixa de pedestres", each with its caption
  std::set<std::pair<int, std::string>> found;
  for (const SearchResult &r : stored.search(parseQuery(cp("faixa de pedestres"))))
    found.insert({int(r.document.kind), r.fields.at(0)});
  EXPECT_EQ(found,
            (std::set<std::pair<int, std::string>>{
                {0, "Travessia"}, {0, "Faixas"}, {1, "Passagem sinalizada de pedestres"}, {2, "Faixa de pedestres"}}));
  EXPECT_EQ(stored.search(parseQuery("acostamento")).front().fields.at(0), "Acostamento");
}

TEST(SearchRanking, DamagedStoredIndexIsReported) {
  vltest::application();
  QTemporaryDir dir;
  vltest::SearchModule module;
  module.topics = {{"TEXT0001", "Travessia", "O pedestre atravessa na faixa de pedestres."},
                   {"TEXT0002", "Acostamento", "O acostamento não é faixa de rolamento."}};
  const std::string plain = dir.filePath(QStringLiteral("plain.cdb")).toStdString();
  module.write(plain);
  WordIndexBuilder builder;
  {
    vl::TOrvantoDB database;
    database.setFileName(plain);
    database.setConnected(true);
    ModuleDocuments documents(database, richTextVisible);
    documents.collect([&](DocumentText &&d) { builder.add(d); });
  }
  // The first row, keyed "#", holds the encoded document list in column 1; the other rows hold one
  // word's postings each.
  const vl::OrvantoTableContents good = wordIndexTableContents(builder.finish());
  ASSERT_EQ(std::get<std::string>(good.records[0][0]), "#");

  // a damaged document list: the module cannot be searched through its index
  vl::OrvantoTableContents badList = good;
  // The document list is replaced with a few bytes that do not decode as a list.
  badList.records[0][1] = std::string("VLW1\x05", 5);
  const std::string path1 = dir.filePath(QStringLiteral("list.cdb")).toStdString();
  module.write(path1, {badList});
  // Opening the session reads the document list, so the constructor itself throws.
  EXPECT_THROW(SearchSession(path1, richTextVisible), IndexFormatError);
  // With false the stored index is not read, so construction succeeds, but there is no index to
  // search.
  SearchSession ignoring(path1, richTextVisible, false);  // searched as a module without the index
  EXPECT_FALSE(ignoring.ready());

  // damaged postings of one word: a search for it fails with the error, others work
  vl::OrvantoTableContents badWord = good;
  bool damaged = false;
  for (auto &record : badWord.records)
    if (std::get<std::string>(record[0]) == "FAIXA") {
      std::string &blob = std::get<std::string>(record[1]);
      // Dropping the last byte makes FAIXA's postings cut short, which the decoder reports.
      blob.resize(blob.size() - 1);
      damaged = true;
    }
  ASSERT_TRUE(damaged);
  const std::string path2 = dir.filePath(QStringLiteral("word.cdb")).toStdString();
  module.write(path2, {badWord});
  // The session opens without error; the damage only shows when a search reads FAIXA's postings.
  SearchSession session(path2, richTextVisible);
  EXPECT_THROW(session.search(parseQuery("faixa")), IndexFormatError);
  EXPECT_EQ(session.search(parseQuery("acostamento")).size(), 1u);
}

TEST(SearchRanking, CaptionsFirstThenTopicsThenTermsThatOnlyMentionTheWord) {
  using vl::fulltext::DocumentKind;
  // Builds a dictionary term with its entry as the caption and its definition as the text, in the
  // table "Dicionário".
  const auto term = [](std::uint32_t record, const char *entry, const char *definition) {
    return DocumentText{DocumentKind::Term, cp("Dicionário"), record, {cp(entry), cp(definition)}};
  };
  MemoryWordIndex index(vltest::buildIndex({
      // a short definition that mentions the word once would win on BM25 alone
      term(1, "Retenção do veículo", "Parado até que se coloque o cinto."),
      vltest::topicText(
          2, "Equipamentos de segurança",
          "O cinto é obrigatório em todas as vias, para o condutor e os passageiros, no banco da frente e "
          "no de trás; o cinto de três pontos protege mais que o subabdominal, e crianças usam cadeirinha."),
      term(3, "Cinto de segurança", "Equipamento obrigatório para todos os ocupantes do veículo."),
      vltest::topicText(4, "Cinto de segurança", "Texto sobre o equipamento."),
  }));
  // Record 4 (a topic with "Cinto" in its caption) comes first, then record 3 (a term with it in
  // its caption). Record 2 (a topic that mentions it twice) follows, and record 1 (a term that
  // mentions it once) comes last.
  EXPECT_EQ(records(index, "cinto"), (std::vector<std::uint32_t>{4, 3, 2, 1}));
}
