#pragma once
// The rules of the hot image viewer that need no window: spot code lists of the examples, the
// legend tree of one picture with its spot tags, the prefix match of blinking and the zoom steps.
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class THotSpots;
class TSpot;

// The codes of every spot, each trimmed, upper-cased and followed by ";".
QString spotCodeList(const THotSpots &spots);
// Whether upper(trim(code)) is one of the codes of a code list.
bool codeOccurs(const QString &codeList, const QString &code);

// One record of the legend table.
struct LegendRecord {
  int level = 1;
  QString caption;
  bool hint = false;
  QString code;
  int recordNumber = 0;
};

// Roles of the legend tree's items.
enum LegendRole { LegendRecordRole = 0x0100 + 1, LegendCodeRole, LegendOverlayRole, LegendImageRole };

int legendRecordNumber(const QTreeWidgetItem *item);
QString legendCode(const QTreeWidgetItem *item);
bool legendOverlay(const QTreeWidgetItem *item);

// Rebuilds the legend for a picture: a node per record under the last node of the level above
// (levels outside 1-19 at the top level), then without the entries that have no spot of exactly
// their code and no children left. Sets every spot's tag to the record number of the entry with
// its code (the last one when several), -1 for passive ("~") spots and for spots no entry names.
void buildLegend(QTreeWidget &tree, const std::vector<LegendRecord> &records, THotSpots &spots);

// Legend items in tree order.
std::vector<QTreeWidgetItem *> legendItems(const QTreeWidget &tree);
// The first item whose record number is `recordNumber` (or whose code equals `code`, ignoring case).
QTreeWidgetItem *legendItemForRecord(const QTreeWidget &tree, int recordNumber);
QTreeWidgetItem *legendItemForCode(const QTreeWidget &tree, const QString &code);
// Captions from the top level down to the item, joined by " » ".
QString legendPath(const QTreeWidgetItem *item);

// The spots that flash for a legend code: not passive, code starting with it (ignoring case).
bool blinksFor(const TSpot &spot, const QString &code);

// Zoom steps in percent; step 2 is 100 %.
inline constexpr int kZoomPercent[6] = {30, 50, 100, 150, 200, 300};
inline constexpr int kZoomDefault = 2;
// "caption|description Atual: n%".
QString zoomHint(const QString &caption, const QString &description, int percent);
// The picture size at a zoom step, each side rounded to the nearest integer.
QSize zoomedSize(QSize natural, int step);

}  // namespace vl
