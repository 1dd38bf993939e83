#pragma once
// The Tab order of the main window.
#include <QList>

class QWidget;

namespace vl {

// Puts the focusable widgets inside `parts` at the end of the window's Tab order, part after
// part, each in the order its widgets were made. Widgets outside the parts keep their places
// before them. Subsystems add widgets at any time (a page made when its topic is first shown goes
// to the end of the chain): the window orders again before each Tab.
void orderTabChain(QWidget &window, const QList<QWidget *> &parts);

}  // namespace vl
