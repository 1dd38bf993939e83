#pragma once
// Installs the learners' commands in the main window: "Trocar de aluno" and "Relatório do aluno".
#include <functional>

namespace vl {

class ProfileList;
class TformMain;

// `switchTo(index)` asks the program to close this window (saving as at exit) and to open the
// learner's own; `profiles` outlives the window.
void installProfiles(TformMain &window, ProfileList &profiles, std::function<void(int index)> switchTo);

}  // namespace vl
