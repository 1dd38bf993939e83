#pragma once
// The flat and 3-D looks of the main window and the windows it owns.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>

#include <functional>

#include "common/colour_contrast.h"

class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;

namespace vl {

struct Settings;
class TBV_hotButton;
class TBv_PanelGradient;

// The colours of one look: the configured ones in the flat look, the system's in the 3-D look.
struct LookColours {
  bool flat = true;
  QColor frame;      // frame, status bar, splitters
  QColor panel;      // panels, status panels
  QColor window;     // text windows, trees, grids, edit boxes
  QColor panelText;  // main panel font
  QColor gradientInitial, gradientFinal, gradientText;
  bool gradientBold = false;
  // The text colours, each readable on the background it goes with.
  QColor windowText;  // on `window`
  QColor frameText;   // on `frame`
  QColor link;        // links on `window`
  QColor highlight, highlightedText;
};

// The title band's caption colour in the 3-D look: the system's caption colour when it reads on
// both ends of the gradient, else `fallback` (the button text).
QColor readableCaptionColour(const QColor &caption, const QColor &fallback, const QColor &from, const QColor &to);

LookColours lookColours(const Settings &settings, const QPalette &system);
// The look of the current settings on the application's palette: what every window draws with.
LookColours currentLook(const Settings &settings);
// The same in the flat look (`flat`) or the 3-D look, whatever the settings say.
LookColours currentLook(const Settings &settings, bool flat);

// The background a palette's window role takes.
enum class LookArea { Frame, Panel, TextWindow };
// A palette of this look on the application's palette: window role in the colour of `area`,
// buttons in the panel colour, text windows (base) in the window colour, and every text role in
// the colour that reads on its background.
QPalette lookPalette(const LookColours &colours, LookArea area = LookArea::Panel);

// The colour schemes offered by Personalização: the flat look's colours in settings form.
struct LookPreset {
  const char *name;
  unsigned colorInitialPanel, colorPanel, colorBack, colorWin, fontColor;
};
// "Padrão" (the defaults), "Escuro" and "Alto contraste".
const QList<LookPreset> &lookPresets();
// Puts the preset's colours into `settings` and turns the flat look on (the colours are its own).
void applyLookPreset(Settings &settings, const LookPreset &preset);

// The height of the status bar for the hint font: the text "Ãgç" + 6 pixels.
int statusBarHeightFor(const QFont &hintFont);

// The widgets a look applies to; the main window fills in what it has.
struct LookTargets {
  QWidget *mainWindow = nullptr;              // frame background; re-laid out at the end
  QList<TBv_PanelGradient *> panels;          // flat: no outer bevel, single border; 3-D: bevel, no border
  QList<QWidget *> plainPanels;               // panels that are plain frames: same rule, panel colour
  QList<TBv_PanelGradient *> titleGradients;  // the title bar gradient
  QList<QWidget *> frameAreas;                // splitters and other frame-coloured areas
  QList<QWidget *> textAreas;                 // trees, text viewers, grids, memo, search box; borderless when flat
  QList<QWidget *> windowPanels;              // panels in the window colour (navigation buttons' panels)
  QList<QWidget *> invertedLabels;            // window colour on the frame colour (hot-image example name)
  QList<QToolBar *> toolBars;                 // hand cursor in the flat look
  QList<TBV_hotButton *> hotButtons;          // hot style in the flat look
  QStatusBar *statusBar = nullptr;            // frame colour, hint font, height
  QList<QWidget *> statusPanels;              // message and gauge panels
  QTabWidget *leftPaneTabs = nullptr;         // tabs hidden in the flat look...
  QList<QWidget *> pageLinks;                 // ...where the page links are shown instead
  QList<std::function<void(bool threeD)>> otherWindows;  // dictionary, sign set, game, exam, ...
  std::function<void()> reapplyTextSize;
};

// Applies "Flat", the colours and the main panel font colour to the targets.
void ApplyLook(const LookTargets &targets, const Settings &settings);
// The same with explicit colours (and the system palette for the 3-D parts).
void applyLookColours(const LookTargets &targets, const LookColours &colours);

}  // namespace vl
