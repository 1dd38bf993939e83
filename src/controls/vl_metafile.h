#pragma once
// TVLMetaFile: a Windows metafile picture (placeable WMF or EMF) as the content modules store the
// sign pictures. It keeps its natural size, so callers can fit it by aspect ratio after choosing a
// display size, and draws through a rendered image cached for the last size drawn.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class QPainter;
class QIODevice;

namespace vl {

class TVLMetaFile : public QObject {
  Q_OBJECT
 public:
  explicit TVLMetaFile(QObject *parent = nullptr);

  // Assigns the picture of `source` (null clears): HasContent := source given, natural size :=
  // the source's current size.
  void assign(const TVLMetaFile *source);
  // Loads the bytes of a metafile (trailing bytes after the metafile are allowed). HasContent :=
  // bytes given; bytes that hold no metafile leave the picture empty.
  void loadFromBytes(const QByteArray &bytes);
  void loadFromStream(QIODevice &stream);
  void clear();

  bool empty() const { return m_bytes.isEmpty() || !m_hasContent || m_width <= 0 || m_height <= 0; }
  bool hasContent() const { return m_hasContent; }
  const QByteArray &bytes() const { return m_bytes; }

  int NaturalWidth() const { return m_naturalWidth; }
  int NaturalHeight() const { return m_naturalHeight; }
  // Display size (natural until changed).
  int width() const { return m_width; }
  int height() const { return m_height; }
  void setSize(int width, int height);

  // Stretches the picture into `target`; the rendering is reused while the size stays the same.
  void draw(QPainter &painter, const QRect &target) const;
  // The picture rendered at `size` over white (cached like draw).
  QImage image(QSize size) const;
  // Number of renderings made (for the cache's tests and benchmarks).
  int renderCount() const { return m_renders; }

 signals:
  void changed();

 private:
  void captureNaturalSize();
  const QImage &rendered(QSize size) const;

  QByteArray m_bytes;
  bool m_hasContent = false;
  int m_naturalWidth = 0;
  int m_naturalHeight = 0;
  int m_width = 0;
  int m_height = 0;
  mutable QImage m_cache;
  mutable int m_renders = 0;
};

}  // namespace vl
