#include "study/pages/study_install.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextDocument>

#include <memory>

#include "common/message_box.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "study/learner_record.h"
#include "study/pages/exam_topic_page.h"
#include "study/pages/record_holder.h"
#include "study/pages/simulado_page.h"
#include "study/pages/simulado_result.h"
#include "study/pages/simulado_window.h"

namespace vl {

namespace {

const QString kRecordFile = QStringLiteral("VL-registro.db");

// After start-up: the record's notice, once, then the offer to resume an interrupted simulado.
void greet(study::LearnerRecord &record, SimuladoPage *page) {
  if (const std::string notice = record.openReport().notice(); !notice.empty())
    WarningBox({QString::fromUtf8(notice.c_str())}, QStringLiteral("Histórico de estudo"));
  std::optional<study::AttemptSummary> open;
  std::optional<study::AttemptDetail> detail;
  try {
    open = record.unfinishedAttempt(study::AttemptMode::Simulado);
    if (open) detail = record.attempt(open->id);
  } catch (const std::exception &) {
    return;
  }
  if (!open || !detail) return;
  const auto answered = std::count_if(detail->questions.begin(), detail->questions.end(),
                                      [](const auto &q) { return q.chosen.has_value(); });
  const QStringList lines{
      QStringLiteral("Você tem um simulado interrompido, começado em %1.")
          .arg(QDateTime::fromMSecsSinceEpoch(open->startedMs).toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
      QStringLiteral("Respondidas: %1 de %2. Tempo restante: %3.")
          .arg(answered)
          .arg(open->questionCount)
          .arg(clockText(open->timeLeftMs)),
      QStringLiteral("Deseja continuá-lo agora?")};
  if (AskYesNo(lines, QStringLiteral("Simulado oficial"), true)) page->resume();
}

}  // namespace

// A legal-basis link "TOPIC#anchor": shows the topic in the main window, brought forward.
std::function<void(const QString &)> topicJump(TformMain &window) {
  return [&window](const QString &target) {
    const qsizetype hash = target.indexOf(u'#');
    const QModelIndex node = window.contents().nodeById((hash < 0 ? target : target.left(hash)).trimmed().toUpper());
    if (!node.isValid()) return QApplication::beep();
    if (window.hooks().setPendingAnchor) window.hooks().setPendingAnchor(hash < 0 ? QString() : target.mid(hash + 1));
    if (TNodeData *data = window.contents().nodeData(node)) data->ViewSaved = false;
    window.suppressNextOpenSound();
    window.selectNode(node, true);
    window.showNormal();
    window.raise();
    window.activateWindow();
  };
}

QString learnerRecordPath(const TformMain &window) {
  return QFileInfo(window.settingsPath()).absoluteDir().filePath(kRecordFile);
}

SimuladoPage *installStudy(TformMain &window) {
  auto *holder = new RecordHolder(learnerRecordPath(window), &window);
  const auto identity = [&window] { return std::pair(window.coreGuid().toString(), window.coreVersion()); };
  auto *page = new SimuladoPage(window.tables(), identity, holder->record, topicJump(window), &window);
  window.parts().provide(*holder);
  installExamTopicPage(window, {kSimuladoTable,
                                QString(),
                                page->widget(),
                                [page] { page->show(); },
                                [page] { page->refresh(); },
                                [page] { page->start(); },
                                [page] { return page->announcement(); },
                                [page](QTextDocument &buffer) { page->composeCopy(buffer); },
                                {}});
  // the attempt is kept: nothing to ask
  QObject::connect(&window, &TformMain::closed, page, [page] { page->closeWindow(); });
  QObject::connect(
      &window, &TformMain::initialisationFinished, page, [holder, page] { greet(holder->record, page); },
      Qt::QueuedConnection);
  return page;
}

}  // namespace vl
