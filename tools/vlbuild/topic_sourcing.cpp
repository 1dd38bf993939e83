#include "topic_sourcing.h"

#include <QRegularExpression>
#include <QStringList>

namespace vl::build {

namespace {

const QString sourcesHeading = QStringLiteral("## Fontes");
const QString reviewPrefix = QStringLiteral("Última revisão:");

// Index of the last line holding something, or -1.
int lastFilledLine(const QStringList &lines) {
  for (int i = int(lines.size()) - 1; i >= 0; --i)
    if (!lines[i].trimmed().isEmpty()) return i;
  return -1;
}

void checkReviewLine(const QString &path, const QString &line, int number, const QDate &today) {
  static const QRegularExpression form(QStringLiteral("^Última revisão: (\\d{2}/\\d{2}/\\d{4})\\.?$"));
  const auto m = form.match(line.trimmed());
  if (!m.hasMatch())
    throw BuildError({path, number},
                     QStringLiteral("o texto deve terminar com a linha '%1 DD/MM/AAAA.'").arg(reviewPrefix));
  const QDate date = QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy"));
  if (!date.isValid())
    throw BuildError({path, number}, QStringLiteral("data de revisão inválida '%1'").arg(m.captured(1)));
  if (date > today)
    throw BuildError({path, number}, QStringLiteral("data de revisão no futuro '%1'").arg(m.captured(1)));
}

}  // namespace

void checkTextSourcing(const QString &path, const QString &text, const QDate &today) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  const int last = lastFilledLine(lines);
  if (last < 0)
    throw BuildError({path, 0},
                     QStringLiteral("texto vazio: falta a seção '%1' e a data da última revisão").arg(sourcesHeading));
  int sourcesLine = -1, lastHeading = -1;
  for (int i = 0; i < last; ++i) {
    if (!lines[i].trimmed().startsWith(QLatin1Char('#'))) continue;
    lastHeading = i;
    if (lines[i].trimmed() == sourcesHeading) sourcesLine = i;
  }
  if (sourcesLine < 0)
    throw BuildError({path, last + 1},
                     QStringLiteral("falta a seção '%1' com as fontes legais do texto").arg(sourcesHeading));
  if (lastHeading != sourcesLine)
    throw BuildError({path, lastHeading + 1},
                     QStringLiteral("a seção '%1' deve ser a última do texto").arg(sourcesHeading));
  checkReviewLine(path, lines[last], last + 1, today);
  bool listed = false;
  for (int i = sourcesLine + 1; i < last; ++i)
    listed |= lines[i].startsWith(QLatin1String("- ")) && lines[i].size() > 2;
  if (!listed)
    throw BuildError({path, sourcesLine + 1},
                     QStringLiteral("a seção '%1' não lista nenhuma fonte (itens '- ...')").arg(sourcesHeading));
}

void checkTopicSourcing(const ContentSources &sources, const QDate &today) {
  for (const auto &[index, text] : sources.texts)
    if (sources.topics[index].kind == TopicKind::Text) checkTextSourcing(text.path, text.source, today);
}

}  // namespace vl::build
