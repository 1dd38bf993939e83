#include "shell/command_names.h"
#include "study/pages/study_install.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

#include "common/message_box.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "shell/topic_tree.h"
#include "study/learner_record.h"
#include "study/pages/record_holder.h"
#include "study/pages/simulado_page.h"
#include "study/pages/simulado_result.h"
#include "study/pages/simulado_window.h"

namespace vl {

namespace {

const QString kRecordFile = QStringLiteral("VL-registro.db");

bool isSimulado(const TNodeData *topic) {
  return topic && topic->Kind == KindExam && topic->TableName.compare(kSimuladoTable, Qt::CaseInsensitive) == 0;
}

// The exam kind's viewer: the simulado topic gets its page, every other exam the page before.
struct SimuladoViewer : TopicViewer {
  SimuladoViewer(std::shared_ptr<TopicViewer> previous, SimuladoPage *page) : previous(std::move(previous)), page(page) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (!isSimulado(&topic)) {
      if (previous) previous->showTopic(window, node, topic);
    } else if (page) {
      page->show();
      window.showViewerPage(page->widget());
    }
  }
  void clear(TformMain &window) override {
    if (previous) previous->clear(window);
  }
  void refresh(TformMain &window) override {
    if (isSimulado(window.currentTopic())) {
      if (page) page->refresh();
    } else if (previous) {
      previous->refresh(window);
    }
  }
  void applyTextSize(TformMain &window, int level) override {
    if (previous) previous->applyTextSize(window, level);
  }
  QString announcement(TformMain &window) const override {
    if (isSimulado(window.currentTopic())) return page ? page->announcement() : QString();
    return previous ? previous->announcement(window) : QString();
  }
  std::shared_ptr<TopicViewer> previous;
  QPointer<SimuladoPage> page;
};

// A legal-basis link "TOPIC#anchor": shows the topic in the main window, brought forward.
std::function<void(const QString &)> topicJump(TformMain &window, std::function<void(const QString &)> setPendingAnchor) {
  return [&window, setPendingAnchor = std::move(setPendingAnchor)](const QString &target) {
    const qsizetype hash = target.indexOf(u'#');
    const QModelIndex node = window.contents().nodeById((hash < 0 ? target : target.left(hash)).trimmed().toUpper());
    if (!node.isValid()) return QApplication::beep();
    if (setPendingAnchor) setPendingAnchor(hash < 0 ? QString() : target.mid(hash + 1));
    if (TNodeData *data = window.contents().nodeData(node)) data->ViewSaved = false;
    window.suppressNextOpenSound();
    window.selectNode(node, true);
    window.showNormal();
    window.raise();
    window.activateWindow();
  };
}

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
      QStringLiteral("Respondidas: %1 de %2. Tempo restante: %3.").arg(answered).arg(open->questionCount).arg(clockText(open->timeLeftMs)),
      QStringLiteral("Deseja continuá-lo agora?")};
  if (AskYesNo(lines, QStringLiteral("Simulado oficial"), true)) page->resume();
}

}  // namespace

QString learnerRecordPath(const TformMain &window) {
  return QFileInfo(window.settingsPath()).absoluteDir().filePath(kRecordFile);
}

SimuladoPage *installStudy(TformMain &window, std::function<void(const QString &)> setPendingAnchor) {
  auto *holder = new RecordHolder(learnerRecordPath(window), &window);
  const auto identity = [&window] { return std::pair(window.coreGuid().toString(), window.coreVersion()); };
  auto *page = new SimuladoPage(window.tables(), identity, holder->record, topicJump(window, std::move(setPendingAnchor)), &window);
  window.addViewerPage(page->widget());
  window.setViewer(KindExam, std::make_shared<SimuladoViewer>(window.viewer(KindExam), page));
  const auto previousExam = window.commandHandler(cmd::kExam);
  window.setCommandHandler(cmd::kExam, [&window, page, previousExam] {
    if (isSimulado(window.currentTopic())) page->start();
    else if (previousExam) previousExam();
  });
  auto &read = window.hooks().readAloud[KindExam];
  read = [previous = read, page](TformMain &w) {
    if (!isSimulado(w.currentTopic())) {
      if (previous) previous(w);
    } else if (!page->announcement().isEmpty()) {
      SpeakText(page->announcement());
    }
  };
  auto &closeExam = window.hooks().closeExamWindow;
  closeExam = [previous = closeExam, page](const QString &question) {
    page->closeWindow();  // the attempt is kept: nothing to ask
    return previous ? previous(question) : true;
  };
  QObject::connect(&window, &TformMain::initialisationFinished, page, [holder, page] { greet(holder->record, page); }, Qt::QueuedConnection);
  return page;
}

}  // namespace vl
