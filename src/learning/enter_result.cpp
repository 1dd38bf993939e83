#include "learning/enter_result.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "common/system_error.h"
#include "learning/format_elapsed.h"
#include "learning/ranking.h"

namespace vl {

namespace {

RetryPrompt &retryPrompt() {
  static RetryPrompt current;
  return current;
}

bool showRetryBox(const MessageRequest &request) {
  std::unique_ptr<QMessageBox> box(createMessageBox(request, QApplication::activeWindow()));
  for (QAbstractButton *button : box->buttons()) box->removeButton(button);
  QPushButton *retry = box->addButton(QStringLiteral("&Repetir"), QMessageBox::AcceptRole);
  QPushButton *cancel = box->addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
  retry->setObjectName(QStringLiteral("buttonRetry"));
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  box->setDefaultButton(retry);
  box->setEscapeButton(cancel);
  box->exec();
  return box->clickedButton() == retry;
}

// Opens the section, asking to retry while it cannot be opened; null when the user gives up.
std::unique_ptr<TVLRanking> openWithRetry(const QString &path, bool writeMode, int section, const QString &caption,
                                          const QString &errorText) {
  for (;;) {
    auto ranking = std::make_unique<TVLRanking>(path, writeMode, section);
    if (ranking->opened()) return ranking;
    const int code = ranking->lastError();
    const QString system = code ? SystemErrorText(code) : QStringLiteral("(Código de erro não detectado)");
    const MessageRequest request = makeMessageRequest(
        MessageKind::Error, {errorText, QString(), QStringLiteral("Arquivo: ") + path, system}, caption);
    const RetryPrompt &prompt = retryPrompt();
    if (!(prompt ? prompt(request) : showRetryBox(request))) return nullptr;
  }
}

}  // namespace

RetryPrompt setRetryPrompt(RetryPrompt prompt) {
  RetryPrompt previous = std::move(retryPrompt());
  retryPrompt() = std::move(prompt);
  return previous;
}

EnterOutcome EnterResult(const QString &path, const QString &caption, const QString &errorText,
                         const ScoreRecord &record, int section) {
  EnterOutcome outcome;
  if (record.hits <= 0) return outcome;
  auto ranking = openWithRetry(path, false, section, caption, errorText);
  if (!ranking) return outcome;
  int place = ranking->PlaceFor(record);
  if (place >= 0) {
    ranking = openWithRetry(path, true, section, caption, errorText);
    if (!ranking) return outcome;
    place = ranking->PlaceFor(record);
    if (place >= 0) {
      ranking->insert(place, record);
      if (!ranking->save()) return outcome;
      outcome.kind = EnterOutcome::Entered;
      outcome.place = place;
      return outcome;
    }
  }
  const ScoreRecord &last = ranking->record(ranking->count() - 1);
  if (last.hits == record.hits) {
    outcome.kind = EnterOutcome::Slower;
    outcome.timeDifference = record.elapsed - last.elapsed;
    outcome.singular = FormatElapsed(outcome.timeDifference, false).singular;
  } else {
    outcome.kind = EnterOutcome::MissingHits;
    outcome.missingHits = last.hits - record.hits;
  }
  return outcome;
}

}  // namespace vl
