#pragma once
// Every text/background pair a window shows, measured as drawn: labels and buttons on the
// background they lie on, text windows on their base, gradient captions on both ends, link
// labels in the colour they paint. Pairs below 4.5:1 are reported.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include "common/colour_contrast.h"
#include "controls/link_label.h"
#include "controls/panel_gradient.h"
#include "controls/vl_text.h"

namespace vltest {

// The colours a brush shows: its colour, or the stops of its gradient.
inline QList<QColor> brushColours(const QBrush &brush) {
  QList<QColor> colours;
  if (brush.gradient()) {
    for (const auto &stop : brush.gradient()->stops()) colours << stop.second;
  } else {
    colours << brush.color();
  }
  return colours;
}

// The background under a transparent widget: the first of it and its ancestors that fills itself.
inline QList<QColor> backgroundUnder(const QWidget *w) {
  for (const QWidget *at = w; at; at = at->parentWidget()) {
    if (at->autoFillBackground() || at->isWindow() || at->testAttribute(Qt::WA_StyledBackground))
      return brushColours(at->palette().brush(at->backgroundRole()));
  }
  return {w->palette().color(QPalette::Window)};
}

inline QStringList lowContrastPairs(QWidget &window) {
  QStringList low;
  const auto check = [&](const QWidget *w, const QString &what, const QColor &text, const QList<QColor> &backs) {
    for (const QColor &back : backs) {
      const double ratio = vl::contrastRatio(text, back);
      if (ratio < vl::kReadableContrast)
        low << QStringLiteral("%1 %2 (%3): %4 on %5 = %6")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), what, text.name(),
                        back.name())
                   .arg(ratio, 0, 'f', 2);
    }
  };
  QList<QWidget *> widgets = window.findChildren<QWidget *>();
  widgets.prepend(&window);
  for (QWidget *w : widgets) {
    w->ensurePolished();
    if (!w->isEnabled()) continue;  // disabled text need not reach the ratio
    const QPalette &p = w->palette();
    if (auto *gradient = qobject_cast<vl::TBv_PanelGradient *>(w)) {
      if (!gradient->caption().isEmpty())
        check(w, QStringLiteral("caption"), gradient->fontColor(), {gradient->colorInitial(), gradient->colorFinal()});
    } else if (auto *link = qobject_cast<vl::TBV_LinkLabel *>(w)) {
      check(w, QStringLiteral("link"), link->shownColour(), backgroundUnder(w));
    } else if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QLineEdit *>(w) ||
               qobject_cast<QAbstractItemView *>(w)) {
      check(w, QStringLiteral("text"), p.color(QPalette::Text), brushColours(p.brush(QPalette::Base)));
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
      if (!label->text().isEmpty()) check(w, QStringLiteral("label"), p.color(w->foregroundRole()), backgroundUnder(w));
    } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
      check(w, QStringLiteral("option"), p.color(QPalette::WindowText), backgroundUnder(w));
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
      if (!button->text().isEmpty())
        check(w, QStringLiteral("button"), p.color(QPalette::ButtonText), brushColours(p.brush(QPalette::Button)));
    } else if (auto *text = qobject_cast<vl::TVLText *>(w)) {
      if (!text->caption().isEmpty())
        check(w, QStringLiteral("panel text"), p.color(QPalette::WindowText), {text->color()});
    }
  }
  return low;
}

}  // namespace vltest

#include <QApplication>

#include "shell/look.h"
#include "userdata/settings.h"

namespace vltest {

// A dark system palette, as a dark desktop theme gives: light text on dark windows.
inline QPalette darkSystemPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(220, 220, 220);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Dark, QColor(20, 20, 20));
  p.setColor(QPalette::Light, QColor(90, 90, 90));
  p.setColor(QPalette::Highlight, QColor(38, 79, 120));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(120, 170, 255));
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  return p;
}

// The looks every window must stay readable in: the three colour schemes on a light desktop,
// and the default flat and the 3-D look on a dark desktop.
struct LookCase {
  const char *name;
  int preset;       // index in lookPresets()
  bool flat;        // the 3-D look when false
  bool darkSystem;  // a dark desktop palette
};
inline const QList<LookCase> &lookCases() {
  static const QList<LookCase> cases = {{"Padrão", 0, true, false},
                                        {"Escuro", 1, true, false},
                                        {"Alto contraste", 2, true, false},
                                        {"Padrão em área de trabalho escura", 0, true, true},
                                        {"3-D em área de trabalho escura", 0, false, true}};
  return cases;
}

// Sets the application palette of a case for as long as it lives, and gives its settings.
class ScopedLook {
 public:
  explicit ScopedLook(const LookCase &look) : m_saved(QApplication::palette()) {
    if (look.darkSystem) QApplication::setPalette(darkSystemPalette());
    vl::applyLookPreset(settings, vl::lookPresets().at(look.preset));
    settings.flat = look.flat;
  }
  ~ScopedLook() { QApplication::setPalette(m_saved); }
  vl::Settings settings;

 private:
  QPalette m_saved;
};

}  // namespace vltest
