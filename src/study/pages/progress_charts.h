#pragma once
// The pictures of "Meu progresso", one chart each from the computed figures.
#include <QString>

#include <cstdint>

#include "study/progress/progress_figures.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace vl {

// "dd/MM" of a local day number.
QString dayText(std::int64_t day);

// Per subject: the share of the bank seen and the share right in the last 30 days (percent).
QChart *subjectsChart(const study::ProgressFigures &f);
// Right and wrong answers of each of the last weeks.
QChart *weeksChart(const study::ProgressFigures &f);
// The right answers of the last simulados against the pass mark of each.
QChart *simuladosChart(const study::ProgressFigures &f);
// The notebook's reviews due on each of the next 14 days.
QChart *dueChart(const study::ProgressFigures &f, std::int64_t today);

}  // namespace vl
