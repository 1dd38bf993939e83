#pragma once
// The 98 x 98 pictures of the ask dialog: the game set (5), the exam set (4), the miscellaneous set (2).
#include <QPixmap>

namespace vl {

enum class PictureSet { Game = 0, Exam = 1, Misc = 2 };

int askPictureCount(PictureSet set);
// An empty pixmap for an index outside the set.
QPixmap askPicture(PictureSet set, int index);

}  // namespace vl
