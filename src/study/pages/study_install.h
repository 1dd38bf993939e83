#pragma once
// Installs the study subsystem in the main window: the learner's record in the user data folder,
// the "Simulado oficial" topic page and its command, the offer to resume an interrupted
// simulado at start-up.
#include <QString>

#include <functional>

namespace vl {

class SimuladoPage;
class TformMain;

// The record's file: in the folder of the settings file.
QString learnerRecordPath(const TformMain &window);

// A legal-basis link "TOPIC#anchor" shown in the main window, brought forward (its anchor goes
// to the window's setPendingAnchor).
std::function<void(const QString &)> topicJump(TformMain &window);

// Provides the learner's record (RecordHolder) to the window's parts.
SimuladoPage *installStudy(TformMain &window);

}  // namespace vl
