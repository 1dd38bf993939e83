// The plan and the page as text: the plan's lines on the page, the copy and the print.
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

#include "study/memory/local_day.h"
#include "study/pages/progress_charts.h"
#include "study/pages/simulado_result.h"
#include "study/pages/progress_page.h"

namespace vl {

namespace {

QString countText(int n, const QString &one, const QString &many) {
  return n == 1 ? QStringLiteral("1 %1").arg(one) : QStringLiteral("%1 %2").arg(n).arg(many);
}

QString percentText(double share) { return QStringLiteral("%1 %").arg(std::lround(100 * share)); }

}  // namespace

void ProgressPage::fillPlan() {
  m_plan.reset();
  m_planProblem.clear();
  if (!m_hasExamDate->isChecked()) {
    m_planProblem = QStringLiteral("Marque a data da sua prova para ver o plano de hoje.");
  } else if (const qint64 days = today().daysTo(m_examDate->date()); days < 0) {
    m_planProblem = QStringLiteral("A data da prova (%1) já passou. Se vai fazer a prova de novo, marque a nova data.")
                        .arg(m_examDate->date().toString(QStringLiteral("dd/MM/yyyy")));
  } else {
    study::PlanInput in;
    in.figures = &m_figures;
    in.daysLeft = int(days);
    in.subjectTopics = m_subjectTopics;
    in.isRead = [this](const std::string &topic) {
      return m_topics.isRead && m_topics.isRead(QString::fromStdString(topic));
    };
    in.nowMs = now();
    m_plan = study::planToday(in);
  }
  m_planText->setText(QStringLiteral("<b>Plano de hoje</b><br>") + planLines(true).join(QStringLiteral("<br>")));
}

QStringList ProgressPage::planLines(bool links) const {
  if (!m_plan) return {m_planProblem};
  const study::StudyPlan &p = *m_plan;
  QStringList lines;
  lines << (p.daysLeft == 0 ? QStringLiteral("A prova é hoje. Boa sorte!")
                            : QStringLiteral("Faltam %1 para a prova.")
                                  .arg(countText(p.daysLeft, QStringLiteral("dia"), QStringLiteral("dias"))))
               .replace(QStringLiteral("Faltam 1 dia"), QStringLiteral("Falta 1 dia"));
  lines << (p.dueReviews == 0
                ? QStringLiteral("• Nenhuma revisão do caderno de erros para hoje.")
                : QStringLiteral("• Revisão: %1 do caderno de erros.")
                      .arg(countText(p.dueReviews, QStringLiteral("questão"), QStringLiteral("questões"))));
  if (p.newQuestions > 0)
    lines << QStringLiteral("• %1 que você ainda não viu (numa prova por matéria ou num simulado).")
                 .arg(countText(p.newQuestions, QStringLiteral("questão nova"), QStringLiteral("questões novas")));
  if (!p.weakestSubject.empty()) {
    const QString subject = subjectName(QString::fromStdString(p.weakestSubject));
    QStringList topics;
    for (const std::string &id : p.unreadTopics) {
      const QString topic = QString::fromStdString(id);
      const QString caption = m_topics.caption ? m_topics.caption(topic) : topic;
      topics << (links ? QStringLiteral("<a href=\"%1\">%2</a>").arg(topic, caption.toHtmlEscaped()) : caption);
    }
    if (p.unreadTopicsLeft > 0) topics << QStringLiteral("e mais %1").arg(p.unreadTopicsLeft);
    lines << (topics.isEmpty()
                  ? QStringLiteral("• Matéria mais fraca: %1. Você já leu todos os tópicos dela: refaça a prova dela.")
                        .arg(subject)
                  : QStringLiteral("• Matéria mais fraca: %1. Leia: %2.")
                        .arg(subject, topics.join(QStringLiteral(", "))));
  }
  if (p.daysLeft > 0)
    lines << (p.simuladoToday ? QStringLiteral("• Faça um simulado hoje (um a cada %1).")
                                    .arg(countText(p.simuladoEvery, QStringLiteral("dia"), QStringLiteral("dias")))
                              : QStringLiteral("• Simulado: um a cada %1; o próximo não é hoje.")
                                    .arg(countText(p.simuladoEvery, QStringLiteral("dia"), QStringLiteral("dias"))));
  return lines;
}

QStringList ProgressPage::figureLines() const {
  const study::ProgressFigures &f = m_figures;
  QStringList lines{QStringLiteral("Por matéria (questões vistas; acertos nos últimos 30 dias):")};
  for (const study::SubjectProgress &s : f.subjects)
    lines << QStringLiteral("%1: %2 de %3 vistas (%4); %5")
                 .arg(subjectName(QString::fromStdString(s.table)))
                 .arg(s.seen)
                 .arg(s.bank)
                 .arg(percentText(s.seenShare()))
                 .arg(s.recentAnswers == 0 ? QStringLiteral("nenhuma resposta")
                                           : QStringLiteral("%1 de acertos em %2")
                                                 .arg(percentText(s.recentRightShare()))
                                                 .arg(countText(s.recentAnswers, QStringLiteral("resposta"),
                                                                QStringLiteral("respostas"))));
  lines << QString() << QStringLiteral("Respostas por semana (certas de respondidas):");
  for (const study::WeekProgress &w : f.weeks)
    lines << QStringLiteral("Semana de %1: %2 de %3").arg(dayText(w.firstDay)).arg(w.right).arg(w.answers);
  lines << QString() << (f.simulados.empty() ? QStringLiteral("Simulados: nenhum") : QStringLiteral("Simulados:"));
  for (const study::SimuladoPoint &s : f.simulados)
    lines << QStringLiteral("%1: %2 de %3 acertos, aprovação com %4 (%5)")
                 .arg(QDateTime::fromMSecsSinceEpoch(s.startedMs).toString(QStringLiteral("dd/MM/yyyy")))
                 .arg(s.right)
                 .arg(s.questions)
                 .arg(s.passMark)
                 .arg(s.passed ? QStringLiteral("aprovado") : QStringLiteral("reprovado"));
  QStringList due;
  const std::int64_t day = study::localDay(now());
  for (int d = 0; d < study::kDueDaysShown; ++d)
    due << QStringLiteral("%1: %2")
               .arg(d == 0 ? QStringLiteral("hoje") : dayText(day + d))
               .arg(f.dueByDay[std::size_t(d)]);
  lines << QString() << QStringLiteral("Revisões nos próximos 14 dias: ") + due.join(QStringLiteral("; "));
  return lines;
}

QStringList ProgressPage::summaryLines() const {
  QStringList lines{QStringLiteral("Meu progresso"), QString(), m_readiness->text(), m_readinessWhy->text(), QString()};
  return lines << QStringLiteral("Plano de hoje") << planLines(false) << QString();
}

void ProgressPage::composeCopy(QTextDocument &buffer) const {
  buffer.setPlainText((summaryLines() << figureLines()).join(QLatin1Char('\n')));
}

// The summary, the charts' pictures two by two, then the figures behind them.
void ProgressPage::composePrint(QTextDocument &buffer) const {
  buffer.setPlainText(summaryLines().join(QLatin1Char('\n')));
  QTextCursor cursor(&buffer);
  cursor.movePosition(QTextCursor::End);
  for (int k = 0; k < m_charts.size(); ++k) {
    QChartView *view = m_charts[k];
    if (view->size().isEmpty() || !view->isVisible()) view->resize(560, 380);
    const QImage picture = view->grab().toImage();
    if (picture.isNull()) continue;
    const QUrl name(QStringLiteral("vl-progress-chart-%1").arg(k));
    buffer.addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(240);  // two side by side on a page
    format.setHeight(240.0 * picture.height() / picture.width());
    if (k % 2 == 0) cursor.insertBlock();
    cursor.insertImage(format);
  }
  cursor.insertBlock();
  cursor.insertText(figureLines().join(QLatin1Char('\n')));
}

}  // namespace vl
