#pragma once
// The last searches of the full-text search page, newest first, kept in the settings file's
// section "TextSearch" (keys "0" to "19"). Like "Search", errors are ignored: the list is a
// convenience, and a damaged or missing file gives an empty one.
#include <QString>
#include <QStringList>

namespace vl {

class IniFile;

inline constexpr char16_t kSectionTextSearch[] = u"TextSearch";
inline constexpr int kMaxTextSearches = 20;

// Moves (or adds) the text to the front, drops blank texts and keeps at most kMaxTextSearches.
void addTextSearch(QStringList &list, const QString &text);

QStringList readTextSearches(const IniFile &ini);
void writeTextSearches(IniFile &ini, const QStringList &list);

// The same on the settings file at `path`, opened for the one operation.
QStringList loadTextSearches(const QString &path);
void saveTextSearches(const QString &path, const QStringList &list);

}  // namespace vl
