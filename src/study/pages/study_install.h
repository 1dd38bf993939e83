#pragma once
// Installs the study subsystem in the main window: the learner's record in the user data folder,
// the "Simulado oficial" topic page and its command, and the offer to resume an interrupted
// simulado at start-up.
#include <QString>

namespace vl {

class SimuladoPage;
class TformMain;

// The record's file: in the folder of the settings file.
QString learnerRecordPath(const TformMain &window);

// A legal-basis link hands its anchor to the window's setPendingAnchor.
SimuladoPage *installStudy(TformMain &window);

}  // namespace vl
