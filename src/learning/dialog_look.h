#pragma once
// What the exam and game pop-ups take from the user's settings; the main window keeps it current.
#include <QFont>
#include <QString>

namespace vl {

struct DialogLook {
  QFont font;            // the configured font
  bool flat = true;      // flat or 3-D look
  bool soundsOn = true;  // the question beep
  bool giveInstructions = true;
};

// A message template's "|" (and any CR LF) as the line breaks a label shows.
QString displayBreaks(const QString &text);

const DialogLook &dialogLook();
void setDialogLook(const DialogLook &look);

}  // namespace vl
