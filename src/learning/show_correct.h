#pragma once
// The wrong-choice window of the matching games: what the chosen sign or name means, shown for a
// waiting time with a running bar; it cannot be closed before the bar has run out.
#include "controls/little_show.h"

class QLabel;
class QMenu;
class QProgressBar;
class QTimer;

namespace vl {

class TVLImage;
class TVLText;

class TfrmShowCorrect : public TfrmLittleShow {
  Q_OBJECT
 public:
  enum class Content { Text, Picture };
  enum HideMode { KeepVisible = 0, HideWhenDone = 1, SemiTransparent = 2 };
  static constexpr int kStepMs = 200;

  explicit TfrmShowCorrect(QWidget *owner = nullptr);

  void setContent(Content content);
  Content content() const { return m_content; }
  void setExplanation(const QString &text);
  TVLText *textView() const { return m_text; }
  TVLImage *imageView() const { return m_image; }

  void setHideMode(int mode);
  int hideMode() const { return m_hideMode; }
  // Shows the window (if hidden) and runs the bar for `ms` milliseconds.
  void showAndWait(int ms);
  bool isDone() const;
  // One step of the wait timer (the timer calls it every 200 ms).
  void step();

 protected:
  bool acceptClose() override;

 private:
  Content m_content = Content::Text;
  int m_hideMode = SemiTransparent;
  QLabel *m_explanation = nullptr;
  TVLText *m_text = nullptr;
  TVLImage *m_image = nullptr;
  QProgressBar *m_progress = nullptr;
  QTimer *m_wait = nullptr;
  TBV_hotButton *m_config = nullptr;
  QMenu *m_menu = nullptr;
};

}  // namespace vl
