// The documents of a module: link markup as the viewer shows it, what is collected from the
// topics, the table topics' records and the dictionary, and the hits and snippets of a text.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

#include "data/orvanto_db.h"
#include "fixture.h"
#include "reference/fulltext/module_documents.h"
#include "reference/fulltext/text_hits.h"
#include "reference/fulltext/word_tokens.h"
#include "support/qt_application.h"

using namespace vl::fulltext;
using vltest::cp;

TEST(ModuleDocuments, LinkMarkupBecomesItsDisplayText) {
  TopicNames names;
  names.topics.push_back({cp("Velocidade"), cp("Limites de velocidade")});
  names.byKey["VELO0001"] = 0;
  struct Case {
    const char *text;
    const char *shown;
  } cases[] = {
      {"veja ~«2VELO0001».", "veja Velocidade."},
      {"veja ~«1velo0001».", "veja Limites de velocidade."},
      {"veja ~«3VELO0001#limite».", "veja velocidade."},
      {"a ~«4VELO0001#x~placa de pare» e", "a placa de pare e"},
      {"~«0https://exemplo.gov.br~o site»", "o site"},
      {"antes~«6ancora»depois", "antesdepois"},
      {"filhos: ~^1 fim", "filhos:  fim"},
      {"~«2NADA0001» sem alvo", " sem alvo"},
      {"~«x» não é link, nem ~«2» curto", "~«x» não é link, nem ~«2» curto"},
      {"~«2VELO0001 sem fechar", "~«2VELO0001 sem fechar"},
  };
  for (const Case &c : cases) EXPECT_EQ(resolveLinkMarkup(cp(c.text), names), cp(c.shown)) << c.text;
}

TEST(ModuleDocuments, TopicsRecordsAndTermsAreCollected) {
  vltest::application();
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("m.cdb")).toStdString();
  vltest::SearchModule module;
  module.topics = {{"TEXT0001", "Travessia", "Na faixa ~«2TEXT0002» tem preferência.\nSegundo parágrafo."},
                   {"TEXT0002", "Acostamento", "Parte da via."},
                   {"PLAC0001", "Placas", nullptr}};
  module.signs = {{"Parada obrigatória", "Pare."}};
  module.terms = {{"Acostamento", "Parte da via|ao lado da pista."}};
  module.write(path);
  vl::TOrvantoDB database;
  database.setFileName(path);
  database.setConnected(true);
  ModuleDocuments documents(database, richTextVisible);
  std::vector<DocumentText> all;
  documents.collect([&](DocumentText &&d) { all.push_back(std::move(d)); });
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].kind, DocumentKind::Topic);
  EXPECT_EQ(all[0].record, 1u);
  EXPECT_EQ(all[0].fields,
            (std::vector<std::string>{"Travessia", cp("Na faixa Acostamento tem preferência. Segundo parágrafo.")}));
  EXPECT_EQ(all[1].record, 2u);
  EXPECT_EQ(all[2].kind, DocumentKind::Record);
  EXPECT_EQ(all[2].table, "Placas");
  EXPECT_EQ(all[2].fields, (std::vector<std::string>{cp("Parada obrigatória"), "S-1", "Pare."}));
  EXPECT_EQ(all[3].kind, DocumentKind::Term);
  EXPECT_EQ(all[3].fields, (std::vector<std::string>{"Acostamento", "Parte da via ao lado da pista."}));

  // read() gives a document's fields back from the index's numbers
  WordIndexBuilder builder;
  for (const auto &d : all) builder.add(d);
  const BuiltWordIndex index = builder.finish();
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(documents.read(index.documents, index.documents.documents[i]).fields, all[i].fields) << i;

  // a cancelled scan stops
  std::atomic<bool> cancel{true};
  int seen = 0;
  EXPECT_FALSE(documents.collect([&](DocumentText &&) { ++seen; }, &cancel));
  EXPECT_EQ(seen, 0);
}

TEST(TextHits, HitsOfWordsPhrasesAndPrefixes) {
  const std::string text = cp("A faixa de pedestres; Faixas e FAIXA. Pedestre na faixa — de pedestres!");
  const auto ranges = [&](const char *query) {
    std::vector<std::string> out;
    for (const TextRange &r : findHits(text, parseQuery(cp(query))))
      out.push_back(text.substr(r.begin, r.end - r.begin));
    return out;
  };
  EXPECT_EQ(ranges("faixa"), (std::vector<std::string>{"faixa", "Faixas", "FAIXA", "faixa"}));
  EXPECT_EQ(ranges("\"faixa de pedestres\""),
            (std::vector<std::string>{"faixa de pedestres", cp("faixa — de pedestres")}));
  EXPECT_EQ(ranges("faix*"), (std::vector<std::string>{"faixa", "Faixas", "FAIXA", "faixa"}));
  EXPECT_EQ(ranges("pedestre"), (std::vector<std::string>{"pedestres", "Pedestre", "pedestres"}));
  EXPECT_EQ(ranges("faixas"), (std::vector<std::string>{"faixa", "Faixas", "FAIXA", "faixa"}));
  // a word of a phrase that also matches alone joins the phrase's range
  EXPECT_EQ(ranges("\"faixa de pedestres\" faixa"),
            (std::vector<std::string>{"faixa de pedestres", "Faixas", "FAIXA", cp("faixa — de pedestres")}));
  EXPECT_TRUE(ranges("de").empty());
}

TEST(TextHits, SnippetAroundTheFirstHitOfTheText) {
  IndexedDocument document;
  std::string words;
  for (int i = 0; i < 60; ++i) words += "w" + std::to_string(i) + (i % 10 == 9 ? ".\n" : " ");
  document.fieldLengths = {2, 60};
  const std::vector<std::string> fields = {"Placa Pare", words};
  // hits: the caption's "Pare" (1) and text words 30 and 31 (positions 32 and 33)
  const auto parts = makeSnippet(fields, document, {1, 32, 33}, 12);
  std::string joined;
  std::vector<std::string> hits;
  for (const SnippetPart &p : parts) {
    joined += p.text;
    if (p.hit) hits.push_back(p.text);
  }
  EXPECT_EQ(hits, (std::vector<std::string>{"w30", "w31"}));
  EXPECT_EQ(joined, "\x85 w27 w28 w29. w30 w31 w32 w33 w34 w35 w36 w37 w38 \x85");
  // only a caption hit: the caption stands above the result, the snippet is the text's start
  const auto caption = makeSnippet(fields, document, {1}, 12);
  ASSERT_FALSE(caption.empty());
  EXPECT_EQ(caption.front().text.substr(0, 7), "w0 w1 w");
  EXPECT_TRUE(std::none_of(caption.begin(), caption.end(), [](const SnippetPart &p) { return p.hit; }));
  // the start of the text has no leading mark
  const auto start = makeSnippet(fields, document, {2}, 5);
  EXPECT_EQ(start.front().text, "w0");
  EXPECT_EQ(start.back().text, " \x85");
}

TEST(TextHits, SnippetsDoNotRepeatTheCaption) {
  struct Case {
    const char *caption;
    const char *text;
    std::vector<std::uint32_t> positions;  // as the index numbers them (caption words first)
    const char *snippet;                   // UTF-8, hits in [brackets]
  };
  const Case cases[] = {
      // a topic's text opens with its heading: the snippet starts after it
      {"Travessia de pedestres",
       "Travessia de pedestres\nNa travessia o pedestre passa.",
       {0},
       "Na travessia o pedestre passa."},
      // a hit inside the repeated heading gives way to one after it
      {"Travessia de pedestres",
       "Travessia de pedestres\nNa travessia o pedestre passa.",
       {0, 3, 7},
       "Na [travessia] o pedestre passa."},
      // only the repeated heading matches: the text after it, without marks
      {"Travessia de pedestres",
       "Travessia de pedestres\nNa faixa o pedestre passa.",
       {0, 3},
       "Na faixa o pedestre passa."},
      // a dictionary term found by its entry shows its definition ('|' starts a paragraph)
      {"Cinto de segurança", "Equipamento obrigatório|para todos.", {0}, "Equipamento obrigatório para todos."},
      // a text that does not open with the caption keeps its start
      {"Cinto", "O cinto de três pontos.", {2}, "O [cinto] de três pontos."},
  };
  for (const Case &c : cases) {
    const std::vector<std::string> fields = {vltest::cp(c.caption), vltest::cp(c.text)};
    IndexedDocument document;
    std::uint32_t captionWords = 0, textWords = 0;
    forEachWord(fields[0], [&](const WordToken &) { ++captionWords; });
    forEachWord(fields[1], [&](const WordToken &) { ++textWords; });
    document.fieldLengths = {captionWords, textWords};
    std::string shown;
    for (const SnippetPart &p : makeSnippet(fields, document, c.positions))
      shown += p.hit ? "[" + p.text + "]" : p.text;
    EXPECT_EQ(shown, vltest::cp(c.snippet)) << c.text;
  }
}
