#include "learning/show_correct.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/hot_button.h"
#include "controls/vl_image.h"
#include "controls/vl_text.h"

namespace vl {

namespace {

QPixmap gearGlyph() {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawEllipse(QRectF(3, 3, 6, 6));
  for (int i = 0; i < 4; ++i) {
    p.save();
    p.translate(6, 6);
    p.rotate(45.0 * i);
    p.drawLine(QPointF(-5.5, 0), QPointF(5.5, 0));
    p.restore();
  }
  return pixmap;
}

bool translucencyAvailable() {
  return !QGuiApplication::platformName().contains(QStringLiteral("offscreen")) &&
         !QGuiApplication::platformName().contains(QStringLiteral("minimal"));
}

}  // namespace

TfrmShowCorrect::TfrmShowCorrect(QWidget *owner) : TfrmLittleShow(owner) {
  setObjectName(QStringLiteral("TfrmShowCorrect"));
  setWindowTitle(QStringLiteral("Descrição"));
  auto *layout = new QVBoxLayout(clientArea());
  layout->setContentsMargins(4, 4, 4, 4);
  m_explanation = new QLabel(clientArea());
  m_explanation->setObjectName(QStringLiteral("labelExplanation"));
  m_explanation->setWordWrap(true);
  addDragArea(m_explanation);
  m_text = new TVLText(clientArea());
  m_text->setObjectName(QStringLiteral("textContent"));
  m_text->setWordWrap(true);
  m_text->setMinimumHeight(3 * fontMetrics().height() + 6);
  m_image = new TVLImage(clientArea());
  m_image->setObjectName(QStringLiteral("imageContent"));
  m_image->setMinimumSize(46, 46);
  m_image->hide();
  m_progress = new QProgressBar(clientArea());
  m_progress->setObjectName(QStringLiteral("progressWait"));
  m_progress->setTextVisible(false);
  m_progress->setFixedHeight(8);
  layout->addWidget(m_explanation);
  layout->addWidget(m_text, 1);
  layout->addWidget(m_image, 1);
  layout->addWidget(m_progress);

  m_wait = new QTimer(this);
  m_wait->setObjectName(QStringLiteral("timerWait"));
  m_wait->setInterval(kStepMs);
  connect(m_wait, &QTimer::timeout, this, &TfrmShowCorrect::step);

  m_config = makeStripButton(QStringLiteral("bvhBtnConfig"), gearGlyph(),
                             QStringLiteral("Configurar|Confiura a janela de mensagem"));
  addStripButton(m_config);
  m_menu = new QMenu(this);
  m_menu->setObjectName(QStringLiteral("popMenuConfig"));
  auto *group = new QActionGroup(m_menu);
  struct Item {
    const char *caption, *hint;
    int mode;
  };
  const Item items[] = {
      {"&Ocultar ao terminar", "Oculta a janela após mostrar a placa selecionada", HideWhenDone},
      {"&Semi ocultar ", "A janela se torna translúcida após mostrar a placa selecionada", SemiTransparent},
      {"&Manter visível", "", KeepVisible}};
  for (const Item &item : items) {
    if (item.mode == SemiTransparent && !translucencyAvailable()) continue;
    QAction *a = m_menu->addAction(QString::fromUtf8(item.caption));
    a->setStatusTip(QString::fromUtf8(item.hint));
    a->setCheckable(true);
    a->setData(item.mode);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, mode = item.mode] { setHideMode(mode); });
  }
  connect(m_config, &QAbstractButton::clicked, this, [this] {
    for (QAction *a : m_menu->actions()) a->setChecked(a->data().toInt() == m_hideMode);
    m_menu->popup(m_config->mapToGlobal(QPoint(0, m_config->height())));
  });
  setHideMode(SemiTransparent);
}

void TfrmShowCorrect::setContent(Content content) {
  m_content = content;
  m_text->setVisible(content == Content::Text);
  m_image->setVisible(content == Content::Picture);
}

void TfrmShowCorrect::setExplanation(const QString &text) { m_explanation->setText(text); }

void TfrmShowCorrect::setHideMode(int mode) {
  // Without translucent windows the semi-transparent mode behaves as keep visible.
  m_hideMode = mode;
  setInactiveOpacity(mode == SemiTransparent && translucencyAvailable() ? 70 : 100);
}

void TfrmShowCorrect::showAndWait(int ms) {
  m_progress->setMaximum(qMax(ms, 0));
  m_progress->setValue(qMax(ms, 0));
  if (!isVisible()) show();
  (m_content == Content::Text ? static_cast<QWidget *>(m_text) : m_image)->setFocus();
  closeButton()->setEnabled(false);
  m_wait->start();
}

bool TfrmShowCorrect::isDone() const { return closeButton()->isEnabled(); }

void TfrmShowCorrect::step() {
  const int next = m_progress->value() - kStepMs;
  if (next > kStepMs) {
    m_progress->setValue(next);
    return;
  }
  m_progress->setValue(0);
  closeButton()->setEnabled(true);
  m_wait->stop();
  if (m_hideMode == HideWhenDone && !m_config->isDown() && !m_config->isHeldDown()) close();
}

bool TfrmShowCorrect::acceptClose() { return isDone(); }

}  // namespace vl
