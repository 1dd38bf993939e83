#include "study/pages/learner_report_text.h"

#include "study/pages/simulado_result.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace vl {

namespace {

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString dateText(std::int64_t ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString percent(int part, int whole) {
  if (whole <= 0) return QStringLiteral("-");
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(100.0 * part / whole, 'f', 0) + u'%';
}

QString verdict(const study::AttemptSummary &attempt) {
  if (!attempt.passed) return QStringLiteral("Interrompido");
  return *attempt.passed ? QStringLiteral("Aprovado") : QStringLiteral("Reprovado");
}

QString readinessText(const study::LearnerReport &report) {
  if (!report.readiness) return QStringLiteral("Ainda não calculada");
  return QStringLiteral("%1 de chance de aprovação (%2)")
      .arg(percent(int(*report.readiness * 1000 + 0.5), 1000), fromUtf8(report.readinessRule));
}

QString row(const QStringList &cells, const char *tag = "td") {
  QString html = QStringLiteral("<tr>");
  for (const QString &cell : cells) html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), cell.toHtmlEscaped());
  return html + QStringLiteral("</tr>");
}

QString subjectsHtml(const study::LearnerReport &report) {
  if (report.subjects.empty()) return QStringLiteral("<p>Nenhuma questão de prova respondida ainda.</p>");
  QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">") +
                 row({QStringLiteral("Assunto"), QStringLiteral("Respondidas"), QStringLiteral("Certas"),
                      QStringLiteral("Acerto")},
                     "th");
  for (const auto &s : report.subjects)
    html += row({subjectName(fromUtf8(s.table)), QString::number(s.answered), QString::number(s.right),
                 percent(s.right, s.answered)});
  return html + QStringLiteral("</table>");
}

QString simuladosHtml(const study::LearnerReport &report) {
  if (report.simulados.empty()) return QStringLiteral("<p>Nenhum simulado feito ainda.</p>");
  QString html =
      QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">") +
      row({QStringLiteral("Data"), QStringLiteral("Prova"), QStringLiteral("Acertos"), QStringLiteral("Resultado")},
          "th");
  for (const auto &a : report.simulados)
    html += row({dateText(a.finishedMs.value_or(a.startedMs)), fromUtf8(a.title),
                 QStringLiteral("%1 de %2").arg(a.rightCount).arg(a.questionCount), verdict(a)});
  return html + QStringLiteral("</table>");
}

QString unreadHtml(const study::LearnerReport &report) {
  if (report.unreadTopics.empty()) return QStringLiteral("<p>Todos os tópicos foram lidos.</p>");
  QString html = QStringLiteral("<ul>");
  for (const auto &title : report.unreadTopics)
    html += QStringLiteral("<li>%1</li>").arg(fromUtf8(title).toHtmlEscaped());
  return html + QStringLiteral("</ul>");
}

}  // namespace

QString reportHtml(const study::LearnerReport &report) {
  QString html = QStringLiteral("<h1>Relatório do aluno</h1><p><b>Aluno:</b> %1<br><b>Data:</b> %2</p>")
                     .arg(fromUtf8(report.learnerName).toHtmlEscaped(), dateText(report.madeMs));
  html += QStringLiteral("<h2>Acertos por assunto</h2>") + subjectsHtml(report);
  html += QStringLiteral("<h2>Simulados</h2>") + simuladosHtml(report);
  html += QStringLiteral("<h2>Prontidão</h2><p>%1</p>").arg(readinessText(report).toHtmlEscaped());
  html += QStringLiteral("<h2>Caderno de erros</h2><p>%1</p>")
              .arg(report.notebookSize ? QStringLiteral("%1 questões para revisar").arg(*report.notebookSize)
                                       : QStringLiteral("Não disponível"));
  html += QStringLiteral("<h2>Tópicos ainda não lidos (%1)</h2>").arg(report.unreadTopics.size()) + unreadHtml(report);
  return html;
}

QString csvField(QString text) {
  if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) text.prepend(u'\'');
  if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
    text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
  return text;
}

QByteArray reportCsv(const study::LearnerReport &report) {
  QStringList lines;
  const auto line = [&lines](const QStringList &fields) {
    QStringList escaped;
    for (const QString &f : fields) escaped << csvField(f);
    lines << escaped.join(u';');
  };
  line({QStringLiteral("Relatório do aluno"), fromUtf8(report.learnerName), dateText(report.madeMs)});
  lines << QString();
  line({QStringLiteral("Assunto"), QStringLiteral("Respondidas"), QStringLiteral("Certas"), QStringLiteral("Acerto")});
  for (const auto &s : report.subjects)
    line({subjectName(fromUtf8(s.table)), QString::number(s.answered), QString::number(s.right),
          percent(s.right, s.answered)});
  lines << QString();
  line({QStringLiteral("Simulado"), QStringLiteral("Data"), QStringLiteral("Acertos"), QStringLiteral("Questões"),
        QStringLiteral("Resultado")});
  for (const auto &a : report.simulados)
    line({fromUtf8(a.title), dateText(a.finishedMs.value_or(a.startedMs)), QString::number(a.rightCount),
          QString::number(a.questionCount), verdict(a)});
  lines << QString();
  line({QStringLiteral("Prontidão"), readinessText(report)});
  line({QStringLiteral("Caderno de erros"),
        report.notebookSize ? QString::number(*report.notebookSize) : QStringLiteral("Não disponível")});
  lines << QString();
  line({QStringLiteral("Tópicos ainda não lidos"), QString::number(report.unreadTopics.size())});
  for (const auto &title : report.unreadTopics) line({fromUtf8(title)});
  return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

}  // namespace vl
