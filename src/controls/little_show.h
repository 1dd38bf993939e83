#pragma once
// A small caption-less tool window: the content on the left, a gradient button strip on the right
// with the close button at its top, further buttons below it and a resize grip at its bottom.
#include <QPoint>
#include <QWidget>

#include <functional>

class QSizeGrip;
class QVBoxLayout;

namespace vl {

class TBV_hotButton;
class TBv_PanelGradient;

class TfrmLittleShow : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmLittleShow(QWidget *owner = nullptr);

  // The area the descendants fill (objectName "panelClient").
  QWidget *clientArea() const { return client_; }
  TBv_PanelGradient *buttonStrip() const { return strip_; }
  TBV_hotButton *closeButton() const { return closeButton_; }

  // Stacks a button below the close button (and any added before it); the strip owns it.
  void addStripButton(TBV_hotButton *button);
  // A button of the strip's size with a glyph and a two-part hint ("tooltip|status").
  TBV_hotButton *makeStripButton(const QString &objectName, const QPixmap &glyph, const QString &hint);

  // Pressing the left button on `widget` drags the window (the explanation line of a descendant).
  void addDragArea(QWidget *widget);

  // Default on: the window's font is a smaller one than the owner's.
  bool smallFont() const { return smallFont_; }

  // Opacity in percent while the window is not active (default 100).
  int inactiveOpacity() const { return inactiveOpacity_; }
  void setInactiveOpacity(int percent);

  // Runs after the window has closed.
  void setOnClose(std::function<void()> callback) { onClose_ = std::move(callback); }

  // Size limits from the close button's size.
  QSize minimumWindowSize() const;
  static QSize maximumWindowSize() { return {250, 200}; }

  // The opacity (0-1) the window should have in its current activation state.
  double wantedOpacity() const;

 protected:
  // Whether a close request is accepted now; a refused close leaves the window as it is.
  virtual bool acceptClose() { return true; }

  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool dragPress(QMouseEvent *event);
  bool dragMove(QMouseEvent *event);
  bool dragRelease(QMouseEvent *event);
  void applyOpacity();
  void applyFont();

  QWidget *client_ = nullptr;
  TBv_PanelGradient *strip_ = nullptr;
  QVBoxLayout *stripButtons_ = nullptr;
  TBV_hotButton *closeButton_ = nullptr;
  QSizeGrip *grip_ = nullptr;
  bool smallFont_ = true;
  int inactiveOpacity_ = 100;
  bool dragging_ = false;
  QPoint dragOffset_;
  std::function<void()> onClose_;
};

}  // namespace vl
