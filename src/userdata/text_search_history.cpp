#include "userdata/text_search_history.h"

#include "common/ini_file.h"

namespace vl {

void addTextSearch(QStringList &list, const QString &text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return;
  list.removeAll(t);
  list.prepend(t);
  while (list.size() > kMaxTextSearches) list.removeLast();
}

QStringList readTextSearches(const IniFile &ini) {
  QStringList list;
  const QString section = QString::fromUtf16(kSectionTextSearch);
  for (int i = kMaxTextSearches - 1; i >= 0; --i) addTextSearch(list, ini.readString(section, QString::number(i)));
  return list;
}

void writeTextSearches(IniFile &ini, const QStringList &list) {
  const QString section = QString::fromUtf16(kSectionTextSearch);
  ini.eraseSection(section);
  for (int i = 0; i < qMin<int>(kMaxTextSearches, int(list.size())); ++i) {
    const QString &text = list[i];
    // The file drops one pair of enclosing quotes on reading; a quoted phrase keeps its own.
    const bool quoted = text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
    ini.writeString(section, QString::number(i), quoted ? u'"' + text + u'"' : text);
  }
}

QStringList loadTextSearches(const QString &path) {
  try {
    IniFile ini(path);
    ini.load();
    return readTextSearches(ini);
  } catch (const IniFileError &) {
    return {};
  }
}

void saveTextSearches(const QString &path, const QStringList &list) {
  try {
    IniFile ini(path);
    ini.load();
    writeTextSearches(ini, list);
    ini.save();
  } catch (const IniFileError &) {
    // a settings file that cannot be read is never overwritten; the list is only a convenience
  }
}

}  // namespace vl
