#include "shell/focus_order.h"

#include <QWidget>

namespace vl {

namespace {

// The focusable widgets of the window's chain inside each part, in the chain's order.
QList<QList<QWidget *>> partMembers(QWidget &window, const QList<QWidget *> &parts) {
  QList<QList<QWidget *>> members(parts.size());
  for (QWidget *w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    if (w->focusPolicy() == Qt::NoFocus || w->window() != &window) continue;
    for (qsizetype i = 0; i < parts.size(); ++i) {
      if (parts[i] && parts[i]->isAncestorOf(w)) {
        members[i] << w;
        break;
      }
    }
  }
  return members;
}

}  // namespace

void orderTabChain(QWidget &window, const QList<QWidget *> &parts) {
  QWidget *last = window.previousInFocusChain();
  for (const QList<QWidget *> &part : partMembers(window, parts)) {
    for (QWidget *w : part) {
      if (w != last) QWidget::setTabOrder(last, w);
      last = w;
    }
  }
}

}  // namespace vl
