#pragma once
// The state pictures of the favorites tree's groups (24 pixels wide), drawn in code.
#include <QPixmap>

namespace vl {

// 1 group with topics collapsed, 2 expanded, 3 empty group, 4 group being dragged; null otherwise.
QPixmap favoritesStatePicture(int image);

}  // namespace vl
