#pragma once
// TVLSplitter: a splitter whose handles draw a thin line along their middle and that reports the
// end of a drag once, when the user releases the handle.
#include <QSplitter>

namespace vl {

enum class TResizeProgress { Starting = 0, Running = 1, Ending = 2 };

class TVLSplitter : public QSplitter {
  Q_OBJECT
 public:
  explicit TVLSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);
  // Whether the handles paint the middle line (the flat look) or the style's handle.
  bool flatLine() const { return m_flat; }

 signals:
  void OnResizeProgress(QObject *sender, vl::TResizeProgress stage);

 protected:
  QSplitterHandle *createHandle() override;

 private:
  friend class TVLSplitterHandle;
  bool m_flat = true;
};

class TVLSplitterHandle : public QSplitterHandle {
  Q_OBJECT
 public:
  TVLSplitterHandle(Qt::Orientation orientation, TVLSplitter *parent);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  TVLSplitter *m_owner;
  bool m_dragging = false;
  bool m_moved = false;
};

}  // namespace vl
