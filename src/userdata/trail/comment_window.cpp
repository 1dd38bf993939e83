#include "userdata/trail/comment_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/text_utils.h"
#include "controls/hot_button.h"
#include "shell/node_data.h"
#include "userdata/trail/comments.h"

namespace vl {

TfrmComment::TfrmComment(QWidget *owner) : TfrmLittleShow(owner) {
  setObjectName(QStringLiteral("frmComment"));
  setWindowTitle(QStringLiteral("Comentário"));
  auto *layout = new QVBoxLayout(clientArea());
  layout->setContentsMargins(2, 1, 2, 2);
  layout->setSpacing(1);
  title_ = new QLabel(windowTitle(), clientArea());
  title_->setObjectName(QStringLiteral("labelCaption"));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  addDragArea(title_);
  layout->addWidget(title_);

  memoComment_ = new QPlainTextEdit(clientArea());
  memoComment_->setObjectName(QStringLiteral("memoComment"));
  memoComment_->setStatusTip(
      QStringLiteral("Cada tópico pode ter um comentário. As modificações são salvas automáticamente."));
  memoComment_->setFrameShape(QFrame::NoFrame);
  QPalette palette = memoComment_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  memoComment_->setPalette(palette);
  memoComment_->setEnabled(false);
  layout->addWidget(memoComment_, 1);
  connect(memoComment_, &QPlainTextEdit::textChanged, this, &TfrmComment::memoCommentChange);

  closeButton()->setToolTip(QStringLiteral("Salvar e Fechar"));
  closeButton()->setStatusTip(QStringLiteral("Salva as modificações e fecha a janela."));
  setAutoFillBackground(true);
  resize(220, 120);
}

void TfrmComment::storeMemo() {
  if (!topic_) return;
  const QString text = commentFromMemo(memoComment_->toPlainText());
  if (text != topic_->Comment) {
    topic_->Comment = text;
    if (onCommentChanged_) onCommentChanged_();
  }
}

void TfrmComment::AttachTopic(TNodeData *topic) {
  switching_ = true;
  storeMemo();
  topic_ = topic;
  memoComment_->clear();
  memoComment_->setEnabled(topic != nullptr);
  if (topic) memoComment_->setPlainText(memoFromComment(topic->Comment));
  blank_ = IsBlank(memoComment_->toPlainText());
  switching_ = false;
}

void TfrmComment::memoCommentChange() {
  if (switching_) return;
  // at most the stored length: a paste or a typed character beyond it is cut off
  const QString text = memoComment_->toPlainText();
  if (text.size() > kMaxCommentLength) {
    QTextCursor cursor = memoComment_->textCursor();
    const int position = std::min<int>(cursor.position(), kMaxCommentLength);
    memoComment_->setPlainText(text.left(kMaxCommentLength));
    cursor = memoComment_->textCursor();
    cursor.setPosition(position);
    memoComment_->setTextCursor(cursor);
    return;  // the change above runs this again
  }
  const bool isBlank = IsBlank(text);
  if (isBlank != blank_) {
    blank_ = isBlank;
    if (onBlankChanged_) onBlankChanged_(!isBlank);
  }
}

}  // namespace vl
