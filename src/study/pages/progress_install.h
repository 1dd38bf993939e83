#pragma once
// Installs "Meu progresso" in the main window: its topic page, reading aloud its readiness, and
// its copy and print through the window's copy and print commands.
namespace vl {

class TformMain;

// The module's topic of the progress page (an exam topic over the rules of the simulado).
inline constexpr char kProgressTopicId[] = "PROG0001";

// Takes the learner's record from the window's parts (installStudy) and provides the ProgressPage.
void installProgress(TformMain &window);

}  // namespace vl
