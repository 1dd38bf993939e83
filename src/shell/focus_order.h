#pragma once
// The Tab order of the main window.
#include <QList>

class QWidget;

namespace vl {

// Moves the focusable widgets inside `groups` (in this order) to the end of the window's Tab
// order, after the viewer pages the viewers added after the window was built: the trees, the
// viewer shown, then the navigation bar and the tool bar.
void placeAfterViewers(QWidget &window, const QList<QWidget *> &groups);

}  // namespace vl
