#pragma once
// TOrvanto_Comment: the small tool window in which the data grid shows the whole text of a
// shortened blob preview. It can be dragged by any point, closes on its header's close glyph,
// clears its text when it closes and hides when the application is deactivated.
#include <QPoint>
#include <QWidget>

class QLabel;
class QTextEdit;
class QToolButton;

namespace vl {

class TOrvanto_Comment : public QWidget {
  Q_OBJECT
 public:
  explicit TOrvanto_Comment(QWidget *parent = nullptr);

  // Shows `text` with the field name as caption, its top-right corner at `topRight` (screen
  // coordinates), moved left or up to stay inside the screen's work area.
  void showComment(const QString &caption, const QString &text, const QPoint &topRight);
  QString text() const;
  QString caption() const;
  QTextEdit *view() const { return m_view; }
  // Where a window of `size` with its top-right corner at `topRight` goes inside `workArea`.
  static QPoint placement(const QPoint &topRight, const QSize &size, const QRect &workArea);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *m_header = nullptr;
  QLabel *m_caption = nullptr;
  QToolButton *m_close = nullptr;
  QTextEdit *m_view = nullptr;
  QPoint m_dragFrom;
};

}  // namespace vl
