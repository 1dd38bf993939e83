#include "shell/look.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "controls/hot_button.h"
#include "controls/panel_gradient.h"
#include "userdata/settings.h"

namespace vl {

namespace {

void paint(QWidget *w, const QColor &background, const QColor *text = nullptr, const QColor *link = nullptr) {
  if (!w) return;
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::Base, background);
  if (text) {
    pal.setColor(QPalette::WindowText, *text);
    pal.setColor(QPalette::Text, *text);
  }
  if (link) {
    pal.setColor(QPalette::Link, *link);
    pal.setColor(QPalette::LinkVisited, *link);
  }
  w->setPalette(pal);
  w->setAutoFillBackground(true);
  if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) area->viewport()->setAutoFillBackground(true);
}

void setBorder(QWidget *w, bool border) {
  if (auto *frame = qobject_cast<QFrame *>(w)) frame->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

}  // namespace

QColor readableCaptionColour(const QColor &caption, const QColor &fallback, const QColor &from, const QColor &to) {
  constexpr double kReadable = 3.0;  // large bold text
  if (contrastRatio(caption, from) >= kReadable && contrastRatio(caption, to) >= kReadable) return caption;
  return fallback;
}

LookColours lookColours(const Settings &s, const QPalette &system) {
  LookColours c;
  c.flat = s.flat;
  if (s.flat) {
    c.frame = s.colorBackValue();
    c.panel = s.colorPanelValue();
    c.window = s.colorWinValue();
    c.panelText = s.fontColorValue();  // the user's own choice, as chosen
    c.gradientInitial = s.colorInitialPanelValue();
    c.gradientFinal = s.colorPanelValue();
    c.gradientText = s.fontColorValue();
    c.gradientBold = false;
  } else {
    c.frame = system.color(QPalette::Button);
    c.panel = system.color(QPalette::Button);
    c.window = system.color(QPalette::Base);
    c.panelText = system.color(QPalette::ButtonText);
    c.gradientInitial = system.color(QPalette::Dark);
    c.gradientFinal = system.color(QPalette::Button);
    c.gradientText = readableCaptionColour(system.color(QPalette::HighlightedText), system.color(QPalette::ButtonText),
                                           c.gradientInitial, c.gradientFinal);
    c.gradientBold = true;
  }
  // The system's text colours where they read on the look's backgrounds (a dark system palette
  // under light configured colours would not).
  c.windowText = readableOn(c.window, system.color(QPalette::Text));
  c.frameText = readableOn(c.frame, system.color(QPalette::WindowText));
  c.link = readableOn(c.window, system.color(QPalette::Link));
  if (contrastRatio(c.link, c.window) < kReadableContrast) c.link = c.windowText;
  c.highlight = system.color(QPalette::Highlight);
  c.highlightedText = readableOn(c.highlight, system.color(QPalette::HighlightedText));
  return c;
}

LookColours currentLook(const Settings &settings) { return lookColours(settings, QApplication::palette()); }

LookColours currentLook(const Settings &settings, bool flat) {
  Settings look = settings;
  look.flat = flat;
  return currentLook(look);
}

QPalette lookPalette(const LookColours &c, LookArea area) {
  QPalette p = QApplication::palette();
  const QColor back = area == LookArea::Frame ? c.frame : area == LookArea::Panel ? c.panel : c.window;
  const QColor text = area == LookArea::Frame ? c.frameText : area == LookArea::Panel ? c.panelText : c.windowText;
  const auto disabled = [](const QColor &t) { return t.lightness() > 127 ? t.darker(160) : t.lighter(260); };
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, back);
    p.setColor(group, QPalette::WindowText, off ? disabled(text) : text);
    p.setColor(group, QPalette::Button, c.panel);
    p.setColor(group, QPalette::ButtonText, off ? disabled(c.panelText) : c.panelText);
    p.setColor(group, QPalette::Base, c.window);
    p.setColor(group, QPalette::AlternateBase,
               c.window.lightness() > 127 ? c.window.darker(106) : c.window.lighter(130));
    p.setColor(group, QPalette::Text, off ? disabled(c.windowText) : c.windowText);
    p.setColor(group, QPalette::PlaceholderText, disabled(c.windowText));
    p.setColor(group, QPalette::Link, c.link);
    p.setColor(group, QPalette::Highlight, c.highlight);
    p.setColor(group, QPalette::HighlightedText, c.highlightedText);
    p.setColor(group, QPalette::ToolTipBase, c.window);
    p.setColor(group, QPalette::ToolTipText, c.windowText);
  }
  return p;
}

const QList<LookPreset> &lookPresets() {
  // Colours as stored: 0x00BBGGRR.
  static const QList<LookPreset> presets = {
      {"Padrão", 12639424, 16777215, 11522991, 16777215, 0},
      {"Escuro", 0x5A4A3C, 0x3A3230, 0x2A2420, 0x221E1C, 0xF0EBE6},
      {"Alto contraste", 0x800000, 0x000000, 0x000000, 0x000000, 0xFFFFFF},
  };
  return presets;
}

void applyLookPreset(Settings &s, const LookPreset &preset) {
  s.colorInitialPanel = int(preset.colorInitialPanel);
  s.colorPanel = int(preset.colorPanel);
  s.colorBack = int(preset.colorBack);
  s.colorWin = int(preset.colorWin);
  s.fontColor = int(preset.fontColor);
  s.flat = true;
}

int statusBarHeightFor(const QFont &hintFont) {
  return QFontMetrics(hintFont).boundingRect(QStringLiteral("Ãgç")).height() + 6;
}

void applyLookColours(const LookTargets &t, const LookColours &c) {
  const bool flat = c.flat;
  if (t.reapplyTextSize) t.reapplyTextSize();

  paint(t.mainWindow, c.frame, &c.frameText);
  for (TBv_PanelGradient *p : t.panels) {
    p->setBevelOuter(flat ? TBv_PanelGradient::Bevel::None : TBv_PanelGradient::Bevel::Raised);
    p->setBorderStyle(flat ? TBv_PanelGradient::Border::Single : TBv_PanelGradient::Border::None);
    p->setColor(c.panel);
    p->setColorInitial(c.panel);
    p->setColorFinal(c.panel);
    p->setFontColor(c.panelText);
  }
  for (QWidget *w : t.plainPanels) {
    paint(w, c.panel, &c.panelText);
    if (auto *frame = qobject_cast<QFrame *>(w)) {
      frame->setFrameShape(flat ? QFrame::Box : QFrame::Panel);
      frame->setFrameShadow(flat ? QFrame::Plain : QFrame::Raised);
      frame->setLineWidth(1);
    }
  }
  for (TBv_PanelGradient *g : t.titleGradients) {
    g->setColorInitial(c.gradientInitial);
    g->setColorFinal(c.gradientFinal);
    g->setFontColor(c.gradientText);
    QFont f = g->font();
    f.setBold(c.gradientBold);
    g->setFont(f);
    g->setBevelOuter(flat ? TBv_PanelGradient::Bevel::None : TBv_PanelGradient::Bevel::Raised);
    g->setBorderStyle(flat ? TBv_PanelGradient::Border::Single : TBv_PanelGradient::Border::None);
  }
  for (QWidget *w : t.frameAreas) paint(w, c.frame, &c.frameText);
  for (QWidget *w : t.textAreas) {
    paint(w, c.window, &c.windowText, &c.link);  // the topic links read on the text windows too
    setBorder(w, !flat);
  }
  for (QWidget *w : t.windowPanels) paint(w, c.window, &c.windowText);
  for (QWidget *w : t.invertedLabels) {
    const QColor text = readableOn(c.frame, c.window);
    paint(w, c.frame, &text);
  }
  for (QToolBar *bar : t.toolBars) {
    bar->setAutoFillBackground(!flat);
    for (QToolButton *b : bar->findChildren<QToolButton *>()) {
      if (flat)
        b->setCursor(Qt::PointingHandCursor);
      else
        b->unsetCursor();
      b->setAutoRaise(flat);
    }
  }
  for (TBV_hotButton *b : t.hotButtons) b->setHotStyle(flat);
  if (t.statusBar) {
    paint(t.statusBar, c.frame, &c.frameText);
    const QFont hint = QToolTip::font();
    t.statusBar->setFont(hint);
    t.statusBar->setFixedHeight(statusBarHeightFor(hint));
  }
  for (QWidget *w : t.statusPanels) paint(w, c.panel, &c.panelText);
  if (t.leftPaneTabs) {
    t.leftPaneTabs->tabBar()->setVisible(!flat);
    // Hidden tabs must not hold the Tab key: the page links take their place.
    t.leftPaneTabs->setFocusPolicy(flat ? Qt::NoFocus : Qt::TabFocus);
  }
  for (QWidget *w : t.pageLinks) w->setVisible(flat);
  for (const auto &window : t.otherWindows)
    if (window) window(!flat);
  if (t.mainWindow && t.mainWindow->layout()) t.mainWindow->layout()->activate();
}

void ApplyLook(const LookTargets &targets, const Settings &settings) {
  applyLookColours(targets, lookColours(settings, QApplication::palette()));
}

}  // namespace vl
