// The review session on the review page: one item at a time, its answer and explanation at once.
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include "common/message_box.h"
#include "study/memory/review_session.h"
#include "study/pages/review_page.h"
#include "study/pages/review_texts.h"
#include "study/pages/simulado_result.h"

namespace vl {

namespace {

const QString kRightStyle =
    QStringLiteral("text-align:left;padding:4px 8px;background:#d7f0d2;border:2px solid #2e7d32;");
const QString kWrongStyle =
    QStringLiteral("text-align:left;padding:4px 8px;background:#f9d6d3;border:2px solid #b3261e;");
const QString kPlainStyle = QStringLiteral("text-align:left;padding:4px 8px;");

}  // namespace

QString ReviewPage::answerText(int slot) {
  const study::ReviewItem &item = m_session->item(m_current);
  if (item.memory.signItem) {
    if (slot >= int(item.choices.size())) return {};
    const QString code = QString::fromStdString(item.choices[std::size_t(slot)].id);
    const QString name = m_bank.signName(code);
    return name.isEmpty() ? code : name;
  }
  const std::optional<SimuladoQuestion> q = m_bank.question(item.memory.key);
  return q ? alternativeText(*q, item.order[std::size_t(slot)]) : QString();
}

void ReviewPage::showItem() {
  const study::ReviewItem &item = m_session->item(m_current);
  const QString subject =
      item.memory.signItem ? QStringLiteral("Placas") : subjectName(QString::fromStdString(item.memory.key.table));
  m_header->setText(
      QStringLiteral("Revisão: item %1 de %2 - %3").arg(m_current + 1).arg(m_session->count()).arg(subject));
  QString sign;
  if (item.memory.signItem) {
    m_question->setText(QStringLiteral("Qual é o nome desta placa?"));
    sign = QString::fromStdString(item.memory.key.id);
  } else {
    const std::optional<SimuladoQuestion> q = m_bank.question(item.memory.key);
    m_question->setText(q ? q->text : QString());
    if (q) sign = q->sign;
  }
  const QImage picture = sign.isEmpty() ? QImage() : m_bank.signImage(sign, QSize(160, 160));
  m_sign->setPixmap(QPixmap::fromImage(picture));
  m_sign->setAccessibleName(picture.isNull() ? QString() : QStringLiteral("Placa"));
  m_sign->setVisible(!picture.isNull());
  for (int slot = 0; slot < 4; ++slot) {
    const QString text = answerText(slot);
    m_answers[slot]->setText(
        QStringLiteral("&%1   %2").arg(slot + 1).arg(QString(text).replace(u'&', QStringLiteral("&&"))));
    m_answers[slot]->setVisible(!text.isEmpty());
    m_answers[slot]->setEnabled(true);
    m_answers[slot]->setStyleSheet(kPlainStyle);
  }
  m_verdict->clear();
  m_explanation->clear();
  m_explanation->hide();
  m_basis->hide();
  m_basisTarget.clear();
  m_next->setText(QStringLiteral("&Pular"));
  m_next->setToolTip(QStringLiteral("Deixa este item para a próxima revisão"));
  m_answers[0]->setFocus();
  m_shown.start();
}

void ReviewPage::choose(int slot) {
  if (!m_session || slot < 0 || slot > 3 || !m_answers[slot]->isVisible()) return;
  try {
    if (m_session->item(m_current).chosen) return;
    m_session->answer(m_current, slot, QDateTime::currentMSecsSinceEpoch(), m_shown.elapsed());
  } catch (const std::exception &e) {
    recordFailure(e);
    return;
  }
  showAnswer();
  emit changed();
}

void ReviewPage::showAnswer() {
  const study::ReviewItem &item = m_session->item(m_current);
  const int chosen = item.chosen.value_or(-1);
  for (int slot = 0; slot < 4; ++slot) {
    m_answers[slot]->setEnabled(slot == item.correct || slot == chosen);
    m_answers[slot]->setStyleSheet(slot == item.correct ? kRightStyle : slot == chosen ? kWrongStyle : kPlainStyle);
  }
  const bool right = chosen == item.correct;
  m_verdict->setText(right ? QStringLiteral("<b style='color:#2e7d32'>Certo!</b>")
                           : QStringLiteral("<b style='color:#b3261e'>Errado.</b> A resposta certa é a %1: %2")
                                 .arg(item.correct + 1)
                                 .arg(answerText(item.correct).toHtmlEscaped()));
  QStringList lines;
  if (item.memory.signItem) {
    const QString code = QString::fromStdString(item.memory.key.id);
    lines << QStringLiteral("Esta é a placa %1, %2.").arg(code, m_bank.signName(code));
  } else if (const std::optional<SimuladoQuestion> q = m_bank.question(item.memory.key)) {
    if (!q->explanation.isEmpty()) lines << QStringLiteral("Explicação: ") + q->explanation;
    if (!q->basis.isEmpty()) lines << QStringLiteral("Base legal: ") + q->basis;
    m_basisTarget = q->jump;
  }
  m_explanation->setText(lines.join(QLatin1Char('\n')));
  m_explanation->setVisible(!lines.isEmpty());
  m_basis->setVisible(!m_basisTarget.isEmpty());
  const bool last = m_current + 1 >= m_session->count();
  m_next->setText(last ? QStringLiteral("&Concluir") : QStringLiteral("&Próxima"));
  m_next->setToolTip(QString());
  m_next->setFocus();
}

void ReviewPage::goOn() {
  if (!m_session) return;
  if (m_current + 1 >= m_session->count()) return endSession();
  ++m_current;
  showItem();
}

void ReviewPage::endSession() {
  if (!m_session) return;
  std::unique_ptr<study::ReviewSession> session = std::move(m_session);
  const int answered = session->answered();
  const int right = session->rightCount();
  m_lastSummary = answered == 0 ? QString()
                                : QStringLiteral("Revisão concluída: %1 de %2 %3 certas.")
                                      .arg(right)
                                      .arg(answered)
                                      .arg(answered == 1 ? QStringLiteral("resposta") : QStringLiteral("respostas"));
  try {
    session->finish(QDateTime::currentMSecsSinceEpoch());
  } catch (const std::exception &) {
    // The answers are kept already; the attempt stays open in the record and still counts.
  }
  if (m_pages) {
    fillOverview();
    m_pages->setCurrentIndex(0);
  }
  emit changed();
}

void ReviewPage::recordFailure(const std::exception &e) {
  WarningBox({QStringLiteral("Não foi possível gravar no histórico de estudo."), QString::fromUtf8(e.what())},
             QStringLiteral("Revisão"));
  m_session.reset();
  fillOverview();
  m_pages->setCurrentIndex(0);
}

QString ReviewPage::announcement() const {
  if (m_session) return m_header->text() + QStringLiteral(". ") + m_question->text();
  return m_summary ? m_summary->text() : QString();
}

void ReviewPage::composeCopy(QTextDocument &buffer) const {
  QTextCursor cursor(&buffer);
  cursor.insertText(QStringLiteral("Revisão do caderno de erros\n") + m_summary->text() + u'\n');
  QStringList header;
  for (int c = 0; c < m_list->columnCount(); ++c) header << m_list->headerItem()->text(c);
  cursor.insertText(header.join(u'\t') + u'\n');
  for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m_list->columnCount(); ++c) cells << m_list->topLevelItem(r)->text(c);
    cursor.insertText(cells.join(u'\t') + u'\n');
  }
}

}  // namespace vl
