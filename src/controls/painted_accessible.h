#pragma once
// Screen-reader access to the painted controls. Controls that paint themselves get an accessible
// interface with a real role, a name and a description:
// - the link label (link, its text), the gradient panel (title, its caption), the hot button
//   (button, its hint), the spot picture (picture, the spot reached), the LCD clock (clock, its
//   digits);
// - any other widget that sets the property `kAccessibleRole` (a QAccessible::Role as int): score
//   bars, game cards; its name and description come from accessibleName/accessibleDescription,
//   else from its tooltip and status tip.
#include <QAccessible>

class QWidget;

namespace vl {

inline constexpr char kAccessibleRole[] = "vlAccessibleRole";

// Registers the interfaces once; every painted control calls it when it is created.
void installPaintedAccessibility();

// Gives `widget` a role (and optionally a name) for screen readers and announces a new name.
void setAccessible(QWidget *widget, QAccessible::Role role, const QString &name = {}, const QString &description = {});

}  // namespace vl
