#pragma once
// Entering a finished game into the hall of fame and the message that tells the player.
#include <QString>

#include "learning/enter_result.h"
#include "userdata/score_record.h"

namespace vl {

struct GameResultMessage {
  bool show = false;  // false: nothing entered and nothing to say
  bool entered = false;
  QString sound;    // event sound name
  QString text;     // lines separated by "|"
  int picture = 0;  // game picture of the message box
};

// The message for an EnterResult outcome of `name`.
GameResultMessage describeGameOutcome(const EnterOutcome &outcome, const QString &name);

// Enters `record` at `section` of the ".gme" file unless it has no hits.
GameResultMessage offerGameResult(const QString &path, int section, const ScoreRecord &record);

}  // namespace vl
