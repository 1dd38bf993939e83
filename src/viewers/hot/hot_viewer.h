#pragma once
// The hot image viewer on tabSheetHot: the topic text in reHotText with hot-spot links, the
// examples list, and the example page with the picture, its legend, zoom and blinking.
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>

#include <functional>

#include "shell/shell_hooks.h"

class QLabel;
class QListWidget;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class THotImage;
class TextViewer;
class TSpot;
class TVLTable;

class THotViewer : public QObject, public TopicViewer {
  Q_OBJECT
 public:
  THotViewer(TformMain &window, TextViewer &text);
  ~THotViewer() override;

  // TopicViewer (kind 7)
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override;
  void clear(TformMain &window) override;

  void ShowHotTopic(const TNodeData &topic);
  void OpenExample(int i);
  void SetExamplePage(int page);
  void SetZoom(int step);
  // `item` null only stops a running blink.
  void BlinkLegendEntry(QTreeWidgetItem *item, bool blink);
  void StopBlink();
  // A hot-spot link of the text; false when no example has the code (the caller beeps).
  bool ShowLegendCode(const QString &code);
  // Keeps the text's state and CurrentExample in the topic's view state.
  void keepViewState(TNodeData &topic) const;

  int CurrentExample() const { return m_current; }
  int zoom() const { return m_zoom; }
  int examplePage() const;
  bool blinking() const;
  int blinkCounter() const { return m_blinkCounter; }
  QRegion blinkRegion() const { return m_blinkRegion; }
  THotImage *image() const { return m_image; }
  QTreeWidget *legend() const { return m_legend; }
  QListWidget *examples() const { return m_examples; }
  QTextBrowser *text() const { return m_text; }
  QTimer *blinkTimer() const { return m_timerHotBlink; }
  // The messages of pictures that cannot be loaded (a message box unless replaced).
  std::function<void(const QString &message)> reportError;

 private:
  void buildPage();
  void buildExampleList();
  void buildExamplePage();
  void buildPicture();
  void buildLegendPanel();
  TVLTable *tableAt(int index) const;
  void readLegendRecords();
  const QStringList &exampleCodes(TVLTable &table);
  void recentre();
  void invertBlink();
  void scrollIntoView(const QRect &box);
  void hotImageHotMouseMove();
  void hotImageHotGetHintText(TSpot *spot, QString &text) const;
  void hotImageHotClick();
  void treeViewHotLegendChange();
  void treeViewHotLegendClick(QTreeWidgetItem *item);
  void toolButtonHotBlinkClick();
  void timerHotBlinkTimer();
  bool eventFilter(QObject *watched, QEvent *event) override;

  TformMain &m_window;
  TextViewer &m_textViewer;
  const TNodeData *m_topic = nullptr;
  TVLTable *m_exampleTable = nullptr;
  TVLTable *m_legendTable = nullptr;
  QStringList m_linkCodes;
  int m_current = -1;
  QSize m_natural;
  int m_zoom = kDefaultZoom;
  QRegion m_blinkRegion;
  int m_blinkCounter = 0;
  bool m_inverted = false;
  int m_textHeight[2] = {-1, -1};
  bool m_legendMousePress = false;
  bool m_leftDown = false;

  static constexpr int kDefaultZoom = 2;

  QWidget *m_page = nullptr;
  QTextBrowser *m_text = nullptr;
  QWidget *m_panelHotText = nullptr;
  QSplitter *m_splitterImage = nullptr;
  QStackedWidget *m_pages = nullptr;
  QListWidget *m_examples = nullptr;
  QLabel *m_exampleName = nullptr;
  QToolButton *m_goUp = nullptr;
  QToolButton *m_zoomOut = nullptr;
  QToolButton *m_zoomIn = nullptr;
  QToolButton *m_blink = nullptr;
  QScrollArea *m_scrollBox = nullptr;
  QWidget *m_imageHolder = nullptr;
  THotImage *m_image = nullptr;
  QLabel *m_legendTitle = nullptr;
  QTreeWidget *m_legend = nullptr;
  // the watched viewports, kept so that the event filter never asks their scroll areas
  QWidget *m_scrollViewport = nullptr;
  QWidget *m_legendViewport = nullptr;
  QSplitter *m_splitterLegend = nullptr;
  QTimer *m_timerHotBlink = nullptr;
};

}  // namespace vl
