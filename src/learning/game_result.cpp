#include "learning/game_result.h"

#include "learning/format_elapsed.h"

namespace vl {

GameResultMessage describeGameOutcome(const EnterOutcome &outcome, const QString &name) {
  GameResultMessage message;
  switch (outcome.kind) {
    case EnterOutcome::NotDone:  // the retry dialog was cancelled: the player is told the result is lost
      message.text = QStringLiteral(
                         "%1,|o resultado não foi guardado no Hall da Fama, porque o arquivo do Hall da Fama "
                         "não pôde ser aberto.")
                         .arg(name);
      message.picture = 3;
      break;
    case EnterOutcome::Entered:
      message.entered = true;
      message.sound = outcome.place == 0 ? QStringLiteral("RANK_FISRT") : QStringLiteral("RANK_IN");
      message.text = QStringLiteral("Parabéns! %1!|Você entrou para o Hall da Fama no %2º lugar!")
                         .arg(name)
                         .arg(outcome.place + 1);
      message.picture = 1;
      break;
    case EnterOutcome::Slower: {
      const ElapsedText missing = FormatElapsed(outcome.timeDifference, false);
      message.sound = QStringLiteral("RANK_ALMOST");
      message.text = (missing.singular || outcome.singular
                          ? QStringLiteral("%1,|faltou %2 para alcançar o último do Hall da Fama.||Siga tentando!")
                          : QStringLiteral("%1,|faltaram %2 para alcançar o último do Hall da Fama.||Siga tentando!"))
                         .arg(name, missing.text.trimmed());
      message.picture = 3;
      break;
    }
    case EnterOutcome::MissingHits:
      message.picture = 3;
      if (outcome.missingHits <= 1) {
        message.sound = QStringLiteral("RANK_ALMOST");
        message.text =
            QStringLiteral("%1,|faltou acertar uma placa para alcançar o último do Hall da Fama.||Siga tentando!")
                .arg(name);
      } else {
        message.sound = QStringLiteral("RANK_NO");
        message.text =
            QStringLiteral("%1,|faltou acertar %2 placas para alcançar o último do Hall da Fama.||Siga tentando!")
                .arg(name)
                .arg(outcome.missingHits);
      }
      break;
  }
  message.show = true;
  return message;
}

GameResultMessage offerGameResult(const QString &path, int section, const ScoreRecord &record) {
  if (record.hits <= 0) return {};
  const EnterOutcome outcome =
      EnterResult(path, QStringLiteral("Hall da Fama"), QStringLiteral("Não consegui abrir os dados do Hall da Fama"),
                  record, section);
  return describeGameOutcome(outcome, record.name);
}

}  // namespace vl
