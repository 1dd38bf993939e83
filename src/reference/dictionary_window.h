#pragma once
// TfrmDic "Dicionário de Trânsito": the glossary's terms in a grid with an incremental search box,
// the selected term's definition and its source. A top-level window of its own, created once and
// only hidden when closed.
#include <QWidget>

#include <memory>

#include "data/dataset.h"
#include "reference/term_search.h"

class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QTextEdit;

namespace vl {

class ModuleDatabase;
class ModuleTable;
class TOrvantoDBgrid;
class TOrvantoTable;
class TVLDBText;
struct Settings;

class TfrmDic : public QWidget, private DataSetObserver {
  Q_OBJECT
 public:
  // Opens "Referências do Dicionário" (order "Fonte") and "Dicionário" (order "Entrada") of the
  // core module; throws ModuleError when they cannot be opened.
  TfrmDic(ModuleDatabase &core, const Settings &settings);
  ~TfrmDic() override;

  void LookUpTerm(const QString &term);
  void editSearchChange();
  void orvGridCellClick();
  void actionCopyAllExecute();
  // Font, flat or 3-D look and colours from the settings.
  void applySettings(const Settings &settings);
  // The footer's versions for copies.
  void setVersions(const QString &program, const QString &core);

  TOrvantoTable &dictionary() const { return *m_dic; }
  QLineEdit *search() const { return editSearch; }
  TOrvantoDBgrid *grid() const { return orvGrid; }
  QTextEdit *definition() const { return DBRichEdit_Def; }
  TVLDBText *source() const { return DBTextSource; }
  TVLDBText *title() const { return VLDBTextTitle; }
  // The notice of a look-up that found no entry ("'x' não está no dicionário" and the nearest
  // entries as links); hidden otherwise.
  QLabel *notFound() const { return labelNotFound; }
  // Moves to the entry at `index` of the terms in the list's order, as a click on it would.
  void goToTerm(int index);
  QString currentTerm() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void openTables(ModuleDatabase &core);
  void buildTermList();
  void buildDefinition();
  void buildCopyCommand();
  void dataSetEvent(DataSet &dataSet, DataEvent event) override;
  void showDefinition();
  void panelEditResize();
  void showNotFound(const QString &word, const QList<int> &entries);
  // Keys seen before the controls; `target` is the control that has the focus.
  bool formKey(QObject *target, QKeyEvent *event);

  std::unique_ptr<ModuleTable> m_refsTable;
  std::unique_ptr<ModuleTable> m_dicTable;
  TOrvantoTable *m_refs = nullptr;
  TOrvantoTable *m_dic = nullptr;
  bool m_suppress = false;
  TermList m_terms;
  std::vector<Bookmark> m_bookmarks;
  int m_reached = -1;  // the entry the incremental search last stopped on
  QString m_programVersion;
  QString m_coreVersion;

  QWidget *panelEdit = nullptr;
  QLineEdit *editSearch = nullptr;
  TOrvantoDBgrid *orvGrid = nullptr;
  QSplitter *m_splitter = nullptr;
  QWidget *panelDef = nullptr;
  QLabel *labelNotFound = nullptr;
  TVLDBText *VLDBTextTitle = nullptr;
  QTextEdit *DBRichEdit_Def = nullptr;
  TVLDBText *DBTextSource = nullptr;
  QAction *actionCopyAll = nullptr;
};

}  // namespace vl
