// Starting, resuming and reviewing simulados from the topic page.
#include <QDateTime>
#include <QCheckBox>
#include <QRandomGenerator>
#include <QSpinBox>

#include "common/message_box.h"
#include "shell/module_database.h"
#include "study/learner_record.h"
#include "study/pages/simulado_page.h"
#include "study/pages/simulado_window.h"
#include "study/simulado_draw.h"

namespace vl {

namespace {

const QString kTitle = QStringLiteral("Simulado oficial");

std::string joined(const std::vector<int> &order) {
  std::string out;
  for (int n : order) out += (out.empty() ? "" : ",") + std::to_string(n);
  return out;
}

// The attempt's questions with the alternatives' order drawn from the same seed.
study::AttemptStart newAttempt(const study::SimuladoRule &rule, const std::vector<study::QuestionKey> &keys,
                               std::uint64_t seed, const std::pair<QString, QString> &module) {
  study::AttemptStart start;
  start.mode = study::AttemptMode::Simulado;
  start.title = rule.name;
  start.passMark = rule.passMark;
  std::mt19937_64 random(seed ^ 0x9e3779b97f4a7c15ULL);
  for (const study::QuestionKey &key : keys) {
    study::AttemptQuestion q;
    q.key = key;
    q.moduleGuid = module.first.toStdString();
    q.moduleVersion = module.second.toStdString();
    const std::vector<int> order = study::shuffledAlternatives(random);
    q.shownOrder = joined(order);
    q.correct = int(std::find(order.begin(), order.end(), 1) - order.begin());
    start.questions.push_back(std::move(q));
  }
  return start;
}

int rightIn(const study::AttemptDetail &d) {
  return int(std::count_if(d.questions.begin(), d.questions.end(),
                           [](const auto &q) { return q.chosen && *q.chosen == q.correct; }));
}

}  // namespace

void SimuladoPage::start() {
  if (m_simulado) return m_simulado->raise(), m_simulado->activateWindow();
  const SimuladoRuleText *r = currentRule();
  if (!r) return;
  try {
    if (const auto open = m_record.unfinishedAttempt(study::AttemptMode::Simulado)) {
      if (!AskYesNo({QStringLiteral("Há um simulado interrompido."),
                     QStringLiteral("Começar um novo encerra aquele como interrompido. Deseja começar um novo?")},
                    kTitle))
        return;
      const auto detail = m_record.attempt(open->id);
      m_record.finishAttempt(open->id, detail ? rightIn(*detail) : 0, std::nullopt,
                             open->timeLimitMs - open->timeLeftMs, QDateTime::currentMSecsSinceEpoch());
    }
    const std::uint64_t seed = QRandomGenerator::global()->generate64();
    const auto keys = study::drawSimulado(r->rule, m_bank.pool(r->rule), m_record.seenQuestions(), seed);
    study::AttemptStart attempt =
        newAttempt(r->rule, keys, seed, m_identity ? m_identity() : std::pair<QString, QString>());
    attempt.timeLimitMs = r->rule.timeLimitMs(m_minutes->value(), m_double->isChecked());
    open(m_record.startAttempt(attempt, QDateTime::currentMSecsSinceEpoch()));
  } catch (const study::DrawError &e) {
    ErrorBox({QStringLiteral("Não foi possível sortear o simulado:"), QString::fromUtf8(e.what())}, kTitle);
  } catch (const ModuleError &e) {
    ErrorBox({e.message()}, kTitle);
  } catch (const std::exception &e) {
    ErrorBox({QStringLiteral("Não foi possível gravar no seu histórico de estudo:"), QString::fromUtf8(e.what())},
             kTitle);
  }
  fillList();
}

bool SimuladoPage::resume() {
  if (m_simulado) return m_simulado->raise(), m_simulado->activateWindow(), true;
  try {
    const auto open = m_record.unfinishedAttempt(study::AttemptMode::Simulado);
    if (!open) return false;
    this->open(open->id);
    return true;
  } catch (const std::exception &e) {
    ErrorBox({QStringLiteral("Não foi possível ler o seu histórico de estudo:"), QString::fromUtf8(e.what())}, kTitle);
    return false;
  }
}

void SimuladoPage::review(std::int64_t attempt) {
  if (m_simulado && !m_simulado->session().handedIn()) return m_simulado->raise(), m_simulado->activateWindow();
  if (m_simulado) m_simulado->close();
  try {
    open(attempt);
  } catch (const std::exception &e) {
    ErrorBox({QStringLiteral("Não foi possível ler o seu histórico de estudo:"), QString::fromUtf8(e.what())}, kTitle);
  }
}

void SimuladoPage::open(std::int64_t attempt) {
  const auto detail = m_record.attempt(attempt);
  if (!detail) return;
  const study::AttemptSummary &a = detail->summary;
  const bool finished = a.finishedMs.has_value();
  SimuladoRun run;
  run.record = &m_record;
  run.bank = &m_bank;
  run.attempt = attempt;
  run.ruleName = QString::fromStdString(a.title);
  run.session = std::make_unique<study::SimuladoSession>(detail->questions, a.passMark, a.timeLimitMs,
                                                         finished ? a.timeLimitMs - a.elapsedMs : a.timeLeftMs);
  if (finished) run.session->handIn();
  run.jump = m_jump;
  run.changed = [this] { fillList(); };
  m_simulado = new SimuladoWindow(std::move(run));
  m_simulado->show();
  m_simulado->raise();
  m_simulado->activateWindow();
}

void SimuladoPage::closeWindow() {
  if (m_simulado) m_simulado->closeKeeping();
}

}  // namespace vl
