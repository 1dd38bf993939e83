#include "shell/focus_order.h"

#include <QWidget>

namespace vl {

void placeAfterViewers(QWidget &window, const QList<QWidget *> &groups) {
  QWidget *last = window.previousInFocusChain();
  for (QWidget *group : groups) {
    if (!group) continue;
    for (QWidget *w : group->findChildren<QWidget *>()) {
      if (w == last || w->focusPolicy() == Qt::NoFocus || w->isWindow()) continue;
      QWidget::setTabOrder(last, w);
      last = w;
    }
  }
}

}  // namespace vl
