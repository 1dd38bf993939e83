#pragma once
// TfrmSet "Conjunto de Sinais": every record of a table topic as a grid of pictures, the sign
// under the mouse enlarged with its name and short text, reading aloud on hover or click, and a
// placement per set. One window per run, hidden when closed and reused.
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QScrollArea;
class QTimer;

namespace vl {

class TBV_hotButton;
class TBv_PanelGradient;
class TformMain;
class TOrvantoDB;
class TOrvantoTable;
class TVLImage;
class TVLPanel;
class TVLSplitter;
class TVLText;

class TfrmSet : public QWidget {
  Q_OBJECT
 public:
  TfrmSet(TformMain &window, TOrvantoDB *database);
  ~TfrmSet() override;

  void ShowSignSet(const QString &tableName, const QString &nameField, const QString &shortField, const QString &key,
                   int indexNumber);
  void SetColumns(int columns);
  void LayoutSigns();
  void refreshColumnCommands();  // "Mais colunas" and "Menos colunas" by the columns and the width
  void SelectSign(int index);
  void ReadSign(int index, bool forced);
  void ClickSign(int index);
  void TalkClicked(bool shift);

  bool loaded() const { return m_loaded; }
  int signCount() const { return static_cast<int>(m_signs.size()); }
  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  double aspect() const { return m_aspect; }
  int currentSign() const { return m_current; }
  bool autoRead() const { return m_autoRead; }
  const QString &setKey() const { return m_key; }
  TVLImage *sign(int index) const { return m_signs.at(static_cast<std::size_t>(index)); }
  QAction *rowMore() const { return m_rowMore; }
  QAction *rowLess() const { return m_rowLess; }
  QTimer *zoomTimer() const { return m_zoomTimer; }
  // The settings section of a set.
  static QString placementSection(const QString &key);
  void savePlacement();
  void applyLook();

 protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildSignArea();
  void buildTitleStrip(QWidget &area);
  void buildZoomPanel();
  void hovered(TVLPanel *panel, bool arriving);
  void updateTalkPicture();
  void applyFonts();
  void runCommand(QAction *action);

  TformMain &m_window;
  std::unique_ptr<TOrvantoTable> m_table;
  QString m_tableName;
  QString m_key;
  bool m_loaded = false;
  bool m_shownOnce = false;
  std::vector<TVLImage *> m_signs;
  double m_aspect = 1.0;
  int m_rows = 0;
  int m_columns = 0;
  int m_current = -1;
  int m_pending = -1;
  bool m_autoRead = true;

  QWidget *m_back = nullptr;
  TVLSplitter *m_splitter = nullptr;
  QWidget *m_zoom = nullptr;
  TVLText *m_name = nullptr;
  TVLText *m_short = nullptr;
  TVLImage *m_zoomImage = nullptr;
  TBv_PanelGradient *m_title = nullptr;
  QScrollArea *m_scroll = nullptr;
  QWidget *m_signArea = nullptr;
  TBV_hotButton *m_moreButton = nullptr;
  TBV_hotButton *m_lessButton = nullptr;
  TBV_hotButton *m_talkButton = nullptr;
  QAction *m_rowMore = nullptr;
  QAction *m_rowLess = nullptr;
  QTimer *m_zoomTimer = nullptr;
};

}  // namespace vl
