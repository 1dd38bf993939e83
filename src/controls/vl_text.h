#pragma once
// TVLText: a TVLPanel that shows its caption, wrapped or on one line, placed at the top, centre or
// bottom; text cut by the end ellipsis becomes the tooltip; the panel may grow to its text.
#include <QString>

#include "controls/vl_panel.h"

namespace vl {

class TVLText : public TVLPanel {
  Q_OBJECT
 public:
  enum class TextLayout { Top, Center, Bottom };
  Q_ENUM(TextLayout)

 private:
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(TextLayout Layout READ textLayout WRITE setTextLayout)
  Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(bool AutoGrowth READ autoGrowth WRITE setAutoGrowth)
  Q_PROPERTY(bool Ellipsis READ ellipsis WRITE setEllipsis)
  Q_PROPERTY(int StartHeight READ startHeight WRITE setStartHeight)

 public:
  // The most characters of a caption that are drawn.
  static constexpr int kMaxDrawn = 1025;

  explicit TVLText(QWidget *parent = nullptr);

  QString caption() const { return m_caption; }
  void setCaption(const QString &text);
  TextLayout textLayout() const { return m_layout; }
  void setTextLayout(TextLayout layout);
  bool wordWrap() const { return m_wordWrap; }
  void setWordWrap(bool on);
  bool autoGrowth() const { return m_autoGrowth; }
  void setAutoGrowth(bool on);
  bool ellipsis() const { return m_ellipsis; }
  void setEllipsis(bool on);
  int startHeight() const { return m_startHeight; }
  // -1: one line of the current font.
  void setStartHeight(int height);

  // The measured text: left and top of the content area, its width and height (height 0 for an
  // empty caption).
  QRect TextRect() const;
  void AdjustHeight();
  // The text drawn by the last paint (after the ellipsis) and whether it was cut.
  const QString &drawnText() const { return m_drawn; }
  // One line of the font (or the start height) inside the borders.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  QRect measure(bool wrap) const;
  void resetThenGrow();

  QString m_caption;
  TextLayout m_layout = TextLayout::Center;
  bool m_wordWrap = true;
  bool m_autoGrowth = false;
  bool m_ellipsis = true;
  int m_startHeight = 0;
  QString m_drawn;
  bool m_inFontChange = false;
};

}  // namespace vl
