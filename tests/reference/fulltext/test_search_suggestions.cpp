// Suggestions for words the index does not know, and the search worker: only the newest search's
// outcome arrives, a cancelled one never does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "fixture.h"
#include "reference/fulltext/qt/search_worker.h"
#include "reference/fulltext/search_session.h"
#include "reference/fulltext/word_suggestions.h"
#include "support/qt_application.h"

using namespace vl::fulltext;
using vltest::cp;

namespace {

// "Placas" has no text. The words the tests misspell, such as ULTRAPASSAGEM, TRÂNSITO and CINTO,
// appear in the captions and texts.
vltest::SearchModule module() {
  vltest::SearchModule m;
  m.topics = {{"ULTR0001", "Ultrapassagem", "A ultrapassagem é feita pela esquerda, com a faixa livre."},
              {"TRAN0001", "Trânsito", "O trânsito seguro depende de cada condutor."},
              {"TRAV0001", "Travessia de pedestres", "Na travessia o pedestre tem preferência."},
              {"PLAC0001", "Placas", nullptr}};
  m.signs = {{"Proibido ultrapassar", "Proíbe a ultrapassagem naquele trecho."}};
  m.terms = {{"Cinto de segurança", "Equipamento obrigatório para todos os ocupantes."}};
  return m;
}

// Each test writes a fresh module with a stored index into its own temporary directory and opens a
// session that must be ready.
class SuggestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    path = dir.filePath(QStringLiteral("busca.cdb")).toStdString();
    module().writeWithIndex(path);
    session = std::make_unique<SearchSession>(path, richTextVisible);
    ASSERT_TRUE(session->ready());
  }
  // Members are destroyed in reverse order, so the session closes before the directory that holds
  // its file is removed.
  QTemporaryDir dir;
  std::string path;
  std::unique_ptr<SearchSession> session;
};

}  // namespace

// A swap of two neighbouring letters counts as one edit. Once the distance passes the limit, the
// result is limit + 1; KITTEN to SITTING with limit 2 gives 3, not the true distance.
TEST(WordSuggestions, EditDistance) {
  struct Case {
    const char *a, *b;
    std::size_t limit, edits;
  } const cases[] = {
      {"CINTO", "CINTO", 2, 0},
      {"CINOT", "CINTO", 2, 1},  // neighbours swapped: one edit
      {"ULTRAPASAGEM", "ULTRAPASSAGEM", 2, 1},
      {"PEDESTES", "PEDESTRES", 2, 1},
      {"KITTEN", "SITTING", 3, 3},
      {"KITTEN", "SITTING", 2, 3},  // beyond the limit: limit + 1
      {"ABC", "ABCDEF", 2, 3},
      {"", "AB", 2, 2},
  };
  for (const Case &c : cases) EXPECT_EQ(editDistance(c.a, c.b, c.limit), c.edits) << c.a << " " << c.b;
}

TEST(WordSuggestions, ClosestWithinReachFewestEditsFirst) {
  const WordSuggestions words({"CINTO", "CINCO", "PINTO", "TINTA", "CIN", "CINTOS"});
  std::vector<std::string> found;
  for (const auto &c : words.closest("CINTU")) found.push_back(c.word + std::to_string(c.edits));
  // CINTO is one edit from CINTU and the rest are two; the test fixes the order among equal edits.
  EXPECT_EQ(found, (std::vector<std::string>{"CINTO1", "CIN2", "CINCO2", "PINTO2", "TINTA2", "CINTOS2"}));
  for (const auto &c : words.closest("CINTO")) EXPECT_NE(c.word, "CINTO");  // never the word itself
  // CIM has three letters, so only one edit is allowed, and that reaches only CIN.
  ASSERT_EQ(words.closest("CIM").size(), 1u);                               // up to four letters: one edit
  EXPECT_EQ(words.closest("CIM").front().word, "CIN");
  EXPECT_TRUE(words.closest("CI").empty());  // too short to tell a slip from another word
}

// The suggestion is the whole typed text with unknown words replaced, or empty when nothing
// changes.
TEST_F(SuggestionTest, UnknownWordsAreReplacedByTheClosestIndexWord) {
  struct Case {
    const char *typed, *suggested;  // UTF-8; "" when nothing is suggested
  } const cases[] = {
      {"ultrapasagem", "ultrapassagem"},
      {"travesia de pedestres", "travessia de pedestres"},  // the known words and stop words stay
      {"trãnsitu", "trânsito"},                             // spelt as the module spells it
      {"cinot", "cinto"},
      {"Ultrapasagem proibido", "ultrapassagem proibido"},
      {"transito", ""},  // known (accents do not matter)
      {"ultrapa*", ""},  // a prefix is no misspelling
      {"xyzwq", ""},     // nothing close
      {"de", ""},        // a stop word
  };
  for (const Case &c : cases) EXPECT_EQ(session->suggestion(cp(c.typed)), cp(c.suggested)) << c.typed;
}

TEST_F(SuggestionTest, OnlyTheNewestSearchIsDeliveredAndACancelledOneNever) {
  std::vector<std::uint64_t> delivered;
  std::vector<std::size_t> counts;
  std::string suggestion;
  SearchWorker worker(*session, [&](SearchOutcome &o) {
    delivered.push_back(o.generation);
    counts.push_back(o.results.size());
    suggestion = o.suggestion;
  });
  // Runs the Qt event loop for ms milliseconds, in slices of up to 10 ms, so the worker's outcomes
  // can reach the callback while the test waits.
  const auto settle = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  worker.start(parseQuery(cp("ultrapassagem")), cp("ultrapassagem"));
  worker.start(parseQuery(cp("pedestre")), cp("pedestre"));
  // start returns the generation of each search. Three quick starts must deliver only the last
  // one.
  const std::uint64_t newest = worker.start(parseQuery(cp("trânsito")), cp("trânsito"));
  settle(500);
  ASSERT_EQ(delivered, (std::vector<std::uint64_t>{newest}));
  // "trânsito" appears only in topic TRAN0001.
  EXPECT_EQ(counts.front(), 1u);

  worker.start(parseQuery(cp("ultrapassagem")), cp("ultrapassagem"));
  // A cancel right after start must keep that outcome from ever arriving.
  worker.cancel();
  settle(300);
  EXPECT_EQ(delivered.size(), 1u);

  const std::uint64_t misspelt = worker.start(parseQuery(cp("ultrapasagem")), cp("ultrapasagem"));
  settle(500);
  ASSERT_EQ(delivered.back(), misspelt);
  // The misspelt word finds nothing, but the outcome carries the corrected text.
  EXPECT_EQ(counts.back(), 0u);
  EXPECT_EQ(suggestion, cp("ultrapassagem"));
}

TEST_F(SuggestionTest, ACancelCheckStopsTheSearch) {
  // A cancel check that returns true makes search throw SearchCancelled. One that returns false
  // finds the topic and the sign that contain "ultrapassagem".
  EXPECT_THROW(session->search(parseQuery(cp("ultrapassagem")), 100, [] { return true; }), SearchCancelled);
  EXPECT_EQ(session->search(parseQuery(cp("ultrapassagem")), 100, [] { return false; }).size(), 2u);
}
