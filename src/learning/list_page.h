#pragma once
// The game and exam topic page on tabSheetList: the start and instructions buttons, the national
// hall-of-fame link and the best results of the topic, with the spoken announcement.
#include <QObject>
#include <QString>

#include "learning/result_table.h"

class QLabel;
class QTextDocument;
class QTreeWidget;

namespace vl {

class TBV_hotButton;
class TBV_LinkLabel;
class TfrmInstructions;
class TformMain;
struct TNodeData;

class ListPage : public QObject {
  Q_OBJECT
 public:
  explicit ListPage(TformMain &window);
  ~ListPage() override;

  void showTopic(TNodeData &topic);
  void clear();
  // Reloads the list of the shown topic (actionRefresh and after a result was entered).
  void refresh();
  QString announcement() const { return m_announcement; }
  QTreeWidget *list() const { return m_list; }
  // The result file of a kind: the program's file with ".exm" or ".gme".
  QString resultFile(ResultKind kind) const;
  // The copy of the list: title, heading, the captions and rows separated by tabs.
  void composeCopy(QTextDocument &buffer) const;
  // The instructions window of the game topics (null before the first game topic).
  TfrmInstructions *instructions() const { return m_instructionsWindow; }
  // actionInstructions: shows the instructions window; false when there is none.
  bool showInstructions();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void fill(const QString &path, int section, const QString &title);
  void prepareInstructions(const TNodeData &topic);
  void layOutColumns();

  TformMain &m_window;
  ResultKind m_kind = ResultKind::Exam;
  QString m_title;
  int m_section = 0;
  bool m_shown = false;
  QString m_announcement;
  QList<int> m_widest;
  ResultTable m_table;  // what the list shows
  QWidget *m_page = nullptr;
  TBV_hotButton *m_start = nullptr;
  TBV_hotButton *m_instructions = nullptr;
  TBV_LinkLabel *m_hallLink = nullptr;
  QLabel *m_heading = nullptr;
  QTreeWidget *m_list = nullptr;
  QObject *m_viewport = nullptr;  // the list's viewport, watched for resizes
  TfrmInstructions *m_instructionsWindow = nullptr;
};

}  // namespace vl
