#include "controls/vl_metafile.h"

#include <QIODevice>
#include <QPainter>

#include <cmath>

#include "formats/metafile/metafile.h"

namespace vl {

TVLMetaFile::TVLMetaFile(QObject *parent) : QObject(parent) {}

void TVLMetaFile::assign(const TVLMetaFile *source) {
  if (source) {
    m_bytes = source->m_bytes;
    m_width = source->m_width;
    m_height = source->m_height;
    m_cache = source->m_cache;
  } else {
    m_bytes.clear();
    m_width = m_height = 0;
    m_cache = QImage();
  }
  m_hasContent = source != nullptr;
  m_naturalWidth = m_width;
  m_naturalHeight = m_height;
  emit changed();
}

void TVLMetaFile::loadFromBytes(const QByteArray &bytes) {
  m_cache = QImage();
  m_hasContent = !bytes.isEmpty();
  const QSizeF natural = metafileNaturalSize(bytes);
  if (natural.isEmpty()) {
    m_bytes.clear();
    m_width = m_height = 0;
  } else {
    m_bytes = bytes;
    m_width = static_cast<int>(std::lround(natural.width()));
    m_height = static_cast<int>(std::lround(natural.height()));
  }
  captureNaturalSize();
  emit changed();
}

void TVLMetaFile::loadFromStream(QIODevice &stream) { loadFromBytes(stream.readAll()); }

void TVLMetaFile::clear() {
  if (m_bytes.isEmpty() && !m_hasContent) return;
  m_bytes.clear();
  m_hasContent = false;
  m_width = m_height = m_naturalWidth = m_naturalHeight = 0;
  m_cache = QImage();
  emit changed();
}

void TVLMetaFile::captureNaturalSize() {
  m_naturalWidth = m_width;
  m_naturalHeight = m_height;
}

void TVLMetaFile::setSize(int width, int height) {
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  emit changed();
}

const QImage &TVLMetaFile::rendered(QSize size) const {
  if (m_cache.size() != size) {
    m_cache = renderMetafileImage(m_bytes, size, Qt::transparent);
    ++m_renders;
  }
  return m_cache;
}

void TVLMetaFile::draw(QPainter &painter, const QRect &target) const {
  if (empty() || target.isEmpty()) return;
  const QImage &picture = rendered(target.size());
  if (!picture.isNull()) painter.drawImage(target.topLeft(), picture);
}

QImage TVLMetaFile::image(QSize size) const {
  if (empty() || size.isEmpty()) return {};
  QImage result(size, QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::white);
  QPainter painter(&result);
  painter.drawImage(0, 0, rendered(size));
  return result;
}

}  // namespace vl
