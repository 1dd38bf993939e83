#include "shell/text_size_follow.h"

#include <QAction>
#include <algorithm>
#include <QPointer>
#include <QWidget>

#include "shell/form_main.h"
#include "shell/text_size.h"

namespace vl {

namespace {
constexpr char kBaseSize[] = "vlBasePointSize";      // the size at the default level
constexpr char kScaledSize[] = "vlScaledPointSize";  // the size this helper gave it last

void scale(QWidget *w, int level) {
  const double current = w->font().pointSizeF();
  if (current <= 0) return;  // a pixel-sized font keeps its size
  // A size the window set itself since (a new font from the settings) is the new base.
  if (!w->property(kBaseSize).isValid() || !qFuzzyCompare(w->property(kScaledSize).toDouble(), current))
    w->setProperty(kBaseSize, current);
  const double base = w->property(kBaseSize).toDouble();
  const int whole = std::max(1, int(base + 0.5));
  QFont font = w->font();
  font.setPointSizeF(base * TextSizeLevels::scaledSize(whole, level) / whole);
  w->setFont(font);
  w->setProperty(kScaledSize, font.pointSizeF());
}
}  // namespace

void applyTextSize(QWidget *target, int level) {
  if (!target) return;
  // Explicit fonts first: the window's own change then reaches the inheriting widgets.
  for (QWidget *child : target->findChildren<QWidget *>())
    if (child->testAttribute(Qt::WA_SetFont) || child->property(kBaseSize).isValid()) scale(child, level);
  scale(target, level);
}

void followTextSize(const TformMain &window, QWidget *target) {
  applyTextSize(target, window.textSize());
  for (QAction *item : window.findChildren<QAction *>()) {
    if (!item->objectName().startsWith(QLatin1String("popupTextSize"))) continue;
    const int level = item->data().toInt();
    QObject::connect(item, &QAction::toggled, target, [target = QPointer<QWidget>(target), level](bool on) {
      if (on && target) applyTextSize(target, level);
    });
  }
}

}  // namespace vl
