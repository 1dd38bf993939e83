#include "controls/hot_spot_block.h"

#include <QtEndian>

#include <memory>

#include "common/cp1252_qt.h"
#include "controls/hot_spot.h"

namespace vl {

namespace {

QString damaged(const char *what) {
  return QStringLiteral("Definição de áreas da imagem danificada: %1.").arg(QString::fromUtf8(what));
}

// Sequential little-endian reads inside [start, end) of the bytes; reading past the end throws.
class Reader {
 public:
  Reader(QByteArrayView bytes, qsizetype start, qsizetype end) : m_bytes(bytes), m_pos(start), m_end(end) {}

  QByteArrayView take(qsizetype n, const char *what) {
    if (n < 0 || n > m_end - m_pos) throw EHotImageError(damaged(what));
    const QByteArrayView part = m_bytes.sliced(m_pos, n);
    m_pos += n;
    return part;
  }
  quint16 u16(const char *what) { return qFromLittleEndian<quint16>(take(2, what).data()); }
  qint32 i32(const char *what) { return qFromLittleEndian<qint32>(take(4, what).data()); }
  unsigned char byte(const char *what) { return static_cast<unsigned char>(take(1, what)[0]); }
  // A zero-padded field: the text ends at its first zero byte.
  QString padded(qsizetype n, const char *what) {
    const QByteArrayView field = take(n, what);
    const qsizetype zero = field.indexOf('\0');
    return fromCp1252(zero < 0 ? field : field.first(zero));
  }
  qsizetype remaining() const { return m_end - m_pos; }

 private:
  QByteArrayView m_bytes;
  qsizetype m_pos;
  qsizetype m_end;
};

void putI32(QByteArray &out, qint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

}  // namespace

QString LoadFromTrailer(QByteArrayView stream, THotSpots &spots) {
  const qsizetype size = stream.size();
  if (size < 4) throw EHotImageError(QStringLiteral("Arquivo de imagem curto demais (%1 bytes).").arg(size));
  const quint32 offset = qFromLittleEndian<quint32>(stream.data() + size - 4);
  if (offset >= quint64(size)) return {};
  // The block lies between its offset and the 4-byte offset that ends the file.
  Reader in(stream, qsizetype(offset), size - 4);
  if (in.remaining() < 5 || in.take(5, "assinatura") != QByteArrayView("VLhot", 5)) return {};
  const QString extension = in.padded(5, "extensão").toLower();
  const int count = in.u16("número de áreas");
  std::vector<std::unique_ptr<TSpot>> read;
  for (int i = 0; i < count; ++i) {
    const quint16 shape = in.u16("forma");
    if (shape > TSpot::Ellipse) throw EHotImageError(damaged("forma desconhecida"));
    auto spot = std::make_unique<TSpot>(static_cast<unsigned char>(shape));
    spot->Code = in.padded(5, "código");
    const quint16 length = in.u16("tamanho do texto");
    spot->Text = fromCp1252(in.take(length, "texto"));
    const int points = shape == TSpot::Polygon ? in.u16("número de pontos") : 2;
    QList<QPoint> list;
    list.reserve(points);
    for (int p = 0; p < points; ++p) {
      const int x = in.u16("ponto");
      const int y = in.u16("ponto");
      list.append(QPoint(x, y));
    }
    spot->setPoints(list);
    spot->Tag = i;
    spot->Active = true;
    read.push_back(std::move(spot));
  }
  for (auto &spot : read) spots.Add(std::move(spot));  // only a whole block adds spots
  return extension;
}

QByteArray writeSpotsProperty(const THotSpots &spots) {
  QByteArray out;
  if (spots.Count() == 0) return out;
  putI32(out, 0);
  putI32(out, spots.Count());
  for (int i = 0; i < spots.Count(); ++i) {
    const TSpot &s = *spots.Item(i);
    out.append(char(s.shape()));
    putI32(out, s.Tag);
    out.append(char(s.Active ? 1 : 0));
    const QByteArray text = toCp1252(s.Text);
    putI32(out, qint32(text.size()));
    out.append(text);
    if (s.shape() != TSpot::Polygon) {
      const QPoint a = s.points().value(0), b = s.points().value(1);
      for (int v : {a.x(), a.y(), b.x(), b.y()}) putI32(out, v);
    } else {
      putI32(out, s.pointCount());
      for (const QPoint &p : s.points()) {
        putI32(out, p.x());
        putI32(out, p.y());
      }
    }
  }
  return out;
}

void readSpotsProperty(QByteArrayView bytes, THotSpots &spots) {
  Reader in(bytes, 0, bytes.size());
  qint32 first = in.i32("início");
  const bool withShapes = first == 0;
  const qint32 count = withShapes ? in.i32("número de áreas") : first;
  if (count < 0) throw EHotImageError(damaged("número de áreas negativo"));
  std::vector<std::unique_ptr<TSpot>> read;
  for (qint32 i = 0; i < count; ++i) {
    const unsigned char shape = withShapes ? in.byte("forma") : static_cast<unsigned char>(TSpot::Polygon);
    if (shape > TSpot::Ellipse) throw EHotImageError(damaged("forma desconhecida"));
    auto spot = std::make_unique<TSpot>(shape);
    spot->Tag = in.i32("marca");
    spot->Active = in.byte("ativa") != 0;
    const qint32 length = in.i32("tamanho do texto");
    spot->Text = fromCp1252(in.take(length, "texto"));
    const qint32 points = shape == TSpot::Polygon ? in.i32("número de pontos") : 2;
    if (points < 0 || points > in.remaining() / 8) throw EHotImageError(damaged("pontos"));
    QList<QPoint> list;
    list.reserve(points);
    for (qint32 p = 0; p < points; ++p) {
      const qint32 x = in.i32("ponto");
      const qint32 y = in.i32("ponto");
      list.append(QPoint(x, y));
    }
    spot->setPoints(list);
    read.push_back(std::move(spot));
  }
  spots.Clear();
  for (auto &spot : read) spots.Add(std::move(spot));
}

QByteArray writeMaskItemsProperty(const THotSpots &spots) {
  QByteArray items;
  qint32 count = 0;
  for (int i = 0; i < spots.Count(); ++i) {
    const auto &mask = spots.Item(i)->maskItem();
    if (!mask) continue;
    ++count;
    putI32(items, i);
    items.append(char(mask->states));
    for (const QPoint &p : mask->offsets) {
      putI32(items, p.x());
      putI32(items, p.y());
    }
  }
  if (count == 0) return {};
  QByteArray out;
  putI32(out, 16);
  putI32(out, count);
  return out + items;
}

void readMaskItemsProperty(QByteArrayView bytes, THotSpots &spots) {
  Reader in(bytes, 0, bytes.size());
  const qint32 size = in.i32("tamanho do item");
  const qint32 count = in.i32("número de itens");
  if (size < 0 || count < 0) throw EHotImageError(damaged("cabeçalho das máscaras"));
  for (qint32 i = 0; i < count; ++i) {
    const qint32 index = in.i32("índice");
    if (index < 0) continue;  // carries no further bytes
    TMaskItem item;
    item.states = in.byte("estados") & 3;
    char payload[16] = {};
    const QByteArrayView given = in.take(std::min<qint32>(size, 16), "deslocamentos");
    std::copy(given.begin(), given.end(), payload);
    if (size > 16) in.take(size - 16, "deslocamentos");
    item.offsets[0] = QPoint(qFromLittleEndian<qint32>(payload), qFromLittleEndian<qint32>(payload + 4));
    item.offsets[1] = QPoint(qFromLittleEndian<qint32>(payload + 8), qFromLittleEndian<qint32>(payload + 12));
    if (TSpot *spot = spots.Item(index)) spot->setMaskItem(item);
  }
}

}  // namespace vl
