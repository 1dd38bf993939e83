#include "study/pages/progress_charts.h"

#include "study/pages/simulado_result.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDate>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

constexpr int kSimuladosShown = 20;
const QColor kRight(0x2e, 0x7d, 0x32);
const QColor kWrong(0xe5, 0x73, 0x73);
const QColor kSeen(0x42, 0x7f, 0xc8);
const QColor kPassLine(0xc6, 0x28, 0x28);

QChart *newChart(const QString &title) {
  auto *chart = new QChart;
  chart->setTitle(title);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

QBarSet *barSet(const QString &label, const QColor &color) {
  auto *set = new QBarSet(label);
  set->setColor(color);
  set->setBorderColor(color);
  return set;
}

// A count axis from 0 with at most five steps of a round size.
QValueAxis *countAxis(double maximum) {
  double step = 1;  // the smallest of 1, 2, 5, 10, 20, 50... that covers the maximum in five
  for (double scale = 1; step * 5 < maximum; scale *= 10)
    for (const double base : {1.0, 2.0, 5.0})
      if (step * 5 < maximum) step = base * scale;
  auto *axis = new QValueAxis;
  const int steps = std::max(1, int(std::ceil(maximum / step)));
  axis->setRange(0, steps * step);
  axis->setTickCount(steps + 1);
  axis->setLabelFormat(QStringLiteral("%d"));
  return axis;
}

// Axes for a bar chart: categories along x (or y for horizontal bars), counts from 0.
void attachAxes(QChart *chart, QAbstractSeries *series, const QStringList &categories, QValueAxis *values,
                bool horizontal) {
  auto *names = new QBarCategoryAxis;
  names->append(categories);
  const bool longLabels = std::any_of(categories.begin(), categories.end(), [](auto &c) { return c.size() > 3; });
  if (!horizontal && longLabels && categories.size() > 8) {
    names->setLabelsAngle(-90);
    QFont small = names->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    names->setLabelsFont(small);
  }
  chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(names);
  series->attachAxis(values);
}

}  // namespace

QString dayText(std::int64_t day) { return QDate(1970, 1, 1).addDays(day).toString(QStringLiteral("dd/MM")); }

QChart *subjectsChart(const study::ProgressFigures &f) {
  QChart *chart = newChart(QStringLiteral("Por matéria: banco visto e acertos nos últimos 30 dias (%)"));
  auto *series = new QHorizontalBarSeries;
  QBarSet *seen = barSet(QStringLiteral("Questões vistas"), kSeen);
  QBarSet *right = barSet(QStringLiteral("Acertos (30 dias)"), kRight);
  QStringList names;
  // Horizontal bars run bottom-up: the first subject goes on top.
  for (auto s = f.subjects.rbegin(); s != f.subjects.rend(); ++s) {
    names << subjectName(QString::fromStdString(s->table));
    *seen << 100.0 * s->seenShare();
    *right << 100.0 * s->recentRightShare();
  }
  series->append(seen);
  series->append(right);
  chart->addSeries(series);
  attachAxes(chart, series, names, countAxis(100), true);
  return chart;
}

QChart *weeksChart(const study::ProgressFigures &f) {
  QChart *chart = newChart(QStringLiteral("Respostas por semana"));
  auto *series = new QStackedBarSeries;
  QBarSet *right = barSet(QStringLiteral("Certas"), kRight);
  QBarSet *wrong = barSet(QStringLiteral("Erradas"), kWrong);
  QStringList weeks;
  int most = 0;
  for (const study::WeekProgress &w : f.weeks) {
    weeks << dayText(w.firstDay);
    *right << w.right;
    *wrong << w.answers - w.right;
    most = std::max(most, w.answers);
  }
  series->append(right);
  series->append(wrong);
  chart->addSeries(series);
  attachAxes(chart, series, weeks, countAxis(most), false);
  return chart;
}

QChart *simuladosChart(const study::ProgressFigures &f) {
  QChart *chart = newChart(f.simulados.empty() ? QStringLiteral("Simulados: nenhum feito ainda")
                                               : QStringLiteral("Simulados: acertos e nota de aprovação"));
  const std::size_t first = f.simulados.size() > kSimuladosShown ? f.simulados.size() - kSimuladosShown : 0;
  auto *bars = new QStackedBarSeries;  // one set per verdict, so each bar shows its colour
  QBarSet *passed = barSet(QStringLiteral("Aprovado"), kRight);
  QBarSet *failed = barSet(QStringLiteral("Reprovado"), kWrong);
  auto *line = new QLineSeries;
  line->setName(QStringLiteral("Nota de aprovação"));
  line->setPen(QPen(kPassLine, 2, Qt::DashLine));
  QStringList dates;
  int most = 0;
  for (std::size_t i = first; i < f.simulados.size(); ++i) {
    const study::SimuladoPoint &s = f.simulados[i];
    dates << QStringLiteral("%1").arg(i + 1);
    *passed << (s.passed ? s.right : 0);
    *failed << (s.passed ? 0 : s.right);
    line->append(double(i - first), s.passMark);
    most = std::max({most, s.questions, s.passMark});
  }
  bars->append(passed);
  bars->append(failed);
  chart->addSeries(bars);
  chart->addSeries(line);
  attachAxes(chart, bars, dates, countAxis(std::max(most, 30)), false);
  if (dates.size() > 10) {  // too many to number: the axis says what the bars are
    QAbstractAxis *order = chart->axes(Qt::Horizontal).value(0);
    order->setLabelsVisible(false);
    order->setTitleText(QStringLiteral("os últimos %1, do mais antigo ao mais recente").arg(dates.size()));
  }
  for (QAbstractAxis *axis : chart->axes()) line->attachAxis(axis);
  return chart;
}

QChart *dueChart(const study::ProgressFigures &f, std::int64_t today) {
  QChart *chart = newChart(QStringLiteral("Revisões nos próximos 14 dias"));
  auto *series = new QStackedBarSeries;
  QBarSet *due = barSet(QStringLiteral("Revisões"), kSeen);
  QStringList days;
  int most = 0;
  for (int d = 0; d < study::kDueDaysShown; ++d) {
    days << (d == 0 ? QStringLiteral("hoje") : dayText(today + d));
    *due << f.dueByDay[std::size_t(d)];
    most = std::max(most, f.dueByDay[std::size_t(d)]);
  }
  series->append(due);
  chart->addSeries(series);
  chart->legend()->hide();
  attachAxes(chart, series, days, countAxis(most), false);
  return chart;
}

}  // namespace vl
