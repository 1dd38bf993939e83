#include "userdata/window_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <limits>

#include "common/ini_file.h"

namespace vl {

namespace {
// No saved size makes a window smaller than this (its title and a few controls stay usable).
constexpr QSize kSmallestWindow(240, 160);
constexpr QMargins kUsualFrame(4, 28, 4, 4);
}  // namespace

void writeWindowPlacement(IniFile &ini, const QString &section, const WindowPlacement &p) {
  ini.writeInteger(section, "Win.State", p.state);
  ini.writeInteger(section, "Desktop.Width", p.desktop.width());
  ini.writeInteger(section, "Desktop.Height", p.desktop.height());
  if (p.hasBounds) {
    ini.writeInteger(section, "Win.Top", p.normalBounds.top());
    ini.writeInteger(section, "Win.Left", p.normalBounds.left());
    ini.writeInteger(section, "Win.Width", p.normalBounds.width());
    ini.writeInteger(section, "Win.Height", p.normalBounds.height());
  }
}

void writeExtraValues(IniFile &ini, const QString &section, const QList<ExtraValue> &extras) {
  for (const ExtraValue &e : extras) {
    if (const int *i = std::get_if<int>(&e.value))
      ini.writeInteger(section, e.key, *i);
    else if (const bool *b = std::get_if<bool>(&e.value))
      ini.writeBool(section, e.key, *b);
    else
      ini.writeString(section, e.key, std::get<QString>(e.value));
  }
}

void readExtraValues(const IniFile &ini, const QString &section, QList<ExtraValue> &extras) {
  for (ExtraValue &e : extras) {
    if (int *i = std::get_if<int>(&e.value))
      *i = ini.readInteger(section, e.key, *i);
    else if (bool *b = std::get_if<bool>(&e.value))
      *b = ini.readBool(section, e.key, *b);
    else
      e.value = ini.readString(section, e.key, std::get<QString>(e.value));
  }
}

PlacementDecision decidePlacement(const IniFile &ini, const QString &section, QSize screen, QRect current,
                                  int currentState) {
  PlacementDecision d;
  d.bounds = current;
  d.state = currentState;
  if (!ini.sectionExists(section)) return d;
  const int savedWidth = ini.readInteger(section, "Desktop.Width", screen.width());
  const int savedHeight = ini.readInteger(section, "Desktop.Height", screen.height());
  if (savedWidth > screen.width() || savedHeight > screen.height()) return d;
  d.use = true;
  const int top = ini.readInteger(section, "Win.Top", current.top());
  const int left = ini.readInteger(section, "Win.Left", current.left());
  // A damaged file may hold any number: a size that is not positive keeps the current one, and no
  // window is made larger than the screen (it would be moved off the top edge to stay on screen).
  const auto side = [](int saved, int currentSide, int screenSide) {
    return saved <= 0 ? currentSide : qMin(saved, screenSide);
  };
  const int width = side(ini.readInteger(section, "Win.Width", current.width()), current.width(), screen.width());
  const int height = side(ini.readInteger(section, "Win.Height", current.height()), current.height(), screen.height());
  d.bounds = QRect(left, top, width, height);
  const int state = ini.readInteger(section, "Win.State", currentState);
  d.state = state == 2 ? 2 : 0;  // a minimised window comes back normal
  return d;
}

QRect keepOnScreen(QRect w, const QRect &a, bool flip) {
  const int areaRight = a.left() + a.width(), areaBottom = a.top() + a.height();
  if (w.left() < a.left()) w.moveLeft(a.left());
  if (w.top() < a.top()) w.moveTop(a.top());
  if (w.top() + w.height() > areaBottom) w.moveTop(flip ? w.top() - w.height() : areaBottom - w.height());
  if (w.left() + w.width() > areaRight) w.moveLeft(flip ? w.left() - w.width() : areaRight - w.width());
  return w;
}

QRect workAreaFor(const QRect &w, const QList<QRect> &areas) {
  if (areas.isEmpty()) return QRect(0, 0, 1024, 768);
  QRect best = areas.first();
  qint64 bestOverlap = -1;
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (const QRect &a : areas) {
    const QRect overlap = a.intersected(w);
    const qint64 shared = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
    const QPoint d = a.center() - w.center();
    const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    if (shared > bestOverlap || (shared == bestOverlap && distance < bestDistance)) {
      best = a;
      bestOverlap = shared;
      bestDistance = distance;
    }
  }
  return best;
}

QRect placeOnScreens(QRect w, const QList<QRect> &areas, QSize minimum) {
  const QRect area = workAreaFor(w, areas);
  minimum = minimum.boundedTo(area.size());
  w.setSize(w.size().boundedTo(area.size()).expandedTo(minimum));
  return keepOnScreen(w, area, false);
}

QPoint centreOver(QPoint ownerTopLeft, QSize ownerClient, QSize window) {
  return QPoint((ownerClient.width() - window.width()) / 2 + ownerTopLeft.x(),
                (ownerClient.height() - window.height()) / 2 + ownerTopLeft.y());
}

QPoint centreIn(const QRect &area, QSize window) { return centreOver(area.topLeft(), area.size(), window); }

int windowStateCode(const QWidget *window) {
  if (window->isMaximized()) return 2;
  if (window->isMinimized()) return 1;
  return 0;
}

namespace {
QScreen *screenOf(const QWidget *window) {
  QScreen *s = window ? window->screen() : nullptr;
  return s ? s : QGuiApplication::primaryScreen();
}
}  // namespace

QRect workAreaOf(const QWidget *window) {
  QScreen *s = screenOf(window);
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize screenSizeOf(const QWidget *window) {
  QScreen *s = screenOf(window);
  return s ? s->geometry().size() : QSize(1024, 768);
}

QList<QRect> clientAreas(const QWidget *window) {
  // The frame the window manager adds: known once the window is shown, else a usual title bar
  // and border, so that the title bar stays on the screen.
  const QRect frame = window->frameGeometry(), client = window->geometry();
  QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                   frame.bottom() - client.bottom());
  if (margins.isNull()) margins = kUsualFrame;
  QList<QRect> areas;
  for (const QRect &area : allWorkAreas()) areas.append(area.marginsRemoved(margins));
  return areas;
}

QList<QRect> allWorkAreas() {
  QList<QRect> areas;
  if (QScreen *primary = QGuiApplication::primaryScreen()) areas.append(primary->availableGeometry());
  for (QScreen *s : QGuiApplication::screens())
    if (s != QGuiApplication::primaryScreen()) areas.append(s->availableGeometry());
  return areas;
}

void SaveWindowPlacement(IniFile &ini, const QWidget *window, const QString &section, const QList<ExtraValue> &extras) {
  WindowPlacement p;
  p.state = windowStateCode(window);
  p.desktop = screenSizeOf(window);
  const QRect normal = p.state == 0 ? window->geometry() : window->normalGeometry();
  p.hasBounds = normal.isValid();
  p.normalBounds = normal;
  writeWindowPlacement(ini, section, p);
  writeExtraValues(ini, section, extras);
}

bool LoadWindowPlacement(const IniFile &ini, QWidget *window, const QString &section, QList<ExtraValue> &extras,
                         bool isMainWindow) {
  const PlacementDecision d =
      decidePlacement(ini, section, screenSizeOf(window), window->geometry(), windowStateCode(window));
  if (d.use) {
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()).expandedTo(kSmallestWindow);
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window->setGeometry(window->isWindow() ? placeOnScreens(d.bounds, clientAreas(window), minimum) : d.bounds);
    if (d.state == 2) window->setWindowState(window->windowState() | Qt::WindowMaximized);
  } else if (isMainWindow) {
    window->move(centreIn(workAreaOf(window), window->frameGeometry().size()));
  }
  readExtraValues(ini, section, extras);
  return d.use;
}

QRect defaultMainWindowBounds(const QRect &area) {
  const QSize size(area.width() * 7 / 8, area.height() * 7 / 8);
  return QRect(centreIn(area, size), size);
}

void KeepOnScreen(QWidget *window, bool flip) {
  const QRect frame = window->frameGeometry();
  const QRect placed = keepOnScreen(frame, workAreaOf(window), flip);
  if (placed.topLeft() != frame.topLeft()) window->move(placed.topLeft());
}

void CentreOverWindow(const QWidget *owner, QWidget *window) {
  const QSize size = window->frameGeometry().size();
  if (owner) {
    const QPoint topLeft = owner->isWindow() ? owner->frameGeometry().topLeft() : owner->mapToGlobal(QPoint(0, 0));
    window->move(centreOver(topLeft, owner->size(), size));
  } else {
    window->move(centreIn(workAreaOf(window), size));
  }
}

}  // namespace vl
