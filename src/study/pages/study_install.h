#pragma once
// Installs the study subsystem in the main window: the learner's record in the user data folder,
// the "Simulado oficial" topic page and its command, the offer to resume an interrupted
// simulado at start-up, and the mistakes notebook with its "Revisão" topic.
#include <QString>

#include <functional>

namespace vl {

class SimuladoPage;
class TformMain;

// The record's file: in the folder of the settings file.
QString learnerRecordPath(const TformMain &window);

// `setPendingAnchor` hands the anchor of a legal-basis link to the text viewer.
SimuladoPage *installStudy(TformMain &window, std::function<void(const QString &anchor)> setPendingAnchor);

}  // namespace vl
