#pragma once
// The table viewer on tabSheetTable: the grid of records in the chosen order with incremental
// search, the current record's panels, picture, sound link and memo, find over the grid column,
// copy, reading aloud, jumps to a record and the kept view of each table topic.
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "data/dataset.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTextCursor;
class QTextDocument;
class QWidget;

class QVBoxLayout;

namespace vl {

class TBV_LinkLabel;
class TBV_hotButton;
class TextViewer;
class TfindDialog;
class TformMain;
class TOrvantoDBgrid;
class TOrvantoTable;
class TVLDBText;
class TVLImage;
class TVLSplitter;
struct FindRequest;
struct TNodeData;

class TableViewer : public QObject, private DataSetObserver {
  Q_OBJECT
 public:
  explicit TableViewer(TformMain &window);
  // The text viewer whose pending anchor and term the table page takes (none: not used).
  void setTextViewer(TextViewer *text);
  ~TableViewer() override;

  // ShowTableTopic and the topic clean-up.
  void showTopic(const QModelIndex &node, TNodeData &topic);
  void clear();
  // Keeps the grid's first visible record, selected row and order in the topic's view state.
  void keepView(TNodeData &topic) const;
  // The window is going away: no more reactions to its widgets' events.
  void detachFromWindow();

  // The table shown (null when none).
  TOrvantoTable *table() const { return m_table; }
  TOrvantoDBgrid *grid() const { return m_grid; }
  QLineEdit *searchBox() const { return m_search; }
  bool searchFound() const { return m_searchFound; }

  // Commands and handlers (names as the window's methods).
  void tableSetIndexClick(int indexNumber);
  void editTableSearchChange();
  void orvGridTableCellClick();
  bool FindInTable(const FindRequest &request);
  void openFindDialog(const QString &initialText);
  void findDialogFind(const FindRequest &request);
  void findDialogClose();
  void speak();
  void playSound();
  void composeCopy(QTextDocument &buffer);
  // What Imprimir prints: the current record (picture, code, name, kind and meaning), or the
  // whole table as a sheet of pictures with their codes and names.
  void composePrint(QTextDocument &buffer, bool wholeTable);
  void copySelection();
  void dsTableDataChange();

  // The record's SOUND as wave data (the audio subsystem plays it); unset: silent.
  std::function<void(const QByteArray &wave)> playWave;
  // The sign set of the current topic (actionShowSet).
  std::function<void()> showSignSet;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildPage();
  void buildSearchAndGrid();
  void buildGridMenus();
  void buildRecordFields();
  void buildPicture(QWidget &upper, QVBoxLayout &upperLayout);
  void buildMemo();
  void restoreSplitterSizes();
  void connectPage();
  void dataSetEvent(DataSet &dataSet, DataEvent event) override;
  void dataSetDestroyed(DataSet &dataSet) override;
  void setCopyState(bool selection, bool all);
  void composeRecord(QTextCursor &cursor);
  void composeSheet(QTextCursor &cursor);
  void setCommand(const char *name, bool enabled);
  void componentEntered(QObject *component);
  void componentLeft();
  void setGridColumn(const QString &fieldName);
  void setGridHint(const QString &hint);
  void fitGridColumn();
  void positionCursor(TNodeData &topic);
  void bindPanels();
  QString gridFieldName() const;

  TformMain &m_window;
  QPointer<TextViewer> m_text;
  TOrvantoTable *m_table = nullptr;
  TNodeData *m_topic = nullptr;
  QString m_caption;  // the topic's caption in the contents tree
  QString m_fields[4];

  // widgets
  QWidget *m_page = nullptr;
  TVLSplitter *m_splitterTable = nullptr;
  TVLSplitter *m_splitterMemo = nullptr;
  QWidget *m_panelLeft = nullptr;
  QWidget *m_panelEdit = nullptr;
  QWidget *m_panelGrid = nullptr;
  TBV_hotButton *m_orderButton = nullptr;
  QLineEdit *m_search = nullptr;
  TOrvantoDBgrid *m_grid = nullptr;
  QMenu *m_orderMenu = nullptr;
  QMenu *m_gridMenu = nullptr;
  QMenu *m_gridOrderMenu = nullptr;
  QWidget *m_panelFields = nullptr;
  TVLDBText *m_text1 = nullptr;
  TVLDBText *m_text2 = nullptr;
  TVLDBText *m_text3 = nullptr;
  QStackedWidget *m_images = nullptr;
  QWidget *m_panelPlay = nullptr;
  TBV_LinkLabel *m_playLink = nullptr;
  TVLImage *m_image = nullptr;
  QWidget *m_panelMemo = nullptr;
  QPlainTextEdit *m_memo = nullptr;
  QPointer<TfindDialog> m_findDialog;

  // viewer state
  int m_lastRecord = -1;
  bool m_forceRefresh = false;
  bool m_searchFound = true;
  bool m_soundPlayed = false;
  bool m_suppressSearch = false;
  bool m_copyFromRecord = false;
  bool m_hasSound = false;
  bool m_hasSpeech = false;
  bool m_attached = false;
  bool m_detached = false;
};

}  // namespace vl
