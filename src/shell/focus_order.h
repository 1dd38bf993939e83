#pragma once
// The Tab order of the main window.
#include <QList>

class QWidget;

namespace vl {

// Puts the focusable widgets inside `parts` at the end of the window's Tab order, part after
// part; inside a part they keep the order they had (a page may set its own). Widgets outside the
// parts keep their places before them. Subsystems add widgets at any time (a page made when its
// topic is first shown lands at the end of the chain): the window orders again before each Tab.
void orderTabChain(QWidget &window, const QList<QWidget *> &parts);

}  // namespace vl
