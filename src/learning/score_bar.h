#pragma once
// The exam's score bar: right answers in green, wrong ones in maroon, each count drawn when it fits.
#include <QWidget>

namespace vl {

class ExamScoreBar : public QWidget {
  Q_OBJECT
 public:
  explicit ExamScoreBar(QWidget *parent = nullptr);
  void setCounts(int right, int wrong, int total);
  int right() const { return m_right; }
  int wrong() const { return m_wrong; }
  QSize sizeHint() const override { return {200, 18}; }

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  int m_right = 0, m_wrong = 0, m_total = 0;
};

}  // namespace vl
