#include "viewers/text/text_colours.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/colour_contrast.h"

namespace vl {

void adaptTextColours(QTextDocument &document, const QPalette &palette) {
  const QColor base = palette.color(QPalette::Base);
  struct Change {
    int position, length;
    QColor colour;
  };
  QList<Change> changes;  // collected first: changing formats splits the fragments being walked
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      if (!format.hasProperty(QTextFormat::ForegroundBrush)) continue;
      if (contrastRatio(format.foreground().color(), base) >= kReadableContrast) continue;
      const QColor wanted = palette.color(format.isAnchor() ? QPalette::Link : QPalette::Text);
      changes.append({fragment.position(), fragment.length(), readableOn(base, wanted)});
    }
  }
  if (changes.isEmpty()) return;
  const bool modified = document.isModified();
  QTextCursor cursor(&document);
  for (const Change &change : changes) {
    cursor.setPosition(change.position);
    cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
    QTextCharFormat colour;
    colour.setForeground(change.colour);
    cursor.mergeCharFormat(colour);
  }
  document.setModified(modified);
}

}  // namespace vl
