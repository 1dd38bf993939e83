#pragma once
// Offering a finished exam's or game's result to its section of a result file.
#include <QString>

#include <cstdint>
#include <functional>

#include "common/message_box.h"
#include "userdata/score_record.h"

namespace vl {

struct EnterOutcome {
  enum Kind { NotDone, Entered, MissingHits, Slower };
  Kind kind = NotDone;
  int place = -1;                    // Entered: 0-based
  int missingHits = 0;               // MissingHits: hits still missing to reach the last entry
  std::uint32_t timeDifference = 0;  // Slower: milliseconds behind the last entry
  bool singular = false;             // Slower: the difference is exactly one minute or one second
};

// Asks whether to try opening the file again (true) or give up (false).
using RetryPrompt = std::function<bool(const MessageRequest &)>;
// Replaces the prompt (tests answer it); an empty one restores the Retry/Cancel box. Returns the
// previous prompt.
RetryPrompt setRetryPrompt(RetryPrompt prompt);

// `caption`: "Placar" or "Hall da Fama"; `errorText`: the box's first line.
EnterOutcome EnterResult(const QString &path, const QString &caption, const QString &errorText,
                         const ScoreRecord &record, int section);

}  // namespace vl
