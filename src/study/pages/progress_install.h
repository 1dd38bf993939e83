#pragma once
// Installs "Meu progresso" in the main window: its topic page, reading aloud its readiness, and
// its copy and print through the window's copy and print commands.
namespace vl {

class CopyPrint;
class ProgressPage;
class TformMain;
namespace study {
class LearnerRecord;
}

// The module's topic of the progress page (an exam topic over the rules of the simulado).
inline constexpr char kProgressTopicId[] = "PROG0001";

ProgressPage *installProgress(TformMain &window, study::LearnerRecord &record, CopyPrint &copyPrint);

}  // namespace vl
