#include "study/pages/progress_charts.h"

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

// Axes for a bar chart: categories along x (or y for horizontal bars), counts from 0.
void attachAxes(QChart *chart, QAbstractSeries *series, const QStringList &categories, double maximum, bool horizontal,
                const QString &format) {
  auto *names = new QBarCategoryAxis;
  names->append(categories);
  auto *values = new QValueAxis;
  values->setRange(0, std::max(maximum, 1.0));
  values->setLabelFormat(format);
  chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(names);
  series->attachAxis(values);
}

// A whole number of steps for a count axis.
double roundedUp(int value) {
  const int step = value <= 10 ? 2 : value <= 50 ? 10 : value <= 200 ? 25 : 100;
  return double((value + step - 1) / step * step);
}

}  // namespace

QString subjectName(const std::string &table) {
  QString name = QString::fromStdString(table);
  if (name.startsWith(QStringLiteral("Questões de "))) name = name.mid(12);
  return name;
}

QString dayText(std::int64_t day) { return QDate(1970, 1, 1).addDays(day).toString(QStringLiteral("dd/MM")); }

QChart *subjectsChart(const study::ProgressFigures &f) {
  QChart *chart = newChart(QStringLiteral("Por matéria: banco visto e acertos nos últimos 30 dias (%)"));
  auto *series = new QHorizontalBarSeries;
  QBarSet *seen = barSet(QStringLiteral("Questões vistas"), kSeen);
  QBarSet *right = barSet(QStringLiteral("Acertos (30 dias)"), kRight);
  QStringList names;
  // Horizontal bars run bottom-up: the first subject goes on top.
  for (auto s = f.subjects.rbegin(); s != f.subjects.rend(); ++s) {
    names << subjectName(s->table);
    *seen << 100.0 * s->seenShare();
    *right << 100.0 * s->recentRightShare();
  }
  series->append(seen);
  series->append(right);
  chart->addSeries(series);
  attachAxes(chart, series, names, 100, true, QStringLiteral("%d"));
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
  attachAxes(chart, series, weeks, roundedUp(most), false, QStringLiteral("%d"));
  return chart;
}

QChart *simuladosChart(const study::ProgressFigures &f) {
  QChart *chart = newChart(QStringLiteral("Simulados: acertos e nota de aprovação"));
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
  attachAxes(chart, bars, dates, roundedUp(std::max(most, 30)), false, QStringLiteral("%d"));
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
  attachAxes(chart, series, days, roundedUp(most), false, QStringLiteral("%d"));
  return chart;
}

}  // namespace vl
