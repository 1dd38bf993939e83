#include "controls/painted_accessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "controls/hot_button.h"
#include "controls/hot_image.h"
#include "controls/link_label.h"
#include "controls/panel_gradient.h"
#include "display/liquid_indicator.h"

namespace vl {

namespace {

QString withoutMnemonic(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// The name a painted control shows on screen, when it has not been given one.
QString shownName(const QWidget *w) {
  if (auto *link = qobject_cast<const TBV_LinkLabel *>(w)) return withoutMnemonic(link->text());
  if (auto *panel = qobject_cast<const TBv_PanelGradient *>(w)) return panel->caption();
  if (auto *clock = qobject_cast<const TLiquidIndicator *>(w))
    return QStringLiteral("Tempo: ") + clock->text().trimmed();
  if (auto *image = qobject_cast<const THotImage *>(w)) {
    const TSpot *spot = image->HoverSpot();
    return spot ? const_cast<THotImage *>(image)->hintText().section(QLatin1Char('|'), 0, 0) : QStringLiteral("Imagem");
  }
  return w->toolTip().section(QLatin1Char('\n'), -1);
}

class PaintedAccessible : public QAccessibleWidget {
 public:
  PaintedAccessible(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {
    if (role == QAccessible::Link || role == QAccessible::Button || role == QAccessible::PushButton)
      addControllingSignal(QStringLiteral("clicked()"));
  }
  QString text(QAccessible::Text t) const override {
    const QWidget *w = widget();
    if (t == QAccessible::Name) {
      return w->accessibleName().isEmpty() ? shownName(w) : w->accessibleName();
    }
    if (t == QAccessible::Description) {
      if (!w->accessibleDescription().isEmpty()) return w->accessibleDescription();
      const QString tip = w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
      return tip == text(QAccessible::Name) ? QString() : tip;
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (role() == QAccessible::Link) s.linked = true;
    if (auto *button = qobject_cast<const TBV_hotButton *>(widget()))
      s.pressed = button->isDown() || button->isHeldDown();
    return s;
  }
  QStringList actionNames() const override {
    if (role() == QAccessible::Link || role() == QAccessible::Button || role() == QAccessible::PushButton ||
        widget()->focusPolicy() != Qt::NoFocus)
      return {pressAction()};
    return QAccessibleWidget::actionNames();
  }
  void doAction(const QString &action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    if (auto *button = qobject_cast<TBV_hotButton *>(widget())) return button->click();
    if (auto *link = qobject_cast<TBV_LinkLabel *>(widget())) return void(QMetaObject::invokeMethod(link, "clicked"));
  }
};

QAccessible::Role roleOf(QObject *object) {
  if (qobject_cast<TBV_LinkLabel *>(object)) return QAccessible::Link;
  if (qobject_cast<TBv_PanelGradient *>(object)) return QAccessible::StaticText;
  if (qobject_cast<TBV_hotButton *>(object)) return QAccessible::Button;
  if (qobject_cast<THotImage *>(object)) return QAccessible::Graphic;
  if (qobject_cast<TLiquidIndicator *>(object)) return QAccessible::Clock;
  const QVariant role = object->property(kAccessibleRole);
  return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::NoRole;
}

QAccessibleInterface *paintedFactory(const QString &, QObject *object) {
  if (!object || !object->isWidgetType()) return nullptr;
  const QAccessible::Role role = roleOf(object);
  return role == QAccessible::NoRole ? nullptr : new PaintedAccessible(static_cast<QWidget *>(object), role);
}

}  // namespace

void installPaintedAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(paintedFactory);
    return true;
  }();
  (void)installed;
}

void setAccessible(QWidget *widget, QAccessible::Role role, const QString &name, const QString &description) {
  installPaintedAccessibility();
  widget->setProperty(kAccessibleRole, int(role));
  if (!description.isNull()) widget->setAccessibleDescription(description);
  if (!name.isNull() && name != widget->accessibleName()) widget->setAccessibleName(name);  // announces the change
}

}  // namespace vl
