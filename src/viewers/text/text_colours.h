#pragma once
// Topic texts carry their own colours (headings, links); in a dark or high-contrast look some
// of them would not read on the view's background.
class QPalette;
class QTextDocument;

namespace vl {

// Replaces every explicit text colour that does not reach 4.5:1 on the palette's base colour:
// links by the palette's link colour, other text by its text colour. Colours that read are kept.
void adaptTextColours(QTextDocument &document, const QPalette &palette);

}  // namespace vl
