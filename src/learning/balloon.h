#pragma once
// A balloon hint over an owner window: pointing at a control (and read aloud) or centred at a third
// of the owner's height; any key, click, wheel, move or activation change on the owner hides it.
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vl {

class BalloonTip;

class TVLBalloon : public QObject {
  Q_OBJECT
 public:
  explicit TVLBalloon(QWidget *owner);
  ~TVLBalloon() override;

  void setText(const QString &text) { m_text = text; }
  void setTarget(QWidget *target) { m_target = target; }
  QString text() const { return m_text; }
  void show();
  void hide();
  bool isShowing() const;
  // The tip window while shown (tests look at its place and text).
  QWidget *tipWindow() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *m_owner;
  QPointer<QWidget> m_target;
  QString m_text;
  BalloonTip *m_tip = nullptr;
  bool m_spoken = false;
};

}  // namespace vl
