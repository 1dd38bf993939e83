#pragma once
// The places where later subsystems plug into the main window. Every member is optional: an
// unset hook does nothing (and a command without behaviour stays disabled).
#include <QModelIndex>
#include <QString>

#include <functional>
#include <memory>

#include "shell/one_handler.h"

class QTextDocument;

namespace vl {

class TformMain;
struct TNodeData;

// A viewer page of pgCtrlViewers for one topic kind (text, table, list, hot image).
class TopicViewer {
 public:
  virtual ~TopicViewer() = default;
  // Shows the topic: load it, set the viewer commands, then window.showViewerPage(page).
  // The window has already set the title bar, the viewer kind and the common commands.
  virtual void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) = 0;
  // Empties the page when any topic is about to be shown (or none).
  virtual void clear(TformMain &) {}
  // actionRefresh while this viewer's kind is shown.
  virtual void refresh(TformMain &) {}
  // The text size level changed (zoom of the page's own views, fonts).
  virtual void applyTextSize(TformMain &, int /*level*/) {}
  // The copy of the whole page (actionCopyAll) for a page that is not a rich text view; false
  // when the page has no copy of its own.
  virtual bool composeCopy(TformMain &, QTextDocument &) { return false; }
  // The print of the whole page (actionPrint) for a page that is not a rich text view; false when
  // the page has no print of its own.
  virtual bool composePrint(TformMain &, QTextDocument &) { return false; }
};

// Answer of the speech subsystem for the first-run notice.
enum class SpeechAvailability { NoEngine, NoPortugueseEngine, PortugueseEngine };

// Requests that have one answer, each set by the one subsystem that owns it (a second setting is
// refused, see OneHandler). Events that several subsystems follow are signals of TformMain.
struct ShellHooks {
  // Whether the back history is empty (enables actionBack at topic display).
  OneHandler<bool()> historyEmpty{"historyEmpty"};

  // Opens a web address with the user's default program; false when none could. Unset: the
  // platform's default handler.
  OneHandler<bool(const QString &address)> openWebAddress{"openWebAddress"};

  // Start-up: speech engine choice at activation; user state after loading.
  OneHandler<void(TformMain &)> chooseSpeechEngine{"chooseSpeechEngine"};
  OneHandler<void(TformMain &)> readReadMarksAndFavorites{"readReadMarksAndFavorites"};
  OneHandler<void(TformMain &)> loadSounds{"loadSounds"};  // the "Sons" table and the sound settings
  OneHandler<void(TformMain &)> readComments{"readComments"};
  OneHandler<SpeechAvailability()> speechAvailability{"speechAvailability"};  // unset: the notice is not shown
  OneHandler<void()> preferRecordedVoice{"preferRecordedVoice"};

  // Close requests: return false when the window stays open (the user declined).
  OneHandler<bool(const QString &question)> closeGameWindow{"closeGameWindow"};
  OneHandler<bool(const QString &question)> closeExamWindow{"closeExamWindow"};

  // Destruction: stop sounds and speech, release the sound table.
  OneHandler<void()> stopSounds{"stopSounds"};

  // The read-status text of a topic (empty when unread), shown in tree and title hints.
  OneHandler<QString(const TNodeData &)> readStatusText{"readStatusText"};

  // The anchor the next text topic shown scrolls to (a legal-basis link "TOPIC#anchor").
  OneHandler<void(const QString &anchor)> setPendingAnchor{"setPendingAnchor"};
};

}  // namespace vl
