#include "study/pages/review_install.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>

#include <memory>

#include "learning/exam_launcher.h"
#include "learning/exam_window.h"
#include "shell/shell_parts.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "study/pages/answer_recording.h"
#include "study/pages/exam_topic_page.h"
#include "study/pages/record_holder.h"
#include "study/pages/review_page.h"
#include "study/pages/review_texts.h"
#include "study/pages/simulado_bank.h"
#include "study/pages/study_install.h"

namespace vl {

namespace {

QLabel *addWelcomeLine(TformMain &window) {
  QWidget *page = window.page(QStringLiteral("tabSheetRtf"));
  auto *layout = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
  if (!layout) return nullptr;
  auto *line = new QLabel(page);
  line->setObjectName(QStringLiteral("labelWelcomeReviews"));
  line->setStyleSheet(
      QStringLiteral("QLabel{background:#fff4d6;border:1px solid #e0b44c;padding:6px 10px;font-size:11pt;}"));
  line->setTextFormat(Qt::RichText);
  line->setFocusPolicy(Qt::StrongFocus);
  line->hide();
  layout->insertWidget(0, line);
  return line;
}

// The welcome topic's line over its text (how many reviews are due, a link to the review topic),
// shown with the welcome topic and hidden with every other.
void installWelcomeLine(TformMain &window, ReviewPage *page) {
  QLabel *line = addWelcomeLine(window);
  if (!line) return;
  const auto update = [&window, page, line] {
    const TNodeData *topic = window.currentTopic();
    if (!topic || topic->TopicId != kWelcomeTopicId) return line->hide();
    const int due = page->dueCount();
    line->setText(
        QStringLiteral("<b>%1</b> no seu caderno de erros. <a href=\"revisao\">Revisar agora</a>").arg(dueLine(due)));
    line->setVisible(due > 0);
  };
  QObject::connect(&window, &TformMain::topicShown, line, [line] { line->hide(); });
  QObject::connect(&window, &TformMain::topicDisplayed, line, update);
  QObject::connect(page, &ReviewPage::changed, line, update);
  QObject::connect(line, &QLabel::linkActivated, line, [&window] {
    const QModelIndex node = window.contents().nodeById(kReviewTopicId);
    if (node.isValid()) window.selectNode(node, true);
  });
}

void installReviewPage(TformMain &window, study::LearnerRecord &record) {
  auto *page = new ReviewPage(window.tables(), record, topicJump(window), &window);
  window.parts().provide(*page);
  const auto refresh = [page] {
    if (!page->running()) page->show();
  };
  installExamTopicPage(window, {kSimuladoTable,
                                kReviewTopicId,
                                page->widget(),
                                [page] { page->show(); },
                                refresh,
                                [page] { page->start(); },
                                [page] { return page->announcement(); },
                                [page](QTextDocument &buffer) { page->composeCopy(buffer); },
                                {}});
  installWelcomeLine(window, page);
  window.parts().use<ExamLauncher>([&window, &record, page](ExamLauncher &launcher) {
    installAnswerRecording(launcher, window.tables(), record, [page] { emit page->changed(); });
  });
}

}  // namespace

bool isReviewTopic(const TNodeData *topic) {
  return topic && topic->Kind == KindExam && topic->TopicId.compare(kReviewTopicId, Qt::CaseInsensitive) == 0;
}

void installReview(TformMain &window) {
  window.parts().use<RecordHolder>([&window](RecordHolder &holder) { installReviewPage(window, holder.record); });
}

}  // namespace vl
