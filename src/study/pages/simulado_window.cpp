#include "study/pages/simulado_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "shell/speech_calls.h"
#include "study/learner_record.h"
#include "study/pages/simulado_bank.h"
#include "study/pages/simulado_result.h"

namespace vl {

namespace {

constexpr int kTickMs = 250;
constexpr std::int64_t kClockSaveMs = 5000;
constexpr int kMapColumns = 15;

std::int64_t nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QPushButton *button(const QString &name, const QString &text, const QString &hint, QWidget *parent) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

SimuladoWindow::SimuladoWindow(SimuladoRun run, QWidget *parent) : QWidget(parent, Qt::Window), m_run(std::move(run)) {
  setObjectName(QStringLiteral("frmSimulado"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Simulado oficial - %1").arg(m_run.ruleName));
  resize(820, 640);
  auto *layout = new QVBoxLayout(this);
  m_pages = new QStackedWidget(this);
  layout->addWidget(m_pages);
  auto *exam = new QWidget(m_pages);
  buildExamPage(exam);
  m_pages->addWidget(exam);
  auto *resultPage = new QWidget(m_pages);
  auto *resultLayout = new QVBoxLayout(resultPage);
  m_result = new QTextBrowser(resultPage);
  m_result->setObjectName(QStringLiteral("textSimuladoResult"));
  m_result->setOpenLinks(false);
  connect(m_result, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
    if (m_run.jump && url.scheme() == QLatin1String("vl")) m_run.jump(url.toString().mid(3));
  });
  auto *close = button(QStringLiteral("buttonSimuladoClose"), QStringLiteral("Fechar"),
                       QStringLiteral("Fecha o resultado."), resultPage);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  resultLayout->addWidget(m_result);
  resultLayout->addWidget(close, 0, Qt::AlignRight);
  m_pages->addWidget(resultPage);
  buildShortcuts();
  m_timer = new QTimer(this);
  m_timer->setInterval(kTickMs);
  connect(m_timer, &QTimer::timeout, this, &SimuladoWindow::onTick);
  if (m_run.session->handedIn()) {
    showResult();
  } else {
    showQuestion();
    m_clock.start();
    m_timer->start();
  }
}

SimuladoWindow::~SimuladoWindow() = default;

void SimuladoWindow::buildExamPage(QWidget *page) {
  auto *column = new QVBoxLayout(page);
  auto *top = new QHBoxLayout;
  m_progress = new QLabel(page);
  m_progress->setObjectName(QStringLiteral("labelSimuladoProgress"));
  m_countdown = new QLabel(page);
  m_countdown->setObjectName(QStringLiteral("labelSimuladoCountdown"));
  QFont clockFont = m_countdown->font();
  clockFont.setPointSizeF(clockFont.pointSizeF() * 1.5);
  clockFont.setBold(true);
  m_countdown->setFont(clockFont);
  top->addWidget(m_progress, 1);
  top->addWidget(m_countdown);
  column->addLayout(top);
  column->addWidget(buildMap(page));
  m_number = new QLabel(page);
  m_number->setObjectName(QStringLiteral("labelSimuladoNumber"));
  QFont bold = m_number->font();
  bold.setBold(true);
  m_number->setFont(bold);
  m_question = new QLabel(page);
  m_question->setObjectName(QStringLiteral("labelSimuladoQuestion"));
  m_question->setWordWrap(true);
  QFont questionFont = m_question->font();
  questionFont.setPointSizeF(questionFont.pointSizeF() * 1.2);
  m_question->setFont(questionFont);
  m_sign = new QLabel(page);
  m_sign->setObjectName(QStringLiteral("labelSimuladoSign"));
  m_sign->hide();
  column->addWidget(m_number);
  column->addWidget(m_question);
  column->addWidget(m_sign);
  // Not exclusive, so that Tab stops at every alternative; the session keeps one choice.
  m_group = new QButtonGroup(this);
  m_group->setExclusive(false);
  auto *answers = new QGridLayout;
  for (int slot = 0; slot < 4; ++slot) {
    m_answers[slot] = new QRadioButton(QStringLiteral("&%1)").arg(slot + 1), page);
    m_answers[slot]->setObjectName(QStringLiteral("radioSimuladoAnswer%1").arg(slot + 1));
    m_answers[slot]->setAutoExclusive(false);
    m_answerTexts[slot] = new QLabel(page);
    m_answerTexts[slot]->setObjectName(QStringLiteral("labelSimuladoAnswer%1").arg(slot + 1));
    m_answerTexts[slot]->setWordWrap(true);
    m_answerTexts[slot]->setBuddy(m_answers[slot]);
    m_group->addButton(m_answers[slot], slot);
    answers->addWidget(m_answers[slot], slot, 0, Qt::AlignTop);
    answers->addWidget(m_answerTexts[slot], slot, 1);
  }
  answers->setColumnStretch(1, 1);
  connect(m_group, &QButtonGroup::idClicked, this, &SimuladoWindow::choose);
  column->addLayout(answers);
  column->addStretch(1);
  auto *buttons = new QHBoxLayout;
  m_prior = button(QStringLiteral("buttonSimuladoPrior"), QStringLiteral("◀ Anterior"),
                   QStringLiteral("Questão anterior (←)"), page);
  m_next = button(QStringLiteral("buttonSimuladoNext"), QStringLiteral("Próxima ▶"),
                  QStringLiteral("Próxima questão (→ ou Enter)"), page);
  m_flag = button(QStringLiteral("buttonSimuladoFlag"), QStringLiteral("Marcar para revisar"),
                  QStringLiteral("Marca a questão para olhar de novo antes de entregar (F)"), page);
  m_flag->setCheckable(true);
  m_speak = button(QStringLiteral("buttonSimuladoSpeak"), QStringLiteral("Ler em voz alta"),
                   QStringLiteral("Lê a questão e as alternativas (R)"), page);
  m_handIn = button(QStringLiteral("buttonSimuladoHandIn"), QStringLiteral("Entregar"),
                    QStringLiteral("Entrega o simulado para correção"), page);
  connect(m_prior, &QPushButton::clicked, this, [this] { move(m_run.session->current() - 1); });
  connect(m_next, &QPushButton::clicked, this, [this] { move(m_run.session->current() + 1); });
  connect(m_flag, &QPushButton::clicked, this, &SimuladoWindow::toggleFlag);
  connect(m_speak, &QPushButton::clicked, this, [this] { SpeakText(readingText()); });
  connect(m_handIn, &QPushButton::clicked, this, &SimuladoWindow::askHandIn);
  for (QPushButton *b : {m_prior, m_next, m_flag, m_speak}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(m_handIn);
  column->addLayout(buttons);
}

QWidget *SimuladoWindow::buildMap(QWidget *parent) {
  auto *map = new QWidget(parent);
  map->setObjectName(QStringLiteral("panelSimuladoMap"));
  auto *grid = new QGridLayout(map);
  grid->setSpacing(3);
  grid->setContentsMargins(0, 4, 0, 4);
  for (int k = 0; k < m_run.session->count(); ++k) {
    auto *b = new QToolButton(map);
    b->setObjectName(QStringLiteral("buttonSimuladoMap%1").arg(k + 1));
    b->setText(QString::number(k + 1));
    b->setFixedSize(40, 30);
    b->setFocusPolicy(Qt::StrongFocus);
    connect(b, &QToolButton::clicked, this, [this, k] { move(k); });
    grid->addWidget(b, k / kMapColumns, k % kMapColumns);
    m_mapButtons.append(b);
  }
  return map;
}

void SimuladoWindow::buildShortcuts() {
  const auto add = [this](QKeySequence key, std::function<void()> action) {
    auto *s = new QShortcut(key, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, [this, action] {
      if (m_pages->currentIndex() == 0) action();
    });
  };
  for (int slot = 0; slot < 4; ++slot) add(QKeySequence(Qt::Key_1 + slot), [this, slot] { choose(slot); });
  add(QKeySequence(Qt::Key_Left), [this] { move(m_run.session->current() - 1); });
  add(QKeySequence(Qt::Key_Right), [this] { move(m_run.session->current() + 1); });
  // Letters with or without Shift (caps lock).
  for (const Qt::KeyboardModifiers shift : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    add(QKeySequence(shift | Qt::Key_F), [this] { toggleFlag(); });
    add(QKeySequence(shift | Qt::Key_R), [this] { SpeakText(readingText()); });
  }
  add(QKeySequence(Qt::Key_Return), [this] { goOn(); });
  add(QKeySequence(Qt::Key_Enter), [this] { goOn(); });
}

QString SimuladoWindow::readingText() const {
  const study::SimuladoSession &s = *m_run.session;
  const study::AttemptQuestion &q = s.question(s.current());
  const std::optional<SimuladoQuestion> text = m_run.bank->question(q.key);
  if (!text) return m_question->text();
  QStringList lines{QStringLiteral("Questão %1. %2").arg(s.current() + 1).arg(text->text)};
  for (int slot = 0; slot < 4; ++slot)
    lines << QStringLiteral("Alternativa %1: %2").arg(slot + 1).arg(alternativeText(*text, answerInSlot(q, slot)));
  return lines.join(QLatin1Char('\n'));
}

void SimuladoWindow::showQuestion() {
  const study::SimuladoSession &s = *m_run.session;
  const study::AttemptQuestion &q = s.question(s.current());
  const std::optional<SimuladoQuestion> text = m_run.bank->question(q.key);
  m_number->setText(QStringLiteral("Questão %1 de %2 - %3%4")
                        .arg(s.current() + 1)
                        .arg(s.count())
                        .arg(subjectName(QString::fromStdString(q.key.table)))
                        .arg(q.flagged ? QStringLiteral("  (marcada para revisar)") : QString()));
  m_question->setText(text ? text->text : QStringLiteral("Esta questão não está mais no módulo; passe à próxima."));
  const QImage sign = text && !text->sign.isEmpty() ? m_run.bank->signImage(text->sign, QSize(140, 140)) : QImage();
  m_sign->setPixmap(QPixmap::fromImage(sign));
  m_sign->setAccessibleName(text && !sign.isNull() ? QStringLiteral("Placa %1").arg(text->sign) : QString());
  m_sign->setVisible(!sign.isNull());
  for (int slot = 0; slot < 4; ++slot) {
    m_answers[slot]->setChecked(q.chosen == slot);
    m_answers[slot]->setEnabled(text.has_value());
    m_answerTexts[slot]->setText(text ? alternativeText(*text, answerInSlot(q, slot)) : QString());
  }
  m_flag->setChecked(q.flagged);
  m_prior->setEnabled(s.current() > 0);
  m_next->setEnabled(s.current() + 1 < s.count());
  refreshMap();
  refreshStatus();
}

void SimuladoWindow::refreshMap() {
  const study::SimuladoSession &s = *m_run.session;
  for (int k = 0; k < m_mapButtons.size(); ++k) {
    const study::AttemptQuestion &q = s.question(k);
    QString style =
        q.chosen ? QStringLiteral("background:#2f6db5;color:white;") : QStringLiteral("background:#f4f4f4;");
    if (q.flagged)
      style += QStringLiteral("border:3px solid #e08a00;");
    else
      style += QStringLiteral("border:1px solid #999;");
    if (k == s.current()) style += QStringLiteral("font-weight:bold;text-decoration:underline;");
    m_mapButtons[k]->setStyleSheet(QStringLiteral("QToolButton{%1}").arg(style));
    const QString state = QStringLiteral("Questão %1%2%3")
                              .arg(k + 1)
                              .arg(q.chosen ? QStringLiteral(", respondida") : QStringLiteral(", sem resposta"))
                              .arg(q.flagged ? QStringLiteral(", marcada") : QString());
    m_mapButtons[k]->setToolTip(state);
    m_mapButtons[k]->setAccessibleName(state);  // what a screen reader says for the number
  }
}

void SimuladoWindow::refreshStatus() {
  const study::SimuladoSession &s = *m_run.session;
  m_progress->setText(QStringLiteral("Respondidas: %1 de %2    Marcadas: %3")
                          .arg(s.answeredCount())
                          .arg(s.count())
                          .arg(s.flaggedCount()));
  m_countdown->setText(QStringLiteral("Tempo restante %1").arg(clockText(s.timeLeftMs())));
  m_countdown->setStyleSheet(s.timeLeftMs() <= 5 * 60000 ? QStringLiteral("color:#b3261e;") : QString());
}

void SimuladoWindow::choose(int slot) {
  study::SimuladoSession &s = *m_run.session;
  if (!m_answers[slot]->isEnabled()) return;
  if (s.choose(slot)) {
    const study::AttemptQuestion &q = s.question(s.current());
    try {
      if (!m_recordBroken)
        m_run.record->recordAnswer(m_run.attempt, s.current(), slot, nowMs(), q.durationMs, s.timeLeftMs());
    } catch (const std::exception &e) {
      recordFailure(e);
    }
  }
  showQuestion();
}

void SimuladoWindow::move(int k) {
  if (m_run.session->moveTo(k)) showQuestion();
}

void SimuladoWindow::goOn() {
  const study::SimuladoSession &s = *m_run.session;
  if (s.current() + 1 < s.count()) return move(s.current() + 1);
  const int open = s.nextUnanswered();
  if (open >= 0) return move(open);
  askHandIn();
}

void SimuladoWindow::toggleFlag() {
  study::SimuladoSession &s = *m_run.session;
  const bool flagged = s.toggleFlag();
  try {
    if (!m_recordBroken) m_run.record->setFlag(m_run.attempt, s.current(), flagged);
  } catch (const std::exception &e) {
    recordFailure(e);
  }
  showQuestion();
}

void SimuladoWindow::onTick() {
  const std::int64_t ms = m_clock.restart();
  const bool timeUp = m_run.session->tick(ms);
  m_sinceSave += ms;
  if (timeUp) {
    InfoBox({QStringLiteral("O tempo acabou. O simulado foi entregue.")}, windowTitle());
    return handIn();
  }
  if (m_sinceSave >= kClockSaveMs) saveClock();
  refreshStatus();
}

void SimuladoWindow::saveClock() {
  m_sinceSave = 0;
  try {
    if (!m_recordBroken) m_run.record->saveTimeLeft(m_run.attempt, m_run.session->timeLeftMs());
  } catch (const std::exception &e) {
    recordFailure(e);
  }
}

void SimuladoWindow::askHandIn() {
  const study::SimuladoSession &s = *m_run.session;
  QStringList lines{QStringLiteral("Entregar o simulado agora?")};
  if (const int open = s.count() - s.answeredCount(); open > 0)
    lines << (open == 1 ? QStringLiteral("Há 1 questão sem resposta.")
                        : QStringLiteral("Há %1 questões sem resposta.").arg(open));
  if (const int flagged = s.flaggedCount(); flagged > 0)
    lines << (flagged == 1 ? QStringLiteral("Há 1 questão marcada para revisar.")
                           : QStringLiteral("Há %1 questões marcadas para revisar.").arg(flagged));
  if (AskYesNo(lines, windowTitle())) handIn();
}

void SimuladoWindow::recordHandIn() {
  study::SimuladoSession &s = *m_run.session;
  m_timer->stop();
  s.handIn();
  try {
    if (!m_recordBroken) m_run.record->finishAttempt(m_run.attempt, s.rightCount(), s.passed(), s.elapsedMs(), nowMs());
  } catch (const std::exception &e) {
    recordFailure(e);
  }
}

void SimuladoWindow::handIn() {
  recordHandIn();
  showResult();
  if (m_run.changed) m_run.changed();
}

void SimuladoWindow::showResult() {
  // The signs of the questions, for the result's <img src="placa:CODE">.
  for (int k = 0; k < m_run.session->count(); ++k)
    if (const auto q = m_run.bank->question(m_run.session->question(k).key); q && !q->sign.isEmpty())
      m_result->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("placa:") + q->sign),
                                        m_run.bank->signImage(q->sign, QSize(96, 96)));
  m_result->setHtml(simuladoResultHtml(*m_run.session, *m_run.bank, m_run.ruleName));
  m_pages->setCurrentIndex(1);
  m_result->setFocus();
}

void SimuladoWindow::recordFailure(const std::exception &e) {
  m_recordBroken = true;
  WarningBox({QStringLiteral("Não foi possível gravar no seu histórico de estudo:"), QString::fromUtf8(e.what()),
              QStringLiteral("O simulado continua, mas o que fizer agora não será guardado.")},
             windowTitle());
}

void SimuladoWindow::closeKeeping() {
  m_closing = true;
  close();
}

void SimuladoWindow::closeEvent(QCloseEvent *event) {
  if (!m_run.session->handedIn()) {
    if (!m_closing && !AskYesNo({QStringLiteral("Interromper o simulado?"),
                                 QStringLiteral("As respostas e o tempo que resta ficam guardados: você pode "
                                                "continuar depois pela página do Simulado oficial.")},
                                windowTitle(), true)) {
      event->ignore();
      return;
    }
    m_timer->stop();
    if (m_run.session->tick(m_clock.isValid() ? m_clock.restart() : 0))
      recordHandIn();  // ran out just now
    else
      saveClock();
  }
  SpeakText(QString());
  event->accept();
  if (m_run.changed) m_run.changed();
}

}  // namespace vl
