#include "controls/hot_image.h"

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QToolTip>

#include <cmath>

#include "controls/hot_spot_block.h"
#include "formats/metafile/metafile.h"

#include "controls/focus_mark.h"
#include "controls/painted_accessible.h"

namespace vl {

namespace {

// a * b / c rounded to the nearest integer (halves away from zero); -1 when c is 0.
int mulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return int(std::lround(double(a) * double(b) / double(c)));
}

}  // namespace

void HotPicture::load(const QByteArray &bytes, const QString &extension) {
  clear();
  const QString ext = extension.toLower();
  if (ext == u"wmf" || ext == u"emf") {
    const QSizeF natural = metafileNaturalSize(bytes);
    if (natural.isEmpty())
      throw EHotImageError(QStringLiteral("A imagem (.%1) está danificada ou não é um metarquivo.").arg(ext));
    m_metafile = bytes;
    m_size = natural.toSize().expandedTo(QSize(1, 1));
    return;
  }
  if (ext != u"ico" && ext != u"bmp")
    throw EHotImageError(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, ext.toLatin1());
  QImage image = reader.read();
  if (image.isNull())
    throw EHotImageError(QStringLiteral("A imagem (.%1) está danificada: %2").arg(ext, reader.errorString()));
  setImage(image);
}

void HotPicture::setImage(const QImage &image) {
  clear();
  m_image = image;
  m_size = image.size();
}

void HotPicture::clear() {
  m_metafile.clear();
  m_image = QImage();
  m_size = QSize();
  m_cache = QImage();
}

const QImage &HotPicture::rendered(QSize size) const {
  if (m_cache.size() == size && !m_cache.isNull()) return m_cache;
  if (size.isEmpty() || isNull()) {
    m_cache = QImage();
  } else if (!m_metafile.isEmpty()) {
    m_cache = renderMetafileImage(m_metafile, size, Qt::transparent);
  } else {
    m_cache = m_image.size() == size ? m_image : m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return m_cache;
}

THotImage::THotImage(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
  setFocusPolicy(Qt::StrongFocus);
  installPaintedAccessibility();
}

THotImage::~THotImage() {
  m_hover = nullptr;
  m_highlightSpot = nullptr;
}

void THotImage::LoadPicture(const QByteArray &stream, bool loadPicture) {
  highlight(nullptr, 0);
  m_spots.Clear();
  const QString extension = LoadFromTrailer(stream, m_spots);
  if (loadPicture) {
    try {
      m_picture.load(stream, extension);
    } catch (...) {
      m_spots.Clear();
      m_picture.clear();
      update();
      throw;
    }
  }
  m_tracked = false;
  update();
}

void THotImage::clearPicture() {
  highlight(nullptr, 0);
  m_spots.Clear();
  m_picture.clear();
  m_tracked = false;
  update();
}

void THotImage::setPicture(const QImage &image) {
  m_picture.setImage(image);
  update();
}

void THotImage::setCenter(bool on) {
  m_center = on;
  update();
}

void THotImage::setStretch(bool on) {
  m_stretch = on;
  update();
}

void THotImage::setMaskPicture(const QImage &mask) {
  m_mask = mask;
  highlight(nullptr, 0);
}

QRect THotImage::DisplayRect() const {
  const QSize pic = m_picture.size();
  if (m_stretch) return rect();
  if (m_center) return QRect((width() - pic.width()) / 2, (height() - pic.height()) / 2, pic.width(), pic.height());
  return QRect(QPoint(0, 0), pic);
}

QPoint THotImage::toPicture(const QPoint &p) const {
  const QRect d = DisplayRect();
  const QSize pic = m_picture.size();
  return {mulDiv(p.x() - d.left(), pic.width(), d.width()), mulDiv(p.y() - d.top(), pic.height(), d.height())};
}

QPoint THotImage::toControl(const QPoint &p) const {
  const QRect d = DisplayRect();
  const QSize pic = m_picture.size();
  return {mulDiv(p.x(), d.width(), pic.width()) + d.left(), mulDiv(p.y(), d.height(), pic.height()) + d.top()};
}

QRect THotImage::pictureRectToControl(const QRect &r) const {
  return QRect(toControl(r.topLeft()), toControl(r.topLeft() + QPoint(r.width(), r.height()))).adjusted(0, 0, -1, -1);
}

QRegion THotImage::SpotRegion(const TSpot *spot) const {
  if (!spot || spot->points().isEmpty()) return {};
  QList<QPoint> mapped;
  mapped.reserve(spot->pointCount());
  for (const QPoint &p : spot->points()) mapped.append(toControl(p));
  if (spot->shape() == TSpot::Polygon) return QRegion(QPolygon(mapped), Qt::OddEvenFill);
  if (mapped.size() < 2) return {};
  const QRect box = QRect(mapped[0], mapped[1] - QPoint(1, 1)).normalized();
  return spot->shape() == TSpot::Ellipse ? QRegion(box, QRegion::Ellipse) : QRegion(box);
}

void THotImage::trackPosition(const QPoint &position) {
  if (m_tracked && position == m_lastPosition) return;
  m_tracked = true;
  m_lastPosition = position;
  const QPoint p = toPicture(position);
  if (m_pressed && m_highlightSpot && m_highlightSpot->Contains(p)) {
    selectHoverSpot(m_highlightSpot);
    return;
  }
  selectHoverSpot(m_spots.SpotAtPoint(p));
}

void THotImage::selectHoverSpot(TSpot *spot) {
  if (spot == m_hover) return;
  m_hover = spot;
  QToolTip::hideText();
  setCursor(!spot || spot->passive() ? m_cursor : HotCursor);
  if (OnSelectSpot) OnSelectSpot(*this, spot);
}

void THotImage::spotRemoved(TSpot *spot) {
  if (spot == m_hover) selectHoverSpot(nullptr);
  if (spot == m_highlightSpot) highlight(nullptr, 0);
}

void THotImage::setHint(const QString &hint) {
  if (hint == m_hint) return;
  m_hint = hint;
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  if (underMouse()) {
    QStatusTipEvent tip(statusTip());
    QApplication::sendEvent(this, &tip);
  }
}

void THotImage::setInvertedRegion(const QRegion &region) {
  const QRegion old = m_inverted;
  m_inverted = region;
  update(old | region);
}

void THotImage::highlight(TSpot *spot, int state) {
  const auto &mask = spot ? spot->maskItem() : std::optional<TMaskItem>();
  bool usable = !m_mask.isNull() && mask && (mask->states & (1 << state));
  if (!usable && state == 1 && !m_mask.isNull() && mask && (mask->states & 1)) {
    state = 0;
    usable = true;
  }
  if (spot == m_highlightSpot && state == m_highlightState) return;
  m_highlightSpot = spot;
  m_highlightState = state;
  const bool wasShown = m_highlightShown;
  const QRect oldRect(m_highlightPos, m_highlight.size());
  if (usable) {
    const QRegion region = spot->region();
    const QRect box = region.boundingRect();
    QImage bitmap(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.translate(-box.topLeft());
    if (spot->shape() != TSpot::Rectangle) painter.drawImage(QPoint(0, 0), m_picture.rendered(m_picture.size()));
    painter.setClipRegion(region);
    const QPoint offset = mask->offsets[size_t(state)];
    painter.drawImage(box.topLeft() - offset, m_mask);
    painter.end();
    m_highlight = bitmap;
    m_highlightPos = box.topLeft();
  } else {
    m_highlight = QImage();
  }
  if (wasShown || usable) {
    if (wasShown) update(pictureRectToControl(oldRect).adjusted(-1, -1, 1, 1));
    if (usable) update(pictureRectToControl(QRect(m_highlightPos, m_highlight.size())).adjusted(-1, -1, 1, 1));
  }
  m_highlightShown = usable;
}

bool THotImage::clickPasses() const { return !HotAreasOnly || (m_hover && m_hover == m_highlightSpot); }

void THotImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRect display = DisplayRect();
  if (!m_picture.isNull() && !display.isEmpty())
    painter.drawImage(display.topLeft(), m_picture.rendered(display.size()));
  if (m_highlightShown && !m_highlight.isNull()) {
    const QRect target = pictureRectToControl(QRect(m_highlightPos, m_highlight.size()));
    painter.drawImage(QRectF(target.topLeft(), QSizeF(target.width() + 1, target.height() + 1)), m_highlight);
  }
  if (OnPaint) OnPaint(*this, painter);
  const QRect spotBox = SpotRegion(m_hover).boundingRect();
  paintFocusMark(painter, *this, spotBox.isEmpty() ? DisplayRect() : spotBox.adjusted(-3, -3, 3, 3));
  if (!m_inverted.isEmpty()) {
    painter.save();
    painter.setClipRegion(m_inverted);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(m_inverted.boundingRect(), Qt::white);
    painter.restore();
  }
}

void THotImage::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    m_pressed = true;
    highlight(m_hover, 1);
  }
  QWidget::mousePressEvent(event);
}

void THotImage::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  m_pressed = false;
  highlight(m_hover, 0);
  if (rect().contains(event->position().toPoint()) && clickPasses() && OnClick) OnClick(*this);
}

void THotImage::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    m_pressed = true;
    highlight(m_hover, 1);
    if (clickPasses() && OnDblClick) OnDblClick(*this);
  }
}

void THotImage::mouseMoveEvent(QMouseEvent *event) {
  trackPosition(event->position().toPoint());
  if (m_pressed) {
    if (!rect().contains(event->position().toPoint())) selectHoverSpot(nullptr);
    highlight(m_highlightSpot, m_highlightSpot && m_highlightSpot == m_hover ? 1 : 0);
  } else {
    highlight(m_hover, 0);
  }
  if (OnMouseMove) OnMouseMove(*this, event->position().toPoint());
}

void THotImage::leaveEvent(QEvent *event) {
  if (!m_pressed) {
    highlight(nullptr, 0);
    selectHoverSpot(nullptr);
    m_tracked = false;
  }
  QWidget::leaveEvent(event);
}

void THotImage::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) {
    highlight(nullptr, 0);
    repaint();
  }
  QWidget::changeEvent(event);
}

QString THotImage::hintText() {
  QString text = m_hover ? m_hover->Text : QString();
  if (OnGetHintText) OnGetHintText(*this, m_hover, text);
  return text;
}

TSpot *THotImage::neighbourSpot(int step) const {
  const int count = m_spots.Count();
  int i = m_hover ? m_spots.IndexOf(m_hover) : (step > 0 ? -1 : count);
  for (i += step; i >= 0 && i < count; i += step) {
    TSpot *spot = m_spots.Item(i);
    if (spot && !spot->passive() && !SpotRegion(spot).isEmpty()) return spot;
  }
  return nullptr;
}

void THotImage::focusSpot(TSpot *spot) {
  selectHoverSpot(spot);
  highlight(spot, 0);
  update();
  if (QAccessible::isActive()) {  // the name is the spot's hint: a screen reader reads the new one
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
}

void THotImage::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QWidget::keyPressEvent(event);
  if (key == Qt::Key_Right || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Up) {
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
    TSpot *next = neighbourSpot(step);
    if (!next) {  // round the ends
      TSpot *from = m_hover;
      m_hover = nullptr;
      next = neighbourSpot(step);
      m_hover = from;
    }
    if (next) focusSpot(next);
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_hover) {
    highlight(m_hover, 0);
    if (clickPasses() && OnClick) OnClick(*this);
    return;
  }
  QWidget::keyPressEvent(event);
}

void THotImage::focusInEvent(QFocusEvent *event) {
  if (!m_hover && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
    focusSpot(neighbourSpot(event->reason() == Qt::TabFocusReason ? 1 : -1));
  QWidget::focusInEvent(event);
}

void THotImage::focusOutEvent(QFocusEvent *event) {
  if (!underMouse()) {
    highlight(nullptr, 0);
    selectHoverSpot(nullptr);
  }
  QWidget::focusOutEvent(event);
}

bool THotImage::event(QEvent *event) {
  if (event->type() == QEvent::KeyPress && hasFocus()) {
    // Tab moves from spot to spot and leaves the picture after the last one.
    auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::ShiftModifier);
    const bool backtab = key->key() == Qt::Key_Backtab || (tab && (key->modifiers() & Qt::ShiftModifier));
    if (tab || backtab) {
      if (TSpot *next = neighbourSpot(backtab ? -1 : 1)) {
        focusSpot(next);
        return true;
      }
    }
  }
  if (event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = hintText();
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      // The toolkit's default time, four times over when the user supplies the text.
      const int standard = 10000 + 40 * int(text.size());
      QToolTip::showText(help->globalPos(), text, this, {}, m_hover && OnGetHintText ? 4 * standard : standard);
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace vl
