#pragma once
// Read marks of the topics: marking with the ancestors' read counts, the status texts, and the
// "Readed" section of the settings file.
#include <QDateTime>
#include <QModelIndex>
#include <QString>

namespace vl {

class IniFile;
class TopicTree;
struct TNodeData;

inline constexpr char16_t kSectionReaded[] = u"Readed";

// Sets the read flag and time of a topic; every ancestor's read count moves by one with it.
// False for no topic, a topic that cannot be marked read, or an unchanged flag.
bool SetReadMark(TopicTree &tree, const QModelIndex &node, bool read, const QDateTime &time);

// "Tópico lido" with hoje / ontem / anteontem and the weekday / em and the date; empty when the
// topic is not read.
QString ReadStatusText(const TNodeData &topic, const QDateTime &now = QDateTime::currentDateTime());

// The read time as stored: general format, up to 15 significant digits, the locale's decimal
// separator. Reading accepts either separator; anything else reads as 0.
QString readTimeText(const QDateTime &time);
double readTimeValue(const QString &text);

// Every topic's mark from the section: unread unless it can be marked and a value above 0 with a
// valid date is stored under its ID. Keys of topics that are not loaded are ignored.
void LoadReadMarks(const IniFile &ini, TopicTree &tree);
// Writes the time of every read topic under its ID and deletes the key of every unread one; keys
// of topics that are not loaded stay.
void SaveReadMarks(IniFile &ini, const TopicTree &tree);

}  // namespace vl
