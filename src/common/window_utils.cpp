#include "common/window_utils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <stdexcept>

#if VL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vl {

namespace {
constexpr int kFlashMilliseconds = 5 * 600;  // five blinks
}

int RunningMainWindows(const QWidget *mainWindow) {
  if (!mainWindow) throw std::logic_error("RunningMainWindows: the program has no main window");
  const QString cls = QString::fromLatin1(mainWindow->metaObject()->className());
  int count = 0;
  for (const QWidget *w : QApplication::topLevelWidgets())
    if (QString::fromLatin1(w->metaObject()->className()).compare(cls, Qt::CaseInsensitive) == 0) ++count;
  return count;
}

void FlashTaskbar(QWidget *window, bool on) {
  if (!window) return;
  // An alert of 1 ms replaces a running one and clears it at once.
  QApplication::alert(window, on ? kFlashMilliseconds : 1);
}

Qt::WindowFlags dialogFrameFlags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowCloseButtonHint;
}

void setDialogFrame(QWidget *dialog) {
  if (dialog) dialog->setWindowFlags(dialogFrameFlags());
}

bool transparencyAvailable(const QString &platformName, bool compositorRunning) {
  if (platformName == u"offscreen" || platformName == u"minimal" || platformName == u"vnc") return false;
  if (platformName == u"xcb") return compositorRunning;
  return true;  // Wayland, Windows and macOS always composite
}

namespace {

// X11: a compositing manager owns the selection "_NET_WM_CM_S" + the screen number.
bool x11CompositorRunning() {
#if VL_HAVE_XCB
  const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  const QString display = qEnvironmentVariable("DISPLAY");
  const qsizetype dot = display.lastIndexOf(u'.');
  const int screen = dot > display.lastIndexOf(u':') ? display.mid(dot + 1).toInt() : 0;
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
  xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr);
  if (!atom) return false;
  xcb_get_selection_owner_reply_t *owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  const bool running = owner && owner->owner != XCB_NONE;
  free(owner);
  free(atom);
  return running;
#else
  return false;
#endif
}

}  // namespace

bool WindowTransparencyAvailable() {
  const QString platform = QGuiApplication::platformName();
  return transparencyAvailable(platform, platform == u"xcb" && x11CompositorRunning());
}

double opacityForPercent(int percent) {
  if (percent > 100) return 1.0;
  return double(qMax(0, percent) * 255 / 100) / 255.0;
}

void SetWindowOpacity(QWidget *window, int percent) {
  if (window) window->setWindowOpacity(opacityForPercent(percent));
}

}  // namespace vl
