#include "formats/rtf/rtf_lists.h"

#include <algorithm>

namespace vl::rtf {

namespace {

QString roman(int value) {
  static constexpr struct {
    int value;
    const char *digits;
  } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
               {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  QString out;
  for (const auto &entry : table)
    for (; value >= entry.value; value -= entry.value) out += QLatin1String(entry.digits);
  return out;
}

QString letters(int value) {
  QString out;
  for (; value > 0; value = (value - 1) / 26) out.prepend(QChar(u'a' + (value - 1) % 26));
  return out;
}

}  // namespace

QString formatListNumber(int value, int format) {
  value = std::clamp(value, 0, 32767);
  switch (format) {
    case 1: return value > 0 && value < 4000 ? roman(value).toUpper() : QString::number(value);
    case 2: return value > 0 && value < 4000 ? roman(value) : QString::number(value);
    case 3: return letters(value).toUpper();
    case 4: return letters(value);
    case 22: return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
    default: return QString::number(value);
  }
}

void ListNumbering::beginList() {
  commitList();
  readingList_ = 0;
  pending_ = {};
}

void ListNumbering::beginLevel() {
  if (readingList_ < 0) return;
  if (pending_.levels.size() < kListLevels) pending_.levels.emplace_back();
}

void ListNumbering::setListId(int id) {
  if (readingList_ >= 0) readingList_ = id;
}

ListLevel *ListNumbering::currentLevel() {
  return readingList_ >= 0 && !pending_.levels.empty() ? &pending_.levels.back() : nullptr;
}

void ListNumbering::commitList() {
  if (readingList_ >= 0 && lists_.size() < 1000) lists_[readingList_] = pending_;
  readingList_ = -1;
}

void ListNumbering::beginOverride() {
  commitList();
  commitOverride();
  readingOverride_ = true;
  overrideList_ = overrideNumber_ = 0;
}

void ListNumbering::setOverrideListId(int id) {
  if (readingOverride_)
    overrideList_ = id;
  else
    setListId(id);
}

void ListNumbering::setOverrideNumber(int ls) {
  if (readingOverride_) overrideNumber_ = ls;
}

void ListNumbering::commitOverride() {
  if (readingOverride_ && overrideNumber_ > 0 && overrides_.size() < 1000) overrides_[overrideNumber_] = overrideList_;
  readingOverride_ = false;
}

QString ListNumbering::marker(int ls, int level) {
  commitList();
  commitOverride();
  const auto override = overrides_.find(ls);
  if (override == overrides_.end()) return {};
  const auto found = lists_.find(override->second);
  if (found == lists_.end() || found->second.levels.empty()) return {};
  List &list = found->second;
  level = std::clamp(level, 0, int(list.levels.size()) - 1);
  const ListLevel &def = list.levels[size_t(level)];
  list.counters[size_t(level)] = list.started[size_t(level)] ? list.counters[size_t(level)] + 1 : def.start;
  list.started[size_t(level)] = true;
  for (size_t deeper = size_t(level) + 1; deeper < kListLevels; ++deeper) list.started[deeper] = false;
  if (def.format == 255 || def.text.isEmpty()) return {};
  const int length = std::min<int>(def.text.at(0).unicode(), int(def.text.size()) - 1);
  QString out;
  for (int i = 1; i <= length; ++i) {
    const char16_t c = def.text.at(i).unicode();
    if (c < kListLevels) {
      if (c >= list.levels.size()) continue;
      const ListLevel &shown = list.levels[c];
      out += formatListNumber(list.started[c] ? list.counters[c] : shown.start, shown.format);
    } else {
      out += QChar(c);
    }
  }
  mapSymbolText(out, def.font);
  if (out.isEmpty()) return out;
  if (def.follow == 0) out += u'\t';
  if (def.follow == 1) out += u' ';
  return out;
}

QString ListNumbering::oldMarker(const OldNumbering &n, SymbolFont font) {
  QString before = n.before, after = n.after;
  mapSymbolText(before, font);
  mapSymbolText(after, font);
  if (n.kind == OldNumbering::Bullet) {
    if (before.isEmpty()) before = QStringLiteral("\u2022");
    return before + u'\t';
  }
  const size_t level = size_t(std::clamp(n.level, 0, 9));
  if (!oldRunning_) oldStarted_.fill(false);
  oldRunning_ = true;
  oldCounters_[level] = oldStarted_[level] ? oldCounters_[level] + 1 : n.start;
  oldStarted_[level] = true;
  for (size_t deeper = level + 1; deeper < oldStarted_.size(); ++deeper) oldStarted_[deeper] = false;
  static constexpr int formats[] = {0, 23, 0, 3, 4, 1, 2};
  return before + formatListNumber(oldCounters_[level], formats[n.kind]) + after + u'\t';
}

}  // namespace vl::rtf
