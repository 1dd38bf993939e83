#pragma once
// The pictures of the customize dialog: check states of sound nodes (21 x 13) and sound groups (20 x 16).
#include <QPixmap>

namespace vl {

// 0 partly checked, 1 checked, 2 unchecked, 3 checked with an own file, 4 unchecked with an own file.
QPixmap soundStatePicture(int index);
// The group picture at `index` (IMAGE + 1 of the sound table); any index gives a picture.
QPixmap soundGroupPicture(int index);
// A state picture followed by a group picture, for group nodes.
QPixmap combinedPicture(const QPixmap &state, const QPixmap &group);
QPixmap warningPicture();

}  // namespace vl
