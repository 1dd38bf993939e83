#pragma once
// Windows other than the main window follow its text size: their fonts scale with the chosen
// level as the viewers' fonts do.
class QWidget;

namespace vl {

class TformMain;

// Scales the font of `target` and of every widget in it with a font of its own to `level`,
// from the sizes they had when first scaled (their level-2 sizes).
void applyTextSize(QWidget *target, int level);

// Applies the main window's text size to `target` now and whenever the user changes it.
void followTextSize(const TformMain &window, QWidget *target);

}  // namespace vl
