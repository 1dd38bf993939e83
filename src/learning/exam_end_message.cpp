#include "learning/exam_end_message.h"

#include "common/safe_format.h"
#include "learning/format_elapsed.h"

namespace vl {

namespace {

QString placarLine(const EnterOutcome &o, bool passed) {
  switch (o.kind) {
    case EnterOutcome::Entered:
      return SafeFormat(passed ? QStringLiteral("Você entrou no Placar no %dº lugar!")
                               : QStringLiteral("Você entrou no Placar no %dº lugar."),
                        {o.place + 1});
    case EnterOutcome::Slower: {
      const ElapsedText missing = FormatElapsed(o.timeDifference, false);
      return (missing.singular ? QStringLiteral("Faltou %1 para alcançar o último do Placar.|Siga tentando!")
                               : QStringLiteral("Faltaram %1 para alcançar o último do Placar.|Siga tentando!"))
          .arg(missing.text);
    }
    case EnterOutcome::MissingHits:
      if (o.missingHits == 1)
        return QStringLiteral("Faltou uma resposta correta para alcançar o último do Placar.|Siga tentando!");
      return QStringLiteral("Faltaram %1 respostas corretas para alcançar o último do Placar.|Siga tentando!")
          .arg(o.missingHits);
    case EnterOutcome::NotDone: break;
  }
  return QStringLiteral("O resultado não foi guardado no Placar, porque o arquivo do Placar não pôde ser aberto.");
}

QString soundOf(const EnterOutcome &o) {
  switch (o.kind) {
    case EnterOutcome::Entered: return o.place == 0 ? QStringLiteral("HALL_FIRST") : QStringLiteral("HALL_IN");
    case EnterOutcome::Slower: return QStringLiteral("HALL_ALMOST");
    case EnterOutcome::MissingHits:
      return o.missingHits == 1 ? QStringLiteral("HALL_ALMOST") : QStringLiteral("HALL_NO");
    case EnterOutcome::NotDone: break;
  }
  return {};
}

}  // namespace

ExamEndMessage DescribeExamEnd(const QString &name, const ExamTally &tally, const EnterOutcome &outcome) {
  const bool passed = ExamPasses(tally.right, tally.total);
  QString verdict = ExamVerdictText(tally);
  ExamEndMessage m;
  if (passed) {
    m.text = QStringLiteral("Parabéns, %1!|").arg(name) + verdict;
  } else {
    if (!verdict.isEmpty()) verdict[0] = verdict[0].toLower();
    m.text = name + QStringLiteral(",|") + verdict;
  }
  m.text += QStringLiteral("||") + placarLine(outcome, passed);
  m.sound = soundOf(outcome);
  m.picture = outcome.kind == EnterOutcome::Entered && passed ? 1 : 3;
  return m;
}

}  // namespace vl
