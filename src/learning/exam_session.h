#pragma once
// The state of one exam: question and answer order, answers, the clock, the enabling rules of the
// window's controls and the result. The window TfrmVLExam shows it.
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <random>

#include "userdata/score_record.h"

namespace vl {

struct ExamQuestion {
  QString question;
  std::array<QString, 4> answers;  // RSP_1 (the right one) .. RSP_4
  QString jump;                    // link target of the legal basis
  QString fonte, cap, para;
  int art = 0;
  QString sign;         // PLACA: the code of the sign shown beside the question (optional)
  QString explanation;  // EXPLICACAO: shown once the question is answered (optional)
  QString id;           // ID: the question's stable identity (optional)
};

enum class ExamState { Idle = 0, Showing = 1, Answered = 2, Held = 3, Finished = 4 };

struct QuestionState {
  enum Status : unsigned char { Never = 0, Shown = 1, Right = 2, Wrong = 3 };
  int record = 0;  // 1-based record number
  unsigned char status = Never;
  std::array<int, 4> order{};  // the answer number (1..4) shown in each slot
  int correct = -1;
  int chosen = -1;
};

// What the window enables in the current state.
struct ExamControls {
  bool prior = false, next = false, pause = false, clock = false, advance = false;
  bool answers = false;  // the answer buttons of an unanswered question
};

// The source name of a FONTE key in the reference table (empty when missing).
using ReferenceLookup = std::function<QString(const QString &fonte)>;

// The answer text of RSP_n: trimmed; blank RSP_4 means none of the others; a full stop is added
// unless it ends in one of ":.;?!".
QString AnswerText(const QString &raw, int n);
// "Name, Cap 3, Art 12, § 2 " and its other forms; empty when the source is unknown.
QString ReferenceText(const ReferenceLookup &lookup, const ExamQuestion &q);

class ExamSession {
 public:
  static constexpr int kRightDelay = 700;
  static constexpr int kWrongDelay = 2500;
  static constexpr int kFirstAnswerDelay = 2000;
  static constexpr std::uint32_t kTimeLimit = 14400000;  // 4 hours
  static constexpr int kTick = 250;

  // Throws PermutationError when an order cannot be drawn.
  ExamSession(QList<ExamQuestion> questions, std::uint32_t seed);

  int count() const { return int(m_states.size()); }
  int current() const { return m_current; }
  ExamState state() const { return m_state; }
  const QuestionState &questionState(int k) const { return m_states.at(k); }
  const ExamQuestion &question(int k) const { return m_questions.at(m_states.at(k).record - 1); }
  bool started() const { return m_started; }

  // Shows question k (0..N-1); k = N finishes and returns false.
  bool show(int k);
  // After the end: makes question k current again for the review (nothing else changes).
  bool review(int k);
  // The text in slot 0..3 of the current question.
  QString slotText(int slot) const;
  // Question k and its four answers in slot order, as they are read aloud.
  QString spokenText(int k) const;
  // Answers the current question when unanswered; returns false when it was already answered.
  bool answer(int slot);
  int rightCount() const;
  int wrongCount() const;
  int advanceDelay() const { return m_advanceDelay; }

  // actionStop: held while the question is asked; resume() goes back to the state before.
  void hold();
  void resume();
  void finish();
  // One clock tick; true when the time limit ended the exam.
  bool tick();
  std::uint32_t elapsed() const { return m_elapsed; }
  QDateTime startTime() const { return m_start; }

  ExamControls controls(bool autoAdvance) const;
  // How many questions may be reached from the question list (it stops at the first never shown).
  int listedQuestions() const;

  ScoreRecord result(const QString &name) const;

 private:
  void computeOrder(QuestionState &s);

  QList<ExamQuestion> m_questions;
  QList<QuestionState> m_states;
  std::mt19937 m_random;
  int m_current = -1;
  ExamState m_state = ExamState::Idle;
  ExamState m_heldFrom = ExamState::Idle;
  bool m_started = false;
  int m_advanceDelay = 200;
  std::uint32_t m_elapsed = 0;
  QDateTime m_start;
};

}  // namespace vl
