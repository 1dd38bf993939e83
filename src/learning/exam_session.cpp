#include "learning/exam_session.h"

#include <QRegularExpression>

#include "common/safe_format.h"
#include "common/text_utils.h"
#include "learning/random_permutation.h"

namespace vl {

QString AnswerText(const QString &raw, int n) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return n == 4 ? QStringLiteral("Nenhuma das respostas anteriores é correta.") : QString();
  if (QStringLiteral(":.;?!").contains(text.back())) return text;
  return text + u'.';
}

QString ReferenceText(const ReferenceLookup &lookup, const ExamQuestion &q) {
  if (!lookup) return {};
  QString line = lookup(q.fonte);
  if (line.isEmpty()) return {};
  bool ok = false;
  int chapter = q.cap.trimmed().toInt(&ok);
  if (!ok) chapter = 0;
  if (chapter < 1) {
    if (!IsBlank(q.cap)) line = SafeFormat(QStringLiteral("%s, %s"), {line, q.cap});
    return line;
  }
  line = SafeFormat(QStringLiteral("%s, Cap %d"), {line, chapter});
  if (q.art > 0) line = SafeFormat(QStringLiteral("%s, Art %d"), {line, q.art});
  if (!IsBlank(q.para)) line = SafeFormat(QStringLiteral("%s, § %s "), {line, q.para});
  return line;
}

ExamSession::ExamSession(QList<ExamQuestion> questions, std::uint32_t seed)
    : m_questions(std::move(questions)), m_random(seed) {
  const QList<int> order = RandomPermutation(int(m_questions.size()), m_random);
  for (int record : order) {
    QuestionState s;
    s.record = record;
    m_states.append(s);
  }
}

void ExamSession::computeOrder(QuestionState &s) {
  const ExamQuestion &q = m_questions.at(s.record - 1);
  if (IsBlank(q.answers[3])) {
    const QList<int> three = RandomPermutation(3, m_random);
    for (int i = 0; i < 3; ++i) s.order[size_t(i)] = three[i];
    s.order[3] = 4;
  } else {
    const QList<int> four = RandomPermutation(4, m_random);
    for (int i = 0; i < 4; ++i) s.order[size_t(i)] = four[i];
  }
  for (int i = 0; i < 4; ++i)
    if (s.order[size_t(i)] == 1) s.correct = i;
}

bool ExamSession::show(int k) {
  if (m_state == ExamState::Finished) return false;
  if (k >= count()) {
    finish();
    return false;
  }
  if (k < 0) return true;
  m_current = k;
  QuestionState &s = m_states[k];
  if (s.status == QuestionState::Never) {
    s.status = QuestionState::Shown;
    computeOrder(s);
  }
  if (!m_started) {
    m_started = true;
    m_start = QDateTime::currentDateTime();
  }
  m_state = ExamState::Showing;
  return true;
}

bool ExamSession::review(int k) {
  if (m_state != ExamState::Finished || k < 0 || k >= count() || m_states.at(k).status == QuestionState::Never)
    return false;
  m_current = k;
  return true;
}

QString ExamSession::slotText(int slot) const {
  if (m_current < 0 || slot < 0 || slot > 3) return {};
  const QuestionState &s = m_states.at(m_current);
  const int n = s.order[size_t(slot)];
  return AnswerText(question(m_current).answers[size_t(n - 1)], n);
}

QString ExamSession::spokenText(int k) const {
  if (k < 0 || k >= count()) return {};
  // "R-19" is read as a code ("R 19"), not as a subtraction.
  static const QRegularExpression code(QStringLiteral("\\b([A-Z]{1,4})-(\\d)"));
  const QuestionState &s = m_states.at(k);
  const ExamQuestion &q = question(k);
  QString text = SafeFormat(QStringLiteral("Questão %d. %s"), {k + 1, q.question.trimmed()});
  for (int slot = 0; slot < 4; ++slot) {
    const int n = s.order[size_t(slot)];
    if (n < 1) break;  // never shown: no answer order yet
    text += SafeFormat(QStringLiteral(" Alternativa %d: %s"), {slot + 1, AnswerText(q.answers[size_t(n - 1)], n)});
  }
  return text.replace(code, QStringLiteral("\\1 \\2"));
}

bool ExamSession::answer(int slot) {
  if (m_current < 0 || m_state != ExamState::Showing || slot < 0 || slot > 3) return false;
  QuestionState &s = m_states[m_current];
  if (s.status != QuestionState::Shown) return false;
  s.chosen = slot;
  const bool right = slot == s.correct;
  s.status = right ? QuestionState::Right : QuestionState::Wrong;
  m_advanceDelay = m_current == 0 ? kFirstAnswerDelay : (right ? kRightDelay : kWrongDelay);
  m_state = ExamState::Answered;
  return true;
}

int ExamSession::rightCount() const {
  int n = 0;
  for (const QuestionState &s : m_states) n += s.status == QuestionState::Right;
  return n;
}

int ExamSession::wrongCount() const {
  int n = 0;
  for (const QuestionState &s : m_states) n += s.status == QuestionState::Wrong;
  return n;
}

void ExamSession::hold() {
  if (m_state == ExamState::Finished || m_state == ExamState::Held) return;
  m_heldFrom = m_state;
  m_state = ExamState::Held;
}

void ExamSession::resume() {
  if (m_state == ExamState::Held) m_state = m_heldFrom;
}

void ExamSession::finish() { m_state = ExamState::Finished; }

bool ExamSession::tick() {
  if (!controls(false).clock) return false;
  if (m_elapsed >= kTimeLimit) {
    finish();
    return true;
  }
  m_elapsed += kTick;
  return false;
}

ExamControls ExamSession::controls(bool autoAdvance) const {
  ExamControls c;
  const bool unanswered = m_current >= 0 && m_states.at(m_current).status == QuestionState::Shown;
  switch (m_state) {
    case ExamState::Idle: c.next = true; break;
    case ExamState::Showing:
      c.prior = m_current > 0;
      // An answered question always lets the learner go on (after the last one, to the end);
      // an unanswered one only towards a question shown before.
      c.next = !unanswered || (m_current + 1 < count() && m_states.at(m_current + 1).status != QuestionState::Never);
      c.clock = true;
      c.answers = unanswered;
      break;
    case ExamState::Answered:
      c.prior = m_current > 0;
      c.next = true;
      c.pause = autoAdvance;
      c.advance = autoAdvance;
      break;
    case ExamState::Held:
    case ExamState::Finished: break;
  }
  return c;
}

int ExamSession::listedQuestions() const {
  int n = 0;
  while (n < count() && m_states.at(n).status != QuestionState::Never) ++n;
  return n;
}

ScoreRecord ExamSession::result(const QString &name) const {
  ScoreRecord r;
  r.name = name.left(ScoreRecord::kNameLength);
  r.hits = rightCount();
  r.misses = wrongCount();
  r.total = count();
  r.elapsed = m_elapsed;
  r.finish = toDayCount(QDateTime::currentDateTime());
  r.start = toDayCount(m_start.isValid() ? m_start : QDateTime::currentDateTime());
  return r;
}

}  // namespace vl
