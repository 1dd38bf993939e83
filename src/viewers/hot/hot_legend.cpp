#include "viewers/hot/hot_legend.h"

#include <QSize>
#include <QTreeWidget>

#include <cmath>

#include "common/trace.h"
#include "controls/hot_spot.h"

namespace vl {

QString spotCodeList(const THotSpots &spots) {
  QString list;
  for (int i = 0; i < spots.Count(); ++i) list += spots.Item(i)->Code.trimmed().toUpper() + QLatin1Char(';');
  return list;
}

bool codeOccurs(const QString &codeList, const QString &code) {
  // whole codes only: "HFP" does not occur in "SHFP;"
  return (QLatin1Char(';') + codeList).contains(QLatin1Char(';') + code.trimmed().toUpper() + QLatin1Char(';'));
}

int legendRecordNumber(const QTreeWidgetItem *item) { return item ? item->data(0, LegendRecordRole).toInt() : -1; }
QString legendCode(const QTreeWidgetItem *item) { return item ? item->data(0, LegendCodeRole).toString() : QString(); }
bool legendOverlay(const QTreeWidgetItem *item) { return item && item->data(0, LegendOverlayRole).toInt() == 1; }

namespace {

int depthOf(const QTreeWidgetItem *item) {
  int depth = 0;
  for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

void buildLegend(QTreeWidget &tree, const std::vector<LegendRecord> &records, THotSpots &spots) {
  const bool updates = tree.updatesEnabled();
  tree.setUpdatesEnabled(false);
  tree.clear();
  for (int i = 0; i < spots.Count(); ++i) spots.Item(i)->Tag = -1;
  std::vector<QTreeWidgetItem *> lastAtLevel(20, nullptr);
  int highest = 0;
  for (const LegendRecord &record : records) {
    int level = record.level;
    QTreeWidgetItem *parent = nullptr;
    if (level < 1 || level > 19) {
      Trace(QStringLiteral("Nível inválido."), TraceSeverity::Warning);
      level = 1;
    } else if (level > 1) {
      parent = lastAtLevel[size_t(level - 1)];
    }
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, record.caption);
    item->setToolTip(0, record.caption);  // a long entry is cut at the pane's edge
    item->setData(0, LegendRecordRole, record.recordNumber);
    item->setData(0, LegendCodeRole, record.code);
    item->setData(0, LegendOverlayRole, record.hint ? 1 : 0);
    bool present = false;
    for (int i = 0; i < spots.Count(); ++i) {
      TSpot &spot = *spots.Item(i);
      if (spot.passive()) continue;
      if (spot.Code.compare(record.code, Qt::CaseInsensitive) == 0) {
        spot.Tag = record.recordNumber;
        present = true;
      }
    }
    item->setData(0, LegendImageRole, present ? 1 : -1);
    lastAtLevel[size_t(level)] = item;
    highest = std::max(highest, level);
  }
  // Deepest first, so that parents emptied by the pruning go too.
  for (int depth = highest; depth >= 0; --depth) {
    for (QTreeWidgetItem *item : legendItems(tree)) {
      if (depthOf(item) == depth && item->childCount() == 0 && item->data(0, LegendImageRole).toInt() == -1)
        delete item;
    }
  }
  tree.expandAll();
  tree.setUpdatesEnabled(updates);
}

std::vector<QTreeWidgetItem *> legendItems(const QTreeWidget &tree) {
  std::vector<QTreeWidgetItem *> items;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) items.push_back(*it);
  return items;
}

QTreeWidgetItem *legendItemForRecord(const QTreeWidget &tree, int recordNumber) {
  for (QTreeWidgetItem *item : legendItems(tree))
    if (legendRecordNumber(item) == recordNumber) return item;
  return nullptr;
}

QTreeWidgetItem *legendItemForCode(const QTreeWidget &tree, const QString &code) {
  for (QTreeWidgetItem *item : legendItems(tree))
    if (legendCode(item).compare(code, Qt::CaseInsensitive) == 0) return item;
  return nullptr;
}

QString legendPath(const QTreeWidgetItem *item) {
  QStringList captions;
  for (; item; item = item->parent()) captions.prepend(item->text(0));
  return captions.join(QStringLiteral(" » "));
}

bool blinksFor(const TSpot &spot, const QString &code) {
  return !spot.passive() && spot.Code.left(code.size()).compare(code, Qt::CaseInsensitive) == 0;
}

QString zoomHint(const QString &caption, const QString &description, int percent) {
  return QStringLiteral("%1|%2 %3").arg(caption, description, QStringLiteral("Atual: %1%").arg(percent));
}

QSize zoomedSize(QSize natural, int step) {
  const int percent = kZoomPercent[std::clamp(step, 0, 5)];
  return {int(std::lround(natural.width() * percent / 100.0)), int(std::lround(natural.height() * percent / 100.0))};
}

}  // namespace vl
