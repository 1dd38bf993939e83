#include "study/pages/review_install.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

#include "learning/exam_launcher.h"
#include "learning/exam_window.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "study/pages/answer_recording.h"
#include "study/pages/exam_topic_page.h"
#include "study/pages/review_page.h"
#include "study/pages/review_texts.h"

namespace vl {

namespace {

// The welcome topic's line over its text: how many reviews are due, a link to the review topic.
struct WelcomeViewer : TopicViewer {
  WelcomeViewer(std::shared_ptr<TopicViewer> previous, QLabel *line) : previous(std::move(previous)), line(line) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (previous) previous->showTopic(window, node, topic);
    if (line) line->setVisible(topic.TopicId == kWelcomeTopicId && update && update());
  }
  void clear(TformMain &window) override {
    if (line) line->hide();
    if (previous) previous->clear(window);
  }
  void refresh(TformMain &window) override {
    if (previous) previous->refresh(window);
  }
  void applyTextSize(TformMain &window, int level) override {
    if (previous) previous->applyTextSize(window, level);
  }
  QString announcement(TformMain &window) const override {
    const QString text = previous ? previous->announcement(window) : QString();
    return line && line->isVisible()
               ? line->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))) + QStringLiteral(". ") + text
               : text;
  }
  std::shared_ptr<TopicViewer> previous;
  QPointer<QLabel> line;
  std::function<bool()> update;  // fills the line; false when nothing is due
};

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

}  // namespace

bool isReviewTopic(const TNodeData *topic) {
  return topic && topic->Kind == KindExam && topic->TopicId.compare(kReviewTopicId, Qt::CaseInsensitive) == 0;
}

ReviewPage *installReview(TformMain &window, study::LearnerRecord &record, std::function<void(const QString &)> jump) {
  auto *page = new ReviewPage(window.tables(), record, std::move(jump), &window);
  const auto refresh = [page] {
    if (!page->running()) page->show();
  };
  installExamTopicPage(window, {isReviewTopic, page->widget(), [page] { page->show(); }, refresh,
                                [page] { page->start(); }, [page] { return page->announcement(); }});
  const auto showReview = [&window] {
    const QModelIndex node = window.contents().nodeById(kReviewTopicId);
    if (node.isValid()) window.selectNode(node, true);
  };
  if (QLabel *line = addWelcomeLine(window)) {
    auto welcome = std::make_shared<WelcomeViewer>(window.viewer(KindText), line);
    welcome->update = [page, line] {
      const int due = page->dueCount();
      line->setText(
          QStringLiteral("<b>%1</b> no seu caderno de erros. <a href=\"revisao\">Revisar agora</a>").arg(dueLine(due)));
      return due > 0;
    };
    window.setViewer(KindText, welcome);
    QObject::connect(line, &QLabel::linkActivated, line, showReview);
    QObject::connect(page, &ReviewPage::changed, line, [&window, welcome] {
      if (TNodeData *topic = window.currentTopic(); topic && welcome->line)
        welcome->line->setVisible(topic->TopicId == kWelcomeTopicId && welcome->update());
    });
  }
  if (auto *launcher = window.findChild<ExamLauncher *>())
    installAnswerRecording(*launcher, window.tables(), record, [page] { emit page->changed(); });
  return page;
}

}  // namespace vl
