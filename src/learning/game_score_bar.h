#pragma once
// The games' score bar: the found part filled in the highlight colour, its percentage centred.
#include <QWidget>

namespace vl {

class GameScoreBar : public QWidget {
  Q_OBJECT
 public:
  explicit GameScoreBar(QWidget *parent = nullptr);
  void setScore(int found, int total);
  void setPanelColor(const QColor &color) {
    m_panel = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_found = 0, m_total = 0;
  QColor m_panel = Qt::white;
};

}  // namespace vl
