#pragma once
// The spot definitions of a hot-spot picture in their stored forms: the "VLhot" block appended to
// a picture file, and the persisted "Spots" and "MaskItems" properties of a window definition.
// Every reader checks each length against the bytes it has; damage raises EHotImageError.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace vl {

class THotSpots;

class EHotImageError : public std::runtime_error {
 public:
  explicit EHotImageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString &message() const { return m_message; }

 private:
  QString m_message;
};

// Appends the spots of the block that ends `stream` and returns the picture's file extension in
// lower case. Without a block (offset past the end, wrong magic) nothing is added and the
// extension is empty. Tags are the spots' positions in the block.
QString LoadFromTrailer(QByteArrayView stream, THotSpots &spots);

// "Spots": empty when there are no spots. Reading replaces the list's spots and also accepts the
// older layout without a format marker (every spot a polygon).
QByteArray writeSpotsProperty(const THotSpots &spots);
void readSpotsProperty(QByteArrayView bytes, THotSpots &spots);

// "MaskItems": empty when no spot has a mask item. Items naming a spot beyond the list are dropped.
QByteArray writeMaskItemsProperty(const THotSpots &spots);
void readMaskItemsProperty(QByteArrayView bytes, THotSpots &spots);

}  // namespace vl
