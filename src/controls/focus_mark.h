#pragma once
// The keyboard focus mark of the painted controls: a dashed frame in the highlight colour, drawn
// only while the control has the keyboard focus.
#include <QRect>

class QPainter;
class QWidget;

namespace vl {

// Draws the mark just inside `area` (the widget's rectangle when empty) when `widget` has focus.
void paintFocusMark(QPainter &painter, const QWidget &widget, const QRect &area = {});

}  // namespace vl
