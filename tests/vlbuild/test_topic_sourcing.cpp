// Every text topic names its legal sources and the date of its last review; the builder refuses a
// text that does not.
#include "vlbuild/topic_sourcing.h"

#include <gtest/gtest.h>

using namespace vl::build;

namespace {

const QDate today(2026, 12, 13);

// The error the check reports for `text`, or an empty string when it passes.
QString sourcingError(const QString &text) {
  try {
    checkTextSourcing(QStringLiteral("texts/t.txt"), text, today);
  } catch (const BuildError &e) {
    return e.text();
  }
  return {};
}

}  // namespace

TEST(TopicSourcing, NamesTheLineOfEachFault) {
  const QString body = QStringLiteral("# Velocidade\n\nTexto da regra (art. 61).\n\n");
  const struct {
    const char *tail;
    const char *error;  // empty: the text passes
  } cases[] = {
      {"## Fontes\n\n- Lei nº 9.503/1997 (CTB), art. 61.\n\nÚltima revisão: 13/12/2026.\n", ""},
      {"## Fontes\n- CTB\nÚltima revisão: 01/01/2020\n\n\n", ""},
      {"", "texts/t.txt:3: falta a seção '## Fontes'"},
      {"Última revisão: 13/12/2026.\n", "texts/t.txt:5: falta a seção '## Fontes'"},
      {"## Fontes\n\n- CTB, art. 61.\n", "texts/t.txt:7: o texto deve terminar com a linha 'Última revisão:"},
      {"## Fontes\n\nÚltima revisão: 13/12/2026.\n", "texts/t.txt:5: a seção '## Fontes' não lista nenhuma fonte"},
      {"## Fontes\n\n- CTB.\n\n## Notas\n\nÚltima revisão: 13/12/2026.\n",
       "texts/t.txt:9: a seção '## Fontes' deve ser a última"},
      {"## Fontes\n\n- CTB.\n\nÚltima revisão: 31/02/2026.\n", "texts/t.txt:9: data de revisão inválida '31/02/2026'"},
      {"## Fontes\n\n- CTB.\n\nÚltima revisão: 14/12/2026.\n", "texts/t.txt:9: data de revisão no futuro"},
      {"## Fontes\n\n- CTB.\n\nÚltima revisão: dezembro de 2026.\n", "texts/t.txt:9: o texto deve terminar"},
  };
  for (const auto &c : cases) {
    const QString error = sourcingError(body + QString::fromUtf8(c.tail));
    if (*c.error == '\0')
      EXPECT_TRUE(error.isEmpty()) << c.tail << " -> " << error.toStdString();
    else
      EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.tail << " -> " << error.toStdString();
  }
  EXPECT_TRUE(sourcingError(QString()).contains(QStringLiteral("texto vazio")));
}

TEST(TopicSourcing, EveryTextTopicOfTheCoreModuleIsSourcedAndDated) {
  const ContentSources sources =
      loadContentSources(qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/content/core"));
  int texts = 0;
  for (const auto &[index, text] : sources.texts) texts += sources.topics[index].kind == TopicKind::Text;
  EXPECT_GE(texts, 35);
  EXPECT_NO_THROW(checkTopicSourcing(sources));
}
