#include "study/pages/simulado_result.h"

#include "study/pages/simulado_bank.h"
#include "study/simulado_session.h"

namespace vl {

namespace {

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QString slotText(const study::AttemptQuestion &q, const SimuladoQuestion &text, int slot) {
  return QStringLiteral("%1) %2").arg(slot + 1).arg(escaped(alternativeText(text, answerInSlot(q, slot))));
}

QString subjectTable(const study::SimuladoSession &s) {
  QString rows;
  for (const study::SubjectResult &r : s.bySubject())
    rows += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2 de %3</td></tr>")
                .arg(escaped(subjectName(QString::fromStdString(r.table))))
                .arg(r.right)
                .arg(r.total);
  return QStringLiteral(
             "<table cellpadding=\"4\" border=\"1\" cellspacing=\"0\"><tr><th align=\"left\">Disciplina</th>"
             "<th>Acertos</th></tr>%1</table>")
      .arg(rows);
}

QString missedQuestion(const study::SimuladoSession &s, int k, SimuladoBank &bank) {
  const study::AttemptQuestion &q = s.question(k);
  const std::optional<SimuladoQuestion> text = bank.question(q.key);
  QString html = QStringLiteral("<h3>Questão %1 <small>(%2)</small></h3>")
                     .arg(k + 1)
                     .arg(escaped(subjectName(QString::fromStdString(q.key.table))));
  if (!text) return html + QStringLiteral("<p><i>Esta questão não está mais no módulo.</i></p>");
  html += QStringLiteral("<p>%1</p>").arg(escaped(text->text));
  if (!text->sign.isEmpty()) html += QStringLiteral("<p><img src=\"placa:%1\"></p>").arg(escaped(text->sign));
  html += QStringLiteral("<p><b>Sua resposta:</b> %1</p>")
              .arg(q.chosen ? slotText(q, *text, *q.chosen) : QStringLiteral("<i>sem resposta</i>"));
  html += QStringLiteral("<p><b>Resposta certa:</b> %1</p>").arg(slotText(q, *text, q.correct));
  if (!text->explanation.isEmpty())
    html += QStringLiteral("<p><b>Explicação:</b> %1</p>").arg(escaped(text->explanation));
  if (!text->jump.isEmpty())
    html +=
        QStringLiteral("<p><b>Base legal:</b> <a href=\"vl:%1\">%2</a></p>")
            .arg(escaped(text->jump), escaped(text->basis.isEmpty() ? QStringLiteral("ver o tópico") : text->basis));
  return html;
}

}  // namespace

QString subjectName(const QString &table) {
  static const QString prefix = QStringLiteral("Questões de ");
  return table.startsWith(prefix) ? table.mid(prefix.size()) : table;
}

QString clockText(qint64 ms) {
  const qint64 seconds = (std::max<qint64>(ms, 0) + 999) / 1000;
  if (seconds >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString simuladoResultHtml(const study::SimuladoSession &s, SimuladoBank &bank, const QString &ruleName) {
  const bool passed = s.passed();
  QString html = QStringLiteral("<h1 style=\"color:%1\">%2</h1>")
                     .arg(passed ? QStringLiteral("#1b7a2e") : QStringLiteral("#b3261e"),
                          passed ? QStringLiteral("Aprovado") : QStringLiteral("Reprovado"));
  html += QStringLiteral("<p><b>%1 acertos de %2</b> (mínimo para aprovação: %3) &mdash; %4</p>")
              .arg(s.rightCount())
              .arg(s.count())
              .arg(s.passMark())
              .arg(escaped(ruleName));
  html += QStringLiteral("<p>Tempo usado: %1 (limite de %2 minutos).</p>")
              .arg(clockText(s.elapsedMs()))
              .arg(s.timeLimitMs() / 60000);
  html += subjectTable(s);
  const int missed = s.count() - s.rightCount();
  html += missed == 0 ? QStringLiteral("<h2>Nenhuma questão errada.</h2>")
                      : QStringLiteral("<h2>Questões erradas ou sem resposta: %1</h2>").arg(missed);
  for (int k = 0; k < s.count(); ++k) {
    const study::AttemptQuestion &q = s.question(k);
    if (!q.chosen || *q.chosen != q.correct) html += missedQuestion(s, k, bank);
  }
  return html;
}

}  // namespace vl
