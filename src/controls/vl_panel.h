#pragma once
// TVLPanel: a panel with a patterned, round-cornered background, bevels and a selection frame.
//
// The pattern comes from a glyph: its pixel (0,0) gives BorderColor, (0,1) AccentColor, and its
// columns 1..W-1 become the tiled pattern with pure white replaced by BackgroundColor.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

namespace vl {

class TVLPanel : public QWidget {
  Q_OBJECT
 public:
  enum class Bevel { None, Lowered, Raised };
  enum class Border { None, Single };
  Q_ENUM(Bevel)
  Q_ENUM(Border)

 private:
  Q_PROPERTY(QColor SelectedColor READ selectedColor WRITE setSelectedColor)
  Q_PROPERTY(bool Selected READ selected WRITE setSelected)
  Q_PROPERTY(QColor BackgroundColor READ backgroundColor WRITE setBackgroundColor)
  Q_PROPERTY(bool BackgroundDraw READ backgroundDraw WRITE setBackgroundDraw)
  Q_PROPERTY(int BackgroundRound READ backgroundRound WRITE setBackgroundRound)
  Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
  Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
  Q_PROPERTY(QColor Color READ color WRITE setColor)
  Q_PROPERTY(bool Ctl3D READ ctl3D WRITE setCtl3D)

 public:
  explicit TVLPanel(QWidget *parent = nullptr);
  ~TVLPanel() override;

  QColor selectedColor() const { return m_selectedColor; }
  void setSelectedColor(const QColor &color);
  bool selected() const { return m_selected; }
  void setSelected(bool on);
  // A null image clears the pattern.
  void setBackgroundGlyph(const QImage &glyph);
  const QImage &backgroundPattern() const { return m_pattern; }
  QColor backgroundColor() const { return m_backgroundColor; }
  void setBackgroundColor(const QColor &color);
  bool backgroundDraw() const { return m_backgroundDraw; }
  void setBackgroundDraw(bool on);
  int backgroundRound() const { return m_round; }
  void setBackgroundRound(int pixels);
  int borderWidth() const { return m_borderWidth; }
  void setBorderWidth(int pixels);
  bool autoSize() const { return m_autoSize; }
  void setAutoSize(bool on);
  // Plain fill colour; invalid = the parent's colour (the default).
  QColor color() const;
  void setColor(const QColor &color);
  bool ctl3D() const { return m_ctl3D; }
  void setCtl3D(bool on);
  Bevel bevelOuter() const { return m_bevelOuter; }
  void setBevelOuter(Bevel bevel);
  Bevel bevelInner() const { return m_bevelInner; }
  void setBevelInner(Bevel bevel);
  int bevelWidth() const { return m_bevelWidth; }
  void setBevelWidth(int pixels);
  Border borderStyle() const { return m_borderStyle; }
  void setBorderStyle(Border border);
  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment alignment);

  QColor BorderColor() const { return m_borderColor; }
  QColor AccentColor() const { return m_accentColor; }

  // A block of memory attached by the panel's user, freed with the panel.
  QByteArray &Data() { return m_data; }
  int DataSize() const { return static_cast<int>(m_data.size()); }

  // The client rectangle without the single border and the bevels (the BorderWidth frame is
  // inside it).
  QRect bevelRect() const;
  // bevelRect() shrunk by BorderWidth: where content goes.
  QRect innerRect() const;
  // Paints the background (steps 1-5) onto `painter` in the panel's coordinates.
  void paintBackground(QPainter &painter);

 signals:
  void OnHover(vl::TVLPanel *sender, bool isArriving);
  void AfterPaint();
  void clicked();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  int bevelInset() const;

 private:
  QColor m_selectedColor;
  bool m_selected = false;
  QImage m_pattern;
  QColor m_backgroundColor = Qt::white;
  bool m_backgroundDraw = true;
  int m_round = 8;
  int m_borderWidth = 5;
  bool m_autoSize = false;
  QColor m_color;
  bool m_ctl3D = true;
  Bevel m_bevelOuter = Bevel::None;
  Bevel m_bevelInner = Bevel::None;
  int m_bevelWidth = 1;
  Border m_borderStyle = Border::None;
  Qt::Alignment m_alignment = Qt::AlignHCenter;
  QColor m_borderColor;
  QColor m_accentColor;
  QByteArray m_data;
  bool m_pressed = false;
};

}  // namespace vl
