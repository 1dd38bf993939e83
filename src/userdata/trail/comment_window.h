#pragma once
// The comment window "Comentário": a memo for the comment of the attached topic, kept in the
// topic when the selection moves on or the window closes.
#include <QPointer>

#include <functional>

#include "controls/little_show.h"

class QLabel;
class QPlainTextEdit;

namespace vl {

struct TNodeData;

class TfrmComment : public TfrmLittleShow {
  Q_OBJECT
 public:
  explicit TfrmComment(QWidget *owner = nullptr);

  QPlainTextEdit *memo() const { return memoComment_; }
  // Keeps the memo's text in the attached topic (when it differs), then shows t's comment.
  void AttachTopic(TNodeData *topic);
  TNodeData *attachedTopic() const { return topic_; }
  bool blank() const { return blank_; }

  // The memo turned from blank to written or back (argument: whether it has text now).
  void setOnBlankChanged(std::function<void(bool hasText)> callback) { onBlankChanged_ = std::move(callback); }
  // The attached topic's comment was changed by the memo.
  void setOnCommentChanged(std::function<void()> callback) { onCommentChanged_ = std::move(callback); }

 private:
  void memoCommentChange();
  void storeMemo();

  QLabel *title_ = nullptr;
  QPlainTextEdit *memoComment_ = nullptr;
  TNodeData *topic_ = nullptr;
  bool blank_ = true;
  bool switching_ = false;
  std::function<void(bool)> onBlankChanged_;
  std::function<void()> onCommentChanged_;
};

}  // namespace vl
