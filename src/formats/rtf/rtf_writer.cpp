#include "formats/rtf/rtf_writer.h"

#include "formats/rtf/rtf_field.h"
#include "formats/rtf/rtf_hidden_text.h"
#include "formats/rtf/rtf_metafile.h"
#include "formats/rtf/rtf_output.h"
#include "formats/rtf/rtf_symbol_fonts.h"
#include "formats/rtf/rtf_units.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

using rtf::Output;
using rtf::pixelsToTwips;

QString familyOf(const QTextCharFormat &format) {
  const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
  if (!families.isEmpty() && !families.front().isEmpty()) return families.front();
  return format.property(QTextFormat::FontFamily).toString();
}

QColor colourOf(const QBrush &brush) { return brush.style() == Qt::NoBrush ? QColor() : brush.color(); }

struct Picture {
  QByteArray encoded;  // PNG or JPEG file bytes
  bool jpeg = false;
  QSize pixels;
  std::optional<RtfMetafile> metafile;
};

class Writer {
 public:
  Writer(const QTextDocument &document, const RtfWriteOptions &options)
      : doc_(document),
        from_(std::max(0, options.from)),
        to_(options.to < 0 ? document.characterCount() : std::min(options.to, document.characterCount())) {}

  QByteArray write();

 private:
  void collectTables();
  int fontIndex(const QString &family) const { return fontIndex_.value(family, 0); }
  int colourIndex(const QColor &colour) const { return colourIndex_.value(colour.rgb(), 0); }
  void header();
  void block(const QTextBlock &block);
  // The blocks and tables of a frame or cell; the last paragraph ends with `end` (cell marks).
  void content(QTextFrame::iterator it, int depth, const char *end);
  void table(QTextTable *table, int depth);
  void rowDefinition(QTextTable *table, int row);
  void border(const char *side, qreal width, QTextFrameFormat::BorderStyle style, const QBrush &brush);
  bool inRange(const QTextBlock &block) const {
    return block.position() < to_ && block.position() + block.length() > from_;
  }
  void paragraphProperties(const QTextBlock &block);
  void listMarker(const QTextBlock &block);
  void fragment(const QTextFragment &fragment);
  QByteArray charProperties(const QTextCharFormat &format) const;
  void applyCharProperties(const QTextCharFormat &format);
  void openLink(const QString &href, const QString &toolTip);
  void closeLink();
  void hidden(const QString &text);
  void image(const QTextImageFormat &format);
  Picture pictureOf(const QTextImageFormat &format) const;
  void pict(const char *kind, const QByteArray &bytes, QSize picSize, QSize goalPixels, int mappingMode = -1);
  double defaultPointSize() const;
  double listIndentPixels(const QTextBlock &block) const;

  const QTextDocument &doc_;
  int from_, to_;
  Output out_;
  QStringList fonts_;
  QHash<QString, int> fontIndex_;
  QList<QRgb> colours_;
  QHash<QRgb, int> colourIndex_;  // from 1: index 0 is the automatic colour
  QByteArray currentProps_;
  QByteArray propsBeforeLink_;
  QString openHref_;
  bool linkOpen_ = false;
  int depth_ = 0;  // table depth of the paragraph being written
};

double Writer::defaultPointSize() const {
  const double size = doc_.defaultFont().pointSizeF();
  return size > 0 ? size : 12.0;
}

void Writer::collectTables() {
  const auto addFont = [this](const QString &family) {
    // The document holds Unicode text; in a symbol font the reader would map it again (a "-"
    // would come back as a minus sign), so such runs are written in the default font.
    if (family.isEmpty() || fontIndex_.contains(family) || rtf::symbolFontOf(family, 0) != rtf::SymbolFont::None)
      return;
    fontIndex_.insert(family, int(fonts_.size()));
    fonts_.append(family);
  };
  const auto addColour = [this](const QColor &c) {
    if (!c.isValid() || colourIndex_.contains(c.rgb())) return;
    colours_.append(c.rgb());
    colourIndex_.insert(c.rgb(), int(colours_.size()));
  };
  fonts_.append(doc_.defaultFont().family());
  fontIndex_.insert(fonts_.front(), 0);
  for (QTextBlock b = doc_.findBlock(from_); b.isValid() && b.position() < to_; b = b.next()) {
    if (QTextTable *table = QTextCursor(b).currentTable()) {
      const QTextTableCellFormat cell = table->cellAt(b.position()).format().toTableCellFormat();
      addColour(colourOf(cell.background()));
      for (const QBrush &brush : {cell.topBorderBrush(), cell.leftBorderBrush(), cell.bottomBorderBrush(),
                                  cell.rightBorderBrush(), table->format().borderBrush()})
        addColour(colourOf(brush));
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      addFont(familyOf(f));
      addColour(colourOf(f.foreground()));
      addColour(colourOf(f.background()));
    }
  }
}

void Writer::header() {
  out_.open();
  out_.word("rtf", 1);
  out_.word("ansi");
  out_.word("ansicpg", 1252);
  out_.word("deff", 0);
  out_.word("deflang", 1046);
  out_.word("uc", 1);
  out_.open();
  out_.word("fonttbl");
  for (qsizetype i = 0; i < fonts_.size(); ++i) {
    out_.open();
    out_.word("f", int(i));
    out_.word("fnil");
    out_.word("fcharset", 0);
    out_.text(fonts_[i]);
    out_.text(u";");
    out_.close();
  }
  out_.close();
  out_.lineBreak();
  if (!colours_.isEmpty()) {
    out_.open();
    out_.word("colortbl");
    out_.text(u";");
    for (QRgb c : colours_) {
      out_.word("red", qRed(c));
      out_.word("green", qGreen(c));
      out_.word("blue", qBlue(c));
      out_.text(u";");
    }
    out_.close();
    out_.lineBreak();
  }
  out_.word("viewkind", 4);
}

QByteArray Writer::charProperties(const QTextCharFormat &f) const {
  Output p;
  p.word("f", fontIndex(familyOf(f).isEmpty() ? fonts_.front() : familyOf(f)));
  const double points =
      f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize() : defaultPointSize();
  p.word("fs", std::clamp(int(std::lround(points * 2)), 1, 3276));
  if (f.fontWeight() >= QFont::DemiBold) p.word("b");
  if (f.fontItalic()) p.word("i");
  if (f.fontStrikeOut()) p.word("strike");
  switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline: break;
    case QTextCharFormat::DotLine: p.word("uld"); break;
    case QTextCharFormat::DashUnderline: p.word("uldash"); break;
    case QTextCharFormat::DashDotLine: p.word("uldashd"); break;
    case QTextCharFormat::DashDotDotLine: p.word("uldashdd"); break;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: p.word("ulwave"); break;
    default: p.word("ul"); break;
  }
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p.word("super");
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p.word("sub");
  if (const QColor c = colourOf(f.foreground()); c.isValid()) p.word("cf", colourIndex(c));
  if (const QColor c = colourOf(f.background()); c.isValid()) p.word("highlight", colourIndex(c));
  return p.bytes();
}

void Writer::applyCharProperties(const QTextCharFormat &format) {
  const QByteArray props = charProperties(format);
  if (props == currentProps_) return;
  out_.word("plain");
  out_.words(props);
  currentProps_ = props;
}

double Writer::listIndentPixels(const QTextBlock &block) const {
  const QTextBlockFormat f = block.blockFormat();
  int levels = f.indent();
  if (const QTextList *list = block.textList()) levels += list->format().indent();
  return f.leftMargin() + levels * doc_.indentWidth();
}

void Writer::paragraphProperties(const QTextBlock &block) {
  const QTextBlockFormat f = block.blockFormat();
  out_.word("pard");
  if (depth_ > 0) out_.word("intbl");
  if (depth_ > 1) out_.word("itap", depth_);
  const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
  if (h & Qt::AlignHCenter)
    out_.word("qc");
  else if (h & (Qt::AlignRight | (f.layoutDirection() == Qt::RightToLeft ? Qt::AlignLeading : Qt::Alignment())))
    out_.word("qr");
  else if (h & Qt::AlignJustify)
    out_.word("qj");
  const int left = pixelsToTwips(listIndentPixels(block));
  int first = pixelsToTwips(f.textIndent());
  if (block.textList()) first = -std::min(left, 360);
  if (left) out_.word("li", left);
  if (f.rightMargin()) out_.word("ri", pixelsToTwips(f.rightMargin()));
  if (first) out_.word("fi", first);
  if (f.topMargin()) out_.word("sb", pixelsToTwips(f.topMargin()));
  if (f.bottomMargin()) out_.word("sa", pixelsToTwips(f.bottomMargin()));
  switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      if (f.lineHeight() > 0) {
        out_.word("sl", int(std::lround(f.lineHeight() * 240 / 100)));
        out_.word("slmult", 1);
      }
      break;
    case QTextBlockFormat::FixedHeight:
      out_.word("sl", -pixelsToTwips(f.lineHeight()));
      out_.word("slmult", 0);
      break;
    case QTextBlockFormat::MinimumHeight:
      out_.word("sl", pixelsToTwips(f.lineHeight()));
      out_.word("slmult", 0);
      break;
    default: break;
  }
  // Qt measures tab stops from the start of the (first) line, RTF from the margin.
  if (block.textList()) out_.word("tx", left);
  for (const QTextOption::Tab &tab : f.tabPositions()) {
    const int at = pixelsToTwips(tab.position) + left + first;
    if (block.textList() && at <= left) continue;
    if (tab.type == QTextOption::CenterTab) out_.word("tqc");
    if (tab.type == QTextOption::RightTab) out_.word("tqr");
    if (tab.type == QTextOption::DelimiterTab) out_.word("tqdec");
    out_.word("tx", at);
  }
  currentProps_.clear();
}

void Writer::listMarker(const QTextBlock &block) {
  const QTextList *list = block.textList();
  QString marker;
  switch (list->format().style()) {
    case QTextListFormat::ListDisc: marker = QStringLiteral("\u2022"); break;
    case QTextListFormat::ListCircle: marker = QStringLiteral("\u25E6"); break;
    case QTextListFormat::ListSquare: marker = QStringLiteral("\u25AA"); break;
    default: marker = list->itemText(block); break;
  }
  if (marker.isEmpty()) return;
  QTextCharFormat format = block.charFormat();
  if (block.begin() != block.end()) format = block.begin().fragment().charFormat();
  applyCharProperties(format);
  out_.text(marker);
  out_.word("tab");
}

void Writer::openLink(const QString &href, const QString &toolTip) {
  out_.open();
  out_.word("field");
  out_.open();
  out_.starredWord("fldinst");
  out_.open();
  out_.text(rtf::hyperlinkInstruction(href, toolTip));
  out_.close();
  out_.close();
  out_.open();
  out_.word("fldrslt");
  out_.open();
  propsBeforeLink_ = currentProps_;
  currentProps_.clear();
  openHref_ = href;
  linkOpen_ = true;
}

void Writer::closeLink() {
  if (!linkOpen_) return;
  out_.close();
  out_.close();
  out_.close();
  currentProps_ = propsBeforeLink_;
  linkOpen_ = false;
  openHref_.clear();
}

void Writer::hidden(const QString &text) {
  out_.open();
  out_.word("v");
  out_.text(text);
  out_.close();
}

void Writer::fragment(const QTextFragment &fragment) {
  const QTextCharFormat format = fragment.charFormat();
  const int start = std::max(fragment.position(), from_);
  const int end = std::min(fragment.position() + fragment.length(), to_);
  if (start >= end) return;
  const QString href = format.isAnchor() ? format.anchorHref() : QString();
  if (linkOpen_ && href != openHref_) closeLink();
  if (!linkOpen_ && !href.isEmpty()) openLink(href, format.toolTip());
  if (start == fragment.position()) {
    for (const QString &name : format.anchorNames()) {
      out_.open();
      out_.starredWord("bkmkstart");
      out_.text(name);
      out_.close();
      out_.open();
      out_.starredWord("bkmkend");
      out_.text(name);
      out_.close();
    }
  }
  applyCharProperties(format);
  const QString text = fragment.text().mid(start - fragment.position(), end - start);
  const QString hiddenText = format.stringProperty(RtfHiddenTextProperty);
  if (format.isImageFormat()) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (!hiddenText.isEmpty()) hidden(hiddenText);
      image(format.toImageFormat());
    }
    return;
  }
  if (hiddenText.isEmpty()) {
    out_.text(text);
    return;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    hidden(hiddenText);
    out_.text(QStringView(text).sliced(i, n));
    i += n - 1;
  }
}

Picture Writer::pictureOf(const QTextImageFormat &format) const {
  Picture picture;
  const QUrl url(format.name());
  picture.metafile = rtfMetafileFromResource(doc_.resource(RtfMetafileResource, rtfMetafileUrl(format.name())));
  if (format.boolProperty(RtfBlankPictureProperty) && picture.metafile) return picture;
  const QVariant resource = doc_.resource(QTextDocument::ImageResource, url);
  QImage image;
  if (resource.metaType() == QMetaType::fromType<QByteArray>()) {
    const QByteArray bytes = resource.toByteArray();
    if (bytes.startsWith("\x89PNG") || bytes.startsWith("\xFF\xD8\xFF")) {
      if (image.loadFromData(bytes)) {
        picture.encoded = bytes;
        picture.jpeg = bytes.startsWith("\xFF\xD8");
        picture.pixels = image.size();
      }
      return picture;
    }
    image.loadFromData(bytes);
  } else if (resource.canConvert<QImage>()) {
    image = resource.value<QImage>();
  } else if (resource.canConvert<QPixmap>()) {
    image = resource.value<QPixmap>().toImage();
  }
  if (image.isNull()) return picture;
  QBuffer buffer(&picture.encoded);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  picture.pixels = image.size();
  return picture;
}

void Writer::pict(const char *kind, const QByteArray &bytes, QSize picSize, QSize goalPixels, int mappingMode) {
  out_.open();
  out_.word("pict");
  if (mappingMode >= 0)
    out_.word(kind, mappingMode);
  else
    out_.word(kind);
  out_.word("picw", picSize.width());
  out_.word("pich", picSize.height());
  out_.word("picwgoal", pixelsToTwips(goalPixels.width()));
  out_.word("pichgoal", pixelsToTwips(goalPixels.height()));
  out_.hexData(bytes);
  out_.close();
}

void Writer::image(const QTextImageFormat &format) {
  const Picture picture = pictureOf(format);
  QSize display(int(std::lround(format.width())), int(std::lround(format.height())));
  QSize natural = picture.pixels;
  if (natural.isEmpty() && picture.metafile && !picture.metafile->extent.isEmpty())
    natural = QSize(int(std::lround(picture.metafile->extent.width() / rtf::kHimetricPerPixel)),
                    int(std::lround(picture.metafile->extent.height() / rtf::kHimetricPerPixel)));
  if (display.width() <= 0 && display.height() <= 0) display = natural;
  if (display.width() <= 0 && natural.height() > 0)
    display.setWidth(display.height() * natural.width() / natural.height());
  if (display.height() <= 0 && natural.width() > 0)
    display.setHeight(display.width() * natural.height() / natural.width());
  if (display.isEmpty()) return;
  const char *blip = picture.jpeg ? "jpegblip" : "pngblip";
  const QSize pixels = picture.pixels.isEmpty() ? display : picture.pixels;
  if (!picture.metafile) {
    if (!picture.encoded.isEmpty()) pict(blip, picture.encoded, pixels, display);
    return;
  }
  const RtfMetafile &m = *picture.metafile;
  const QSize extent = m.extent.isEmpty() ? QSize(int(std::lround(display.width() * rtf::kHimetricPerPixel)),
                                                  int(std::lround(display.height() * rtf::kHimetricPerPixel)))
                                          : m.extent;
  const bool emf = m.kind == RtfMetafileKind::Emf;
  if (picture.encoded.isEmpty()) {
    if (emf)
      pict("emfblip", m.bytes, extent, display);
    else
      pict("wmetafile", m.bytes, extent, display, m.mappingMode);
    return;
  }
  out_.open();
  out_.starredWord("shppict");
  if (emf)
    pict("emfblip", m.bytes, extent, display);
  else
    pict(blip, picture.encoded, pixels, display);
  out_.close();
  out_.open();
  out_.word("nonshppict");
  if (emf)
    pict(blip, picture.encoded, pixels, display);
  else
    pict("wmetafile", m.bytes, extent, display, m.mappingMode);
  out_.close();
}

void Writer::block(const QTextBlock &block) {
  paragraphProperties(block);
  if (block.textList() && block.position() >= from_) listMarker(block);
  for (auto it = block.begin(); !it.atEnd(); ++it) fragment(it.fragment());
  closeLink();
  const int blockEnd = block.position() + block.length() - 1;
  const QString tail = block.blockFormat().stringProperty(RtfHiddenTextProperty);
  if (!tail.isEmpty() && blockEnd < to_) {
    applyCharProperties(block.charFormat());
    hidden(tail);
  }
}

void Writer::content(QTextFrame::iterator it, int depth, const char *end) {
  struct Item {
    QTextBlock block;
    QTextTable *table = nullptr;
  };
  std::vector<Item> items;
  const auto collect = [&](auto &&self, QTextFrame::iterator i) -> void {
    for (; !i.atEnd(); ++i) {
      if (QTextFrame *frame = i.currentFrame()) {
        if (frame->firstPosition() >= to_ || frame->lastPosition() < from_) continue;
        if (auto *table = qobject_cast<QTextTable *>(frame))
          items.push_back({QTextBlock(), table});
        else
          self(self, frame->begin());  // other frames: their paragraphs in line
      } else if (inRange(i.currentBlock())) {
        items.push_back({i.currentBlock(), nullptr});
      }
    }
  };
  collect(collect, it);
  if (items.empty() && !end) items.push_back({doc_.findBlock(from_), nullptr});
  depth_ = depth;
  if (items.empty()) {
    out_.word("pard");
    if (depth > 0) out_.word("intbl");
    if (depth > 1) out_.word("itap", depth);
    currentProps_.clear();
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].table) {
      table(items[i].table, depth + 1);
      depth_ = depth;
      continue;
    }
    block(items[i].block);
    if (i + 1 < items.size()) {
      out_.word("par");
      out_.lineBreak();
    }
  }
  if (end) out_.word(end);
}

void Writer::border(const char *side, qreal width, QTextFrameFormat::BorderStyle style, const QBrush &brush) {
  if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) return;
  out_.word(side);
  switch (style) {
    case QTextFrameFormat::BorderStyle_Dotted: out_.word("brdrdot"); break;
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash: out_.word("brdrdash"); break;
    case QTextFrameFormat::BorderStyle_Double: out_.word("brdrdb"); break;
    default: out_.word("brdrs"); break;
  }
  out_.word("brdrw", std::clamp(pixelsToTwips(width), 1, 255));
  if (const QColor c = colourOf(brush); c.isValid() && colourIndex(c) > 0) out_.word("brdrcf", colourIndex(c));
}

void Writer::rowDefinition(QTextTable *table, int row) {
  const QTextTableFormat format = table->format();
  out_.word("trowd");
  out_.word("trgaph", std::clamp(pixelsToTwips(format.cellPadding()), 0, 1440));
  out_.word("trleft", 0);
  const QList<QTextLength> widths = format.columnWidthConstraints();
  constexpr int kLineTwips = 9360;  // a text line of 6.5 inches for widths given as shares
  int right = 0;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    if (cell.rowSpan() > 1) out_.word(cell.row() == row ? "clvmgf" : "clvmrg");
    if (cell.columnSpan() > 1) out_.word(cell.column() == c ? "clmgf" : "clmrg");
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const bool own =
        f.hasProperty(QTextFormat::TableCellTopBorder) || f.hasProperty(QTextFormat::TableCellLeftBorder) ||
        f.hasProperty(QTextFormat::TableCellBottomBorder) || f.hasProperty(QTextFormat::TableCellRightBorder);
    if (own) {
      border("clbrdrt", f.topBorder(), f.topBorderStyle(), f.topBorderBrush());
      border("clbrdrl", f.leftBorder(), f.leftBorderStyle(), f.leftBorderBrush());
      border("clbrdrb", f.bottomBorder(), f.bottomBorderStyle(), f.bottomBorderBrush());
      border("clbrdrr", f.rightBorder(), f.rightBorderStyle(), f.rightBorderBrush());
    } else if (format.border() > 0) {
      for (const char *side : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"})
        border(side, format.border(), format.borderStyle(), format.borderBrush());
    }
    if (const QColor bg = colourOf(f.background()); bg.isValid() && colourIndex(bg) > 0)
      out_.word("clcbpat", colourIndex(bg));
    int width = kLineTwips / std::max(1, table->columns());
    if (c < widths.size()) {
      const QTextLength &length = widths[c];
      if (length.type() == QTextLength::FixedLength) width = pixelsToTwips(length.rawValue());
      if (length.type() == QTextLength::PercentageLength)
        width = int(std::lround(length.rawValue() * kLineTwips / 100));
    }
    right += std::clamp(width, 15, kLineTwips * 4);
    out_.word("cellx", right);
  }
}

void Writer::table(QTextTable *table, int depth) {
  const char *end = depth == 1 ? "cell" : "nestcell";
  for (int r = 0; r < table->rows(); ++r) {
    if (depth == 1) rowDefinition(table, r);
    out_.lineBreak();
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c) {
        depth_ = depth;
        out_.word("pard");
        out_.word("intbl");
        if (depth > 1) out_.word("itap", depth);
        currentProps_.clear();
        out_.word(end);
        continue;
      }
      content(cell.begin(), depth, end);
    }
    if (depth == 1) {
      out_.word("row");
    } else {
      out_.open();
      out_.starredWord("nesttableprops");
      rowDefinition(table, r);
      out_.word("nestrow");
      out_.close();
      out_.open();
      out_.word("nonesttables");
      out_.word("par");
      out_.close();
    }
    out_.lineBreak();
  }
}

QByteArray Writer::write() {
  collectTables();
  header();
  content(doc_.rootFrame()->begin(), 0, nullptr);
  out_.close();
  return out_.bytes();
}

}  // namespace

QByteArray writeRtf(const QTextDocument &document, const RtfWriteOptions &options) {
  return Writer(document, options).write();
}

}  // namespace vl
