#include "viewers/hot/hot_viewer.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include "common/message_box.h"
#include "common/trace.h"
#include "controls/hot_image.h"
#include "controls/hot_spot_block.h"
#include "shell/form_main.h"
#include "shell/hints.h"
#include "shell/node_data.h"
#include "shell/vl_tables.h"
#include "viewers/hot/hot_legend.h"
#include "viewers/text/text_viewer.h"

namespace vl {

namespace {

constexpr int kItemRecord = Qt::UserRole + 1;  // record number of an example
constexpr int kItemWalk = Qt::UserRole + 2;    // its position in the table walk
constexpr int kScrollMargin = 8;

QIcon exampleIcon(const QByteArray &bytes) {
  if (bytes.isEmpty()) return {};
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  // the transparent colour is the bitmap's bottom-left pixel
  pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
  return QIcon(pixmap);
}

}  // namespace

THotViewer::THotViewer(TformMain &window, TextViewer &text) : QObject(&window), m_window(window), m_textViewer(text) {
  reportError = [](const QString &message) { ErrorBox({message}); };
  buildPage();
  window.setHotTextView(m_text);

  connect(m_examples, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { OpenExample(m_examples->row(item)); });
  connect(m_goUp, &QToolButton::clicked, this, [this] { SetExamplePage(0); });
  connect(m_zoomOut, &QToolButton::clicked, this, [this] { SetZoom(m_zoom + 1); });
  connect(m_zoomIn, &QToolButton::clicked, this, [this] { SetZoom(m_zoom - 1); });
  connect(m_blink, &QToolButton::clicked, this, &THotViewer::toolButtonHotBlinkClick);
  connect(m_timerHotBlink, &QTimer::timeout, this, &THotViewer::timerHotBlinkTimer);
  connect(m_legend, &QTreeWidget::currentItemChanged, this, [this] {
    m_legendMousePress = m_leftDown;  // treeViewHotLegendChanging
    treeViewHotLegendChange();
  });
  connect(m_legend, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { treeViewHotLegendClick(item); });
  connect(m_splitterImage, &QSplitter::splitterMoved, this, [this] {
    m_window.mainLayout().hotHeight = m_panelHotText->height();
    m_text->viewport()->update();
  });
  m_image->OnMouseMove = [this](THotImage &, const QPoint &) { hotImageHotMouseMove(); };
  m_image->OnGetHintText = [this](THotImage &, TSpot *spot, QString &text) { hotImageHotGetHintText(spot, text); };
  m_image->OnClick = [this](THotImage &) { hotImageHotClick(); };
  m_image->OnSelectSpot = [this](THotImage &, TSpot *) { hotImageHotMouseMove(); };  // also a spot reached by key
  m_blink->setEnabled(false);
  m_zoomOut->setEnabled(false);
  m_zoomIn->setEnabled(false);
}

THotViewer::~THotViewer() = default;

TVLTable *THotViewer::tableAt(int index) const { return index < 0 ? nullptr : m_window.tables().Item(index); }

void THotViewer::showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) {
  window.showViewerPage(m_page);
  m_topic = &topic;
  m_textViewer.showText(m_text, node, topic);
  ShowHotTopic(topic);
}

void THotViewer::clear(TformMain &) {
  OpenExample(-1);
  m_examples->clear();
  m_linkCodes.clear();
  m_topic = nullptr;
  m_exampleTable = m_legendTable = nullptr;
}

void THotViewer::keepViewState(TNodeData &topic) const {
  TextViewer::keepViewState(m_text, topic);
  topic.ViewState[4] = m_current;
}

const QStringList &THotViewer::exampleCodes(TVLTable &table) {
  if (table.hasLegendCache()) return table.legendCache();
  QStringList &codes = table.legendCache();
  ModuleTable *cursor = table.openedTable();
  for (cursor->first(); !cursor->eof(); cursor->next()) {
    THotSpots spots;
    try {
      LoadFromTrailer(cursor->asBytes(QStringLiteral("FILE")), spots);
    } catch (const EHotImageError &) {
      // a damaged block names no codes; opening that example reports it
    }
    codes.append(spotCodeList(spots));
  }
  return codes;
}

void THotViewer::ShowHotTopic(const TNodeData &topic) {
  m_linkCodes.clear();
  for (const TopicLink &link : m_textViewer.links())
    if (link.data.kind == LinkLegend) m_linkCodes.append(link.data.target.trimmed().toUpper());
  m_linkCodes.sort();
  m_linkCodes.removeDuplicates();
  m_current = -1;
  m_examples->clear();
  m_exampleTable = tableAt(topic.ExampleTableIndex);
  m_legendTable = tableAt(topic.LegendTableIndex);
  if (!m_linkCodes.isEmpty() && m_exampleTable) {
    try {
      const QStringList &codes = exampleCodes(*m_exampleTable);
      ModuleTable *cursor = m_exampleTable->openedTable();
      int walk = 0;
      for (cursor->first(); !cursor->eof() && walk < codes.size(); cursor->next(), ++walk) {
        const auto hit = std::find_if(m_linkCodes.cbegin(), m_linkCodes.cend(),
                                      [&](const QString &code) { return codeOccurs(codes[walk], code); });
        if (hit == m_linkCodes.cend()) continue;
        auto *item = new QListWidgetItem(exampleIcon(cursor->asBytes(QStringLiteral("Icon"))),
                                         cursor->asText(QStringLiteral("Nome")), m_examples);
        item->setData(kItemRecord, cursor->recNo());
        item->setData(kItemWalk, walk);
      }
    } catch (const ModuleError &error) {
      reportError(error.lines().join(u'\n'));
    }
  }
  SetExamplePage(0);
  if (m_examples->count() > 0) {
    const int saved = topic.ViewSaved ? topic.ViewState[4] : 0;
    m_examples->setCurrentRow(saved >= 0 && saved < m_examples->count() ? saved : 0);
  }
}

void THotViewer::OpenExample(int i) {
  if (i < 0) {
    StopBlink();
    SetExamplePage(0);
    m_current = -1;
    m_image->clearPicture();
    m_legend->clear();
    m_exampleName->clear();
    m_zoomOut->setEnabled(false);
    m_zoomIn->setEnabled(false);
    return;
  }
  StopBlink();
  QListWidgetItem *item = m_examples->item(i);
  if (!item || !m_exampleTable) return;
  if (i != m_current) {
    m_current = i;
    m_examples->setCurrentRow(i);
    m_exampleName->setText(QStringLiteral("  %1  ").arg(item->text()));
    m_exampleName->setFixedWidth(
        QFontMetrics(m_legendTitle->font()).horizontalAdvance(item->text() + QStringLiteral("WWWW")));
    try {
      ModuleTable *cursor = m_exampleTable->openedTable();
      cursor->setRecNo(item->data(kItemRecord).toInt());
      m_image->LoadPicture(cursor->asBytes(QStringLiteral("FILE")), true);
    } catch (const EHotImageError &error) {
      OpenExample(-1);
      reportError(error.message());
      return;
    } catch (const ModuleError &error) {
      OpenExample(-1);
      reportError(error.lines().join(u'\n'));
      return;
    }
    m_natural = m_image->Picture().size();
    m_image->resize(m_natural);
    recentre();
    SetZoom(kDefaultZoom);
    readLegendRecords();
  }
  SetExamplePage(1);
}

void THotViewer::readLegendRecords() {
  std::vector<LegendRecord> records;
  if (m_legendTable) {
    try {
      ModuleTable *cursor = m_legendTable->openedTable();
      for (cursor->first(); !cursor->eof(); cursor->next()) {
        LegendRecord r;
        r.level = cursor->asInteger(QStringLiteral("LEVEL"));
        r.caption = cursor->asText(QStringLiteral("CAPTION"));
        r.hint = cursor->asBoolean(QStringLiteral("Hint"));
        r.code = cursor->asText(QStringLiteral("CODIGO"));
        r.recordNumber = cursor->recNo();
        records.push_back(std::move(r));
      }
    } catch (const ModuleError &error) {
      reportError(error.lines().join(u'\n'));
    }
  }
  buildLegend(*m_legend, records, m_image->HotSpots());
  m_blink->setEnabled(m_legend->currentItem() != nullptr);
}

int THotViewer::examplePage() const { return m_pages->currentIndex(); }

void THotViewer::SetExamplePage(int page) {
  if (m_pages->currentIndex() == page) return;
  m_textHeight[m_pages->currentIndex()] = m_panelHotText->height();
  m_pages->setCurrentIndex(page);
  if (const int height = m_textHeight[page]; height >= 0) {
    const int total = m_splitterImage->height();
    m_splitterImage->setSizes({height, std::max(1, total - height - m_splitterImage->handleWidth())});
  }
}

void THotViewer::SetZoom(int step) {
  if (m_current < 0 || m_natural.isEmpty() || step < 0 || step > 5) return;
  m_zoom = step;
  const int percent = kZoomPercent[step];
  m_zoomOut->setEnabled(step != 5);
  m_zoomIn->setEnabled(step != 0);
  const auto hint = [percent](QToolButton *button, const QString &description) {
    const QString text = zoomHint(button->text(), description, percent);
    button->setToolTip(hintTooltip(text));
    button->setStatusTip(hintStatusPart(text));
  };
  hint(m_zoomOut, QStringLiteral("Aumenta a imagem."));
  hint(m_zoomIn, QStringLiteral("Reduz a imagem."));
  StopBlink();
  m_image->resize(zoomedSize(m_natural, step));
  recentre();
}

void THotViewer::recentre() {
  const QSize client = m_scrollBox->viewport()->size();
  const QSize picture = m_image->size();
  m_imageHolder->resize(std::max(client.width(), picture.width() + 4), std::max(client.height(), picture.height() + 4));
  m_image->move(std::max(2, (client.width() - picture.width()) / 2), 2);
}

bool THotViewer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_scrollViewport && event->type() == QEvent::Resize) {
    recentre();  // scrollBoxHotImageResize
  } else if (watched == m_legendViewport) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
      m_leftDown = static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool THotViewer::blinking() const { return !m_blinkRegion.isEmpty(); }

void THotViewer::invertBlink() {
  m_inverted = !m_inverted;
  m_image->setInvertedRegion(m_inverted ? m_blinkRegion : QRegion());
}

void THotViewer::StopBlink() {
  if (m_blinkRegion.isEmpty()) return;
  m_timerHotBlink->stop();
  m_blink->setEnabled(true);
  if (m_inverted) invertBlink();
  m_blinkRegion = QRegion();
}

void THotViewer::BlinkLegendEntry(QTreeWidgetItem *item, bool blink) {
  StopBlink();
  if (!item || item->treeWidget() != m_legend) return;
  m_legend->setCurrentItem(item);
  m_legend->scrollToItem(item);
  if (!blink) return;
  const QString code = legendCode(item);
  QRegion region;
  THotSpots &spots = m_image->HotSpots();
  for (int i = 0; i < spots.Count(); ++i)
    if (blinksFor(*spots.Item(i), code)) region += m_image->SpotRegion(spots.Item(i));
  if (region.isEmpty()) return;
  m_blinkRegion = region;
  scrollIntoView(region.boundingRect());
  m_inverted = false;
  invertBlink();
  m_blinkCounter = 0;
  m_timerHotBlink->start();
  m_blink->setEnabled(false);
}

void THotViewer::timerHotBlinkTimer() {
  ++m_blinkCounter;
  if (m_blinkCounter != 7) {
    invertBlink();
    return;
  }
  m_timerHotBlink->stop();
  StopBlink();
}

void THotViewer::scrollIntoView(const QRect &box) {
  QWidget *viewport = m_scrollBox->viewport();
  QRect r = box.adjusted(-kScrollMargin, -kScrollMargin, kScrollMargin, kScrollMargin);
  r.moveTopLeft(m_image->mapTo(viewport, r.topLeft()));
  const auto scroll = [](QScrollBar *bar, int low, int high, int client) {
    if (low < 0) {
      bar->setValue(bar->value() + low);
    } else if (high > client) {
      if (high - low > client) high = low + client;
      bar->setValue(bar->value() + (high - client));
    }
  };
  scroll(m_scrollBox->horizontalScrollBar(), r.left(), r.left() + r.width(), viewport->width());
  scroll(m_scrollBox->verticalScrollBar(), r.top(), r.top() + r.height(), viewport->height());
}

bool THotViewer::ShowLegendCode(const QString &code) {
  QTreeWidgetItem *item = legendItemForCode(*m_legend, code);
  if (!item) {
    int found = -1;
    if (m_exampleTable && m_exampleTable->hasLegendCache()) {
      const QStringList &codes = m_exampleTable->legendCache();
      for (int i = 0; i < m_examples->count() && found < 0; ++i)
        if (codeOccurs(codes.value(m_examples->item(i)->data(kItemWalk).toInt()), code)) found = i;
    }
    if (found < 0) return false;
    OpenExample(found);
    item = legendItemForCode(*m_legend, code);
    if (!item) {
      Trace(QStringLiteral("Legend error"), TraceSeverity::Error);
      return true;
    }
  }
  SetExamplePage(1);  // the flashing must be seen: the example may be behind the list page
  BlinkLegendEntry(item, true);
  return true;
}

void THotViewer::hotImageHotMouseMove() {
  TSpot *spot = m_image->HoverSpot();
  if (!spot) {
    m_image->setHint(QString());
    return;
  }
  if (const QTreeWidgetItem *item = legendItemForRecord(*m_legend, spot->Tag))
    m_image->setHint(item->text(0) + QLatin1Char('|') + legendPath(item));
}

void THotViewer::hotImageHotGetHintText(TSpot *spot, QString &text) const {
  if (!spot) return;
  if (spot->passive()) {
    text = spot->Text;
    text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    return;
  }
  const QTreeWidgetItem *item = spot->Tag >= 0 ? legendItemForRecord(*m_legend, spot->Tag) : nullptr;
  if (!item) return;
  text = item->text(0);
  if (legendOverlay(item) && item->parent()) text = item->parent()->text(0) + QStringLiteral("\r\n") + text;
}

void THotViewer::hotImageHotClick() {
  TSpot *spot = m_image->HoverSpot();
  if (!spot) return;
  QTreeWidgetItem *item = spot->Tag >= 0 ? legendItemForRecord(*m_legend, spot->Tag) : nullptr;
  BlinkLegendEntry(item, false);
}

void THotViewer::treeViewHotLegendChange() {
  StopBlink();
  m_blink->setEnabled(m_legend->currentItem() != nullptr);
}

void THotViewer::treeViewHotLegendClick(QTreeWidgetItem *item) {
  if (!m_legend->currentItem()) {
    m_blink->setEnabled(false);
  } else if (!m_legendMousePress && item) {
    BlinkLegendEntry(m_legend->currentItem(), true);
  }
  m_legendMousePress = false;
}

void THotViewer::toolButtonHotBlinkClick() {
  if (QTreeWidgetItem *item = m_legend->currentItem())
    BlinkLegendEntry(item, true);
  else
    m_blink->setEnabled(false);
}

}  // namespace vl
