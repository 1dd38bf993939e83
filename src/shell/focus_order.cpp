#include "shell/focus_order.h"

#include <QWidget>

namespace vl {

void orderTabChain(QWidget &window, const QList<QWidget *> &parts) {
  QWidget *last = window.previousInFocusChain();
  for (QWidget *part : parts) {
    if (!part) continue;
    for (QWidget *w : part->findChildren<QWidget *>()) {
      if (w == last || w->focusPolicy() == Qt::NoFocus || w->window() != &window) continue;
      QWidget::setTabOrder(last, w);
      last = w;
    }
  }
}

}  // namespace vl
